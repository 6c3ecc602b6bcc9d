#include "Auth/KeychainSessionStore.h"
#include "Auth/ServiceAuthenticator.h"
#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Secrets/SecretStore.h"
#include "Tarnvik/Audio/AudioEngine.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/AppDelegate.h"
#include "Tarnvik/Shell/AppGlobals.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Util/MainThread.h"
#include "Util/Scheduler.h"
#include "Util/SerialQueue.h"

#include <QApplication>
#include <QDir>

using namespace tarnvik;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnvik"));
    QCoreApplication::setApplicationName(QStringLiteral("com.tarnvik.desktop"));
    QCoreApplication::setApplicationVersion(app::appVersion());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarnvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tarnvik.desktop"));
    // A tray application keeps running with no window open.
    QApplication::setQuitOnLastWindowClosed(false);

    const QList<QUrl> launchUrls = app::AppDelegate::launchUrls(QCoreApplication::arguments());
    const std::unique_ptr<platform::InstanceChannel> instanceChannel = platform::makeInstanceChannel();
    try {
        if (instanceChannel->claim(launchUrls) == platform::InstanceChannel::Role::secondary)
            return 0;
    } catch (const platform::DesktopError& error) {
        app::logger().error(QStringLiteral("single instance: ") + error.message());
    }

    // The system sound left on the loopback device by a run that crashed goes back to the speakers;
    // the sound server may be slow to answer, so this never holds up the start.
    util::SerialQueue audioRestore(QStringLiteral("com.tarnvik.desktop.audio-restore"));
    audioRestore.async(&app::AudioEngine::restoreAudioLeftByEarlierRun);

    util::MainThreadScheduler& scheduler = util::MainThreadScheduler::shared();
    platform::DesktopServices desktop = platform::makeDesktopServices(
        {app::buildNumber(), app::appVersion(),
            QDir(app::fileStore().rootDirectory().toLocalFile()).filePath(QStringLiteral("CrashReports")),
            QCoreApplication::applicationFilePath()},
        scheduler);
    app::ShellWindowFactory windows(
        desktop, auth::ServiceAuthenticator::factory(), app::appVersion(), app::buildNumber());
    auth::KeychainSessionStore sessionStore(
        platform::makeSecretStore(auth::KeychainSessionStore::keychainService));
    const app::ShellServices services {desktop, windows, sessionStore, scheduler};

    app::AppDelegate delegate(
        [&] { return std::make_unique<app::AppCoordinator>(services, app::ShellSettings::fromGlobals()); },
        *desktop.activation);
    QObject::connect(instanceChannel.get(), &platform::InstanceChannel::openUrlsRequested, &delegate,
        &app::AppDelegate::openURLs);
    QObject::connect(instanceChannel.get(), &platform::InstanceChannel::reopenRequested, &delegate,
        &app::AppDelegate::applicationShouldHandleReopen);
    // The keyring answers asynchronously: the saved sign-in is read before the shell resumes it.
    const auto launch = [&]() -> QCoro::Task<> {
        co_await sessionStore.loadSavedToken();
        delegate.applicationDidFinishLaunching();
        if (!launchUrls.isEmpty())
            delegate.openURLs(launchUrls);
    };
    util::dispatchToMain([&] { launch(); });
    return application.exec();
}
