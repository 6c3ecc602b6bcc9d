/*
 * Drives the horizontal slide navigator with real pointer, wheel and key events sent through the X
 * server, and checks both the slideshow it edits and the pixels the server shows. The fixture
 * builds the slideshow over a temporary draft folder and a manual scheduler, puts one emoji on its
 * first slide, and loads the navigator's QML with the slideshow and a sidebar over it as initial
 * properties. SetUp only checks that the QML loaded and shows the window. Helpers find thumbnails
 * by object name, click their centres, right-click them with xdotool to choose from their menu,
 * and judge the outline from a grab of the window. Every check that follows an event polls,
 * because the slideshow and the screen change only after the event loop handles the event.
 */
#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Recorder/Canvas/Slideshow.h"
#include "Tarnvik/CanvasWindow/SlideshowSidebar.h"
#include "UICore/Colors.h"
#include "UICore/QmlEngine.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/EndToEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using recorder::CanvasObject;
using recorder::Slide;
using recorder::SlideBackground;
using recorder::Slideshow;

namespace {

// The horizontal slide navigator over a slideshow of its own, alone in a window of the test's X server,
// used with the X server's pointer. Slides are black so that the white outline of the current one
// shows; the canvas is 800 × 450.
class SlideNavigatorTest : public ::testing::Test {
protected:
    // The view shares the application's QML engine and has no parent; it is destroyed before the
    // sidebar and slideshow it shows, because it is declared after them.
    SlideNavigatorTest() : window(&uicore::sharedQmlEngine(), nullptr)
    {
        slideshow.setAspectRatio(util::AspectRatio::widescreen);
        slideshow.setCanvasRect(QRectF(0, 0, 800, 450));
        // Every slide is black, so only the current slide's outline shows white along a
        // thumbnail's edge.
        slideshow.send(
            Slideshow::UpdateBackground {SlideBackground(SlideBackground::Solid {uicore::HexColor::black},
                                             SlideBackground::ForegroundMode::light),
                Slideshow::BackgroundScope::allSlides});
        // The duplicate test relies on this emoji: the copy of slide 0 must hold one object.
        slideshow.sendToCurrentSlide(Slide::InsertEmoji {});
        window.setColor(uicore::Colors::bgSurface());
        window.setResizeMode(QQuickView::SizeRootObjectToView);
        // Initial properties must be set before setSource, because they are applied when the root
        // object is created.
        window.setInitialProperties({{QStringLiteral("sidebar"), QVariant::fromValue(&sidebar)},
            {QStringLiteral("slideshow"), QVariant::fromValue(&slideshow)}});
        window.setSource(QUrl(
            QStringLiteral("qrc:/qt/qml/Tarnvik/CanvasWindow/SlideshowHorizontalSlideNavigatorView.qml")));
        // Room below the strip for its context menu.
        window.setGeometry(100, 100, 360, 200);
    }

