// Records synthetic screen and sound into the file named on the command line, then ends as a program
// does whose recording's owner goes while it records: the engine is let go of without its stop, and the
// application object ends at once, while the engine's queues still finish the movie. They hand the
// release of what they hold to a main thread that is no longer there. Prints "finished" once the movie is
// whole and ends with status 0, unless that hand-over aborts it first.
//   EndWhileRecording <movie.mp4>

#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <optional>
#include <thread>

using namespace tarnvik;
using namespace std::chrono_literals;
using tarnvik::testing::MovieProbe;

namespace {

bool isFinished(const QString& path)
{
    try {
        return MovieProbe::topLevelBoxes(path).mid(0, 2) == QStringList({"ftyp", "moov"});
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<QCoreApplication> application(std::in_place, argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: EndWhileRecording <movie.mp4>\n");
        return 2;
    }
    const QString path = arguments[1];
    app::ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(path));
    configuration.mode = app::ScreenRecorderConfiguration::Mode::video;
    configuration.size = QSizeF(640, 360);
    configuration.microphone = testing::SyntheticCaptureDevices::microphone;
    auto engine = std::make_shared<app::ScreenRecorderEngine>(
        configuration, std::make_shared<testing::SyntheticCaptureDevices>());
    const auto events = std::make_shared<testing::EngineEvents>();
    engine->setDelegate(events);
    engine->startRecording();
    if (!testing::runTask(
            testing::eventually([&] { return MovieProbe::videoFramesSoFar(path) >= 15; }, 30s), 40s)) {
        std::fprintf(stderr, "nothing was recorded\n");
        return 1;
    }

    engine.reset();
    application.reset();

    QElapsedTimer waited;
    waited.start();
    while (!isFinished(path)) {
        if (waited.elapsed() > 30'000) {
            std::fprintf(stderr, "the movie was not finished\n");
            return 1;
        }
        std::this_thread::sleep_for(10ms);
    }
    std::printf("finished\n");
    std::fflush(stdout);
    // The movie's output lets go of itself on its own queue right after it finished the file.
    std::this_thread::sleep_for(1s);
    return 0;
}
