/*
 * Tests the presentation model in three areas: when it counts as empty or dirty, its JSON form
 * under a single slides key, and the plain-text outline that PresentationExporter and
 * SlideExporter build from text objects. The helpers put every slide on the first solid colour
 * preset with the initial camera, so cases differ only in their objects.
 */
#include "Recorder/Canvas/Presentation.h"

#include "Recorder/Canvas/PresentationExporter.h"
#include "Recorder/Canvas/SlideExporter.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::expectDecodingError;
using tarnvik::testing::json;

namespace {

Slide slideWith(const QList<CanvasObject>& objects)
{
    return Slide(SlideBackground::colors().first(), objects, CameraPosition::initial());
}

Slide slideWithTexts(const QStringList& texts)
{
    QList<CanvasObject> objects;
    for (const QString& text : texts)
        objects.append(CanvasObject::text(text));
    return slideWith(objects);
}

} // namespace

// One empty slide is still clean; a second slide or any object makes the presentation dirty.
TEST(PresentationTest, IsDirtyWithMoreThanOneSlideOrAnObject)
{
    EXPECT_TRUE(Presentation {}.isEmpty());
    EXPECT_FALSE(Presentation {}.isDirty());
    EXPECT_FALSE((Presentation {{slideWith({})}}).isDirty());
    EXPECT_TRUE((Presentation {{slideWith({}), slideWith({})}}).isDirty());
    EXPECT_TRUE((Presentation {{slideWithTexts({"a"})}}).isDirty());
}

TEST(PresentationTest, RoundTripsUnderItsSlidesKey)
{
    const Presentation presentation {
        {slideWithTexts({"a", "b"}), slideWith({CanvasObject::emoji(QStringLiteral("🎉"))})}};
    EXPECT_EQ(Presentation::fromJson(presentation.toJson()), presentation);
    EXPECT_EQ(presentation.toJson().keys(), QStringList {"slides"});
    EXPECT_TRUE(Presentation::fromJson(json(R"({"slides":[]})")).isEmpty());
    // An empty slides array decodes to an empty presentation, but a missing slides key fails with
    // keyNotFound naming it.
    expectDecodingError([] { Presentation::fromJson(json("{}")); }, util::DecodingErrorKind::keyNotFound,
        QStringLiteral("slides"));
}

TEST(PresentationTest, ExportsTheTextObjectsAsAnOutline)
{
    CanvasObject emoji = CanvasObject::emoji(QStringLiteral("🎉"));
    CanvasObject image = CanvasObject::image(QStringLiteral("a.png"));
    struct Case {
        const char* name;
        QList<Slide> slides;
        const char* text;
    };
    // The expected texts fit joining slides with "\n\n---\n\n" and trimming the whole result. For
    // example, three empty slides join to "\n\n---\n\n\n\n---\n\n", which trims to
    // "---\n\n\n\n---". Within a slide, leading spaces are cut from each text, texts left empty
    // are dropped, and the rest are joined by a blank line.
    const Case cases[] = {
        {"no slides", {}, ""},
        {"one slide without text", {slideWith({emoji, image})}, ""},
        {"three slides without text", {slideWith({}), slideWith({}), slideWith({})}, "---\n\n\n\n---"},
        {"two slides", {slideWithTexts({"A"}), slideWithTexts({"B"})}, "A\n\n---\n\nB"},
        {"empty slide first", {slideWith({}), slideWithTexts({"B"})}, "---\n\nB"},
        {"empty slide between", {slideWithTexts({"A"}), slideWith({}), slideWithTexts({"B"})},
            "A\n\n---\n\n\n\n---\n\nB"},
        {"inner spaces stay", {slideWithTexts({" one ", "", "two"})}, "one \n\ntwo"},
        {"spaces only count as text", {slideWithTexts({"   ", "x"})}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PresentationExporter {Presentation {c.slides}}.toPlainText(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(
        (SlideExporter {slideWithTexts({" one ", "two"}), 4}.toPlainText()), QStringLiteral("one \n\ntwo"));
}
