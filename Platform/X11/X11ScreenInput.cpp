/*
 * Captures a rectangle of an X screen as a paced stream of video frames. start() checks the
 * screen's pixel layout and works out the capture area. It then fills a pool of frames, in shared
 * memory when MIT-SHM works and in plain memory otherwise, gives each frame one grab, and launches
 * a named thread. On that thread capture() waits for each due time, grabs into a pooled frame
 * through Grabber, draws the cursor and clicks when asked, and hands frames or drop notices to the
 * sink; run() turns anything it throws into inputDidFail. stop() joins the thread before it
 * releases the Grabber.
 */
#include "Platform/X11/X11ScreenInput.h"

#include "Platform/Media/CaptureLogging.h"
#include "Platform/Media/DevicePixels.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/PixelBufferPool.h"
#include "Platform/Screen/ScreenCaptureError.h"
#include "Platform/X11/ClickMarkers.h"
#include "Platform/X11/CursorOverlay.h"
#include "Platform/X11/ShmPixelStorage.h"
#include "Platform/X11/X11Connection.h"
#include "Util/Error.h"

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <xcb/shm.h>

namespace tarnvik::platform {

namespace {

// Frames between the grab and the writer, which converts them at once. All are made before the
// capture starts: making one later stalls the capture thread on the X server.
constexpr int poolCapacity = 8;

// Grabs that keep failing this long mean the area cannot be captured any more.
constexpr std::int64_t longestGrabFailureUs = 1'000'000;

} // namespace

// What one grab needs: the connection, the area and the way pixels come across.
class X11ScreenInput::Grabber {
public:
    // With isShared set, every frame passed to grab must be backed by ShmPixelStorage; start pairs
    // that case with a pool whose allocator makes exactly those.
    Grabber(std::shared_ptr<X11Connection> connection, QRect area, bool isShared)
        : m_connection(std::move(connection)), m_area(area), m_isShared(isShared)
    {
    }

    // Fills the frame with the area's pixels; throws ScreenCaptureError.
    void grab(PixelBuffer& frame) const
    {
        xcb_connection_t* x11 = m_connection->get();
        // The casts narrow to the protocol's 16-bit fields; the area has been clamped to the
        // screen, whose size is 16-bit itself.
        const auto x = std::int16_t(m_area.x());
        const auto y = std::int16_t(m_area.y());
        const auto width = std::uint16_t(m_area.width());
        const auto height = std::uint16_t(m_area.height());
        xcb_generic_error_t* error = nullptr;
        if (m_isShared) {
            const auto& storage = static_cast<ShmPixelStorage&>(frame.storage());
            // The server writes the image into the frame's segment at offset 0, so nothing is
            // copied here; the reply only confirms the write. ~0u asks for all planes.
            m_connection->checked(xcb_shm_get_image_reply(x11,
                                      xcb_shm_get_image(x11, m_connection->root(), x, y, width, height, ~0u,
                                          XCB_IMAGE_FORMAT_Z_PIXMAP, storage.segment(), 0),
                                      &error),
                error, "grabbing the screen");
            return;
        }
        const auto image = m_connection->checked(
            xcb_get_image_reply(x11,
                xcb_get_image(x11, XCB_IMAGE_FORMAT_Z_PIXMAP, m_connection->root(), x, y, width, height, ~0u),
                &error),
            error, "grabbing the screen");
        // Reply rows are packed at width*4 bytes (1280 wide: 5120 bytes). frame.row() gives each
        // destination row, so the frame's own row layout is kept.
        const std::size_t rowBytes = std::size_t(width) * 4;
        // A reply shorter than the whole area would make the copy read past its end, so it counts
        // as a failed grab.
        if (std::size_t(xcb_get_image_data_length(image.get())) < rowBytes * height)
            throw ScreenCaptureError(
                ScreenCaptureErrorKind::requestFailed, QStringLiteral("the X server sent a short image"));
        const std::uint8_t* data = xcb_get_image_data(image.get());
        for (int row = 0; row < height; ++row)
            std::memcpy(frame.row(row), data + row * rowBytes, rowBytes);
    }

private:
    std::shared_ptr<X11Connection> m_connection;
    QRect m_area;
    bool m_isShared;
};

X11ScreenInput::X11ScreenInput(Display display, QString xDisplayName)
    : m_display(std::move(display)), m_xDisplayName(std::move(xDisplayName))
{
}

X11ScreenInput::~X11ScreenInput()
{
    stop();
}

QString X11ScreenInput::description() const
{
    QString crop = QStringLiteral("none");
    if (const std::optional<QRectF> rect = cropRect())
        crop = QStringLiteral("(%1, %2 %3x%4)")
                   .arg(rect->x())
                   .arg(rect->y())
                   .arg(rect->width())
                   .arg(rect->height());
    return QStringLiteral("<X11ScreenInput display %1 \"%2\" crop %3>")
        .arg(m_display.id)
        .arg(m_display.name, crop);
}

QRect X11ScreenInput::captureArea(
    const Display& display, const std::optional<QRectF>& cropRect, QSize screenSize)
{
    QRect area = display.pixelFrame;
    if (cropRect) {
        const double ratio = display.devicePixelRatio;
        // Example: a frame at (1920, 0) with crop (100.4, 50) at ratio 2 starts at (1920 +
        // lround(200.8), 0 + 100) = (2121, 100); the size is evened at the same ratio.
        area = QRect(QPoint(display.pixelFrame.x() + int(std::lround(cropRect->x() * ratio)),
                         display.pixelFrame.y() + int(std::lround(cropRect->y() * ratio))),
            evenDevicePixelSize(cropRect->size(), ratio));
    }
    // Clamping to the root keeps a display that lies partly off the screen, or a crop that runs
    // past its edge, inside the pixels the server has.
    area = area.intersected(QRect(QPoint(0, 0), screenSize));
    if (area.isEmpty())
        return {};
    // Clamping may have made a side odd again.
    area.setSize(evenDevicePixelSize(QSizeF(area.size()), 1));
    return area.isEmpty() ? QRect() : area;
}

void X11ScreenInput::start(std::shared_ptr<SampleSink> sink)
{
    // A restart while running would replace the pool and the Grabber under the capture thread, so
    // it is refused.
    if (m_thread.isRunning())
        throw ScreenCaptureError(
            ScreenCaptureErrorKind::requestFailed, QStringLiteral("the screen is being captured already"));
    const ScreenInputSettings settings = this->settings();
    m_connection = X11Connection::open(m_xDisplayName);
    const xcb_screen_t& screen = m_connection->screen();
    const xcb_setup_t* setup = xcb_get_setup(m_connection->get());
    // Accepted only when images are little-endian, the root depth is 24 or more, and every pixmap
    // format listed for that depth has 32 bits per pixel. In memory that is blue, green, red, then
    // a fourth byte. Any other layout is refused, not converted.
    bool isBgr0 = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST && screen.root_depth >= 24;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == screen.root_depth)
            isBgr0 = isBgr0 && formats.data->bits_per_pixel == 32;
    if (!isBgr0)
        throw ScreenCaptureError(ScreenCaptureErrorKind::unsupportedScreen,
            QStringLiteral("the X screen's pixels are not 32-bit blue, green, red (depth %1)")
                .arg(screen.root_depth));

