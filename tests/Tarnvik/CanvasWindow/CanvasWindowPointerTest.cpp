#include "Platform/Media/MediaClock.h"
#include "Platform/WindowSystem/WindowSystem.h"
#include "Recorder/Canvas/SlideshowWriter.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/CanvasWindow/CanvasRecorderWindowController.h"
#include "UICore/Colors.h"
#include "tests/support/CanvasWindow/FakeCanvasEngine.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/SentActions.h"
#include "tests/support/Shell/ShellFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QQuickView>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using app::CanvasRecorderWindowController;
using recorder::Slideshow;

namespace {

// The canvas window as the program makes it (its own dialogs, the X server's window system, a camera
// that is on) on the test's own X server, driven with the real pointer and keyboard through
// the X server; only the capture engine and the clock are the test's.
class CanvasWindowPointerTest : public ::testing::Test {
protected:
    CanvasWindowPointerTest() : CanvasWindowPointerTest(std::nullopt) { }

    // The window of a program that ended with `draft` left in its draft folder, when there is one.
    explicit CanvasWindowPointerTest(const std::optional<QList<recorder::Slide>>& draft)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        const platform::CaptureDevice camera {
            .id = QStringLiteral("fake-webcam"), .name = QStringLiteral("Desk camera")};
        app::CanvasWindowServices services = app::CanvasWindowServices::system();
        services.fileStore = util::FileStore(QUrl::fromLocalFile(folder.path()));
        services.scheduler = &scheduler;
        services.makeDeviceManager = [camera] {
            return std::make_unique<recorder::DeviceManager>(
                std::make_shared<support::FakeCaptureDeviceProvider>(QList {camera}, camera),
                std::make_shared<support::FakeCaptureDeviceProvider>());
        };
        services.makeEngine = engines.factory();
        if (draft) {
            const QDir draftFolder(services.fileStore.canvasDraftDirectory().toLocalFile());
            QFile file(draftFolder.filePath(recorder::SlideshowWriter::draftFileName));
            if (!draftFolder.mkpath(QStringLiteral(".")) || !file.open(QIODevice::WriteOnly)
                || file.write(recorder::SlideshowWriter::encode(*draft)) < 0)
                ADD_FAILURE() << "the draft was not put in place";
        }
        controller = app::makeWindowController<CanvasRecorderWindowController>(
            std::make_shared<support::FakeSession>(), proxy, std::move(services));
        controller->window().setPosition(0, 0);
        controller->showWindow();
    }

    ~CanvasWindowPointerTest() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
        controller.reset();
        support::ShellFixture::flushReleasedObjects();
    }

    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(&window())); }

    QQuickView& window() const { return controller->window(); }
    Slideshow& slideshow() const { return controller->slideshow(); }
    qsizetype objectCount() const { return slideshow().currentSlide().canvasObjects.size(); }

    // The named item once it is shown, laid out and enabled; null when it never was.
    QQuickItem* shownItem(const QString& name) const
    {
        QQuickItem* item = nullptr;
        const bool shown = support::waitFor([&] {
            item = support::itemNamed(window(), name);
            return item && item->isVisible() && item->isEnabled() && item->width() > 0;
        });
        return shown ? item : nullptr;
    }

    static QPoint centreOf(const QQuickItem& item)
    {
        return item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
    }

    bool clickItem(const QString& name)
    {
        const QQuickItem* item = shownItem(name);
        return item && support::clickInWindow(window(), centreOf(*item));
    }

    // How many of the item's pixels, as the screen shows them now, are the colour, each channel within
    // `tolerance`.
    int pixelsShowing(const QQuickItem& item, const QColor& colour, int tolerance) const
    {
        const QPoint corner = window().mapToGlobal(item.mapToScene(QPointF(0, 0)).toPoint());
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, corner.x(), corner.y(), int(item.width()), int(item.height()))
                .toImage();
        int alike = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                alike +=
                    std::max({std::abs(pixel.red() - colour.red()), std::abs(pixel.green() - colour.green()),
                        std::abs(pixel.blue() - colour.blue())})
                        <= tolerance
                    ? 1
                    : 0;
            }
        }
        return alike;
    }

    // The whole screen, saved beside the test program as <name>.png, once the window has drawn what it
    // shows now (the frame under way may be of before).
    void saveScreenshot(const QString& name)
    {
        support::waitForFrame(window());
        support::waitForFrame(window());
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
    }

    // The shown message box with this text; null when there is none.
    static QMessageBox* question(const QString& text)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box && box->isVisible() && box->text() == text)
                return box;
        }
        return nullptr;
    }

    QQuickItem* openMenuItem(const QString& text) const { return support::openMenuItem(window(), text); }

    QTemporaryDir folder;
    support::ManualScheduler scheduler;
    support::FakeCanvasEngines engines;
    app::AppProxy proxy;
    support::SentActions sent {proxy};
    std::shared_ptr<CanvasRecorderWindowController> controller;
};

} // namespace

