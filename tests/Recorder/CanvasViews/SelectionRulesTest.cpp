/*
 * Tests the pure rules the canvas views follow for selection, dragging and tapping: a rubber band,
 * the dimming of unselected objects, the frame around a multiple selection, drag steps, lifting
 * text clear of an on-screen keyboard, and what a tap on an object does. Each test builds plain
 * slides or objects and calls one or two of these free functions directly, so no window or QML is
 * involved.
 */
#include "Recorder/CanvasViews/SelectionRules.h"

#include "tests/Recorder/Canvas/CanvasTestSupport.h"

#include <gtest/gtest.h>

using namespace tarnvik::recorder;

namespace {

// A slide of `objectCount` text objects on a random background; the tests depend only on how many
// objects there are and on their ids.
Slide slideWith(int objectCount)
{
    QList<CanvasObject> objects;
    for (int index = 0; index < objectCount; ++index)
        objects.append(CanvasObject::text(QStringLiteral("object %1").arg(index)));
    return Slide(SlideBackground::random(), objects, CameraPosition::initial());
}

} // namespace

// The same rectangle comes back from any corner, so a negative width or height is folded into the
// origin: (110, 70) with (−100, −50) gives (10, 20, 100, 50).
TEST(SelectionRulesTest, TheRubberBandIsTheSameWhicheverWayItIsDrawn)
{
    const QRectF downRight = rubberBand(QPointF(10, 20), QSizeF(100, 50));
    EXPECT_EQ(downRight, QRectF(10, 20, 100, 50));
    EXPECT_EQ(rubberBand(QPointF(110, 70), QSizeF(-100, -50)), downRight) << "bottom right to top left";
    EXPECT_EQ(rubberBand(QPointF(110, 20), QSizeF(-100, 50)), downRight) << "top right to bottom left";
}

// Dimming needs exactly one selected object: that object stays at 1.0 and every other one drops to
// 0.25, while with none or two selected every object stays fully opaque.
TEST(SelectionRulesTest, ASingleSelectionDimsEveryOtherObjectAndNoOtherSelectionDims)
{
    Slide slide = slideWith(3);
    const CanvasObject& first = slide.canvasObjects[0];
    const CanvasObject& second = slide.canvasObjects[1];

    EXPECT_EQ(objectOpacity(slide, first.id), 1.0) << "nothing selected";
    slide.selectObject(first, Slide::SelectionChange::replace);
    EXPECT_EQ(objectOpacity(slide, first.id), 1.0);
    EXPECT_EQ(objectOpacity(slide, second.id), 0.25);
    slide.selectObject(second, Slide::SelectionChange::add);
    EXPECT_EQ(objectOpacity(slide, slide.canvasObjects[2].id), 1.0) << "two selected dim nothing";
}

// `rects` gives frames to `a` and `b` only, so `c` stands for an object whose view has not been
// laid out yet.
TEST(SelectionRulesTest, TheSelectionFrameSurroundsTheSelectedObjectsWithAKnownFrame)
{
    Slide slide = slideWith(3);
    const QString a = slide.canvasObjects[0].id;
    const QString b = slide.canvasObjects[1].id;
    const QString c = slide.canvasObjects[2].id;
    const QHash<QString, QRectF> rects {{a, QRectF(0, 0, 10, 10)}, {b, QRectF(50, 40, 20, 20)}};

    slide.selectObject(slide.canvasObjects[0], Slide::SelectionChange::replace);
    EXPECT_EQ(selectionBounds(slide, rects), std::nullopt) << "one selected object has no frame";

    slide.selectObject(slide.canvasObjects[1], Slide::SelectionChange::add);
    // The union of (0, 0, 10, 10) and (50, 40, 20, 20) is (0, 0, 70, 60); growing it by 10 on
    // every side gives (−10, −10, 90, 80).
    EXPECT_EQ(selectionBounds(slide, rects), QRectF(-10, -10, 90, 80)) << "the union grown by 10";

    slide.selectObject(slide.canvasObjects[2], Slide::SelectionChange::replace);
    slide.selectObject(slide.canvasObjects[0], Slide::SelectionChange::add);
    // Two objects are selected, but `c` has no rect, so it is left out and only `a`'s frame, grown
    // by 10, remains.
    EXPECT_EQ(selectionBounds(slide, rects), QRectF(-10, -10, 30, 30)) << "only the object with a frame";

    slide.send(Slide::DeselectAll {});
    slide.selectObject(slide.canvasObjects[2], Slide::SelectionChange::add);
    slide.selectObject(slide.canvasObjects[2], Slide::SelectionChange::add);
    // Adding the same object twice still gives no frame, even when a rect for it is supplied.
    EXPECT_EQ(selectionBounds(slide, {{c, QRectF(1, 1, 1, 1)}}), std::nullopt);
}

