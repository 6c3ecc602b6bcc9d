/*
 * Tests the Slide value type. Actions go in through send to insert, reorder, select, delete and
 * restyle objects, and a new object is cascaded off others at the same place. Rubber-band
 * selection reads from a map of object rectangles, duplication gives fresh ids, SlideContent
 * compares objects while ignoring selection and camera, and slides round-trip through JSON. The
 * selection is kept as object ids beside canvasObjects, so tests edit canvasObjects directly to
 * reach states the actions cannot produce. The helpers build an empty slide on the first gradient,
 * make text objects at a given translation, and list translations or ids in order.
 */
#include "Recorder/Canvas/Slide.h"

#include "tests/Recorder/Canvas/CanvasTestSupport.h"

#include <QSet>

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::expectDecodingError;

namespace {

Slide emptySlide()
{
    // Every test starts from this slide, which has no objects and no selection.
    return Slide(SlideBackground::gradients().first(), {}, CameraPosition::initial());
}

CanvasObject textAt(const QPointF& translation)
{
    CanvasObject object = CanvasObject::text(QStringLiteral("t"));
    object.setTranslation(translation);
    return object;
}

QList<QPointF> translations(const Slide& slide)
{
    QList<QPointF> points;
    for (const CanvasObject& object : slide.canvasObjects)
        points.append(object.translation());
    return points;
}

QStringList ids(const QList<CanvasObject>& objects)
{
    QStringList result;
    for (const CanvasObject& object : objects)
        result.append(object.id);
    return result;
}

} // namespace

TEST(SlideTest, InsertsTextAndEmojiWithTheirDefaults)
{
    Slide slide = emptySlide();
    slide.send(Slide::InsertText {});
    slide.send(Slide::InsertText {QStringLiteral("Agenda")});
    slide.send(Slide::InsertEmoji {});
    slide.send(Slide::InsertImage {QStringLiteral("a.png")});

    ASSERT_EQ(slide.canvasObjects.size(), 4);
    // An InsertText with no text gets a placeholder prompt, and an InsertEmoji with no emoji gets
    // a fixed default.
    EXPECT_EQ(slide.canvasObjects[0].content, QStringLiteral("Enter some text…"));
    EXPECT_EQ(slide.canvasObjects[1].content, QStringLiteral("Agenda"));
    EXPECT_EQ(slide.canvasObjects[2].content, QString::fromUtf8("\U0001F600"));
    EXPECT_TRUE(slide.canvasObjects[2].isEmoji());
    EXPECT_EQ(slide.canvasObjects[3].assetPath, QStringLiteral("a.png"));
    // Inserting does not select the new object, but any object makes the slide dirty.
    EXPECT_FALSE(slide.hasSelection());
    EXPECT_TRUE(slide.isDirty());
}

