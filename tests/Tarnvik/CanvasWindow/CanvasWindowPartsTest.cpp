/*
 * Tests the models behind four parts of the canvas window, each on a real `Slideshow` or
 * `DeviceManager` built over fakes. The sidebar is checked for deleting slides, drag reordering,
 * the add tile and thumbnail scale. The device menu is checked for its rows, checked row and
 * symbol, and the background picker for the calls its handlers receive. The object tools are
 * checked for each kind's tool list, their edits and their size limits. `SlideshowFixture`
 * supplies a slideshow in a temporary folder, driven by a manual scheduler, and reads slides back
 * by the letter written on each.
 */
#include "Tarnvik/CanvasWindow/CanvasBackgroundPicker.h"
#include "Tarnvik/CanvasWindow/CanvasDeviceMenu.h"
#include "Tarnvik/CanvasWindow/CanvasObjectTools.h"
#include "Tarnvik/CanvasWindow/SlideshowSidebar.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using recorder::CanvasObject;
using recorder::MediaDevice;
using recorder::Slide;
using recorder::Slideshow;

namespace {

// Builds a `DeviceManager` with one fake provider for cameras and one for microphones; the empty
// defaults give a manager that finds no devices.
std::unique_ptr<recorder::DeviceManager> deviceManager(
    QList<platform::CaptureDevice> cameras = {}, QList<platform::CaptureDevice> microphones = {})
{
    return std::make_unique<recorder::DeviceManager>(
        std::make_shared<support::FakeCaptureDeviceProvider>(cameras),
        std::make_shared<support::FakeCaptureDeviceProvider>(microphones));
}

// A slideshow of slides A, B, C, … (each marked by a text object with its letter) in a folder of its own.
struct SlideshowFixture : ::testing::Test {
    // Members are initialised in declaration order, so `folder` and `scheduler` must stay above
    // `slideshow`, whose initialiser reads both.
    QTemporaryDir folder;
    support::ManualScheduler scheduler;
    Slideshow slideshow {
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("CanvasDraft"))), scheduler, deviceManager()};

    // Assumes the slideshow holds exactly one slide, since it adds only `count - 1`. For `count` 3
    // it adds two slides, writes "A", "B" and "C" into slides 0, 1 and 2, then returns to slide 0.
    void makeSlides(int count)
    {
        for (int index = 1; index < count; ++index)
            slideshow.addSlide();
        for (int index = 0; index < count; ++index) {
            slideshow.goToSlide(index, Slideshow::Animation::immediate);
            slideshow.sendToCurrentSlide(Slide::InsertText {QString(QChar(u'A' + index))});
        }
        slideshow.goToSlide(0, Slideshow::Animation::immediate);
    }
    // Reads the first object of each slide, so every slide must have at least one object and the
    // letter's text must be the first of them.
    QString letters() const
    {
        QString letters;
        for (const Slide& slide : slideshow.slides())
            letters += slide.canvasObjects.constFirst().content;
        return letters;
    }
    // Maps a letter to a position ('C' − 'A' = 2) and returns that slide's id, which is only the
    // lettered slide while the slides are in their original order.
    QString idOf(QChar letter) const { return slideshow.slides().at(letter.unicode() - u'A').id(); }
};

using SidebarTest = SlideshowFixture;

} // namespace

// A fresh slideshow has one slide, so deleting it must be refused. A slide added through the
// sidebar becomes both current and last.
TEST_F(SidebarTest, DeletingIsOffWhileOneSlideIsLeft)
{
    app::SlideshowSidebar sidebar(slideshow);
    EXPECT_FALSE(sidebar.canDeleteSlides());

    sidebar.deleteSlide(sidebar.currentSlideId());
    EXPECT_EQ(slideshow.slides().size(), 1);

    sidebar.addSlide();
    EXPECT_TRUE(sidebar.canDeleteSlides());
    EXPECT_EQ(sidebar.currentSlideId(), sidebar.lastSlideId());
}

