/*
 * Drives a slide's canvas with pointer and key events through a SlideScene, then checks the
 * selection, object translations, text content and the slide shown, as the model reports them.
 * addTexts fills the current slide and waits until each object has an item, so later taps land on
 * something. selection and sorted sort ids, so the checks ignore the order in which objects were
 * picked. Each test builds its own scene. Many checks poll with QTest::qWaitFor because items,
 * opacity and the editor catch up with the model only once events have run.
 */
#include "Recorder/CanvasViews/SlideBackgroundView.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/Recorder/CanvasViews/SlideScene.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik::recorder;
using tarnvik::testing::SlideScene;

namespace {

// Puts objects on the current slide at these translations from the canvas centre; their ids in order.
QStringList addTexts(SlideScene& scene, const QList<QPointF>& places)
{
    QStringList ids;
    for (const QPointF& place : places) {
        // The label counts from 1, because ids.size() is the number already placed, so the second
        // object reads "Text 2". The paste test below relies on that text.
        CanvasObject object = CanvasObject::text(QStringLiteral("Text %1").arg(ids.size() + 1));
        object.setTranslation(place);
        ids.append(object.id);
        // Objects go in through the slideshow's model, not the view, so their items appear later;
        // the loop below waits for each one.
        scene.slideshow().sendToCurrentSlide(Slide::InsertObject {object});
    }
    // EXPECT rather than ASSERT, so a missing item fails the test but the ids are still returned.
    for (const QString& id : ids)
        EXPECT_TRUE(scene.waitForObject(id));
    return ids;
}

QStringList selection(SlideScene& scene)
{
    // Sorted so that comparisons with an expected list do not depend on the order the slide keeps.
    QStringList ids = scene.slide().selectedObjectIds();
    ids.sort();
    return ids;
}

// Takes the list by value so a braced list of ids can be sorted in place and compared with
// selection().
QStringList sorted(QStringList ids)
{
    ids.sort();
    return ids;
}

} // namespace

TEST(SlideViewSceneTest, ATapSelectsOneObjectAndTheModifierAddsAnother)
{
    SlideScene scene;
    const QStringList ids = addTexts(scene, {{-200, 0}, {200, 0}, {0, 150}});

    scene.click(scene.centreOf(ids[0]));
    EXPECT_EQ(selection(scene), QStringList {ids[0]});
    // The dimming is read on the second object's item, found by the name "canvasObject:" followed
    // by its id.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return scene.item(QStringLiteral("canvasObject:") + ids[1])->opacity() == 0.25;
    })) << "a single selection dims the other objects";

    scene.click(scene.centreOf(ids[1]), Qt::ShiftModifier);
    EXPECT_EQ(selection(scene), sorted({ids[0], ids[1]}));
    EXPECT_NE(scene.item(QStringLiteral("selectionFrame")), nullptr) << "two selected get a frame";

    scene.click(scene.centreOf(ids[1]), Qt::ShiftModifier);
    EXPECT_EQ(selection(scene), QStringList {ids[0]}) << "the modifier takes a selected object out";

    scene.click(scene.centreOf(ids[2]));
    EXPECT_EQ(selection(scene), QStringList {ids[2]}) << "a plain tap selects only the object";

    // (20, 20) has to miss every object; the three sit 150 to 200 px from the canvas centre.
    scene.click(QPoint(20, 20));
    EXPECT_TRUE(selection(scene).isEmpty()) << "a tap on the background clears the selection";
}