// Seen once while the window was tried without a window manager: one click on "Text" left two text
// objects. A click inserts once (on its release); the second came from the keyboard, which the clicked
// tool had taken: the Space of the words typed next pressed "Text" again.
TEST_F(CanvasWindowPointerTest, OneClickOnATextToolMakesOneObjectWhateverIsTypedNext)
{
    const auto count = [&](bool (recorder::CanvasObject::*is)() const) {
        const QList<recorder::CanvasObject>& objects = slideshow().currentSlide().canvasObjects;
        return std::count_if(objects.begin(), objects.end(),
            [&](const recorder::CanvasObject& object) { return (object.*is)(); });
    };
    using recorder::CanvasObject;

    // The X server hands events over in order: once a later click's object is there, the earlier
    // events were all seen.
    ASSERT_TRUE(clickItem(QStringLiteral("tool-add-text")));
    ASSERT_TRUE(clickItem(QStringLiteral("tool-add-emoji")));
    ASSERT_TRUE(support::waitFor([&] { return count(&CanvasObject::isEmoji) == 1; }));
    EXPECT_EQ(count(&CanvasObject::isText), 1) << "one click, one text";

    ASSERT_TRUE(clickItem(QStringLiteral("tool-add-text")));
    ASSERT_TRUE(
        support::pressKeysInWindow(window(), QStringLiteral("H e l l o space w o r l d Return").split(u' ')));
    ASSERT_TRUE(clickItem(QStringLiteral("tool-add-emoji")));
    ASSERT_TRUE(support::waitFor([&] { return count(&CanvasObject::isEmoji) == 2; }));
    EXPECT_EQ(count(&CanvasObject::isText), 2) << "typing after the click added a text";
}