TEST_F(SidebarTest, DraggingASlideOverOthersMovesItAtOnceAndKeepsTheCurrentSlide)
{
    struct Case {
        QChar dragged;
        QList<QChar> entered;
        QString order;
    };
    // Traced from "ABC": A over C gives "BCA", and C over A gives "CAB". A over B gives "BAC", and
    // then over C gives "BCA". B over itself leaves the order unchanged.
    const Case cases[] = {
        {u'A', {u'C'}, QStringLiteral("BCA")},
        {u'C', {u'A'}, QStringLiteral("CAB")},
        {u'A', {u'B', u'C'}, QStringLiteral("BCA")},
        {u'B', {u'B'}, QStringLiteral("ABC")},
    };
    for (const Case& drag : cases) {
        SCOPED_TRACE(QString(drag.dragged).toStdString());
        // Resets to a single slide so that `makeSlides` keeps its one-slide precondition in every
        // case.
        slideshow.setSlides({Slide(recorder::SlideBackground::random(), {}, {})});
        makeSlides(3);
        app::SlideshowSidebar sidebar(slideshow);
        // B is made current so that the later check shows the current slide follows its id, not
        // its position, when the order changes.
        sidebar.goToSlide(idOf(u'B'));
        const QString current = sidebar.currentSlideId();
        // The target ids are taken before the drag starts, because `idOf` reads positions and the
        // first `dragEntered` already reorders the slides.
        const QStringList targets = [&] {
            QStringList ids;
            for (QChar letter : drag.entered)
                ids.append(idOf(letter));
            return ids;
        }();

        sidebar.startDrag(idOf(drag.dragged));
        for (const QString& target : targets)
            sidebar.dragEntered(target);

        EXPECT_EQ(letters(), drag.order);
        EXPECT_EQ(sidebar.currentSlideId(), current);
    }
}

TEST_F(SidebarTest, ADragThatNeverStartedMovesNothing)
{
    makeSlides(3);
    app::SlideshowSidebar sidebar(slideshow);

    // Without `startDrag`, entering another slide must not reorder anything.
    sidebar.dragEntered(idOf(u'C'));

    EXPECT_EQ(letters(), "ABC");
}

TEST_F(SidebarTest, TheAddTileShowsOnlyWhileEditing)
{
    app::SlideshowSidebar sidebar(slideshow);
    EXPECT_TRUE(sidebar.showsAddTile());

    // The add tile is hidden as soon as recording is toggled, before the countdown ends. It stays
    // hidden once three seconds on the manual clock have started the recording.
    slideshow.send(Slideshow::ToggleRecording {});
    EXPECT_FALSE(sidebar.showsAddTile());
    scheduler.advance(std::chrono::seconds(3));
    ASSERT_TRUE(slideshow.isRecording());
    EXPECT_FALSE(sidebar.showsAddTile());

    slideshow.send(Slideshow::ToggleRecording {});
    EXPECT_TRUE(sidebar.showsAddTile());
}

TEST_F(SidebarTest, ThumbnailsAreNotScaledUntilTheCanvasHasASize)
{
    app::SlideshowSidebar sidebar(slideshow);
    // With no canvas size yet the scale is 0. With a canvas of 800 × 450 it is the thumbnail
    // height over the canvas height: 95 / 450 ≈ 0.211.
    EXPECT_EQ(sidebar.thumbnailScale(95), 0.0);

    slideshow.setCanvasRect(QRectF(0, 0, 800, 450));
    EXPECT_DOUBLE_EQ(sidebar.thumbnailScale(95), 95.0 / 450.0);
}

namespace {

// Both microphones share one display name but differ in id, so the menu must tell them apart by
// row index.
const platform::CaptureDevice firstMic {QStringLiteral("mic-1"), QStringLiteral("USB Microphone")};
const platform::CaptureDevice secondMic {QStringLiteral("mic-2"), QStringLiteral("USB Microphone")};

} // namespace

TEST(CanvasDeviceMenuTest, TwoDevicesOfOneNameAreTwoRowsAndOnlyTheChosenOneIsChecked)
{
    auto devices = deviceManager({}, {firstMic, secondMic});
    // Authorised and on but with no device chosen; the menu's own choice must supply the device.
    devices->setMicrophone({.kind = MediaDevice::Kind::microphone, .isAuthorized = true, .isOn = true});
    app::CanvasDeviceMenu menu(*devices, MediaDevice::Kind::microphone);
    // One row per device, in provider order, then "None" last.
    ASSERT_EQ(menu.rows(), QStringList({"USB Microphone", "USB Microphone", "None"}));

    // Row 1 is the second device, so the chosen id must be "mic-2". Authorisation must survive the
    // change.
    menu.choose(1);

    EXPECT_EQ(menu.checkedRow(), 1);
    ASSERT_TRUE(devices->microphone().device);
    EXPECT_EQ(devices->microphone().device->id, "mic-2");
    EXPECT_TRUE(devices->microphone().isAuthorized);
    EXPECT_EQ(menu.symbol(), "mic.fill");

    // Row 2 is "None", which clears the device and moves the check mark there.
    menu.choose(2);

    EXPECT_FALSE(devices->microphone().device);
    EXPECT_EQ(menu.checkedRow(), 2);
}

