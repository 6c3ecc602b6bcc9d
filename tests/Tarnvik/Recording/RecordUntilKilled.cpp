// Records the whole main display (and the microphone named on the command line, if any, with the
// machine's own sound when "system-audio" follows it) into the file named on the command line until it is
// killed: the program whose end the crash-safety tests force.
//   RecordUntilKilled <movie.mp4> [<sound-server source> [system-audio]]

#include "Platform/Integration/Integration.h"
#include "Tarnvik/Recording/RecordingDelegate.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"

#include <QGuiApplication>

#include <cstdio>

using namespace tarnvik;

namespace {

class Announcer final : public app::RecordingDelegate {
public:
    void recordingDidStart() override
    {
        std::printf("recording started\n");
        std::fflush(stdout);
    }
    void recordingDidFinish(const QUrl&) override { QCoreApplication::exit(0); }
    void recordingDidFail(const app::ScreenRecorderEngineError& error) override
    {
        std::fprintf(stderr, "recording failed: %s\n", error.what());
        QCoreApplication::exit(1);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: RecordUntilKilled <movie.mp4> [<sound-server source> [system-audio]]\n");
        return 2;
    }
    const auto display = platform::integration().displayList()->mainDisplay();
    if (!display)
        return 1;
    app::ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(arguments[1]));
    configuration.size = display->frame().size();
    configuration.displayID = display->id;
    if (arguments.size() > 2)
        configuration.microphone = platform::CaptureDevice {arguments[2], arguments[2]};
    configuration.captureSystemAudio = arguments.value(3) == QLatin1String("system-audio");
    auto announcer = std::make_shared<Announcer>();
    auto engine = std::make_shared<app::ScreenRecorderEngine>(configuration);
    engine->setDelegate(announcer);
    engine->startRecording();
    return application.exec();
}