TEST(SlideViewSceneTest, ARubberBandSelectsWhatItTouchesAndAFrameDragMovesTheSelection)
{
    SlideScene scene;
    const QStringList ids = addTexts(scene, {{-250, -100}, {-100, -100}, {250, 150}});
    const QPoint first = scene.centreOf(ids[0]);
    const QPoint second = scene.centreOf(ids[1]);

    // From below right of the second object to above left of the first: both, not the third.
    scene.drag(second + QPoint(90, 60), first - QPoint(90, 60));
    EXPECT_EQ(selection(scene), sorted({ids[0], ids[1]}));
    EXPECT_EQ(scene.item(QStringLiteral("rubberBand")), nullptr) << "the band goes when the drag ends";

    QQuickItem* frame = scene.item(QStringLiteral("selectionFrame"));
    ASSERT_NE(frame, nullptr);
    // A point 5 px inside the frame's corner, mapped to scene coordinates, so the drag starts on
    // the frame and not on an object under it.
    const QPoint grip = frame->mapToScene(QPointF(5, 5)).toPoint();
    scene.drag(grip, grip + QPoint(30, 40), 3);
    // Each selected object moves by the drag's (30, 40): (-250, -100) becomes (-220, -60) and
    // (-100, -100) becomes (-70, -60).
    EXPECT_EQ(scene.slide().object(ids[0])->translation(), QPointF(-220, -60));
    EXPECT_EQ(scene.slide().object(ids[1])->translation(), QPointF(-70, -60));
    EXPECT_EQ(scene.slide().object(ids[2])->translation(), QPointF(250, 150)) << "unselected objects stay";
}

TEST(SlideViewSceneTest, DraggingAnObjectMovesItByThePointersWay)
{
    SlideScene scene;
    const QStringList ids = addTexts(scene, {{0, 0}});
    const QPoint centre = scene.centreOf(ids[0]);
    // Six intermediate moves. The object starts at (0, 0), so its translation ends as the
    // pointer's whole offset, (60, -30).
    scene.drag(centre, centre + QPoint(60, -30), 6);
    EXPECT_EQ(scene.slide().object(ids[0])->translation(), QPointF(60, -30));
}

TEST(SlideViewSceneTest, ADoubleClickAddsTextWhichIsTypedIntoOnceSelected)
{
    SlideScene scene;
    // A double click on empty canvas adds one text object with placeholder content.
    scene.doubleClick(QPoint(400, 225));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.size() == 1; }));
    const CanvasObject added = scene.slide().canvasObjects.first();
    EXPECT_EQ(added.content, QStringLiteral("Enter some text…"));
    EXPECT_TRUE(scene.slide().selectedObjectIds().isEmpty()) << "new text arrives unselected";
    ASSERT_TRUE(scene.waitForObject(added.id));

    const QPoint centre = scene.centreOf(added.id);
    scene.click(centre); // selects
    scene.click(centre); // places the insertion point
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.editor().isEditingText(); }));
    // End puts the insertion point after the placeholder, so the typed " now" is appended.
    QTest::keyClick(&scene.window(), Qt::Key_End);
    scene.type(QStringLiteral(" now"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return scene.slide().object(added.id)->content == QStringLiteral("Enter some text… now"); }));

    // Deleting a character while typing deletes the character, not the object.
    QTest::keyClick(&scene.window(), Qt::Key_Backspace);
    // Backspace removed the "w". Delete at the end of the text has nothing after it to remove, so
    // the content ends in "no" and there is still one object.
    QTest::keyClick(&scene.window(), Qt::Key_Delete);
    EXPECT_EQ(scene.slide().canvasObjects.size(), 1);
    EXPECT_EQ(scene.slide().object(added.id)->content, QStringLiteral("Enter some text… no"));
    // Left only moves the cursor while editing, so the current slide index stays 0.
    QTest::keyClick(&scene.window(), Qt::Key_Left);
    EXPECT_EQ(scene.slideshow().currentSlideIndex(), 0);

    // Once the text is left, the window's keys act on the slide again.
    scene.click(QPoint(30, 30));
    EXPECT_FALSE(scene.editor().isEditingText());
    // A single tap selects the object again without editing, so the Delete below removes the whole
    // object.
    scene.click(centre);
    QTest::keyClick(&scene.window(), Qt::Key_Delete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.isEmpty(); }));
}