TEST(SlideTest, NewObjectsCascadeClearOfObjectsAtTheSamePlace)
{
    struct Case {
        const char* name;
        QList<QPointF> existing;
        QPointF inserted;
        QPointF placed;
    };
    // An object inserted at a taken place moves by (20, 20), and the move repeats while the new
    // place is still taken. Places are compared after cutting toward zero to whole numbers. For
    // example, (10.7, 5.2) cuts to (10, 5), the same as (10.1, 5.9), so it moves to (30.7, 25.2)
    // and keeps its fractions; -0.5 and 0.5 both cut to 0. An object five units away does not
    // count as the same place. At 1e300 or the largest double, adding 20 cannot change x, so only
    // y moves.
    const Case cases[] = {
        {"empty slide", {}, {3, 4}, {3, 4}},
        {"same place", {{0, 0}}, {0, 0}, {20, 20}},
        {"cut to whole points", {{10.1, 5.9}}, {10.7, 5.2}, {30.7, 25.2}},
        {"cut toward zero", {{0.5, 0}}, {-0.5, 0}, {19.5, 20}},
        {"a moved object is met again", {{0, 0}, {20, 20}}, {0, 0}, {40, 40}},
        {"only translations count", {{0, 5}}, {0, 0}, {0, 0}},
        {"too far out to move", {{1e300, 0}}, {1e300, 0}, {1e300, 20}},
        {"as far out as a number goes", {{std::numeric_limits<double>::max(), 0}},
            {std::numeric_limits<double>::max(), 0}, {std::numeric_limits<double>::max(), 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide = emptySlide();
        for (const QPointF& point : c.existing)
            slide.canvasObjects.append(textAt(point));
        slide.send(Slide::InsertObject {textAt(c.inserted)});
        const QPointF placed = slide.canvasObjects.last().translation();
        EXPECT_EQ(placed.x(), c.placed.x());
        EXPECT_EQ(placed.y(), c.placed.y());
    }
}

TEST(SlideTest, ThreeInsertionsOfOneObjectStepDownTheCanvas)
{
    Slide slide = emptySlide();
    const CanvasObject object = textAt({5, 7});
    for (int copy = 0; copy < 3; ++copy)
        slide.send(Slide::InsertObject {object});
    // Each copy meets the one before it, so the copies step 20 in both directions; the first copy
    // keeps the object's id.
    EXPECT_EQ(translations(slide), (QList<QPointF> {{5, 7}, {25, 27}, {45, 47}}));
    EXPECT_EQ(slide.canvasObjects.first().id, object.id);
}

TEST(SlideTest, MovesObjectsToTheFrontAndBack)
{
    Slide slide = emptySlide();
    for (int index = 0; index < 3; ++index)
        slide.send(Slide::InsertText {QString::number(index)});
    const QStringList before = ids(slide.canvasObjects);

    // Bringing an object to the front moves it to the end of the list, and sending it to the back
    // moves it to the start; an unknown id leaves the order alone.
    slide.send(Slide::BringObjectToFront {before[0]});
    EXPECT_EQ(ids(slide.canvasObjects), (QStringList {before[1], before[2], before[0]}));
    slide.send(Slide::SendObjectToBack {before[2]});
    EXPECT_EQ(ids(slide.canvasObjects), (QStringList {before[2], before[1], before[0]}));
    slide.send(Slide::BringObjectToFront {QStringLiteral("missing")});
    EXPECT_EQ(ids(slide.canvasObjects), (QStringList {before[2], before[1], before[0]}));
}

TEST(SlideTest, SelectsDeselectsAndDeletesBySelection)
{
    Slide slide = emptySlide();
    for (int index = 0; index < 3; ++index)
        slide.send(Slide::InsertText {QString::number(index)});
    const QList<CanvasObject> objects = slide.canvasObjects;

    // add grows the selection, while replace leaves only the given object selected.
    for (const CanvasObject& object : objects)
        slide.selectObject(object, Slide::SelectionChange::add);
    EXPECT_TRUE(slide.hasMultipleSelection());
    slide.selectObject(objects[1], Slide::SelectionChange::replace);
    EXPECT_TRUE(slide.hasSingleSelection());
    EXPECT_TRUE(slide.isSelected(objects[1]));
    EXPECT_EQ(ids(slide.selectedObjects()), QStringList {objects[1].id});

    slide.selectObject(objects[2], Slide::SelectionChange::add);
    slide.deselectObject(objects[1]);
    EXPECT_EQ(slide.selectedObjectIds(), QStringList {objects[2].id});
    slide.send(Slide::DeselectAll {});
    EXPECT_FALSE(slide.hasSelection());

    // An id left selected after the list was replaced by hand names nothing and is skipped.
    slide.selectObject(objects[0], Slide::SelectionChange::add);
    slide.selectObject(objects[2], Slide::SelectionChange::add);
    slide.canvasObjects.removeFirst();
    EXPECT_EQ(ids(slide.selectedObjects()), QStringList {objects[2].id});
    // At this point the list is [1, 2] and the selection holds ids 0 and 2, so deleting removes
    // object 2, leaves object 1, and clears the selection.
    slide.send(Slide::DeleteSelectedObjects {});
    EXPECT_EQ(ids(slide.canvasObjects), QStringList {objects[1].id});
    EXPECT_FALSE(slide.hasSelection());
}

TEST(SlideTest, DeletesUpdatesAndFindsObjectsById)
{
    Slide slide = emptySlide();
    slide.send(Slide::InsertText {QStringLiteral("a")});
    CanvasObject object = slide.canvasObjects.first();
    slide.selectObject(object, Slide::SelectionChange::add);

    object.content = QStringLiteral("changed");
    // updateObject replaces the object with the same id and keeps the selection; an object whose
    // id is not on the slide is not added.
    slide.updateObject(object);
    EXPECT_EQ(slide.object(object.id)->content, QStringLiteral("changed"));
    EXPECT_TRUE(slide.hasSelection());
    slide.updateObject(CanvasObject::text(QStringLiteral("stranger")));
    EXPECT_EQ(slide.canvasObjects.size(), 1);

    // Deleting an object also drops its id from the selection, after which object() returns
    // nullopt.
    slide.deleteObject(object.id);
    EXPECT_TRUE(slide.canvasObjects.isEmpty());
    EXPECT_FALSE(slide.hasSelection());
    EXPECT_EQ(slide.object(object.id), std::nullopt);
}

TEST(SlideTest, RubberBandSelectsWhatItMeetsAndDeselectsWhatItMisses)
{
    Slide slide = emptySlide();
    for (int index = 0; index < 4; ++index)
        slide.send(Slide::InsertText {QString::number(index)});
    const QList<CanvasObject> objects = slide.canvasObjects;
    slide.selectObject(objects[1], Slide::SelectionChange::add); // will be missed
    slide.selectObject(objects[3], Slide::SelectionChange::add); // has no rectangle: keeps its state
    const QHash<QString, QRectF> rects {
        {objects[0].id, QRectF(0, 0, 50, 50)},
        {objects[1].id, QRectF(200, 200, 50, 50)},
        {objects[2].id, QRectF(40, 40, 50, 50)},
    };

    // The band spans (10,10) to (50,50). Object 0 at (0,0)-(50,50) and object 2 at (40,40)-(90,90)
    // overlap it. Object 1 at (200,200) does not, so it is deselected. Object 3 has no rectangle
    // and stays selected.
    slide.selectObjectsIntersectingRect(QRectF(10, 10, 40, 40), rects);
    EXPECT_EQ(QSet(slide.selectedObjectIds().begin(), slide.selectedObjectIds().end()),
        (QSet<QString> {objects[0].id, objects[2].id, objects[3].id}));

    // A band that meets nothing, with no rectangles given, leaves all three selections in place.
    slide.selectObjectsIntersectingRect(QRectF(500, 500, 1, 1), {});
    EXPECT_EQ(slide.selectedObjectIds().size(), 3);
}

TEST(SlideTest, ABandMeetsAnObjectWhenTheirInsidesOverlapFlatBandsIncluded)
{
    const QRectF object(100, 100, 50, 50);
    struct Case {
        const char* name;
        QRectF band;
        bool selected;
    };
    // Overlap counts when the insides meet. A zero-height or zero-width band that crosses the
    // object selects it, and a band with negative size is normalised first, so (160,160,-20,-20)
    // covers 140 to 160. A band that only touches an edge or runs along one does not select, and
    // neither does a NaN coordinate.
    const Case cases[] = {
        {"a flat band across the object", QRectF(80, 120, 100, 0), true},
        {"an upright flat band across it", QRectF(120, 80, 0, 100), true},
        {"a band drawn up and to the left", QRectF(160, 160, -20, -20), true},
        {"a band that only touches its edge", QRectF(150, 100, 20, 20), false},
        {"a flat band along its top edge", QRectF(80, 100, 100, 0), false},
        {"a band beside it", QRectF(0, 0, 20, 20), false},
        {"a band that is not a number", QRectF(qQNaN(), 110, 10, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slide slide = emptySlide();
        slide.send(Slide::InsertText {});
        const CanvasObject& text = slide.canvasObjects.first();
        slide.selectObjectsIntersectingRect(c.band, {{text.id, object}});
        EXPECT_EQ(slide.isSelected(text), c.selected);
    }
}

TEST(SlideTest, TogglesTheCameraBetweenBubbleAndFullScreen)
{
    Slide slide = emptySlide();
    slide.cameraPosition.setOffset(QSizeF(4, 5));
    // The toggle sets full-screen mode and the bottom-left anchor and keeps the offset as it was.
    slide.send(Slide::ToggleCameraPresentation {});
    EXPECT_EQ(slide.cameraPosition.mode, CanvasObject::PresentationMode::fullScreen);
    EXPECT_EQ(slide.cameraPosition.anchor, Anchor::bottomLeft);
    EXPECT_EQ(slide.cameraPosition.offset(), QSizeF(4, 5));

    const SlideBackground black = SlideBackground::colors().last();
    slide.send(Slide::UpdateBackground {black});
    EXPECT_EQ(slide.background(), black);
}

TEST(SlideTest, ADuplicateHasNewIdsAndNoSelection)
{
    Slide slide = emptySlide();
    slide.send(Slide::InsertText {QStringLiteral("a")});
    slide.send(Slide::InsertEmoji {});
    slide.selectObject(slide.canvasObjects.first(), Slide::SelectionChange::add);

    // A duplicate gets a new slide id and new object ids but keeps the same background id, camera
    // and object contents, and it has no selection. The loop copies the source id back so
    // everything else can be compared.
    const Slide copy = slide.duplicate();
    EXPECT_NE(copy.id(), slide.id());
    EXPECT_EQ(copy.background().id(), slide.background().id());
    EXPECT_EQ(copy.cameraPosition, slide.cameraPosition);
    EXPECT_FALSE(copy.hasSelection());
    ASSERT_EQ(copy.canvasObjects.size(), 2);
    for (int index = 0; index < 2; ++index) {
        CanvasObject object = copy.canvasObjects[index];
        EXPECT_NE(object.id, slide.canvasObjects[index].id);
        object.id = slide.canvasObjects[index].id;
        EXPECT_EQ(object, slide.canvasObjects[index]);
    }
}

TEST(SlideTest, ContentIgnoresSelectionAndCamera)
{
    Slide slide = emptySlide();
    slide.send(Slide::InsertText {QStringLiteral("a")});
    // A SlideContent taken before selecting and toggling the camera stays equal with the same
    // hash, but moving an object by one unit makes it differ.
    const SlideContent before(slide);

    slide.selectObject(slide.canvasObjects.first(), Slide::SelectionChange::add);
    slide.send(Slide::ToggleCameraPresentation {});
    EXPECT_EQ(SlideContent(slide), before);
    EXPECT_EQ(qHash(SlideContent(slide)), qHash(before));

    slide.canvasObjects.first().translate({1, 0});
    EXPECT_NE(SlideContent(slide), before);
}

TEST(SlideTest, DescribesItselfWithItsObjects)
{
    Slide slide = emptySlide();
    EXPECT_EQ(
        slide.description(), QStringLiteral("<Slide id: ") + slide.id() + QStringLiteral(", 0 objects: []>"));
    slide.send(Slide::InsertText {});
    slide.send(Slide::InsertImage {QStringLiteral("a.png")});
    EXPECT_EQ(slide.description(),
        QStringLiteral("<Slide id: ") + slide.id()
            + QStringLiteral(", 2 objects: [<CanvasObject kind: text>, <CanvasObject kind: image>]>"));
}

TEST(SlideTest, RoundTripsWithItsSelection)
{
    Slide slide = emptySlide();
    slide.send(Slide::InsertText {QStringLiteral("a")});
    slide.send(Slide::InsertText {QStringLiteral("b")});
    slide.selectObject(slide.canvasObjects[1], Slide::SelectionChange::add);
    slide.selectObject(slide.canvasObjects[0], Slide::SelectionChange::add);
    // Selecting object 1 before object 0, together with a camera that has a negative offset,
    // checks that order and values survive decoding rather than defaults.
    slide.cameraPosition = {Anchor::topRight, QSizeF(-3, 9.5), CanvasObject::PresentationMode::floating};

    const Slide read = Slide::fromJson(slide.toJson());
    EXPECT_EQ(read, slide);
    EXPECT_EQ(read.selectedObjectIds(), slide.selectedObjectIds());
    EXPECT_EQ(read.toJson(), slide.toJson());

    // Every top-level key is required: removing any one of them makes decoding fail with
    // keyNotFound naming that key.
    for (const QString& key : slide.toJson().keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject missing = slide.toJson();
        missing.remove(key);
        expectDecodingError([&] { Slide::fromJson(missing); }, util::DecodingErrorKind::keyNotFound, key);
    }
}
