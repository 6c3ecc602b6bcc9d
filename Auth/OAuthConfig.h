#pragma once

#include "Api/OAuth/OAuthConfig.h"

namespace tarnvik::auth {

// The OAuth client settings belong to the service client (module Api), which signs in and refreshes
// with them; the stages make them.
using api::OAuthConfig;

} // namespace tarnvik::auth
