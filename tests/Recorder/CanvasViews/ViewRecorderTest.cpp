/*
 * Records a QML item through CanvasRecorder and checks three things: the movie that ffprobe reads
 * back, the error kinds that finishRecording throws, and that dropping a recorder whose microphone
 * hangs in stop() leaves the main thread free. animatedItem supplies a moving 320 × 240 scene.
 * probeStreams and streamOf reduce ffprobe's JSON to one object per stream type. finishErrorOf
 * runs finishRecording to the end and returns the kind of the CaptureSessionError it throws.
 * HangingMicrophone is an AudioInput whose stop() blocks on a promise that only the test fulfils,
 * then delivers late to its sink.
 */
#include "Recorder/CanvasViews/CanvasRecorder.h"
#include "Recorder/Devices/CaptureSessionError.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/ToneAnalysis.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/RunTask.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <gtest/gtest.h>

using namespace tarnvik::recorder;
using namespace std::chrono_literals;
using tarnvik::testing::MovieProbe;
using tarnvik::testing::PrivateSoundServer;
using tarnvik::testing::runTask;

namespace {

// A square that slides back and forth across a 320 × 240 item, so every frame differs.
const char* animatedItem = R"(
import QtQuick
Rectangle {
    width: 320; height: 240; color: "#203060"
    Rectangle {
        width: 60; height: 60; y: 90; color: "orange"
        NumberAnimation on x { from: 0; to: 260; duration: 1000; loops: Animation.Infinite }
    }
}
)";

