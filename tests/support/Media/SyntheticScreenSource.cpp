/*
 * Makes test video on a thread of its own. start() fixes the captured area from the crop, makes a
 * pool of 8 frames and launches run(). run() joins the timeline, waits for each frame's time on a
 * grid of the frame rate, takes a frame from the pool, draws the pattern for the elapsed time and
 * hands the frame to the sink. In real time, an empty pool yields a drop notice instead of a
 * frame; under accelerated pacing, acquireFrame() polls until a frame comes back. When the loop
 * ends, the thread leaves the timeline and reports any failure through SyntheticFailure.
 */
#include "tests/support/Media/SyntheticScreenSource.h"

#include "Platform/Media/MediaError.h"
#include "Platform/Media/PixelBufferPool.h"

#include <cmath>
#include <pthread.h>

namespace tarnvik::testing {

using platform::MediaError;
using platform::MediaErrorKind;
using platform::MediaType;
using platform::PixelBuffer;
using platform::PixelBufferPool;
using platform::SampleBuffer;
using platform::SampleSink;

namespace {

// Frames between the source and a movie writer, which converts them at once.
constexpr int poolCapacity = 8;

void fill(PixelBuffer& frame, const QRect& rect, QColor color)
{
    // Clipping to the frame lets callers pass rectangles in display coordinates that reach past
    // the captured area; only the overlapping part is written.
    const QRect clipped = rect.intersected(QRect(QPoint(0, 0), frame.size()));
    // Each 32-bit pixel has blue in the low byte, green next, red in bits 16 to 23 and a zero top
    // byte.
    const std::uint32_t pixel =
        std::uint32_t(color.blue()) | std::uint32_t(color.green()) << 8 | std::uint32_t(color.red()) << 16;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(frame.row(y));
        std::fill(row + clipped.left(), row + clipped.left() + clipped.width(), pixel);
    }
}

} // namespace

SyntheticScreenSource::SyntheticScreenSource(
    QSize displaySize, Pattern pattern, std::shared_ptr<SyntheticTimeline> timeline)
    : m_displaySize(displaySize), m_pattern(pattern), m_timeline(std::move(timeline))
{
}

SyntheticScreenSource::~SyntheticScreenSource()
{
    stop();
}

QString SyntheticScreenSource::description() const
{
    return QStringLiteral("<SyntheticScreenSource %1x%2>")
        .arg(m_displaySize.width())
        .arg(m_displaySize.height());
}

void SyntheticScreenSource::start(std::shared_ptr<SampleSink> sink)
{
    if (m_thread.joinable())
        throw MediaError(
            MediaErrorKind::invalidState, QStringLiteral("the synthetic screen is running already"));
    const platform::ScreenInputSettings settings = this->settings();
    m_area = QRect(QPoint(0, 0), m_displaySize);
    if (settings.cropRect)
        m_area = settings.cropRect->toRect().intersected(m_area);
    // An area narrower or shorter than 2 pixels, including an empty intersection with a crop lying
    // off the screen, is refused before any thread starts.
    if (m_area.width() < 2 || m_area.height() < 2)
        throw MediaError(MediaErrorKind::invalidArgument,
            QStringLiteral("the crop rectangle lies outside the synthetic screen"));
    // Each side is rounded down to an even number, so a 1921x1081 crop becomes 1920x1080.
    m_area.setSize(QSize(m_area.width() & ~1, m_area.height() & ~1));
    // The pool is made anew at each start, with frames of the area's size rather than the
    // display's.
    m_pool = PixelBufferPool::create(m_area.size(), poolCapacity);
    m_pool->preallocate(poolCapacity);
    m_producedCount = 0;
    m_droppedCount = 0;
    m_failure.reset();
    m_thread = std::jthread(
        [this, sink = std::move(sink), periodUs = std::int64_t(settings.minFrameDuration.count())](
            std::stop_token stop) { run(stop, sink, periodUs); });
    m_failure.watch(m_thread.get_stop_source());
}

