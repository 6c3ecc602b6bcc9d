#pragma once

#include "Platform/Media/CaptureInput.h"
#include "Platform/Screen/Display.h"
#include "Util/NamedThread.h"

#include <QRect>

#include <atomic>
#include <memory>
#include <stop_token>

namespace tarnvik::platform {

class PixelBufferPool;
class X11Connection;

// A display of an X server as a capture input: grabs of the crop rectangle only (clamped to the
// screen, sizes made even for the encoder) into memory shared with the server (MIT-SHM; plain
// GetImage where the server cannot share memory), paced at the minimum frame duration, with the
// cursor and click rings drawn in when asked. Frames are BGR0, stamped with MediaClock just before the
// grab. When the pipeline behind is full or the capture falls behind its pace, the frame is reported
// as dropped rather than waited for. A connection that breaks (the X server went away), or grabs that
// fail for longer than a second (the area left the screen), end the capture as a failure.
//
// start() and stop() come from the session's thread; the capture runs on a thread of its own with a
// copy of the settings and the connection made at start.
class X11ScreenInput final : public ScreenInput {
public:
    // `xDisplayName`: the X server as $DISPLAY names one; empty: $DISPLAY's.
    explicit X11ScreenInput(Display display, QString xDisplayName = {});
    ~X11ScreenInput() override;

    const Display& display() const { return m_display; }
    QString description() const override;
    // Throws ScreenCaptureError when the screen cannot be captured.
    void start(std::shared_ptr<SampleSink> sink) override;
    void stop() override;

    // The grabbed area in pixels of the X screen, fixed at start.
    QRect captureArea() const { return m_area; }
    // Since the last start: frames delivered, and frames that were due but not delivered, of which
    // some because the capture thread ran late (a busy machine), the rest because the pipeline behind
    // was full.
    int capturedFrameCount() const { return m_capturedCount.load(); }
    int droppedFrameCount() const { return m_droppedCount.load(); }
    int lateFrameCount() const { return m_lateCount.load(); }

    // The pixel rectangle of the X screen that a crop rectangle (points, display coordinates) covers:
    // scaled by the display's pixel ratio, clamped to the screen, with an even width and height.
    // Empty when nothing of it is on the screen.
    static QRect captureArea(const Display& display, const std::optional<QRectF>& cropRect, QSize screenSize);

private:
    class Grabber;
    void run(std::stop_token stop, const ScreenInputSettings& settings, std::shared_ptr<SampleSink> sink);
    void capture(std::stop_token stop, const ScreenInputSettings& settings, SampleSink& sink);

    const Display m_display;
    const QString m_xDisplayName;
    QRect m_area;
    std::shared_ptr<X11Connection> m_connection;
    std::shared_ptr<PixelBufferPool> m_pool;
    std::unique_ptr<Grabber> m_grabber;
    std::atomic<int> m_capturedCount = 0;
    std::atomic<int> m_droppedCount = 0;
    std::atomic<int> m_lateCount = 0;
    util::NamedThread m_thread;
};

} // namespace tarnvik::platform