// ffprobe's own reading of the movie's streams, frames counted.
QJsonArray probeStreams(const QString& path)
{
    // ffprobe is started as a separate process found on the path. -count_frames makes it decode
    // every frame so that nb_read_frames is filled in.
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
            QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_type,codec_name,width,height,nb_read_frames,channels,duration"),
            QStringLiteral("-of"), QStringLiteral("json"), path});
    // Counting frames decodes the whole movie, hence the 30-second limit.
    EXPECT_TRUE(ffprobe.waitForFinished(30'000));
    EXPECT_EQ(ffprobe.exitCode(), 0) << ffprobe.readAllStandardError().toStdString();
    // If the output is not valid JSON, the result is an empty array. streamOf then returns empty
    // objects, and the field checks fail on default values.
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
        .object()
        .value(QStringLiteral("streams"))
        .toArray();
}

QJsonObject streamOf(const QJsonArray& streams, const QString& type)
{
    // Returns the first stream of the type. If there is none, it returns an empty object, whose
    // fields read as empty strings and zero.
    for (const QJsonValue& stream : streams)
        if (stream[QStringLiteral("codec_type")].toString() == type)
            return stream.toObject();
    return {};
}

// A microphone on a sound server that does not answer: its stop() waits until the test lets it go (or
// gives up after a while, which tells the test that someone waited for it), and then, as a late
// delivery would, hands its sink a block of sound and a failure.
class HangingMicrophone final : public tarnvik::platform::AudioInput {
public:
    QString description() const override { return QStringLiteral("<HangingMicrophone>"); }
    void start(std::shared_ptr<tarnvik::platform::SampleSink> sink) override
    {
        // The sink is kept so that stop() can still deliver to it after the recorder has let it
        // go.
        m_sink = std::move(sink);
        started = true;
    }
    void stop() override
    {
        // Waits at most five seconds for letGo(). gaveUp is true only if that time ran out.
        gaveUp = m_letGo.wait_for(5s) == std::future_status::timeout;
        auto block = std::make_shared<tarnvik::platform::AudioBlock>(
            tarnvik::platform::AudioBlock {48'000, 1, std::vector<float>(480)});
        m_sink->receive(tarnvik::platform::SampleBuffer::audio(std::move(block), 0));
        m_sink->inputDidFail(*this, QStringLiteral("the sound server went away"));
        // The sink is dropped only after both late calls, so they reach a sink still held here
        // even if its owner is gone.
        m_sink.reset();
        stopped = true;
    }
    // A std::promise can be fulfilled once; a second letGo() would throw std::future_error.
    void letGo() { m_letGoPromise.set_value(); }

    // Atomic because the test polls these flags while start() and stop() may run on another
    // thread.
    std::atomic<bool> started = false;
    std::atomic<bool> stopped = false;
    std::atomic<bool> gaveUp = false;

private:
    std::shared_ptr<tarnvik::platform::SampleSink> m_sink;
    std::promise<void> m_letGoPromise;
    // Initialised from m_letGoPromise, which is declared above it and so is constructed first. A
    // shared_future lets stop() call wait_for on it.
    std::shared_future<void> m_letGo = m_letGoPromise.get_future().share();
};

// runTask waits for finishRecording to end. When nothing is thrown, the test fails and a
// value-initialised kind comes back.
CaptureSessionErrorKind finishErrorOf(CanvasRecorder& recorder)
{
    try {
        runTask(recorder.finishRecording());
    } catch (const CaptureSessionError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "finishing succeeded";
    return {};
}

} // namespace

TEST(ViewRecorderTest, TwoSecondsOfAnAnimatedItemBecomeAnMp4WithMicrophoneSound)
{
    // The default microphone hears a 440 Hz tone.
    PrivateSoundServer soundServer;
    ASSERT_TRUE(soundServer.waitUntilRealTime());
    QQuickView window;
    // Black window behind the item, which draws its own dark blue background.
    window.setColor(Qt::black);
    QQmlComponent component(window.engine());
    component.setData(animatedItem, QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    item->setParentItem(window.contentItem());
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("canvas.mp4"));
    // A file already stands at the output path. The h264 and aac streams checked below show that
    // the recorder replaced it.
    QFile existing(output);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an older movie");
    existing.close();

    CanvasRecorder recorder(QUrl::fromLocalFile(output));
    QSignalSpy microphoneFailures(&recorder, &CanvasRecorder::microphoneFailed);
    // The recorder captures this item, not the whole window.
    recorder.recordingView = item;
    recorder.startRecording();
    QElapsedTimer recording;
    recording.start();
    // The recording's length is the point here: two seconds of frames, whatever comes in meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recording.elapsed() >= 2000; }, 5000));
    // Finishing hands back the output URL given at construction.
    EXPECT_EQ(runTask(recorder.finishRecording()), QUrl::fromLocalFile(output));
    EXPECT_TRUE(microphoneFailures.isEmpty())
        << microphoneFailures.value(0).value(0).toString().toStdString();

    const QJsonArray streams = probeStreams(output);
    const QJsonObject video = streamOf(streams, QStringLiteral("video"));
    EXPECT_EQ(video[QStringLiteral("codec_name")].toString(), QStringLiteral("h264"));
    EXPECT_EQ(video[QStringLiteral("width")].toInt(), 320);
    EXPECT_EQ(video[QStringLiteral("height")].toInt(), 240);
    // 30 a second; a busy machine may miss some timer ticks, never add any.
    const int frames = video[QStringLiteral("nb_read_frames")].toString().toInt();
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 66);
    const QJsonObject audio = streamOf(streams, QStringLiteral("audio"));
    EXPECT_EQ(audio[QStringLiteral("codec_name")].toString(), QStringLiteral("aac"));
    EXPECT_GT(audio[QStringLiteral("nb_read_frames")].toString().toInt(), 0);
    const tarnvik::testing::DecodedSound sound = MovieProbe::decodeAudio(output);
    // The decoded soundtrack must carry the server's microphone tone at an amplitude above 0.05.
    EXPECT_GT(tarnvik::testing::toneAmplitude(
                  sound.samples, sound.sampleRate, PrivateSoundServer::microphoneFrequency),
        0.05)
        << "the microphone's tone";

    EXPECT_EQ(runTask(recorder.finishRecording()), QUrl::fromLocalFile(output))
        << "a second finish is harmless";
}

TEST(ViewRecorderTest, FinishingBeforeAnyFrameFailsAsAnInvalidState)
{
    QTemporaryDir folder;
    // The third argument is the microphone factory, as at the last test. Here it is empty, and
    // recording is never started.
    CanvasRecorder recorder(QUrl::fromLocalFile(folder.filePath(QStringLiteral("canvas.mp4"))),
        QUrl::fromLocalFile(folder.path()), {});
    EXPECT_EQ(finishErrorOf(recorder), CaptureSessionErrorKind::invalidState);
    EXPECT_EQ(finishErrorOf(recorder), CaptureSessionErrorKind::invalidState) << "and again the same";
}

TEST(ViewRecorderTest, ARecorderWithoutAWriterIgnoresFramesAndFailsFromFinish)
{
    QTemporaryDir folder;
    // The folder passed as the second argument does not exist. The assert below shows that the
    // writer failure is already known at construction.
    const QString missing = folder.filePath(QStringLiteral("no such folder"));
    CanvasRecorder recorder(
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("canvas.mp4"))), QUrl::fromLocalFile(missing), {});
    ASSERT_TRUE(recorder.writerFailure().has_value());

    QQuickView window;
    QQmlComponent component(window.engine());
    component.setData(animatedItem, QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(item, nullptr);
    item->setParentItem(window.contentItem());
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    recorder.recordingView = item;
    // 60 frames a second, so the five swaps waited for below come quickly.
    recorder.framesPerSecond = 60;
    // Counts the window's frame swaps, which shows the item keeps drawing while the recorder has
    // no writer.
    const tarnvik::testing::SwappedFrames drawn(window);
    recorder.startRecording();
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count() >= 5; })) << "the item animates on: ticks come";
    // With a writer failure, finishing reports failedToCreateWriter, not the invalidState seen
    // when no frame came.
    EXPECT_EQ(finishErrorOf(recorder), CaptureSessionErrorKind::failedToCreateWriter);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("canvas.mp4"))));
}

TEST(ViewRecorderTest, DroppingARecorderWhoseMicrophoneHangsLeavesTheMainThreadFree)
{
    QTemporaryDir folder;
    // The factory lambda captures the shared pointer, so the test still holds the microphone after
    // the recorder is gone.
    const auto microphone = std::make_shared<HangingMicrophone>();
    auto recorder =
        std::make_unique<CanvasRecorder>(QUrl::fromLocalFile(folder.filePath(QStringLiteral("canvas.mp4"))),
            QUrl::fromLocalFile(folder.path()), [microphone] { return microphone; });
    recorder->startRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return microphone->started.load(); }));

    // The microphone has started, so destroying the recorder sets stop() going. If that blocked
    // this thread, letGo() would come only after the five-second wait, and gaveUp would be true.
    recorder.reset();
    // Only the main thread lets the microphone go, after the recorder has gone.
    microphone->letGo();

    // The ten seconds cover stop()'s own five-second limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return microphone->stopped.load(); }, 10'000));
    EXPECT_FALSE(microphone->gaveUp) << "the recorder's end waited for the microphone to stop";
}