// Closing during a recording used to stop it without a word.
TEST_F(CanvasWindowPointerTest, ClosingDuringARecordingAsksAndEscapeKeepsItRecording)
{
    int closes = 0;
    controller->setCloseHandler([&](app::WindowController&) { ++closes; });
    slideshow().send(Slideshow::ToggleRecording {});
    scheduler.advance(3s);
    scheduler.advance(CanvasRecorderWindowController::recordingStartDelay);
    ASSERT_EQ(engines.made.size(), 1);
    support::FakeCanvasEngine& engine = *engines.made[0];
    engine.reportStart(1);
    const QString asking = QStringLiteral("Stop the recording and close the window?");

    ASSERT_TRUE(support::pressKeysInWindow(window(), {QStringLiteral("ctrl+w")}));
    QMessageBox* box = nullptr;
    ASSERT_TRUE(support::waitFor([&] { return (box = question(asking)); }));
    saveScreenshot(QStringLiteral("canvas-close-question-while-recording"));
    ASSERT_TRUE(support::pressKeysInWindow(*box->windowHandle(), {QStringLiteral("Escape")}));
    ASSERT_TRUE(support::waitFor([&] { return !question(asking); }));
    EXPECT_TRUE(slideshow().isRecording());
    EXPECT_EQ(engine.stops, 0);
    EXPECT_TRUE(window().isVisible());

    // Asked again, "Stop and Close" stops it; the window goes once the movie went to the upload.
    ASSERT_TRUE(support::pressKeysInWindow(window(), {QStringLiteral("ctrl+w")}));
    ASSERT_TRUE(support::waitFor([&] { return (box = question(asking)); }));
    QAbstractButton* stop = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("Stop and Close"))
            stop = button;
    }
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(support::clickAt(stop->mapToGlobal(stop->rect().center())));
    ASSERT_TRUE(support::waitFor([&] { return engine.stops == 1; }));
    EXPECT_EQ(closes, 0);
    engine.reportFinish();
    EXPECT_TRUE(support::waitFor([&] { return closes == 1; }));
    ASSERT_TRUE(sent.last());
    EXPECT_EQ(sent.last()->sessionAction().url(), engine.configuration.url());
}

// The menu opened near the slide's top-left, wherever the bubble was clicked.
TEST_F(CanvasWindowPointerTest, TheCameraBubblesMenuOpensAtThePointer)
{
    QQuickItem* bubble = shownItem(QStringLiteral("cameraBubble"));
    ASSERT_NE(bubble, nullptr);
    const QPoint click = centreOf(*bubble) + QPoint(30, 20);
    const QPoint global = window().mapToGlobal(click);

    ASSERT_TRUE(support::xdotool({QStringLiteral("windowraise"), QString::number(window().winId()),
        QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QStringLiteral("3")}));

    QQuickItem* firstItem = nullptr;
    ASSERT_TRUE(support::waitFor([&] {
        firstItem = openMenuItem(QStringLiteral("Toggle full-screen"));
        return firstItem != nullptr;
    }));
    const QPointF corner = firstItem->mapToScene(QPointF(0, 0));
    EXPECT_NEAR(corner.x(), click.x(), 8);
    EXPECT_NEAR(corner.y(), click.y(), 8);
    saveScreenshot(QStringLiteral("canvas-camera-bubble-menu"));
}

// The palette opened under the emoji, cut off at the window's bottom edge for an emoji low on the slide.
TEST_F(CanvasWindowPointerTest, ThePaletteOfALowEmojiStaysInTheWindow)
{
    ASSERT_NE(shownItem(QStringLiteral("slideContainer")), nullptr);
    ASSERT_TRUE(support::waitFor([&] { return slideshow().canvasRect().height() > 0; }));
    recorder::CanvasObject emoji = recorder::CanvasObject::emoji(QStringLiteral("🎈"));
    emoji.setTranslation(QPointF(120, slideshow().canvasRect().height() / 2 - 50));
    slideshow().sendToCurrentSlide(recorder::Slide::InsertObject {emoji});
    QQuickItem* view = shownItem(QStringLiteral("canvasObject:") + emoji.id);
    ASSERT_NE(view, nullptr);

    ASSERT_TRUE(support::clickInWindow(window(), centreOf(*view)));
    ASSERT_TRUE(support::waitFor([&] { return slideshow().hasSelection(); }));
    ASSERT_TRUE(support::clickInWindow(window(), centreOf(*view)));

    QQuickItem* search = shownItem(QStringLiteral("emojiSearch"));
    ASSERT_NE(search, nullptr);
    QQuickItem* palette = search->parentItem()->parentItem();
    ASSERT_TRUE(support::waitFor([&] { return palette->opacity() == 1 && palette->scale() == 1; }));
    const QRectF paletteRect = palette->mapRectToScene(palette->boundingRect());
    EXPECT_TRUE(QRectF(QPointF(), QSizeF(window().size())).contains(paletteRect));
    EXPECT_LE(paletteRect.bottom(), view->mapRectToScene(view->boundingRect()).top());
    saveScreenshot(QStringLiteral("canvas-emoji-palette-low-emoji"));
}

