/*
 * Exercises X11 screen capture end to end against a real test-pattern window placed at a fixed
 * spot. The fixture's capture helper wires an X11ScreenInput cropped to that window into a
 * CaptureSession, with a video output whose delegate copies each frame on a serial queue. The
 * helper then waits for frames, optionally acts on the main thread, stops, and drains the queue.
 * The tests then check frame size, increasing timestamps and colours, whether the cursor and click
 * rings are drawn as requested, and refusal to start on an off-screen crop.
 */
#include "Platform/X11/X11ScreenInput.h"

#include "Platform/Integration/Integration.h"
#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/DataOutput.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/SharedSerialQueue.h"
#include "Platform/X11/ClickMarkers.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"

#include <QCursor>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>
#include <mutex>

using namespace tarnvik;
using namespace tarnvik::platform;
using namespace std::chrono_literals;
using tarnvik::testing::colorDistance;
using tarnvik::testing::meanColor;
using tarnvik::testing::TestPatternWindow;
using tarnvik::testing::xdotool;

namespace {

// Keeps copies of the frames a capture delivers, with their times.
class FrameCollector final : public SampleBufferDelegate {
public:
    // ptsUs is in the same unit as MediaClock::nowUs, which the click test compares it with.
    struct Frame {
        std::int64_t ptsUs;
        QImage image;
    };

    // Called on the serial queue passed at setup, not the main thread, hence the mutex shared with
    // frames().
    void captureOutput(DataOutput&, const SampleBuffer& sample) override
    {
        const PixelBuffer& pixels = *sample.pixelBuffer();
        // The fourth byte is not alpha: read the frame as opaque RGB32.
        QImage image(
            pixels.data(), pixels.width(), pixels.height(), pixels.bytesPerRow(), QImage::Format_RGB32);
        std::lock_guard lock(m_mutex);
        m_frames.push_back({sample.ptsUs(), image.copy()});
    }
    // Dropped samples are not recorded, so they never count toward the frame totals the fixture
    // waits for.
    void captureOutputDidDrop(DataOutput&, const SampleBuffer&) override { }

    // Returns a copy taken under the lock, so the main thread can inspect frames while the
    // delegate keeps appending.
    std::vector<Frame> frames()
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }

private:
    std::mutex m_mutex;
    std::vector<Frame> m_frames;
};

// Every capture here looks only at a window of its own at a place other tests leave alone.
class X11ScreenInputTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends the test before its body, so every test can rely on a shown window
    // and a main display.
    void SetUp() override
    {
        ASSERT_TRUE(m_window.showAndWait());
        const auto main = integration().displayList()->mainDisplay();
        ASSERT_TRUE(main);
        m_display = *main;
    }

    // Captures the window's area for a while, running `during` on the main thread meanwhile.
    std::vector<FrameCollector::Frame> capture(
        bool cursor, bool clicks, const std::function<void()>& during = {})
    {
        auto input = std::make_shared<X11ScreenInput>(m_display);
        // Window geometry is global; subtracting the display's top-left makes the crop
        // display-relative, e.g. on a display at the origin the crop is (1300, 620, 400, 300).
        input->setCropRect(QRectF(m_window.geometry()).translated(-m_display.frame().topLeft()));
        input->setCapturesCursor(cursor);
        input->setCapturesMouseClicks(clicks);
        auto output = std::make_shared<VideoDataOutput>();
        // Late frames are kept so that they reach the collector and count toward the waits below.
        output->setAlwaysDiscardsLateVideoFrames(false);
        auto collector = std::make_shared<FrameCollector>();
        auto queue = makeSharedSerialQueue(QStringLiteral("com.tarnvik.desktop.test-capture"));
        output->setSampleBufferDelegate(collector, queue);
        CaptureSession session;
        session.addInput(input);
        session.addOutput(output);
        session.startRunning();
        // qWaitFor keeps processing main-thread events while polling and gives up after 10,000 ms,
        // returning false.
        const auto framesBeyond = [&](std::size_t count) {
            return QTest::qWaitFor([&] { return collector->frames().size() >= count; }, 10'000);
        };
        // At least 4 frames must exist before `during` runs, so the action happens while capture
        // is live.
        EXPECT_TRUE(framesBeyond(4));
        if (during)
            during();
        // The target is fixed when this line runs: with 5 frames collected after `during`, it
        // waits for 13.
        EXPECT_TRUE(framesBeyond(collector->frames().size() + 8));
        session.stopRunning();
        // An empty task on the serial queue runs only after deliveries already queued, so the
        // returned copy includes them.
        queue->sync([] {});
        return collector->frames();
    }

    // Maps fractions of the window to a global point, truncating: (0.25, 0.2) on the 400×300
    // window at (1300, 620) gives (1400, 680).
    QPoint windowPoint(double x, double y) const
    {
        return m_window.geometry().topLeft() + QPoint(int(m_window.width() * x), int(m_window.height() * y));
    }

    TestPatternWindow m_window {QRect(1300, 620, 400, 300)};
    platform::Display m_display;
};