    m_area =
        captureArea(m_display, settings.cropRect, QSize(screen.width_in_pixels, screen.height_in_pixels));
    if (m_area.isEmpty())
        throw ScreenCaptureError(ScreenCaptureErrorKind::requestFailed,
            QStringLiteral("nothing of %1 is on the screen").arg(description()));

    // MIT-SHM works only where the server shares our memory (the same machine and IPC namespace).
    bool isShared = m_connection->hasExtension("MIT-SHM");
    PixelBufferPool::Allocator allocate;
    if (isShared) {
        // The allocator holds its own shared_ptr, so the connection lives as long as the allocator
        // that makes segments on it.
        allocate = [connection = m_connection](std::size_t byteCount) {
            return std::make_unique<ShmPixelStorage>(connection, byteCount);
        };
        try {
            m_pool = PixelBufferPool::create(m_area.size(), poolCapacity, allocate);
            m_pool->preallocate(poolCapacity);
        } catch (const ScreenCaptureError& error) {
            captureLogger().error(
                QStringLiteral("shared memory with the X server failed, grabbing without it: ")
                + error.message());
            isShared = false;
        }
    }
    if (!isShared) {
        m_pool = PixelBufferPool::create(m_area.size(), poolCapacity);
        m_pool->preallocate(poolCapacity);
    }
    m_grabber = std::make_unique<Grabber>(m_connection, m_area, isShared);
    // The X server's first grab into a frame it shares with us takes many times longer than the rest
    // (tens of milliseconds at 1080p on a busy server): done here, before the capture's pace starts.
    {
        // All frames are held at once, so each tryAcquire returns a different frame and every one
        // of them gets its first grab before the frames are released.
        std::vector<std::shared_ptr<PixelBuffer>> frames;
        for (int i = 0; i < poolCapacity; ++i) {
            frames.push_back(m_pool->tryAcquire());
            m_grabber->grab(*frames.back());
        }
    }
    m_capturedCount = 0;
    m_droppedCount = 0;
    m_lateCount = 0;
    // The lambda copies the settings and takes the sink, so the thread depends on nothing the
    // caller keeps after start returns.
    m_thread = util::NamedThread("screen-capture",
        [this, settings, sink = std::move(sink)](std::stop_token stop) { run(stop, settings, sink); });
}