TEST(SlideViewSceneTest, ContextMenusOrderCopyDeleteAndPasteObjects)
{
    SlideScene scene;
    const QStringList ids = addTexts(scene, {{-100, 0}, {100, 0}});

    scene.rightClick(scene.centreOf(ids[0]));
    ASSERT_TRUE(scene.chooseMenuItem(QStringLiteral("Bring to front")));
    // Bring to front moves the object to the end of canvasObjects; Send to back, below, moves it
    // to the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.last().id == ids[0]; }));

    scene.rightClick(scene.centreOf(ids[0]));
    ASSERT_TRUE(scene.chooseMenuItem(QStringLiteral("Send to back")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.first().id == ids[0]; }));

    scene.rightClick(scene.centreOf(ids[1]));
    ASSERT_TRUE(scene.chooseMenuItem(QStringLiteral("Copy")));
    // The paste is asked for on the background, away from both objects.
    scene.rightClick(QPoint(40, 40));
    ASSERT_TRUE(scene.chooseMenuItem(QStringLiteral("Paste")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.size() == 3; }));
    const CanvasObject pasted = scene.slide().canvasObjects.last();
    // A paste makes a new object with a new id that carries the copied content, "Text 2".
    EXPECT_NE(pasted.id, ids[1]);
    EXPECT_EQ(pasted.content, QStringLiteral("Text 2"));

    ASSERT_TRUE(scene.waitForObject(pasted.id));
    // The first object and the pasted one are selected together. The context menu is then opened
    // on the first, and Delete removes only that object.
    scene.click(scene.centreOf(ids[0]));
    scene.click(scene.centreOf(pasted.id), Qt::ShiftModifier);
    scene.rightClick(scene.centreOf(ids[0]));
    ASSERT_TRUE(scene.chooseMenuItem(QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.size() == 2; }));
    EXPECT_FALSE(scene.slide().object(ids[0]));
    EXPECT_EQ(scene.slide().selectedObjectIds(), QStringList {pasted.id}) << "the others stay selected";
}

// The slide area followed the current index only: a list in which another slide came to stand at the
// same index (a restored draft, the current slide deleted) left it on a slide that was gone, drawn as
// plain grey. Moving the current slide within the list keeps its view.
TEST(SlideViewSceneTest, TheSlideShownFollowsTheSlideThatComesToStandAtTheCurrentIndex)
{
    SlideScene scene;
    // Waits up to two seconds for the editor to report the given slide's id.
    const auto shows = [&](const Slide& slide) {
        return QTest::qWaitFor([&] { return scene.editor().slideId() == slide.id(); }, 2000);
    };
    const QList<Slide> draft {
        Slide(SlideBackground::colors().at(2), {CanvasObject::text(QStringLiteral("First"))},
            CameraPosition::initial()),
        Slide(SlideBackground::colors().at(5), {}, CameraPosition::initial()),
        Slide(SlideBackground::colors().at(7), {}, CameraPosition::initial()),
    };

    // The whole list is replaced, so index 0 now holds draft[0] even though the current index has
    // not changed.
    scene.slideshow().setSlides(draft);
    EXPECT_TRUE(shows(draft[0])) << "a restored draft";
    EXPECT_TRUE(scene.waitForObject(draft[0].canvasObjects.constFirst().id));
    // The editor's colours must be those derived from the first slide's background, not left from
    // an earlier slide.
    EXPECT_EQ(scene.editor().backgroundColors(), backgroundColors(draft[0].background()));

    // Deleting draft[0] brings draft[1] to index 0, the current index.
    scene.slideshow().send(Slideshow::DeleteSlide {draft[0]});
    EXPECT_TRUE(shows(draft[1])) << "the current slide deleted";

    // The editor's address is kept so the test can tell whether moving the slide built a new view.
    const SlideEditor* shown = &scene.editor();
    // The current slide moves from index 0 to 1. The assert checks that the slideshow follows it
    // rather than staying at index 0.
    scene.slideshow().moveSlide(0, 1);
    ASSERT_EQ(scene.slideshow().currentSlide().id(), draft[1].id());
    // The list's change is looked at once the current event is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(&scene.editor(), shown) << "moving the current slide made its view again";
    EXPECT_EQ(scene.editor().slideId(), draft[1].id());
}
