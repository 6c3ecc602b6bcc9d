/*
 * Builds the shell over the fixture's fakes. Settings are fixed test values, and start makes the
 * coordinator from the services and settings. Teardown destroys the coordinator and then flushes
 * deferred deletions, all in the destructor body, so whatever it released with deleteLater is gone
 * before the fake members are destroyed.
 */
#include "tests/support/Shell/ShellFixture.h"

#include "tests/support/ReleasedObjects.h"

namespace tarnvik::testing {

ShellFixture::ShellFixture() = default;

ShellFixture::~ShellFixture()
{
    coordinator.reset();
    flushReleasedObjects();
}

app::ShellSettings ShellFixture::testSettings()
{
    app::ShellSettings result;
    result.appVersion = QStringLiteral("2.3");
    result.buildNumber = QStringLiteral("41");
    result.userAgent = QStringLiteral("Tarnvik Desktop/2.3 (41)");
    // A function rather than a value, so every read gives the production stage.
    result.currentStage = [] { return auth::Stage {auth::Stage::Environment::production}; };
    result.oauthConfig = [] {
        return auth::Stage {auth::Stage::Environment::production}.oauthConfig(QStringLiteral("test-client"),
            QStringLiteral("test-secret"), {QStringLiteral("read"), QStringLiteral("write")});
    };
    result.releaseFeedUrl = QUrl(QStringLiteral("https://updates.example/release/appcast.xml"));
    result.betaFeedUrl = QUrl(QStringLiteral("https://updates.example/beta/appcast.xml"));
    return result;
}

app::AppCoordinator& ShellFixture::start()
{
    // Calling start again replaces the earlier coordinator and destroys it.
    coordinator = std::make_unique<app::AppCoordinator>(services, settings);
    return *coordinator;
}

void ShellFixture::passActivationStep()
{
    scheduler.advance(std::chrono::milliseconds(100));
}

void ShellFixture::flushReleasedObjects()
{
    testing::flushReleasedObjects();
}

QStringList ShellFixture::logLines(const QString& containing) const
{
    // Matching is a case-sensitive substring test.
    return log.texts().filter(containing);
}

} // namespace tarnvik::testing
