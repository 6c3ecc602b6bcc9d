/*
 * Defines the secret store interface's virtual destructor out of line.
 */
#include "Platform/Secrets/SecretStore.h"

namespace tarnvik::platform {

SecretStore::~SecretStore() = default;

} // namespace tarnvik::platform