TEST_F(CanvasWindowPointerTest, ThePickersSwatchesShowTheirGradientsAndTheToggleItsTint)
{
    ASSERT_TRUE(clickItem(QStringLiteral("tool-select-background")));
    ASSERT_TRUE(clickItem(QStringLiteral("swatch-3")));
    QQuickItem* toggle = shownItem(QStringLiteral("applyToAllSlides"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(support::clickInWindow(
        window(), toggle->mapToScene(QPointF(toggle->height() / 2, toggle->height() / 2)).toPoint()));
    ASSERT_TRUE(support::waitFor([&] { return toggle->property("checked").toBool(); }));
    // Once the switch has slid over, its track shows the canvas's tint.
    EXPECT_TRUE(
        support::waitFor([&] { return pixelsShowing(*toggle, uicore::Colors::canvasTint(), 16) > 100; }));
    ASSERT_TRUE(support::waitFor(
        [&] { return slideshow().currentSlide().background() == recorder::SlideBackground::all().at(3); }));
    saveScreenshot(QStringLiteral("canvas-background-picker"));
}

// An object clicked in the countdown's last second used to bring back every editing item for the
// whole recording.
TEST_F(CanvasWindowPointerTest, AnObjectClickedAsTheCountdownEndsLeavesTheRecordControlAlone)
{
    slideshow().sendToCurrentSlide(recorder::Slide::InsertText {QStringLiteral("Welcome")});
    const QString id = slideshow().currentSlide().canvasObjects.constFirst().id;
    QQuickItem* text = shownItem(QStringLiteral("canvasObject:") + id);
    ASSERT_NE(text, nullptr);
    slideshow().send(Slideshow::ToggleRecording {});
    scheduler.advance(2s);

    ASSERT_TRUE(support::clickInWindow(window(), centreOf(*text)));
    ASSERT_TRUE(support::waitFor([&] { return slideshow().hasSelection(); }));
    scheduler.advance(1s);
    scheduler.advance(CanvasRecorderWindowController::recordingStartDelay);
    ASSERT_TRUE(slideshow().isRecording());
    // Started now, on the window's clock; the record control then counts from it.
    engines.made.at(0)->reportStart(platform::MediaClock::seconds(scheduler.now()));
    scheduler.advance(5s);
    QQuickItem* elapsed = nullptr;
    ASSERT_TRUE(support::waitFor([&] {
        elapsed = support::itemNamed(window(), QStringLiteral("timeText"));
        return elapsed && elapsed->property("text").toString() == QStringLiteral("00:05");
    }));

    const QString space = app::Toolbar::flexibleSpaceIdentifier;
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), QStringList({space, "record", space}));
    EXPECT_EQ(support::itemNamed(window(), QStringLiteral("tool-add-text")), nullptr);
    // Once the countdown's badge has faded (the clock of the view's animations is the real one).
    ASSERT_TRUE(
        support::waitFor([&] { return !support::isShown(window(), QStringLiteral("countdownBadge")); }));
    saveScreenshot(QStringLiteral("canvas-toolbar-recording-after-late-click"));
}

TEST_F(CanvasWindowPointerTest, ADraftThatCannotBeSavedIsToldInTheWindow)
{
    const QString draftFolder = folder.filePath(QStringLiteral("CanvasDraft"));
    QDir(draftFolder).removeRecursively();
    QFile blocker(draftFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(clickItem(QStringLiteral("tool-add-text")));

    QMessageBox* box = nullptr;
    ASSERT_TRUE(
        support::waitFor([&] { return (box = question(QStringLiteral("Your slides could not be saved"))); }));
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("each change tries to save them again")));
    saveScreenshot(QStringLiteral("canvas-draft-not-saved"));
    ASSERT_TRUE(support::pressKeysInWindow(*box->windowHandle(), {QStringLiteral("Return")}));
    EXPECT_TRUE(
        support::waitFor([&] { return !question(QStringLiteral("Your slides could not be saved")); }));
}

