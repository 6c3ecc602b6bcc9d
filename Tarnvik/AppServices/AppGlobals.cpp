/*
 * Answers the application-wide settings. The file store and the build values are built once, on
 * first call, and kept in function-local statics, while the environment and the stage are read
 * from environment variables on every call. The OAuth client and the crash-report endpoint come
 * from an environment variable when it is set and non-empty, else from the value the build
 * defined.
 */
#include "Tarnvik/AppServices/AppGlobals.h"

// Set by the build (Tarnvik/AppServices/Sources.cmake); secrets never live in the source.
#ifndef TARNVIK_APP_VERSION
#error "the build defines TARNVIK_APP_VERSION"
#endif

namespace tarnvik::app {

namespace {

// The environment variable's value, else the build's.
QString setting(const char* variable, const char* builtIn)
{
    // An empty variable counts as unset, so exporting it blank does not clear the build's value.
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

} // namespace

const util::FileStore& fileStore()
{
    static const util::FileStore store =
        util::FileStore::forApplication(QStringLiteral("com.tarnvik.desktop"));
    return store;
}

const QString& appVersion()
{
    static const QString version = QStringLiteral(TARNVIK_APP_VERSION);
    return version;
}

const QString& buildNumber()
{
    static const QString number = QStringLiteral(TARNVIK_BUILD_NUMBER);
    return number;
}

const QString& userAgent()
{
    // The version, then the build number in parentheses; built once, after both of those statics.
    static const QString agent = QStringLiteral("Tarnvik Desktop/%1 (%2)").arg(appVersion(), buildNumber());
    return agent;
}

auth::Stage::Environment environment()
{
    // Compared exactly: Staging or STAGING falls through to production.
    const QString value = qEnvironmentVariable("TARNVIK_ENVIRONMENT");
    if (value == u"staging")
        return auth::Stage::Environment::staging;
    if (value == u"local")
        return auth::Stage::Environment::local;
    return auth::Stage::Environment::production;
}

QString developmentHost()
{
    const QString host = qEnvironmentVariable("TARNVIK_DEVELOPMENT_HOST");
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

auth::Stage currentStage()
{
    const auth::Stage::Environment current = environment();
    if (current != auth::Stage::Environment::local)
        return auth::Stage {current};
    // Only the local stage carries a server URL: http, the development host and port 3000.
    QUrl server;
    server.setScheme(QStringLiteral("http"));
    server.setHost(developmentHost());
    server.setPort(3000);
    return auth::Stage {current, server};
}

const QString& clientID()
{
    // Read once, on first call; a variable changed later is not seen, unlike in environment().
    static const QString id = setting("TARNVIK_OAUTH_CLIENT_ID", TARNVIK_OAUTH_CLIENT_ID);
    return id;
}

const QString& clientSecret()
{
    static const QString secret = setting("TARNVIK_OAUTH_CLIENT_SECRET", TARNVIK_OAUTH_CLIENT_SECRET);
    return secret;
}

const QString& localClientID()
{
    // Overridden by the same variables as the production client, so one exported pair serves every
    // stage.
    static const QString id = setting("TARNVIK_OAUTH_CLIENT_ID", TARNVIK_LOCAL_OAUTH_CLIENT_ID);
    return id;
}

const QString& localClientSecret()
{
    static const QString secret = setting("TARNVIK_OAUTH_CLIENT_SECRET", TARNVIK_LOCAL_OAUTH_CLIENT_SECRET);
    return secret;
}

auth::OAuthConfig oauthConfig()
{
    const auth::Stage stage = currentStage();
    // The stage is read fresh, so the client pair follows the environment at this moment.
    const bool local = stage.environment == auth::Stage::Environment::local;
    return stage.oauthConfig(local ? localClientID() : clientID(),
        local ? localClientSecret() : clientSecret(),
        {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("admin:read"),
            QStringLiteral("admin:write")});
}

const QUrl& releaseFeedURL()
{
    static const QUrl url(QStringLiteral("https://updates.tarnvik.com/release/appcast.xml"));
    return url;
}

const QUrl& betaFeedURL()
{
    static const QUrl url(QStringLiteral("https://updates.tarnvik.com/beta/appcast.xml"));
    return url;
}

platform::CrashReporterOptions crashReporterOptions()
{
    return {QUrl(setting("TARNVIK_CRASH_REPORT_ENDPOINT", TARNVIK_CRASH_REPORT_ENDPOINT))};
}

} // namespace tarnvik::app