    void SetUp() override
    {
        // The load is checked here rather than in the constructor, because gtest's ASSERT macros
        // cannot be used in a constructor; the load errors are added to the failure message.
        ASSERT_EQ(window.status(), QQuickView::Ready) << support::loadErrors(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The thumbnail of the slide at this place in the strip, once it is laid out.
    QQuickItem* tile(int index)
    {
        QQuickItem* found = nullptr;
        // The wait's result is not checked: found holds whatever the last try saw, and it is null
        // when no item with the name appeared.
        support::waitFor([&] {
            found = support::itemNamed(window, QStringLiteral("navigatorSlide-%1").arg(index));
            return found && found->width() > 0 && support::waitForFrame(window);
        });
        return found;
    }

    static QPoint centreOf(const QQuickItem& item)
    {
        // Scene coordinates, rounded to whole pixels: an item 100 × 56 placed at (10, 20) gives
        // (60, 48).
        return item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
    }

    bool clickTile(int index)
    {
        const QQuickItem* thumbnail = tile(index);
        return thumbnail && support::clickInWindow(window, centreOf(*thumbnail));
    }

    // Opens the thumbnail's context menu with the right button and clicks the menu's item with that text;
    // the item it clicked, or null when the menu showed none.
    QQuickItem* chooseFromMenu(int index, const QString& text)
    {
        const QQuickItem* thumbnail = tile(index);
        if (!thumbnail)
            return nullptr;
        // Global coordinates, because xdotool moves the X pointer over the whole screen. The
        // window is raised first so that the right click (X button 3) lands on it.
        const QPoint global = window.mapToGlobal(centreOf(*thumbnail));
        if (!support::xdotool({QStringLiteral("windowraise"), QString::number(window.winId()),
                QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                QStringLiteral("click"), QStringLiteral("3")}))
            return nullptr;
        QQuickItem* item = nullptr;
        // The item is looked up inside the predicate, and a height above zero means the menu has
        // laid it out.
        if (!support::waitFor(
                [&] { return (item = support::openMenuItem(window, text)) && item->height() > 0; }))
            return nullptr;
        saveScreenshot(QStringLiteral("slide-navigator-menu"));
        if (!support::waitForFrame(window) || !support::clickInWindow(window, centreOf(*item)))
            return nullptr;
        return item;
    }

    // Whether the thumbnail at the index is outlined, as the X server shows it: its left edge, halfway
    // down, is white (the outline lies across the edge, over the black slide).
    bool isOutlined(int index)
    {
        const QQuickItem* thumbnail = tile(index);
        if (!thumbnail)
            return false;
        const QPointF edge = thumbnail->mapToScene(QPointF(0, thumbnail->height() / 2));
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QColor seen = shown.pixelColor(int(edge.x()), int(edge.y()));
        // Each channel must be above 220: (230, 240, 235) counts as white, while black and a mid
        // grey such as (200, 200, 200) do not.
        return seen.red() > 220 && seen.green() > 220 && seen.blue() > 220;
    }

    // Waits until exactly that thumbnail shows the outline.
    bool showsOutlineOn(int index)
    {
        return support::waitFor([&] {
            // The count comes from the slideshow, not the strip, so a thumbnail that has not
            // appeared yet fails the try and makes the wait try again.
            const qsizetype count = slideshow.slides().size();
            for (int other = 0; other < count; ++other) {
                // Every thumbnail must agree: with three slides and index 1, tile 1 must be
                // outlined and tiles 0 and 2 must not.
                if (isOutlined(other) != (other == index))
                    return false;
            }
            return true;
        });
    }

    void saveScreenshot(const QString& name)
    {
        support::waitForFrame(window);
        window.screen()
            ->grabWindow(window.winId())
            .save(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
    }

    QList<QString> slideIds() const
    {
        QList<QString> ids;
        for (const Slide& slide : slideshow.slides())
            ids.append(slide.id());
        return ids;
    }

    QTemporaryDir draft;
    support::ManualScheduler scheduler;
    // Built from the draft folder and the scheduler, which are declared above it so that they
    // exist first.
    Slideshow slideshow {QUrl::fromLocalFile(draft.path()), scheduler,
        std::make_unique<recorder::DeviceManager>(
            std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices")),
            std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices")))};
    app::SlideshowSidebar sidebar {slideshow};
    QQuickView window;
};

} // namespace

TEST_F(SlideNavigatorTest, AClickOnAThumbnailGoesToItsSlideAndOutlinesIt)
{
    // Each added slide becomes current, so after two additions the third slide, index 2, is
    // current.
    slideshow.send(Slideshow::AddSlide {});
    slideshow.send(Slideshow::AddSlide {});
    ASSERT_EQ(slideshow.currentSlideIndex(), 2);
    ASSERT_TRUE(showsOutlineOn(2));

    ASSERT_TRUE(clickTile(0));

    ASSERT_TRUE(support::waitFor([&] { return slideshow.currentSlideIndex() == 0; }));
    EXPECT_TRUE(showsOutlineOn(0));
    saveScreenshot(QStringLiteral("slide-navigator"));

    ASSERT_TRUE(clickTile(1));
    ASSERT_TRUE(support::waitFor([&] { return slideshow.currentSlideIndex() == 1; }));
    EXPECT_TRUE(showsOutlineOn(1));
}

TEST_F(SlideNavigatorTest, TheContextMenuDuplicatesASlideAfterItAndDeletesOne)
{
    slideshow.send(Slideshow::AddSlide {});
    // The ids before the duplication let the checks below tell the originals from the copy.
    const QList<QString> before = slideIds();

    // The copy of slide 0 goes right after it: the order becomes [slide 0, copy, old slide 1].
    ASSERT_NE(chooseFromMenu(0, QStringLiteral("Duplicate slide")), nullptr);

    ASSERT_TRUE(support::waitFor([&] { return slideshow.slides().size() == 3; }));
    const QList<Slide> slides = slideshow.slides();
    EXPECT_EQ(slides[0].id(), before[0]);
    EXPECT_EQ(slides[2].id(), before[1]);
    EXPECT_EQ(slides[1].canvasObjects.size(), 1) << "the copy holds the slide's emoji";
    EXPECT_NE(slides[1].id(), before[0]);
    EXPECT_EQ(slideshow.currentSlideIndex(), 1) << "the copy becomes current";
    EXPECT_TRUE(showsOutlineOn(1));

    // Deletes the old second slide, now at index 2, which leaves [slide 0, copy] with the copy
    // still current.
    ASSERT_NE(chooseFromMenu(2, QStringLiteral("Delete slide")), nullptr);

    ASSERT_TRUE(support::waitFor([&] { return slideshow.slides().size() == 2; }));
    EXPECT_EQ(slideIds(), QList<QString>({before[0], slides[1].id()}));
    EXPECT_EQ(slideshow.currentSlideIndex(), 1);
    EXPECT_TRUE(showsOutlineOn(1));
}

// The menu does not refuse: the slideshow keeps its only slide.
TEST_F(SlideNavigatorTest, DeleteSlideIsOfferedForTheOnlySlideAndChangesNothing)
{
    const QList<Slide> before = slideshow.slides();

    const QQuickItem* item = chooseFromMenu(0, QStringLiteral("Delete slide"));

    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // The menu closes after the click, so the unchanged slides below are read after the choice
    // took effect.
    ASSERT_TRUE(
        support::waitFor([&] { return !support::openMenuItem(window, QStringLiteral("Delete slide")); }));
    EXPECT_EQ(slideshow.slides(), before);
    EXPECT_TRUE(showsOutlineOn(0));
}

TEST_F(SlideNavigatorTest, TheAddTileShowsOnlyWhileEditing)
{
    const auto addTileShown = [&] { return support::isShown(window, QStringLiteral("navigatorAddTile")); };
    ASSERT_TRUE(addTileShown());
    const QQuickItem* addTile = support::itemNamed(window, QStringLiteral("navigatorAddTile"));
    ASSERT_TRUE(support::waitForFrame(window));
    ASSERT_TRUE(support::clickInWindow(window, centreOf(*addTile)));
    ASSERT_TRUE(support::waitFor([&] { return slideshow.slides().size() == 2; }));
    EXPECT_EQ(slideshow.currentSlideIndex(), 1);
    EXPECT_TRUE(showsOutlineOn(1));

    // The first toggle starts a countdown on the manual scheduler. The tile must hide during the
    // countdown, and advancing the scheduler by 3 s is enough for recording to begin.
    slideshow.send(Slideshow::ToggleRecording {});
    EXPECT_TRUE(support::waitFor([&] { return !addTileShown(); })) << "during the countdown";
    saveScreenshot(QStringLiteral("slide-navigator-countdown"));
    scheduler.advance(3s);
    ASSERT_TRUE(slideshow.isRecording());
    EXPECT_FALSE(addTileShown()) << "while recording";

    // The second toggle stops recording, and the tile comes back.
    slideshow.send(Slideshow::ToggleRecording {});
    EXPECT_TRUE(support::waitFor(addTileShown)) << "editing again";
}

// The keyboard stays where it was: a Space typed after the click used to press the tile again.
TEST_F(SlideNavigatorTest, OneClickOnTheAddTileAddsOneSlideWhateverIsTypedNext)
{
    const QQuickItem* addTile = support::itemNamed(window, QStringLiteral("navigatorAddTile"));
    ASSERT_TRUE(support::waitForFrame(window));
    ASSERT_TRUE(support::clickInWindow(window, centreOf(*addTile)));
    ASSERT_TRUE(support::waitFor([&] { return slideshow.slides().size() == 2; }));

    ASSERT_TRUE(support::pressKeysInWindow(window, {QStringLiteral("space")}));
    // The X server hands events over in order: once a later click has gone to the first slide, the
    // key was seen. (A slide the key added would move the thumbnails, so the click is tried again.)
    ASSERT_TRUE(support::waitFor([&] {
        // The inner wait is bounded at 2 s, so a click that missed the tile is tried again by the
        // outer wait instead of using up all of its time.
        return clickTile(0) && support::waitFor([&] { return slideshow.currentSlideIndex() == 0; }, 2s);
    }));

    // Two slides remain, so the Space typed after the click added none.
    EXPECT_EQ(slideshow.slides().size(), 2);
}

TEST_F(SlideNavigatorTest, AStripOfFewSlidesIsCentredAndOneOfManyScrollsWithTheWheel)
{
    const auto sceneRect = [](const QQuickItem& item) {
        return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    };
    const QQuickItem* first = tile(0);
    ASSERT_NE(first, nullptr);
    const QRectF addTile = sceneRect(*support::itemNamed(window, QStringLiteral("navigatorAddTile")));
    // Centred means equal margins: in a 360 px window, an add tile ending at 250 needs the first
    // tile to start at 110, within 1 px.
    EXPECT_NEAR(sceneRect(*first).left(), window.width() - addTile.right(), 1) << "centred";

    // Fifteen more slides make sixteen in all, and the last has index 15.
    for (int added = 0; added < 15; ++added)
        slideshow.send(Slideshow::AddSlide {});
    const QQuickItem* last = tile(15);
    ASSERT_NE(last, nullptr);
    ASSERT_GT(sceneRect(*last).right(), window.width()) << "the last slide lies beyond the window";
    // A strip too wide for the window starts within 8 px of its left edge instead of being
    // centred.
    EXPECT_LE(sceneRect(*tile(0)).left(), 8) << "a strip that does not fit starts at its start";

    // The wheel turned down over the strip, as a mouse's wheel turns.
    const QPoint over = window.mapToGlobal(QPoint(window.width() / 2, 28));
    // X buttons 4 and 5 are the wheel turned up and down, and each call turns the wheel ten steps
    // over the strip.
    const auto turnWheel = [&](const char* button) {
        return support::xdotool({QStringLiteral("mousemove"), QString::number(over.x()),
            QString::number(over.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
            QStringLiteral("10"), QString::fromUtf8(button)});
    };
    ASSERT_TRUE(turnWheel("5"));
    // Passes once the last thumbnail lies wholly inside the window's width.
    ASSERT_TRUE(support::waitFor([&] {
        const QRectF shown = sceneRect(*tile(15));
        return shown.left() >= 0 && shown.right() <= window.width();
    })) << "the last slide is at "
        << ::testing::PrintToString(sceneRect(*tile(15)));
    saveScreenshot(QStringLiteral("slide-navigator-scrolled"));
    ASSERT_TRUE(clickTile(15));
    EXPECT_TRUE(support::waitFor([&] { return slideshow.currentSlideIndex() == 15; }));

    ASSERT_TRUE(turnWheel("4"));
    // Turning the wheel back up puts the first thumbnail exactly at the 8 px start that the check
    // above allowed.
    EXPECT_TRUE(support::waitFor([&] { return sceneRect(*tile(0)).left() == 8; })) << "back at the start";
}
