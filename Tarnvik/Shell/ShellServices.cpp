/*
 * Fills ShellSettings from the application globals; the stage and OAuth config are kept as
 * callables and read at each call.
 */
#include "Tarnvik/Shell/ShellServices.h"

#include "Tarnvik/AppServices/AppGlobals.h"

namespace tarnvik::app {

ShellSettings ShellSettings::fromGlobals()
{
    return {app::appVersion(), app::buildNumber(), app::userAgent(), &app::currentStage, &app::oauthConfig,
        releaseFeedURL(), betaFeedURL(), crashReporterOptions()};
}

} // namespace tarnvik::app
