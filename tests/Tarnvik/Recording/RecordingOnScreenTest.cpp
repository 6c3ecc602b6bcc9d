/*
 * Records the real display, and a microphone from a sound server of the test's own, through the
 * engine, then checks the files by decoding them and by asking ffprobe. SetUp waits for the sound
 * server and takes the main display. configuration() builds settings for a mode and a file name.
 * record() then starts an engine, waits half the duration, runs an action, waits the other half,
 * stops, and returns the finished file's path. expectMovie checks codecs, frame counts, start
 * times and the tone; framesShowing counts decoded frames that meet a test of the image. The tests
 * show a TestPatternWindow of known colours and move and click the pointer with xdotool.
 */
#include "Platform/Integration/Integration.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/X11/ClickMarkers.h"
#include "Tarnvik/Recording/GifRecorderOutput.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Media/GifStructure.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SoundAnalysis.h"
#include "tests/support/RunTask.h"

#include <QCursor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorderConfiguration;
using app::ScreenRecorderEngine;
using Mode = ScreenRecorderConfiguration::Mode;
using tarnvik::testing::colorDistance;
using tarnvik::testing::EngineEvents;
using tarnvik::testing::eventually;
using tarnvik::testing::meanColor;
using tarnvik::testing::MovieProbe;
using tarnvik::testing::runTask;
using tarnvik::testing::TestPatternWindow;
using tarnvik::testing::xdotool;

namespace {

// What ffprobe says of a file's tracks, by type ("video", "audio").
QMap<QString, QJsonObject> ffprobeStreams(const QString& path)
{
    QProcess ffprobe;
    // "-count_frames" has ffprobe decode every frame to fill nb_read_frames, which is why the wait
    // allows a minute.
    ffprobe.start(QStringLiteral("ffprobe"),
        {"-v", "error", "-count_frames", "-show_entries",
            "stream=codec_type,codec_name,profile,width,height,sample_rate,channels,nb_read_frames,start_"
            "time",
            "-of", "json", path});
    // Any failure gives an empty map, so expectMovie's check for both tracks fails instead of
    // reading missing fields.
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return {};
    QMap<QString, QJsonObject> streams;
    for (const QJsonValue& stream :
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput())["streams"].toArray())
        streams.insert(stream["codec_type"].toString(), stream.toObject());
    return streams;
}