// Only the last frame's colours are checked, each quarter sample translated into window-local
// coordinates since frames are window-sized.
TEST_F(X11ScreenInputTest, GrabsTheCropRectangleAtItsPaceWithTheWindowsColours)
{
    const auto frames = capture(false, false);

    ASSERT_GE(frames.size(), 5u);
    std::int64_t lastPts = 0;
    for (const auto& frame : frames) {
        EXPECT_EQ(frame.image.size(), QSize(400, 300));
        // Timestamps must rise strictly from frame to frame, and the first must be above 0.
        EXPECT_GT(frame.ptsUs, lastPts);
        lastPts = frame.ptsUs;
    }
    const QImage& image = frames.back().image;
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        const QRect sample = m_window.quarterSample(quarter).translated(-m_window.geometry().topLeft());
        EXPECT_LE(colorDistance(meanColor(image, sample), TestPatternWindow::quarterColors[quarter]), 2);
    }
}

TEST_F(X11ScreenInputTest, DrawsTheCursorOnlyWhenAsked)
{
    // The pointer is moved and awaited before any capture, so both passes see it at the same spot.
    const QPoint pointer = windowPoint(0.25, 0.2);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == pointer; }));
    // A 10×10 box starting 3 pixels right and below the hotspot, where the cursor image lies.
    const QRect underCursor =
        QRect(pointer + QPoint(3, 3), QSize(10, 10)).translated(-m_window.geometry().topLeft());

    for (const bool withCursor : {true, false}) {
        SCOPED_TRACE(withCursor ? "with the cursor" : "without the cursor");
        const auto frames = capture(withCursor, false);
        ASSERT_FALSE(frames.empty());
        const QColor seen = meanColor(frames.back().image, underCursor);
        const QColor expected =
            withCursor ? TestPatternWindow::cursorColor : TestPatternWindow::quarterColors[0];
        EXPECT_LE(colorDistance(seen, expected), 2) << seen.name().toStdString();
    }
}

TEST_F(X11ScreenInputTest, MarksAClickWithARingOnlyWhenAsked)
{
    // With the 400×300 window at (1300, 620) this is (1600, 860).
    const QPoint click = windowPoint(0.75, 0.8);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(click.x()), QString::number(click.y())}));
    // Left of the click, on the ring and clear of the cursor, which hangs down and right.
    const QRect onRing = QRect(click + QPoint(-ClickMarkers::outerRadius + 2, -1), QSize(4, 3))
                             .translated(-m_window.geometry().topLeft());

    for (const bool withClicks : {true, false}) {
        SCOPED_TRACE(withClicks ? "with clicks" : "without clicks");
        std::int64_t clickedUs = 0;
        const auto frames = capture(false, withClicks, [&] {
            // Taken just before clicking, so only frames stamped after the click are counted.
            clickedUs = MediaClock::nowUs();
            ASSERT_TRUE(xdotool({"click", "1"}));
        });
        int marked = 0;
        for (const auto& frame : frames)
            if (frame.ptsUs > clickedUs
                && colorDistance(meanColor(frame.image, onRing), ClickMarkers::ringColor) < 40)
                ++marked;
        // With markers on, at least two frames after the click must show the ring; with them off,
        // none may.
        if (withClicks)
            EXPECT_GE(marked, 2);
        else
            EXPECT_EQ(marked, 0);
    }
}

TEST_F(X11ScreenInputTest, RefusesToStartOnAnAreaOffTheScreen)
{
    X11ScreenInput input(m_display);
    // The crop lies far beyond any display, so start() must throw; any exception type passes.
    input.setCropRect(QRectF(50000, 50000, 100, 100));
    EXPECT_ANY_THROW(input.start(nullptr));
}

} // namespace
