#include "Recorder/Canvas/Slideshow.h"
#include "UICore/Colors.h"
#include "UICore/QmlEngine.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarnvik_RecorderPlugin)

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using recorder::Slideshow;
using recorder::SlideshowState;

namespace {

// The two looks of the button, as the X server shows them.
enum class Look {
    editing, // a white ring inside the red disc's edge, red in the middle
    stop, // no ring, a white square in the middle
};

std::ostream& operator<<(std::ostream& out, Look look)
{
    return out << (look == Look::editing ? "editing (ring)" : "stop (square)");
}

bool isNear(const QColor& seen, const QColor& wanted)
{
    constexpr int tolerance = 24;
    return std::abs(seen.red() - wanted.red()) <= tolerance
        && std::abs(seen.green() - wanted.green()) <= tolerance
        && std::abs(seen.blue() - wanted.blue()) <= tolerance;
}

// A slideshow and the round record button over it, alone in a window of the test's own X server, pressed
// with the X server's pointer; the countdown moves on the test's clock.
class RecordButtonTest : public ::testing::Test {
protected:
    RecordButtonTest() : window(&uicore::sharedQmlEngine(), nullptr)
    {
        // A dark backdrop, so that the disc's edge shows.
        window.setColor(QColor(40, 40, 40));
        window.setInitialProperties({{QStringLiteral("slideshow"), QVariant::fromValue(&slideshow)}});
        window.setSource(
            QUrl(QStringLiteral("qrc:/qt/qml/Tarnvik/Recorder/CanvasViews/qml/RecordButton.qml")));
        window.setPosition(100, 100);
    }

    void SetUp() override
    {
        ASSERT_EQ(window.status(), QQuickView::Ready) << support::loadErrors(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QQuickItem& button() const { return *window.rootObject(); }

    // What the X server shows of the window.
    QImage shown() const { return window.screen()->grabWindow(window.winId()).toImage(); }

    // Which look the pixels show: the middle, a point of the ring (5 points in from the left edge,
    // halfway down) and a point of the disc between ring and middle; nothing when they show neither.
    std::optional<Look> look() const
    {
        const QImage image = shown();
        if (image.size() != QSize(64, 64))
            return std::nullopt;
        const QColor red = uicore::Colors::canvasControlRed();
        const QColor white(Qt::white);
        const QColor middle = image.pixelColor(32, 32);
        const QColor ring = image.pixelColor(5, 32);
        const QColor disc = image.pixelColor(14, 32);
        if (!isNear(disc, red))
            return std::nullopt;
        if (isNear(ring, white) && isNear(middle, red))
            return Look::editing;
        if (isNear(ring, red) && isNear(middle, white))
            return Look::stop;
        return std::nullopt;
    }

    // Waits until the animations have ended in the look; false when another one stays.
    bool showsLook(Look wanted) const
    {
        return QTest::qWaitFor([&] { return look() == wanted; }, 10'000);
    }

    bool press() { return support::clickInWindow(window, QPoint(32, 32)); }

    void saveScreenshot(const QString& name) const
    {
        shown().save(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
    }

    QTemporaryDir draft;
    support::ManualScheduler scheduler;
    Slideshow slideshow {QUrl::fromLocalFile(draft.path()), scheduler, support::makeDeviceManager()};
    QQuickView window;
};

} // namespace

TEST_F(RecordButtonTest, IsARoundButtonOf64PointsWithTheRingWhileEditing)
{
    EXPECT_EQ(QSizeF(button().width(), button().height()), QSizeF(64, 64));
    ASSERT_TRUE(showsLook(Look::editing)) << "shows " << ::testing::PrintToString(look());
    const QImage image = shown();
    const QColor backdrop(40, 40, 40);
    EXPECT_TRUE(isNear(image.pixelColor(1, 1), backdrop)) << "a corner outside the disc";
    EXPECT_TRUE(isNear(image.pixelColor(1, 32), uicore::Colors::canvasControlRed()))
        << "the disc up to its edge";
    EXPECT_TRUE(isNear(image.pixelColor(32, 5), Qt::white)) << "the ring at the top";
    EXPECT_TRUE(isNear(image.pixelColor(58, 32), Qt::white)) << "the ring on the right";
    saveScreenshot(QStringLiteral("record-button-editing"));
}

// The countdown counts as not editing: the stop look comes with the press, not with the recording.
TEST_F(RecordButtonTest, PressingWhileEditingStartsTheCountdownAndShowsTheStopLookAtOnce)
{
    slideshow.send(Slideshow::AddSlide {});
    ASSERT_TRUE(showsLook(Look::editing));

    ASSERT_TRUE(press());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !slideshow.isEditing(); }));
    EXPECT_EQ(slideshow.state(), SlideshowState::pendingRecording(3));
    EXPECT_EQ(slideshow.currentSlideIndex(), 0) << "a presentation starts on its first slide";
    EXPECT_FALSE(button().property("isEditing").toBool());
    ASSERT_TRUE(showsLook(Look::stop)) << "shows " << ::testing::PrintToString(look());
    EXPECT_EQ(slideshow.state(), SlideshowState::pendingRecording(3)) << "the countdown has not moved";
    saveScreenshot(QStringLiteral("record-button-stop"));
}

TEST_F(RecordButtonTest, PressingDuringTheCountdownOrTheRecordingReturnsToEditingAndBringsTheRingBack)
{
    const struct {
        const char* name;
        std::chrono::milliseconds counted;
        SlideshowState state;
    } moments[] = {
        {"at the countdown's start", 0ms, SlideshowState::pendingRecording(3)},
        {"at the countdown's last second", 2s, SlideshowState::pendingRecording(1)},
        {"while recording", 3s, SlideshowState::recording()},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        ASSERT_TRUE(showsLook(Look::editing));
        ASSERT_TRUE(press());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !slideshow.isEditing(); }));
        scheduler.advance(moment.counted);
        ASSERT_EQ(slideshow.state(), moment.state);
        ASSERT_TRUE(showsLook(Look::stop)) << "shows " << ::testing::PrintToString(look());

        ASSERT_TRUE(press());

        ASSERT_TRUE(QTest::qWaitFor([&] { return slideshow.isEditing(); }));
        EXPECT_TRUE(button().property("isEditing").toBool());
        EXPECT_TRUE(showsLook(Look::editing)) << "shows " << ::testing::PrintToString(look());
    }
}