// Records through the real engine: the X server of the test environment and, from a sound server of
// the test's own, a microphone that hears a 440 Hz tone. Each recording looks only at windows of its own.
class RecordingOnScreenTest : public ::testing::Test {
protected:
    // The rate the audio track must have, and the unit of the sample ranges given to rms and
    // powerShareAt.
    static constexpr int sampleRate = 48000;

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(m_soundServer.waitUntilRealTime());
        const auto main = platform::integration().displayList()->mainDisplay();
        ASSERT_TRUE(main);
        m_display = *main;
    }

    ScreenRecorderConfiguration configuration(Mode mode, const QString& name) const
    {
        ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(m_folder.filePath(name)));
        configuration.mode = mode;
        configuration.displayID = m_display.id;
        // The display's frame size; expectMovie compares full-screen movies with pixelFrame's size
        // instead.
        configuration.size = m_display.frame().size();
        // A GIF has no sound, so only movies get the microphone.
        if (configuration.isMovie())
            configuration.microphone = platform::CaptureDevice {
                tarnvik::testing::PrivateSoundServer::microphone, QStringLiteral("Test microphone")};
        return configuration;
    }

    // Records for `duration`, running `during` (on the main thread) half-way; the file's path, or empty.
    QString record(const ScreenRecorderConfiguration& configuration, std::chrono::milliseconds duration,
        const std::function<void()>& during = {})
    {
        auto events = std::make_shared<EngineEvents>();
        // No capture devices are passed, unlike the synthetic tests, so the engine records the
        // environment's real display and sound.
        auto engine = std::make_shared<ScreenRecorderEngine>(configuration);
        engine->setDelegate(events);
        events->engine = engine;
        engine->startRecording();
        // The first event must be the start; an empty path tells the caller it failed, and every
        // caller asserts on it.
        if (!runTask(eventually([&] { return !events->events.isEmpty(); }, 10s), 15s)
            || events->events.value(0) != "start")
            return {};
        // The reference from which `during` measures times comparable with frame times, such as
        // clickedAt.
        m_startedUs = platform::MediaClock::nowUs();
        // For 5 s: 2500 ms, the action, then 2500 ms. QTest::qWait keeps handling events, so the
        // engine's main-thread work goes on while it waits.
        QTest::qWait(int(duration.count() / 2));
        if (during)
            during();
        QTest::qWait(int(duration.count() / 2));
        engine->stopRecording();
        // The second event must be the finish; a failure also gives an empty path.
        if (!runTask(eventually([&] { return events->hasEnded(); }, 60s), 65s)
            || events->events.value(1) != "finish")
            return {};
        // The file the delegate was told of at the finish.
        return events->finishedUrl.toLocalFile();
    }

    QPoint windowPoint(const TestPatternWindow& window, double x, double y) const
    {
        // A point by fractions of the window's size: (0.25, 0.8) on a 400x300 window at (1300,
        // 620) is (1400, 860).
        return window.geometry().topLeft() + QPoint(int(window.width() * x), int(window.height() * y));
    }

    // Frames later than `afterSeconds` of the movie in which the test sees what it looks for.
    static int framesShowing(
        const QString& path, double afterSeconds, const std::function<bool(const QImage&)>& sees)
    {
        int count = 0;
        MovieProbe::decodeVideo(path, [&](double pts, const QImage& image) {
            // Only frames strictly later than `afterSeconds` are counted.
            if (pts > afterSeconds && sees(image))
                ++count;
        });
        return count;
    }

    // Checks what every movie of this test must be.
    static void expectMovie(const QString& path, QSize frameSize, double seconds)
    {
        const auto streams = ffprobeStreams(path);
        ASSERT_TRUE(streams.contains("video") && streams.contains("audio")) << path.toStdString();
        const QJsonObject video = streams["video"];
        const QJsonObject audio = streams["audio"];
        EXPECT_EQ(video["codec_name"].toString(), "h264");
        EXPECT_EQ(QSize(video["width"].toInt(), video["height"].toInt()), frameSize);
        EXPECT_EQ(audio["codec_name"].toString(), "aac");
        EXPECT_EQ(audio["profile"].toString(), "LC");
        EXPECT_EQ(audio["sample_rate"].toString(), "48000");
        EXPECT_EQ(audio["channels"].toInt(), 1);
        // ffprobe gives this count as a string, so it is read as text, then converted.
        const int frames = video["nb_read_frames"].toString().toInt();
        std::cout << "frames in " << seconds << " s: " << frames << "\n";
        // At 30 frames a second, 5 s must give from int(112.5) = 112 up to int(172.5) + 2 = 174
        // frames.
        EXPECT_GE(frames, int(seconds * 30 * 0.75));
        EXPECT_LE(frames, int(seconds * 30 * 1.15) + 2);
        // The picture starts at exactly 0; the sound may start later, but never before it.
        EXPECT_EQ(video["start_time"].toString().toDouble(), 0.0);
        EXPECT_GE(audio["start_time"].toString().toDouble(), 0.0) << "no sound before the first picture";

        const std::vector<double> times = MovieProbe::videoFrameTimes(path);
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.front(), 0.0);
        const auto sound = MovieProbe::decodeAudio(path);
        EXPECT_GE(sound.startSeconds, 0.0);
        // For 5 s: samples 48000 to 216000, from one second in to half a second before the end.
        const std::size_t from = sampleRate;
        const std::size_t to = std::size_t((seconds - 0.5) * sampleRate);
        EXPECT_NEAR(tarnvik::testing::rms(sound.samples, from, to), 0.354, 0.05);
        EXPECT_GT(tarnvik::testing::powerShareAt(sound.samples, from, to, 440, sampleRate), 0.8);
    }

    tarnvik::testing::PrivateSoundServer m_soundServer;
    QTemporaryDir m_folder;
    platform::Display m_display;
    std::int64_t m_startedUs = 0;
};

