/*
 * Checks that a video data output tells in its log why it drops a sample it cannot use. The output
 * is built from a configuration and synthetic capture devices, configured on a capture session and
 * started; the test then finds the session's video output and feeds it four unusable samples. For
 * each sample it expects a line stating the sample's validity, whether its data is ready, and its
 * time in seconds.
 */
#include "Tarnvik/Recording/VideoRecorderDataOutput.h"

#include "Platform/Media/CaptureSession.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
using platform::SampleBuffer;
using tarnvik::testing::SyntheticCaptureDevices;

namespace {

TEST(VideoRecorderDataOutputTest, SaysWhyItIgnoresASampleWithTheValidityOfItsTime)
{
    QTemporaryDir folder;
    tarnvik::testing::ScopedLogCapture log;
    app::ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(folder.filePath("ignored.mp4")));
    configuration.size = QSizeF(64, 48);
    auto output = std::make_shared<app::VideoRecorderDataOutput>(
        configuration, std::make_shared<SyntheticCaptureDevices>());
    platform::CaptureSession session;
    // Configuring is what adds the outputs to the session, so the search for the video output
    // below must come after it.
    output->configure(session);
    output->startRecording();
    platform::DataOutput* videoOutput = nullptr;
    for (const auto& sessionOutput : session.outputs())
        if (sessionOutput->mediaTypes().contains(platform::MediaType::video))
            videoOutput = dynamic_cast<platform::DataOutput*>(sessionOutput.get());
    ASSERT_TRUE(videoOutput);
    // A tiny pixel buffer, shared by both cases that carry pixels.
    const auto pixels =
        std::make_shared<platform::PixelBuffer>(2, 2, 8, std::make_unique<platform::HeapPixelStorage>(16));

    struct Case {
        const char* name;
        SampleBuffer sample;
        QString logged;
    };
    // Times are in microseconds: a dropped frame at 2'500'000 is logged as 2.5 seconds, and a
    // sample without a time is logged as nan.
    const Case cases[] = {
        {"a frame at time 0", SampleBuffer::video(pixels, 0, 33'333),
            "isValid? true, data ready? true, 0 seconds timestamp? 0, pts isValid? true, seconds: 0"},
        {"a frame without a time", SampleBuffer::video(pixels, SampleBuffer::invalidTimeUs, 33'333),
            "isValid? true, data ready? true, 0 seconds timestamp? nan, pts isValid? false, seconds: nan"},
        {"a frame without pixels", SampleBuffer::dropped(platform::MediaType::video, 2'500'000),
            "isValid? true, data ready? false, 0 seconds timestamp? 2.5, pts isValid? true, seconds: 2.5"},
        {"no sample at all", SampleBuffer(),
            "isValid? false, data ready? false, 0 seconds timestamp? nan, pts isValid? false, seconds: nan"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // One output takes all four samples in turn, and the log keeps growing, so each check
        // looks for its own line among every text logged so far.
        output->captureOutput(*videoOutput, row.sample);
        EXPECT_TRUE(
            log.texts().contains("[VideoRecorderDataOutput] ignoring video sample buffer - " + row.logged))
            << log.texts().join('\n').toStdString();
    }
}

} // namespace