// The drag reports its total translation since the press, so each call returns only the difference
// from `last`: 10, then 20 − 10, then 30 − 20.
TEST(SelectionRulesTest, ADragMovesByWhatIsNewSinceItsPreviousChange)
{
    std::optional<QSizeF> last;
    QSizeF moved(0, 0);
    for (const QSizeF& translation : {QSizeF(10, 0), QSizeF(20, 0), QSizeF(30, 0)}) {
        // On the first step `last` is empty, so the whole translation of 10 counts.
        moved += dragIncrement(translation, last);
        last = translation;
    }
    EXPECT_EQ(moved, QSizeF(30, 0)) << "three steps of 10 move by 30, not 60";
}

TEST(SelectionRulesTest, ASelectedTextIsLiftedClearOfAKeyboardButNeverAnImage)
{
    CanvasObject text = CanvasObject::text(QStringLiteral("Hello"));
    text.setTranslation(QPointF(0, 500));
    CanvasObject image = CanvasObject::image(QStringLiteral("a.png"));
    image.setTranslation(QPointF(0, 500));

    struct Case {
        const CanvasObject* object;
        bool selected;
        double keyboard;
        double expected;
    };
    // Canvas 800 high, keyboard 300: limit = 400 − 348 = 52, lift = −(500 − 52 + 80) = −528.
    const Case cases[] = {
        {&text, true, 300, -528},
        {&text, false, 300, 0},
        {&text, true, 0, 0}, // desktops have no keyboard
        {&image, true, 300, 0},
    };
    for (const Case& each : cases)
        EXPECT_EQ(keyboardOffset(*each.object, each.selected, each.keyboard, 800), each.expected)
            << each.object->description().toStdString() << " selected " << each.selected;
    // Dragging is turned off only when the first argument is true and there is a keyboard height;
    // either false or a zero height leaves it on.
    EXPECT_TRUE(isDragEnabled(true, 0));
    EXPECT_FALSE(isDragEnabled(true, 300));
    EXPECT_TRUE(isDragEnabled(false, 300));
}

// A tap on an unselected object selects it. On a selected object a floating text or an emoji gets
// no effect, so its editor handles the tap, while an image or a full-screen text is deselected.
TEST(SelectionRulesTest, ATapSelectsDeselectsOrLeavesTheObjectToItsEditor)
{
    CanvasObject floatingText = CanvasObject::text(QStringLiteral("t"));
    // A copy of the floating text with full screen toggled on, so the two cases differ only in
    // that flag.
    CanvasObject fullScreenText = floatingText;
    fullScreenText.toggleFullScreen();
    const CanvasObject emoji = CanvasObject::emoji(QStringLiteral("😀"));
    const CanvasObject image = CanvasObject::image(QStringLiteral("a.png"));

    struct Case {
        const CanvasObject* object;
        bool selected;
        ObjectTapEffect expected;
    };
    const Case cases[] = {
        {&floatingText, false, ObjectTapEffect::select},
        {&image, false, ObjectTapEffect::select},
        {&floatingText, true, ObjectTapEffect::none},
        {&emoji, true, ObjectTapEffect::none},
        {&image, true, ObjectTapEffect::deselect},
        {&fullScreenText, true, ObjectTapEffect::deselect},
    };
    for (const Case& each : cases)
        EXPECT_EQ(objectTapEffect(*each.object, each.selected), each.expected)
            << each.object->description().toStdString() << " selected " << each.selected;
}