void X11ScreenInput::stop()
{
    if (!m_thread.isRunning())
        return;
    // capture() waits on the thread's stop_token, so the request ends its wait; the join comes
    // before the Grabber it uses is released.
    m_thread.requestStop();
    m_thread.waitForEnd();
    m_grabber.reset();
}

void X11ScreenInput::run(
    std::stop_token stop, const ScreenInputSettings& settings, std::shared_ptr<SampleSink> sink)
{
    try {
        capture(stop, settings, *sink);
    } catch (...) {
        // Nobody can catch on this thread: the capture ends, says why and tells its session.
        const QString reason = util::describeCurrentException();
        captureLogger().error(QStringLiteral("%1 stopped: %2").arg(description(), reason));
        // The sink learns of the failure on the capture thread itself.
        sink->inputDidFail(*this, reason);
    }
}

void X11ScreenInput::capture(std::stop_token stop, const ScreenInputSettings& settings, SampleSink& sink)
{
    std::optional<CursorOverlay> cursor;
    if (settings.capturesCursor)
        cursor.emplace(*m_connection);
    std::optional<ClickMarkers> clicks;
    if (settings.capturesMouseClicks)
        clicks.emplace(*m_connection);

    std::mutex mutex;
    std::condition_variable_any wake;
    // Clamped to 1 µs because with a period of 0 the catch-up loop below would never advance
    // dueUs, and would never end.
    const std::int64_t periodUs = std::max<std::int64_t>(1, settings.minFrameDuration.count());
    std::int64_t dueUs = MediaClock::nowUs();
    std::int64_t failingSinceUs = 0; // when the grabs began to fail; 0 while they work
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(mutex);
            const auto deadline = std::chrono::steady_clock::time_point(std::chrono::microseconds(dueUs));
            // The predicate is always false, so the wait ends only at the deadline or on a stop
            // request; a spurious wakeup just waits again.
            wake.wait_until(lock, stop, deadline, [] { return false; });
        }
        if (stop.stop_requested())
            break;
        // Fell behind by more than a frame (a busy machine): the missed frames count as dropped.
        for (std::int64_t nowUs = MediaClock::nowUs(); nowUs - dueUs >= periodUs; dueUs += periodUs) {
            ++m_droppedCount;
            ++m_lateCount;
            sink.receiveDrop(SampleBuffer::dropped(MediaType::video, dueUs));
        }
        dueUs += periodUs;

        // tryAcquire does not wait. A null frame means every pooled frame is still downstream; it
        // counts as dropped, but not as late.
        std::shared_ptr<PixelBuffer> frame = m_pool->tryAcquire();
        // The stamp is taken after the wait and just before the grab, so it follows when the
        // pixels were read, not the due time.
        const std::int64_t ptsUs = MediaClock::nowUs();
        if (!frame) {
            ++m_droppedCount;
            sink.receiveDrop(SampleBuffer::dropped(MediaType::video, ptsUs));
            continue;
        }
        if (cursor)
            cursor->request();
        try {
            m_grabber->grab(*frame);
            failingSinceUs = 0;
        } catch (const ScreenCaptureError& error) {
            // A broken connection throws connectionFailed out of capture from here; only grabs the
            // server refused reach the retry below.
            m_connection->checkConnection(); // a broken connection ends the capture
            // Example: failures starting at 5,000,000 µs end the capture at the first failing grab
            // stamped at or after 6,000,000; one success in between resets failingSinceUs to 0.
            if (failingSinceUs == 0)
                failingSinceUs = ptsUs;
            if (ptsUs - failingSinceUs >= longestGrabFailureUs)
                throw;
            captureLogger().error(QStringLiteral("%1: %2").arg(description(), error.message()));
            ++m_droppedCount;
            sink.receiveDrop(SampleBuffer::dropped(MediaType::video, ptsUs));
            continue;
        }
        if (cursor)
            cursor->draw(*frame, m_area.topLeft());
        if (clicks) {
            clicks->collectPresses(ptsUs);
            clicks->draw(*frame, m_area.topLeft(), ptsUs);
        }
        ++m_capturedCount;
        // Each frame is given one period as its duration, however late it was grabbed.
        sink.receive(SampleBuffer::video(std::move(frame), ptsUs, periodUs));
    }
}

} // namespace tarnvik::platform
