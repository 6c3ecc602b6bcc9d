# What the application gives every feature, below the features and the window kit: the command bus
# (AppProxy) and its commands, the failure notice, the application's globals and user defaults, the
# settings, opening URLs outside, and the interfaces the composition root fills (media access, the
# screen recorder's controller, a recording's owner). Never includes a feature or the shell.

# Settings the build bakes in. The OAuth client and the crash endpoint are never committed: pass them
# when configuring (or set the environment variables of the same names when running).
set(TARNVIK_BUILD_NUMBER "1" CACHE STRING "The build number, shown and compared with the update feed")
set(TARNVIK_OAUTH_CLIENT_ID "" CACHE STRING "The Tarnvik OAuth client identifier")
set(TARNVIK_OAUTH_CLIENT_SECRET "" CACHE STRING "The Tarnvik OAuth client secret")
set(TARNVIK_CRASH_REPORT_ENDPOINT "" CACHE STRING "Where crash reports go; empty keeps crash reporting off")
# The OAuth client of the local development server (TARNVIK_ENVIRONMENT=local): by default the one
# tarnvik-loopback-service knows, which signs nobody in anywhere else.
set(TARNVIK_LOCAL_OAUTH_CLIENT_ID "6c6f6f706261636b2d636c69656e742d6964656e74696669"
    CACHE STRING "The OAuth client identifier of the local development server")
set(TARNVIK_LOCAL_OAUTH_CLIENT_SECRET "6c6f6f706261636b2d636c69656e742d7365637265742121"
    CACHE STRING "The OAuth client secret of the local development server")

list(APPEND app_sources
    AppServices/Actions.cpp AppServices/Actions.h
    AppServices/AppGlobals.cpp AppServices/AppGlobals.h
    AppServices/AppProxy.cpp AppServices/AppProxy.h
    AppServices/ExternalUrls.cpp AppServices/ExternalUrls.h
    AppServices/FailureNotice.cpp AppServices/FailureNotice.h
    AppServices/MediaAccess.h
    AppServices/RecordingOwner.cpp AppServices/RecordingOwner.h
    AppServices/ScreenRecorderControlling.cpp AppServices/ScreenRecorderControlling.h
    AppServices/SettingsManager.cpp AppServices/SettingsManager.h
    AppServices/UserDefaults.cpp AppServices/UserDefaults.h
)
set_source_files_properties(AppServices/AppGlobals.cpp PROPERTIES COMPILE_DEFINITIONS
    "TARNVIK_APP_VERSION=\"${PROJECT_VERSION}\";TARNVIK_BUILD_NUMBER=\"${TARNVIK_BUILD_NUMBER}\";TARNVIK_OAUTH_CLIENT_ID=\"${TARNVIK_OAUTH_CLIENT_ID}\";TARNVIK_OAUTH_CLIENT_SECRET=\"${TARNVIK_OAUTH_CLIENT_SECRET}\";TARNVIK_CRASH_REPORT_ENDPOINT=\"${TARNVIK_CRASH_REPORT_ENDPOINT}\";TARNVIK_LOCAL_OAUTH_CLIENT_ID=\"${TARNVIK_LOCAL_OAUTH_CLIENT_ID}\";TARNVIK_LOCAL_OAUTH_CLIENT_SECRET=\"${TARNVIK_LOCAL_OAUTH_CLIENT_SECRET}\"")
