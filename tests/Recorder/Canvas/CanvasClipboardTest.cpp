/*
 * Tests the clipboard path for canvas objects: writeToClipboard and copyToClipboard put a JSON
 * array under CanvasObject::uti on the Pasteboard, and readFromClipboard turns it back into
 * objects with fresh ids. Raw payloads are also written straight to the Pasteboard to see how
 * reading copes with foreign or broken data. Objects whose image path leaves the draft folder are
 * dropped on write and on read. The last test drives the same path through Slideshow actions,
 * checking which objects are copied, their order and where pasted copies land. All tests share the
 * application clipboard, so each one writes before it reads.
 */
#include "Recorder/Canvas/CanvasObject.h"
#include "Recorder/Canvas/Slideshow.h"
#include "UICore/Pasteboard.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/support/ManualScheduler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::readTestData;
using uicore::Pasteboard;

namespace {

// The pasteboard type every test reads and writes, so raw payloads land where readFromClipboard
// looks.
const QString type = CanvasObject::uti;

// Equal in every field but the id, which is new.
void expectCopyOf(const CanvasObject& copy, const CanvasObject& original)
{
    // The id must differ, so it is put back on a copy before comparing; any other difference then
    // fails the equality.
    EXPECT_NE(copy.id, original.id);
    CanvasObject sameId = copy;
    sameId.id = original.id;
    EXPECT_EQ(sameId, original);
}

QList<CanvasObject> twoObjects()
{
    // A non-default translation and a rotation in radians give the round trip values that a
    // default object would not exercise.
    CanvasObject text = CanvasObject::text(QStringLiteral("first"));
    text.setTranslation({10, 20});
    text.setRotation(Angle::radians(0.5));
    return {text, CanvasObject::image(QStringLiteral("a.png"))};
}

} // namespace

TEST(CanvasClipboardTest, AnObjectTravelsAsAJsonArrayAndComesBackWithANewId)
{
    const CanvasObject object = twoObjects().first();
    object.copyToClipboard();

    // The raw bytes are parsed here to pin the wire form: an array, even for a single object.
    const std::optional<QByteArray> payload = Pasteboard::readData(type);
    ASSERT_TRUE(payload.has_value());
    const QJsonArray items = QJsonDocument::fromJson(*payload).array();
    ASSERT_EQ(items.size(), 1);
    const QString clipboardId = items.first().toObject().value(QStringLiteral("id")).toString();
    // The id is renewed already on write, so the clipboard never carries the source object's id.
    EXPECT_NE(clipboardId, object.id);

    const QList<CanvasObject> pasted = CanvasObject::readFromClipboard();
    ASSERT_EQ(pasted.size(), 1);
    expectCopyOf(pasted.first(), object);
    // Reading renews it again, so the pasted id matches neither the source nor the clipboard.
    EXPECT_NE(pasted.first().id, clipboardId);
}

TEST(CanvasClipboardTest, PastingTwiceGivesTwoSetsOfNewObjectsInOrder)
{
    const QList<CanvasObject> copied = twoObjects();
    CanvasObject::writeToClipboard(copied);

    const QList<CanvasObject> first = CanvasObject::readFromClipboard();
    // Two reads of one payload must not share ids; with two objects per read, the set below
    // reaches 4 only if all ids differ.
    const QList<CanvasObject> second = CanvasObject::readFromClipboard();
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    QSet<QString> ids;
    for (int index = 0; index < 2; ++index) {
        expectCopyOf(first[index], copied[index]);
        expectCopyOf(second[index], copied[index]);
        ids << first[index].id << second[index].id;
    }
    EXPECT_EQ(ids.size(), 4);
    // Equality compares angles by what they measure, so the radian unit is checked on its own to
    // show the copy keeps it.
    EXPECT_EQ(first[0].rotation().unit, Angle::Unit::radians);
}

