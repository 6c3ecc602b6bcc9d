#pragma once

#include "Platform/Gif/GifEncoder.h"
#include "Platform/Media/DataOutput.h"
#include "Tarnvik/Recording/RecorderEngineOutput.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Util/Guarded.h"

#include <QSize>

#include <cstdint>
#include <memory>

namespace tarnvik::util {
class SerialQueue;
}

namespace tarnvik::app {

// The output of GIF recordings: adds a data output to the session and hands every frame of the region
// to the GIF encoder, numbered from 0 and timed frame ÷ 10 s whatever its capture time. The GIF is at
// most 800 pixels on its longer side, quality 90, and loops forever. A GIF needs a region.
//
// An encoder that fails while recording (the disk filled, the file grew too large) is logged once,
// finished at once with the frames it wrote, and reported at once (writeFailed for a failure of the
// file, encoderError for any other); the output takes no more frames, and its stop is quiet.
class GifRecorderOutput final : public RecorderEngineOutput,
                                public platform::SampleBufferDelegate,
                                public std::enable_shared_from_this<GifRecorderOutput> {
public:
    static constexpr QSize maxSize {800, 800};

    explicit GifRecorderOutput(ScreenRecorderConfiguration configuration);
    // An encoder never finished (a failed set-up) is finished here; without frames it leaves no file.
    ~GifRecorderOutput() override;

    // Session queue; throws invalidConfiguration without a region, encoderError when the encoder
    // refuses the file.
    void configure(platform::CaptureSession& session) override;
    // Main thread.
    void startRecording() override;
    // Session queue.
    void stopRecording() override;

    // The frames, on the output's queue.
    void captureOutput(platform::DataOutput& output, const platform::SampleBuffer& sample) override;
    void captureOutputDidDrop(platform::DataOutput& output, const platform::SampleBuffer& sample) override;

    // The GIF's size for a region of this size in points: the longer side bound to 800, cut to whole
    // pixels. Empty for a region without a size (negative, not a number, or under a pixel).
    static QSize gifSize(const QSizeF& region);

private:
    // What the session queue (stop) and the output queue (frames) share: no frame reaches the encoder
    // after its finish, as both happen under this guard.
    struct EncoderState {
        bool isRecording = false;
        platform::GifEncoder* gif = nullptr;
        std::int64_t frameCount = 0;
        bool hasFailed = false; // the encoder's failure was logged and reported
    };

    // The report of an encoder that ended with `status` after `frameCount` frames.
    ScreenRecorderEngineError failure(platform::GifEncoderStatus status, std::int64_t frameCount) const;

    const ScreenRecorderConfiguration m_configuration;
    util::Guarded<EncoderState> m_state;
    std::shared_ptr<platform::VideoDataOutput> m_videoOutput;
    std::shared_ptr<util::SerialQueue> m_queue;
};

} // namespace tarnvik::app
