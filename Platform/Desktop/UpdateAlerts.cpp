/*
 * The out-of-line virtual destructor lets deleting an implementation through an UpdateAlerts
 * pointer run the derived destructor.
 */
#include "Platform/Desktop/UpdateAlerts.h"

namespace tarnvik::platform {

UpdateAlerts::~UpdateAlerts() = default;

} // namespace tarnvik::platform