TEST(CanvasClipboardTest, ReadsWhatOtherWritersLeaveAsWellAsItCan)
{
    struct Case {
        const char* name;
        QByteArray payload;
        QStringList contents;
    };
    // Each case lists the contents read back, in order; an empty list means nothing was read. A
    // broken middle element is dropped while its neighbours survive, a lone object outside an
    // array is still read, and the last case inserts an absolute assetPath ahead of the content
    // key so the object is refused.
    const Case cases[] = {
        {"an array whose middle element is broken", readTestData(QStringLiteral("clipboard-objects.json")),
            {"Hello, canvas", ""}},
        {"a single object", readTestData(QStringLiteral("clipboard-single-object.json")),
            {QString::fromUtf8("\U0001F600")}},
        {"not JSON", "{\"id\":", {}},
        {"a number", "[1, 2, 3]", {}},
        {"an empty array", "[]", {}},
        {"an image outside the draft folder",
            QByteArray(readTestData(QStringLiteral("clipboard-single-object.json")))
                .replace("\"content\"", "\"assetPath\": \"/etc/shadow\", \"content\""),
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing bytes straight to the pasteboard skips writeToClipboard, so readFromClipboard
        // sees each payload exactly as given.
        Pasteboard::writeData(c.payload, type);
        QStringList contents;
        for (const CanvasObject& object : CanvasObject::readFromClipboard())
            contents.append(object.content);
        EXPECT_EQ(contents, c.contents);
    }
    // Text alone on the clipboard leaves no data of the canvas type, so reading yields nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    EXPECT_TRUE(CanvasObject::readFromClipboard().isEmpty());
}

TEST(CanvasClipboardTest, ObjectsThatCannotBeWrittenAreLeftOut)
{
    // Numbers are always finite; an image path leading out of the draft folder is what cannot be written.
    CanvasObject broken = CanvasObject::image(QStringLiteral("../outside.png"));

    // The broken image is dropped and the text object written, so exactly one object reads back.
    CanvasObject::writeToClipboard({broken, twoObjects().first()});
    ASSERT_EQ(CanvasObject::readFromClipboard().size(), 1);

    // A single copy that cannot be written leaves the clipboard as it was.
    broken.copyToClipboard();
    // Still one: the failed single copy leaves the earlier payload in place.
    EXPECT_EQ(CanvasObject::readFromClipboard().size(), 1);

    CanvasObject::writeToClipboard({broken});
    // Unlike copyToClipboard, writeToClipboard leaves no data of the type when nothing can be
    // written, and the same holds for an empty list.
    EXPECT_EQ(Pasteboard::readData(type), std::nullopt);
    CanvasObject::writeToClipboard({});
    EXPECT_EQ(Pasteboard::readData(type), std::nullopt);
}

TEST(CanvasClipboardTest, SlidesCopyTheirSelectionAndPasteUnselectedCascadedCopies)
{
    QTemporaryDir folder;
    tarnvik::testing::ManualScheduler scheduler;
    // A manual scheduler and a device manager that lists no devices let the slideshow run without
    // capture hardware, in a temporary folder.
    Slideshow slideshow(QUrl::fromLocalFile(folder.path()), scheduler, tarnvik::testing::makeDeviceManager());
    slideshow.sendToCurrentSlide(Slide::InsertText {QStringLiteral("a")});
    slideshow.sendToCurrentSlide(Slide::InsertText {QStringLiteral("b")});
    slideshow.sendToCurrentSlide(Slide::InsertText {QStringLiteral("c")});
    Slide slide = slideshow.currentSlide();
    // The selection order is c then a, the reverse of the canvas order, which the paste below has
    // to follow.
    slide.selectObject(slide.canvasObjects[2], Slide::SelectionChange::add);
    slide.selectObject(slide.canvasObjects[0], Slide::SelectionChange::add);
    slideshow.setCurrentSlide(slide);

    slideshow.send(Slideshow::SlideAction {Slide::CopySelectedObjectsToClipboard {}});
    // Copying changes neither the objects nor the selection.
    EXPECT_EQ(slideshow.currentSlide(), slide);
    slideshow.addSlide();
    slideshow.send(Slideshow::SlideAction {Slide::PasteFromClipboard {}});

    const Slide& pasted = slideshow.currentSlide();
    ASSERT_EQ(pasted.canvasObjects.size(), 2);
    // The pasted order c, a is the order of selection, not of the canvas.
    EXPECT_EQ(pasted.canvasObjects[0].content, QStringLiteral("c"));
    EXPECT_EQ(pasted.canvasObjects[1].content, QStringLiteral("a"));
    EXPECT_EQ(pasted.canvasObjects[0].translation(), QPointF(40, 40));
    EXPECT_EQ(pasted.canvasObjects[1].translation(), QPointF(0, 0));
    // Pasted copies come in unselected.
    EXPECT_FALSE(pasted.hasSelection());

    slideshow.goToSlide(0, Slideshow::Animation::immediate);
    slideshow.sendToCurrentSlide(Slide::CopySelectedObjectsToClipboard {}); // nothing selected any more
    // Copying with nothing selected clears the canvas type from the clipboard, so the following
    // paste adds nothing and the slide keeps its three objects.
    EXPECT_EQ(Pasteboard::readData(type), std::nullopt);
    slideshow.sendToCurrentSlide(Slide::PasteFromClipboard {});
    EXPECT_EQ(slideshow.currentSlide().canvasObjects.size(), 3);

    // Pasting onto the slide the objects came from moves them clear of the originals.
    CanvasObject::writeToClipboard({slideshow.currentSlide().canvasObjects[0]});
    slideshow.sendToCurrentSlide(Slide::PasteFromClipboard {});
    EXPECT_EQ(slideshow.currentSlide().canvasObjects.last().translation(), QPointF(60, 60));
}