void SyntheticScreenSource::fail(const QString& reason)
{
    m_failure.fail(reason);
}

void SyntheticScreenSource::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
}

void SyntheticScreenSource::run(std::stop_token stop, std::shared_ptr<SampleSink> sink, std::int64_t periodUs)
{
    pthread_setname_np(pthread_self(), "synthetic-video");
    const int participant = m_timeline->join();
    const std::int64_t originUs = m_timeline->originUs();
    // Frames on the exact grid of their rate (1/30 s is no whole number of microseconds), so that a
    // frame falls on every whole second of the timeline.
    const double framesPerSecond = std::round(1e6 / double(periodUs));
    for (std::int64_t index = 0;; ++index) {
        // With a period of 33333 µs, framesPerSecond rounds to 30. Frame 1 then lands at origin +
        // 33333 µs and frame 30 at exactly origin + 1000000 µs.
        const std::int64_t ptsUs = originUs + std::llround(double(index) * 1e6 / framesPerSecond);
        if (!m_timeline->waitUntil(participant, ptsUs, stop))
            break;
        std::shared_ptr<PixelBuffer> frame = acquireFrame(stop);
        // A dropped frame's time is skipped, not retried: the loop moves on to the next index on
        // the grid.
        if (!frame) {
            ++m_droppedCount;
            sink->receiveDrop(SampleBuffer::dropped(MediaType::video, ptsUs));
            continue;
        }
        // The pattern is drawn for the time since the origin, so sources on one timeline agree on
        // when each second starts.
        draw(*frame, ptsUs - originUs);
        ++m_producedCount;
        sink->receive(SampleBuffer::video(std::move(frame), ptsUs, periodUs));
    }
    m_timeline->leave(participant);
    m_failure.reportTo(*sink, *this);
}

std::shared_ptr<PixelBuffer> SyntheticScreenSource::acquireFrame(const std::stop_token& stop)
{
    std::shared_ptr<PixelBuffer> frame = m_pool->tryAcquire();
    // Ahead of real time there is no moment to keep: the pipeline behind hands a frame back soon, and
    // the sources on the timeline wait for this one meanwhile.
    while (
        !frame && m_timeline->pacing() == SyntheticTimeline::Pacing::accelerated && !stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame = m_pool->tryAcquire();
    }
    return frame;
}

void SyntheticScreenSource::draw(PixelBuffer& frame, std::int64_t elapsedUs) const
{
    // Drawn in display coordinates, so a cropped capture shows the part of the pattern under the crop.
    const QRect display(-m_area.topLeft(), m_displaySize);
    if (m_pattern == Pattern::flashEverySecond) {
        // The first 100000 µs of each second are white, and the rest of the second is dark grey.
        const bool isFlash = elapsedUs % 1'000'000 < flashDurationUs;
        fill(frame, display, isFlash ? QColor(255, 255, 255) : QColor(30, 30, 30));
        return;
    }
    const int halfWidth = m_displaySize.width() / 2;
    const int halfHeight = m_displaySize.height() / 2;
    for (int quarter = 0; quarter < 4; ++quarter)
        fill(frame,
            QRect(display.left() + (quarter % 2) * halfWidth, display.top() + (quarter / 2) * halfHeight,
                halfWidth, halfHeight),
            movingBarsColors[quarter]);
    // On a 1920x1080 display the square side is 135. At 500000 µs into a second, x is 500000 ×
    // 1785 / 1000000 = 892, so the square crosses from 0 to width − side once a second.
    const int side = std::max(2, m_displaySize.height() / 8);
    const int x = int((elapsedUs % 1'000'000) * (m_displaySize.width() - side) / 1'000'000);
    fill(frame, QRect(display.left() + x, display.top() + (m_displaySize.height() - side) / 2, side, side),
        QColor(255, 255, 255));
}

} // namespace tarnvik::testing
