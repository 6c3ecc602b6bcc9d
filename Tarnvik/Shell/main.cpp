#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Desktop/TerminationSignals.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Secrets/SecretStore.h"
#include "Tarnvik/AppServices/AppGlobals.h"
#include "Tarnvik/Audio/AudioEngine.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/AppDelegate.h"
#include "Tarnvik/Shell/CommandLine.h"
#include "Tarnvik/Shell/DeviceMediaAccess.h"
#include "Tarnvik/Shell/InstanceLaunch.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Tarnvik/Shell/SignInServices.h"
#include "Tarnvik/WindowKit/WindowConventions.h"
#include "Util/Error.h"
#include "Util/FreedMemory.h"
#include "Util/MainThread.h"
#include "Util/Scheduler.h"
#include "Util/SerialQueue.h"
#include "Util/StandardOutput.h"

#include <QApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

using namespace tarnvik;

namespace {

// The command line's answer, whose every line ends with a line feed.
void printAnswer(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        util::printLine(line);
}

void printError(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

// --help, --version and a missing display are answered before Qt starts, which would stop the program
// with a message about its platform plugin instead.
std::optional<int> answerBeforeStarting(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    const app::CommandLine commandLine =
        app::CommandLine::parse(arguments, app::appVersion(), app::buildNumber());
    if (commandLine.exit) {
        printAnswer(commandLine.exit->standardOutput);
        printError(commandLine.exit->standardError);
        return commandLine.exit->status;
    }
    commandLine.applySettings();
    if (const std::optional<QString> message = app::missingDisplayMessage(
            qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("QT_QPA_PLATFORM"))) {
        printError(*message + u'\n');
        return 1;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // A write to a closed pipe or past the file-size limit fails with EPIPE or EFBIG, which the writer
    // reports, instead of ending the program in the middle of a recording.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    util::returnLargeBlocksWhenFreed();
    if (const std::optional<int> status = answerBeforeStarting(argc, argv))
        return *status;
    // The platform's layers are chosen once, before anything uses them.
    try {
        platform::installIntegration(platform::integrationFromEnvironment());
    } catch (const platform::IntegrationError& error) {
        printError(QStringLiteral("tarnvik-desktop: ") + error.message() + u'\n');
        return 2;
    }
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnvik"));
    QCoreApplication::setApplicationName(QStringLiteral("com.tarnvik.desktop"));
    QCoreApplication::setApplicationVersion(app::appVersion());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarnvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tarnvik.desktop"));
    QGuiApplication::setWindowIcon(app::applicationIcon());
    // A tray application keeps running with no window open.
    QApplication::setQuitOnLastWindowClosed(false);

    const QList<QUrl> launchUrls = app::AppDelegate::launchUrls(QCoreApplication::arguments());
    const std::unique_ptr<platform::InstanceChannel> instanceChannel =
        platform::integration().makeInstanceChannel();
    // The system sound left on the loopback device by a run that crashed goes back to the speakers, in
    // the instance only: in any other process it may be the instance's recording. The sound server may
    // be slow to answer, so this never holds up the start.
    util::SerialQueue audioRestore(QStringLiteral("com.tarnvik.desktop.audio-restore"));
    switch (app::claimInstance(
        *instanceChannel, launchUrls,
        [&] { audioRestore.async(&app::AudioEngine::restoreAudioLeftByEarlierRun); },
        [] { return std::shared_ptr(platform::integration().makeNotificationCenter()); })) {
    case app::LaunchDecision::handedOver:
        return 0;
    case app::LaunchDecision::refused:
        return 1;
    case app::LaunchDecision::runAsInstance:
    case app::LaunchDecision::runWithoutLock:
        break;
    }

    util::MainThreadScheduler& scheduler = util::MainThreadScheduler::shared();
    platform::DesktopServices desktop = platform::integration().makeDesktopServices(
        {app::buildNumber(), app::appVersion(),
            QDir(app::fileStore().rootDirectory().toLocalFile()).filePath(QStringLiteral("CrashReports")),
            QCoreApplication::applicationFilePath()},
        scheduler);
    app::SignInServices signIn = app::makeSignInServices();
    app::DeviceMediaAccess mediaAccess;
    app::ShellWindowFactory windows(desktop, signIn.makeAuthenticator, app::appVersion(), app::buildNumber(),
        app::ScreenRecorderServices::system(mediaAccess, scheduler));
    const app::ShellServices services {desktop, windows, *signIn.sessionStore, scheduler, mediaAccess};

    app::AppDelegate delegate(
        [&] { return std::make_unique<app::AppCoordinator>(services, app::ShellSettings::fromGlobals()); },
        *desktop.activation);
    QObject::connect(instanceChannel.get(), &platform::InstanceChannel::openUrlsRequested, &delegate,
        &app::AppDelegate::openURLs);
    QObject::connect(instanceChannel.get(), &platform::InstanceChannel::reopenRequested, &delegate,
        &app::AppDelegate::applicationShouldHandleReopen);
    // Ended from outside, the program ends in order too: the movie being recorded is finished first.
    std::unique_ptr<platform::TerminationSignals> terminationSignals;
    try {
        terminationSignals = std::make_unique<platform::TerminationSignals>();
        QObject::connect(terminationSignals.get(), &platform::TerminationSignals::endRequested, &delegate,
            &app::AppDelegate::applicationShouldTerminate);
    } catch (const std::exception& error) {
        app::logger().error(QStringLiteral("handling termination signals: ") + util::describe(error));
    }
    // The keyring answers asynchronously: the saved sign-in is read before the shell resumes it.
    const auto launch = [&]() -> QCoro::Task<> {
        co_await signIn.sessionStore->loadSavedToken();
        delegate.applicationDidFinishLaunching();
        if (!launchUrls.isEmpty())
            delegate.openURLs(launchUrls);
    };
    util::dispatchToMain([&] { launch(); });
    return application.exec();
}
