#pragma once

#include "Auth/OAuthConfig.h"
#include "Auth/Stage.h"
#include "Platform/Desktop/CrashReporter.h"
#include "Util/FileStore.h"

#include <QString>
#include <QUrl>

namespace tarnvik::app {

// The application's folder, "com.tarnvik.desktop" in the user's data folder.
const util::FileStore& fileStore();

// The short version ("2.3") and the build number ("41"), fixed when the program is built.
const QString& appVersion();
const QString& buildNumber();
// "Tarnvik Desktop/2.3 (41)".
const QString& userAgent();

// The back end named by TARNVIK_ENVIRONMENT (or --environment) at this moment: "staging" gives
// staging, "local" the development server on this machine (to try the program against
// tarnvik-loopback-service); anything else, also nothing, production.
auth::Stage::Environment environment();
// The local stage's host: TARNVIK_DEVELOPMENT_HOST (or --development-host), else localhost.
QString developmentHost();
// The stage of `environment()`; the local one at port 3000 of the development host.
auth::Stage currentStage();

// The OAuth client of the production and staging services. Settings, never part of the source: the
// environment variables TARNVIK_OAUTH_CLIENT_ID and TARNVIK_OAUTH_CLIENT_SECRET, else the values the
// build was configured with (CMake options of the same names, empty by default).
const QString& clientID();
const QString& clientSecret();
// The OAuth client of the local stage: the same variables when set, else the build's
// TARNVIK_LOCAL_OAUTH_CLIENT_ID and TARNVIK_LOCAL_OAUTH_CLIENT_SECRET (by default the client that
// tarnvik-loopback-service knows).
const QString& localClientID();
const QString& localClientSecret();
// The current stage's OAuth settings with its client and the scopes read, write, admin:read and
// admin:write.
auth::OAuthConfig oauthConfig();

// The update feeds: "/release/appcast.xml" for everyone, "/beta/appcast.xml" for staff.
const QUrl& releaseFeedURL();
const QUrl& betaFeedURL();

// Where crash reports go: TARNVIK_CRASH_REPORT_ENDPOINT, else the build's option of that name; no
// endpoint (the default) keeps crash reporting off.
platform::CrashReporterOptions crashReporterOptions();

} // namespace tarnvik::app
