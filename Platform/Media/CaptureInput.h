#pragma once

#include "Platform/Media/SampleBuffer.h"
#include "Util/Guarded.h"

#include <QRectF>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tarnvik::platform {

class CaptureInput;

// Where an input hands what it captures: the session, which passes each sample to the output that
// takes its media type. Called on the input's own capture thread; must return quickly.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void receive(const SampleBuffer& sample) = 0;
    // A sample was captured but not kept (no free frame): only its type and time are known.
    virtual void receiveDrop(const SampleBuffer& sample) = 0;
    // The input stopped capturing for good before it was asked to (its display or sound server went
    // away); `reason` says why in words. At most once per start, on the input's thread (whichever it
    // captures or hears its device on); nothing more arrives from the input afterwards.
    virtual void inputDidFail(const CaptureInput& input, const QString& reason) = 0;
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
    // A device that goes away later is reported to the sink's inputDidFail(), never only logged.
    virtual void start(std::shared_ptr<SampleSink> sink) = 0;
    // Stops capturing and waits for the capture thread: afterwards nothing more reaches the sink. Also
    // after a failure, which leaves the input stopped but not yet cleaned up.
    virtual void stop() = 0;
};

// What a screen input captures and how often.
struct ScreenInputSettings {
    // The captured part of the display, in the display's own coordinates (points, origin at its top
    // left). Absent: the whole display.
    std::optional<QRectF> cropRect;
    // Frames come at most this often.
    std::chrono::microseconds minFrameDuration {1'000'000 / 30};
    bool capturesCursor = true;
    bool capturesMouseClicks = false;
};

// A display as a capture input. Its settings may be set and read on any thread (they are guarded); a
// start takes a copy for its capture thread, so a change takes effect at the next start.
class ScreenInput : public CaptureInput {
public:
    MediaType mediaType() const override { return MediaType::video; }

    ScreenInputSettings settings() const { return *m_settings.lock(); }
    std::optional<QRectF> cropRect() const { return m_settings.lock()->cropRect; }
    void setCropRect(std::optional<QRectF> rect) { m_settings.lock()->cropRect = rect; }
    std::chrono::microseconds minFrameDuration() const { return m_settings.lock()->minFrameDuration; }
    void setMinFrameDuration(std::chrono::microseconds duration)
    {
        m_settings.lock()->minFrameDuration = duration;
    }
    bool capturesCursor() const { return m_settings.lock()->capturesCursor; }
    void setCapturesCursor(bool captures) { m_settings.lock()->capturesCursor = captures; }
    bool capturesMouseClicks() const { return m_settings.lock()->capturesMouseClicks; }
    void setCapturesMouseClicks(bool captures) { m_settings.lock()->capturesMouseClicks = captures; }

private:
    mutable util::Guarded<ScreenInputSettings> m_settings;
};

// A microphone or any other sound source. Its blocks are 32-bit float samples; each block's time is
// that of its first sample on MediaClock, with successive blocks continuing one another.
class AudioInput : public CaptureInput {
public:
    MediaType mediaType() const override { return MediaType::audio; }
};

} // namespace tarnvik::platform
