#pragma once

#include "Platform/Media/SampleBuffer.h"

#include <QRectF>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tarnvik::platform {

// Where an input hands what it captures: the session, which passes each sample to the output that
// takes its media type. Called on the input's own capture thread; must return quickly.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void receive(const SampleBuffer& sample) = 0;
    // A sample was captured but not kept (no free frame): only its type and time are known.
    virtual void receiveDrop(const SampleBuffer& sample) = 0;
};

// A source of samples in a capture session: the screen, a microphone, or a synthetic source in tests.
// Each input captures on a thread of its own between start() and stop(), which only the session calls
// (from the thread that starts and stops the session).
class CaptureInput {
public:
    virtual ~CaptureInput() = default;

    virtual MediaType mediaType() const = 0;
    // For log lines: what is captured, e.g. "<ScreenInput display 66 crop (0, 0 800x600)>".
    virtual QString description() const = 0;

    // Begins capturing into the sink. Throws (the device area's error) when the device cannot be opened.
    virtual void start(std::shared_ptr<SampleSink> sink) = 0;
    // Stops capturing and waits for the capture thread: afterwards nothing more reaches the sink.
    virtual void stop() = 0;
};

// A display as a capture input. Its settings are set before the session starts; later changes take
// effect at the next start.
class ScreenInput : public CaptureInput {
public:
    MediaType mediaType() const override { return MediaType::video; }

    // The captured part of the display, in the display's own coordinates (points, origin at its top
    // left). Absent: the whole display.
    const std::optional<QRectF>& cropRect() const { return m_cropRect; }
    void setCropRect(std::optional<QRectF> rect) { m_cropRect = rect; }
    // Frames come at most this often.
    std::chrono::microseconds minFrameDuration() const { return m_minFrameDuration; }
    void setMinFrameDuration(std::chrono::microseconds duration) { m_minFrameDuration = duration; }
    bool capturesCursor() const { return m_capturesCursor; }
    void setCapturesCursor(bool captures) { m_capturesCursor = captures; }
    bool capturesMouseClicks() const { return m_capturesMouseClicks; }
    void setCapturesMouseClicks(bool captures) { m_capturesMouseClicks = captures; }

private:
    std::optional<QRectF> m_cropRect;
    std::chrono::microseconds m_minFrameDuration {1'000'000 / 30};
    bool m_capturesCursor = true;
    bool m_capturesMouseClicks = false;
};

// A microphone or any other sound source. Its blocks are 32-bit float samples; each block's time is
// that of its first sample on MediaClock, with successive blocks continuing one another.
class AudioInput : public CaptureInput {
public:
    MediaType mediaType() const override { return MediaType::audio; }
};

} // namespace tarnvik::platform