TEST(CanvasDeviceMenuTest, WithoutDevicesTheMenuHoldsOnlyNoneAndAnUnauthorisedCameraShowsSlashed)
{
    auto devices = deviceManager();
    // With no devices, "None" is row 0 and the only row. Choosing it leaves an unauthorised camera
    // unauthorised.
    devices->setCamera({.kind = MediaDevice::Kind::camera, .isAuthorized = false, .isOn = false});
    app::CanvasDeviceMenu menu(*devices, MediaDevice::Kind::camera);

    EXPECT_EQ(menu.rows(), QStringList({"None"}));
    EXPECT_EQ(menu.checkedRow(), 0);
    EXPECT_EQ(menu.symbol(), "video.slash");
    menu.choose(0);
    EXPECT_FALSE(devices->camera().device);
    EXPECT_FALSE(devices->camera().isAuthorized);
}

namespace {

// Each call of the picker's handler: the background's id and the apply-to-all flag.
struct PickerCalls {
    // Each apply call is recorded in order, so repeated calls show up as repeated entries.
    QList<std::pair<QString, bool>> applied;
    int dismissals = 0;
};

} // namespace

TEST(CanvasBackgroundPickerTest, ChoicesApplyAtOnceAndTheToggleAppliesTheChoiceToEverySlide)
{
    struct Step {
        const char* name;
        std::function<void(app::CanvasBackgroundPicker&)> act;
        QList<std::pair<QString, bool>> applied;
    };
    const QList<recorder::SlideBackground>& all = recorder::SlideBackground::all();
    ASSERT_GE(all.size(), 2);
    const QString first = all.at(0).id();
    const QString second = all.at(1).id();
    // Each step's list is the whole expected history after that step. Choosing a swatch twice
    // applies it twice. Turning the toggle on before any choice applies nothing, but after a
    // choice it reapplies that choice to all slides. Turning it off applies nothing. An index one
    // past the last swatch applies nothing.
    const std::vector<std::pair<const char*, std::vector<Step>>> stories = {
        {"the same swatch twice",
            {{"click", [](auto& p) { p.choose(0); }, {{first, false}}},
                {"click again", [](auto& p) { p.choose(0); }, {{first, false}, {first, false}}}}},
        {"toggle on before any choice",
            {{"toggle on", [](auto& p) { p.setApplyToAllSlides(true); }, {}},
                {"click", [](auto& p) { p.choose(1); }, {{second, true}}}}},
        {"toggle on after a choice, then off",
            {{"click", [](auto& p) { p.choose(1); }, {{second, false}}},
                {"toggle on", [](auto& p) { p.setApplyToAllSlides(true); },
                    {{second, false}, {second, true}}},
                {"toggle off", [](auto& p) { p.setApplyToAllSlides(false); },
                    {{second, false}, {second, true}}}}},
        {"a swatch that is not there", {{"click", [](auto& p) { p.choose(int(p.swatches().size())); }, {}}}},
    };
    for (const auto& [story, steps] : stories) {
        PickerCalls calls;
        // A new picker and a fresh record per story keep the calls of one story out of the next.
        app::CanvasBackgroundPicker picker(
            all,
            [&](const recorder::SlideBackground& background, bool toAll) {
                calls.applied.append({background.id(), toAll});
            },
            [&] { ++calls.dismissals; });
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(story) + ": " + step.name);
            step.act(picker);
            EXPECT_EQ(calls.applied, step.applied);
        }
        // Finishing must call the dismiss handler exactly once per story.
        picker.done();
        EXPECT_EQ(calls.dismissals, 1) << story;
    }
}

TEST(CanvasBackgroundPickerTest, SwatchesCarryTheirColoursAndWhetherTheirTextIsDark)
{
    const QList<recorder::SlideBackground>& all = recorder::SlideBackground::all();
    app::CanvasBackgroundPicker picker(all, {}, {});
    const QVariantList swatches = picker.swatches();

    // One swatch per background, in the same order, each carrying its id, whether its foreground
    // mode is dark, and at least one colour.
    ASSERT_EQ(swatches.size(), all.size());
    for (qsizetype index = 0; index < all.size(); ++index) {
        const QVariantMap swatch = swatches.at(index).toMap();
        EXPECT_EQ(swatch.value("id").toString(), all.at(index).id());
        EXPECT_EQ(
            swatch.value("foregroundIsDark").toBool(), recorder::isDark(all.at(index).foregroundMode()));
        EXPECT_FALSE(swatch.value("colors").toList().isEmpty());
    }
    picker.choose(0);
    picker.done();
}

using ObjectToolsTest = SlideshowFixture;