TEST_F(RecordingOnScreenTest, FiveSecondsOfTheFullScreenWithCursorClicksAndMicrophone)
{
    TestPatternWindow window(QRect(1300, 620, 400, 300));
    ASSERT_TRUE(window.showAndWait());
    auto settings = configuration(Mode::video, QStringLiteral("full.mp4"));
    settings.showCursor = true;
    settings.showClicks = true;
    const QPoint click = windowPoint(window, 0.25, 0.8);
    double clickedAt = 0;

    const QString path = record(settings, 5s, [&] {
        ASSERT_TRUE(xdotool({"mousemove", QString::number(click.x()), QString::number(click.y())}));
        // Waits until the pointer is at the point, so clickedAt is taken after the move and before
        // the click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == click; }));
        clickedAt = double(platform::MediaClock::nowUs() - m_startedUs) / 1e6;
        ASSERT_TRUE(xdotool({"click", "1"}));
    });
    ASSERT_FALSE(path.isEmpty());

    expectMovie(path, m_display.pixelFrame.size(), 5);
    // A frame shows the window when each of its four quarter samples is within distance 12 of that
    // quarter's colour.
    const auto colorsOfTheWindow = [&](const QImage& image) {
        for (int quarter = 0; quarter < 4; ++quarter)
            if (colorDistance(meanColor(image, window.quarterSample(quarter)),
                    TestPatternWindow::quarterColors[quarter])
                > 12)
                return false;
        return true;
    };
    EXPECT_GT(framesShowing(path, 0.5, colorsOfTheWindow), 60);
    // An 8x8 square 4 px right of and below the click must show the cursor's colour in more than
    // 10 frames after the click.
    const QRect underCursor(click + QPoint(4, 4), QSize(8, 8));
    EXPECT_GT(framesShowing(path, clickedAt,
                  [&](const QImage& image) {
                      return colorDistance(meanColor(image, underCursor), TestPatternWindow::cursorColor)
                          < 30;
                  }),
        10);
    // A 4x3 patch 2 px inside the left edge of the click's ring, counted from 0.2 s before
    // clickedAt.
    const QRect onRing(click + QPoint(-platform::ClickMarkers::outerRadius + 2, -1), QSize(4, 3));
    EXPECT_GE(framesShowing(path, clickedAt - 0.2,
                  [&](const QImage& image) {
                      return colorDistance(meanColor(image, onRing), platform::ClickMarkers::ringColor) < 50;
                  }),
        2);
}

TEST_F(RecordingOnScreenTest, FiveSecondsOfARegionWithoutCursorOrClicks)
{
    TestPatternWindow window(QRect(1300, 620, 400, 300));
    ASSERT_TRUE(window.showAndWait());
    auto settings = configuration(Mode::video, QStringLiteral("region.mp4"));
    // The region is the window itself, so frames are 400x300 and show only the window.
    settings.captureRegion = QRectF(window.geometry());
    settings.size = settings.captureRegion->size();
    settings.showCursor = false;
    settings.showClicks = false;
    const QPoint click = windowPoint(window, 0.25, 0.8);
    // The pointer is moved before recording, so it is over the window for the whole recording.
    ASSERT_TRUE(xdotool({"mousemove", QString::number(click.x()), QString::number(click.y())}));

    const QString path = record(settings, 5s, [&] { ASSERT_TRUE(xdotool({"click", "1"})); });
    ASSERT_FALSE(path.isEmpty());

    expectMovie(path, QSize(400, 300), 5);
    // Quarter samples are in screen coordinates; shifting by the window's origin puts them in
    // frame coordinates.
    const QPoint origin = window.geometry().topLeft();
    EXPECT_GT(
        framesShowing(path, 0.5,
            [&](const QImage& image) {
                for (int quarter = 0; quarter < 4; ++quarter)
                    if (colorDistance(meanColor(image, window.quarterSample(quarter).translated(-origin)),
                            TestPatternWindow::quarterColors[quarter])
                        > 12)
                        return false;
                return true;
            }),
        100);
    const QRect underCursor = QRect(click + QPoint(4, 4), QSize(8, 8)).translated(-origin);
    const QRect onRing =
        QRect(click + QPoint(-platform::ClickMarkers::outerRadius + 2, -1), QSize(4, 3)).translated(-origin);
    // No frame from the start may show the cursor or the ring; the limits (60, 80) are looser than
    // those of the positive checks, so nearby colours count too.
    EXPECT_EQ(framesShowing(path, 0,
                  [&](const QImage& image) {
                      return colorDistance(meanColor(image, underCursor), TestPatternWindow::cursorColor) < 60
                          || colorDistance(meanColor(image, onRing), platform::ClickMarkers::ringColor) < 80;
                  }),
        0);
}