namespace {

// The window of a program that ended while its canvas held one slide of a colour no new slide has,
// with a text on it; it asks whether to restore that draft.
class CanvasWindowDraftTest : public CanvasWindowPointerTest {
protected:
    CanvasWindowDraftTest() : CanvasWindowPointerTest(QList {draftSlide()}) { }

    static const recorder::Slide& draftSlide()
    {
        static const recorder::Slide slide(
            recorder::SlideBackground(recorder::SlideBackground::Solid {*uicore::HexColor::fromHexString(
                                          QStringLiteral("#2A9D8F"))},
                recorder::SlideBackground::ForegroundMode::light),
            {recorder::CanvasObject::text(QStringLiteral("Kept from last time"))},
            recorder::CameraPosition::initial());
        return slide;
    }

    // The share of the slide area's pixels on the screen that show the draft's colour, from 0 to 1.
    double shareOfDraftColour()
    {
        const QQuickItem* area = shownItem(QStringLiteral("slideContainer"));
        if (!area)
            return 0;
        const QColor colour =
            std::get<recorder::SlideBackground::Solid>(draftSlide().background().kind()).color.color();
        return double(pixelsShowing(*area, colour, 8)) / (area->width() * area->height());
    }

    // Answers "Restore last draft?" as `answer` says, then waits until the draft's slides are the
    // slideshow's.
    void restoreWith(const std::function<bool(QMessageBox&)>& answer)
    {
        const QString asking = QStringLiteral("Restore last draft?");
        QMessageBox* box = nullptr;
        ASSERT_TRUE(support::waitFor([&] { return (box = question(asking)); }));
        ASSERT_TRUE(answer(*box));
        ASSERT_TRUE(support::waitFor([&] { return !question(asking); }));
        ASSERT_TRUE(support::waitFor([&] { return slideshow().slides() == QList {draftSlide()}; }));
    }
};

} // namespace

// The slide area stayed plain grey after the restore until the slide's thumbnail was clicked: it went
// on showing the new window's own slide, which the restored slides had replaced.
TEST_F(CanvasWindowDraftTest, UseLastDraftDrawsTheRestoredSlideAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(restoreWith([](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == QStringLiteral("Use last draft"))
                return support::clickAt(button->mapToGlobal(button->rect().center()));
        }
        return false;
    }));

    double share = 0;
    EXPECT_TRUE(support::waitFor([&] { return (share = shareOfDraftColour()) > 0.6; }, 5s))
        << "the slide area shows the draft's colour in " << share * 100 << " % of its pixels";
    EXPECT_TRUE(support::isShown(
        window(), QStringLiteral("canvasObject:") + draftSlide().canvasObjects.constFirst().id));
    saveScreenshot(QStringLiteral("canvas-draft-restored-with-the-button"));
}

// Escape restores too (only the explicit second button deletes): the same slide, drawn at once.
TEST_F(CanvasWindowDraftTest, EscapeOnTheRestoreQuestionDrawsTheRestoredSlideAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(restoreWith([](QMessageBox& box) {
        return support::pressKeysInWindow(*box.windowHandle(), {QStringLiteral("Escape")});
    }));

    double share = 0;
    EXPECT_TRUE(support::waitFor([&] { return (share = shareOfDraftColour()) > 0.6; }, 5s))
        << "the slide area shows the draft's colour in " << share * 100 << " % of its pixels";
    EXPECT_TRUE(support::isShown(
        window(), QStringLiteral("canvasObject:") + draftSlide().canvasObjects.constFirst().id));
    saveScreenshot(QStringLiteral("canvas-draft-restored-with-escape"));
}