TEST_F(ObjectToolsTest, EachKindOfObjectHasItsOwnTools)
{
    // Text objects get seven tools and emoji four, compared by name in this order.
    const struct {
        Slide::Action insert;
        QStringList tools;
    } cases[] = {
        {Slide::InsertText {},
            {"bold", "fill", "alignment", "textSizeUp", "textSizeDown", "bringToFront", "sendToBack"}},
        {Slide::InsertEmoji {}, {"textSizeUp", "textSizeDown", "bringToFront", "sendToBack"}},
    };
    app::CanvasObjectTools tools(slideshow);
    // With nothing selected, no tools are offered.
    EXPECT_TRUE(tools.tools().isEmpty());
    for (const auto& kind : cases) {
        slideshow.setSlides({Slide(recorder::SlideBackground::random(), {}, {})});
        slideshow.sendToCurrentSlide(kind.insert);
        Slide slide = slideshow.currentSlide();
        // `slide` is a copy, so the selection only takes effect once `setCurrentSlide` writes it
        // back.
        slide.selectObject(slide.canvasObjects.constFirst(), Slide::SelectionChange::replace);
        slideshow.setCurrentSlide(slide);

        QStringList names;
        for (const QVariant& tool : tools.tools())
            names.append(tool.toMap().value("name").toString());
        EXPECT_EQ(names, kind.tools);
    }
}

TEST_F(ObjectToolsTest, ToolsEditTheSelectedObjectAndTheAlignmentSymbolFollowsIt)
{
    slideshow.sendToCurrentSlide(Slide::InsertText {QStringLiteral("Hello")});
    // The emoji goes in after the text, so the text is first. Bringing it to front must then make
    // it the last object.
    slideshow.sendToCurrentSlide(Slide::InsertEmoji {});
    Slide slide = slideshow.currentSlide();
    slide.selectObject(slide.canvasObjects.constFirst(), Slide::SelectionChange::replace);
    slideshow.setCurrentSlide(slide);
    app::CanvasObjectTools tools(slideshow);
    const auto alignmentSymbol = [&] {
        for (const QVariant& tool : tools.tools()) {
            if (tool.toMap().value("name") == "alignment")
                return tool.toMap().value("symbol").toString();
        }
        return QString();
    };
    const QString before = alignmentSymbol();
    const bool wasBold = slideshow.selectedObject()->bold;

    tools.perform(QStringLiteral("bold"));
    tools.perform(QStringLiteral("alignment"));
    tools.perform(QStringLiteral("bringToFront"));

    const CanvasObject text = *slideshow.selectedObject();
    EXPECT_NE(text.bold, wasBold);
    EXPECT_NE(alignmentSymbol(), before);
    EXPECT_EQ(slideshow.currentSlide().canvasObjects.constLast().id, text.id);
}

// The tools used to step without bounds: thirty presses took a text to −40 points.
TEST_F(ObjectToolsTest, ThirtyPressesStopAtTheSizesTheViewsDraw)
{
    // Thirty presses must stop at the limits: text and emoji sizes at 2 going down, text at 80
    // going up. Images keep a text size of 28 while their scale stops at 0.25 or 4.
    const struct {
        const char* name;
        Slide::Action insert;
        const char* tool;
        double textSize;
        double scale;
    } cases[] = {
        {"text smaller", Slide::InsertText {}, "textSizeDown", 2, 1},
        {"emoji smaller", Slide::InsertEmoji {}, "textSizeDown", 2, 1},
        {"text larger", Slide::InsertText {}, "textSizeUp", 80, 1},
        {"image smaller", Slide::InsertImage {QStringLiteral("photo.png")}, "sizeDown", 28, 0.25},
        {"image larger", Slide::InsertImage {QStringLiteral("photo.png")}, "sizeUp", 28, 4},
    };
    app::CanvasObjectTools tools(slideshow);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        slideshow.setSlides({Slide(recorder::SlideBackground::random(), {}, {})});
        slideshow.sendToCurrentSlide(row.insert);
        Slide slide = slideshow.currentSlide();
        slide.selectObject(slide.canvasObjects.constFirst(), Slide::SelectionChange::replace);
        slideshow.setCurrentSlide(slide);

        for (int press = 0; press < 30; ++press)
            tools.perform(QString::fromLatin1(row.tool));

        const CanvasObject object = *slideshow.selectedObject();
        EXPECT_DOUBLE_EQ(object.textSize(), row.textSize);
        // Scale is compared within a tolerance and text size exactly, since scale may collect
        // rounding over repeated steps.
        EXPECT_NEAR(object.scale(), row.scale, 1e-9);
    }
}