TEST_F(RecordingOnScreenTest, AGifOfARegionIsAtMost800PixelsWideAtTenCentisecondsAFrameLoopingForever)
{
    // A 1000x500 region: wider than 800 pixels, so it must be scaled down.
    TestPatternWindow window(QRect(250, 400, 1000, 500));
    ASSERT_TRUE(window.showAndWait());
    auto settings = configuration(Mode::gif, QStringLiteral("region.gif"));
    settings.captureRegion = QRectF(window.geometry());
    settings.size = settings.captureRegion->size();
    settings.showCursor = false;

    const QString path = record(settings, 3s);
    ASSERT_FALSE(path.isEmpty());

    const auto gif = tarnvik::testing::GifStructure::read(path);
    // 1000x500 scaled to 800 wide is 800x400, a factor of 0.8.
    EXPECT_EQ(gif.canvasSize, QSize(800, 400));
    // A loop count of 0 means the GIF repeats forever.
    EXPECT_EQ(gif.loopCount, 0);
    EXPECT_GE(gif.imageCount, 20);
    // Every image is shown for 10 centiseconds.
    EXPECT_EQ(gif.delaysCentiseconds, std::vector<int>(std::size_t(gif.imageCount), 10));
    int frame = 0;
    MovieProbe::decodeVideo(path, [&](double, const QImage& image) {
        // Failures name the index of the decoded frame.
        SCOPED_TRACE(frame++);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const QRect sample = window.quarterSample(quarter).translated(-window.geometry().topLeft());
            // The sample is scaled by 0.8, as the GIF is: a sample at (100, 50) of 100x50 becomes
            // (80, 40) of 80x40.
            const QRect scaled(sample.topLeft() * 0.8, sample.size() * 0.8);
            EXPECT_LE(colorDistance(meanColor(image, scaled), TestPatternWindow::quarterColors[quarter]), 12);
        }
    });
}

TEST_F(RecordingOnScreenTest, WithSystemAudioTheMovieHearsTheMicrophoneAndWhatTheMachinePlays)
{
    TestPatternWindow window(QRect(1300, 620, 400, 300));
    ASSERT_TRUE(window.showAndWait());
    auto settings = configuration(Mode::video, QStringLiteral("system-audio.mp4"));
    settings.captureRegion = QRectF(window.geometry());
    settings.size = settings.captureRegion->size();
    settings.captureSystemAudio = true;
    // Kept to check that the engine sets the default output back afterwards.
    const QString defaultSinkBefore = m_soundServer.defaultSink();
    tarnvik::testing::ScopedLogCapture log;
    QString toneModule;

    // The machine plays a 1 kHz tone to its default output, which the audio engine has made its own.
    const QString path = record(settings, 4s, [&] {
        // Loaded half-way, at 2 s, on whatever is the default output then.
        toneModule = m_soundServer.loadModule(QStringLiteral("module-sine"),
            QStringLiteral("sink=%1 frequency=1000").arg(m_soundServer.defaultSink()));
    });
    // Unloaded after record returns, even when the path is empty, so the tone does not outlive the
    // test.
    if (!toneModule.isEmpty())
        m_soundServer.pactl({QStringLiteral("unload-module"), toneModule});
    ASSERT_FALSE(path.isEmpty());

    EXPECT_TRUE(log.texts().contains("[VideoRecorderDataOutput] System audio enabled, using audio engine"));
    // The mixed input takes a moment to carry sound; from the tone's start on it carries both.
    const auto sound = MovieProbe::decodeAudio(path);
    // One second, samples 120000 to 168000, that starts half a second after the tone.
    const std::size_t from = std::size_t(2.5 * sampleRate);
    const std::size_t to = std::size_t(3.5 * sampleRate);
    // The tone and the microphone must each carry more than 0.3 of the power in that second.
    EXPECT_GT(tarnvik::testing::powerShareAt(sound.samples, from, to, 440, sampleRate), 0.3)
        << "the microphone";
    EXPECT_GT(tarnvik::testing::powerShareAt(sound.samples, from, to, 1000, sampleRate), 0.3)
        << "what the machine played";
    EXPECT_EQ(m_soundServer.defaultSink(), defaultSinkBefore) << "the engine set the output back";
}

} // namespace
