/*
 * Tests SlideshowWriter's draft format. A hand-written fixture must decode to known slides and
 * encode back to equal JSON. Bad drafts must fail with a DecodingError whose message gives the
 * kind and the path to the bad value. Oversized input must be read or refused without parsing all
 * of it. The fixture checks cover backgrounds, camera positions, selection order and one object of
 * each kind.
 */
#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/SlideshowWriter.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"

#include <numbers>

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::expectDecodingError;
using tarnvik::testing::readTestData;
using uicore::HexColor;
using Mode = CanvasObject::PresentationMode;

namespace {

HexColor hex(const char* text)
{
    // Dereferences without checking, so it is only for colors known to parse.
    return *HexColor::fromHexString(QString::fromLatin1(text));
}

// The slides that data/draft.json, written by hand, holds.
void expectFixtureSlides(const QList<Slide>& slides)
{
    ASSERT_EQ(slides.size(), 2);
    const Slide& first = slides[0];
    EXPECT_EQ(first.id(), QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    EXPECT_EQ(first.background().id(), QStringLiteral("11111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(first.background().kind(), SlideBackground::Kind(SlideBackground::Solid {hex("FB81DF")}));
    EXPECT_EQ(first.background().foregroundMode(), SlideBackground::ForegroundMode::dark);
    // The camera keeps its anchor, offset and mode as stored.
    EXPECT_EQ(first.cameraPosition, (CameraPosition {Anchor::topRight, QSizeF(10, 20), Mode::floating}));
    EXPECT_EQ(first.selectedObjectIds(),
        (QStringList {"AAAAAAAA-0000-0000-0000-000000000002", "AAAAAAAA-0000-0000-0000-000000000001"}));
    ASSERT_EQ(first.canvasObjects.size(), 3);

    const CanvasObject& text = first.canvasObjects[0];
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.content, QStringLiteral("Hello, canvas"));
    EXPECT_EQ(text.translation(), QPointF(12.5, -40));
    EXPECT_EQ(text.scale(), 1.5);
    EXPECT_EQ(text.rotation().unit, Angle::Unit::radians);
    EXPECT_EQ(text.rotation().value, 1.5);
    EXPECT_EQ(text.fillStyle, CanvasObject::FillStyle::darkOnLight);
    EXPECT_EQ(text.textAlignment, CanvasObject::TextAlignment::leading);
    EXPECT_EQ(text.textSize(), 24);
    // 24 × 1.5 = 36.
    EXPECT_EQ(text.scaledTextSize(), 36);

    const CanvasObject& emoji = first.canvasObjects[1];
    EXPECT_TRUE(emoji.isEmoji());
    EXPECT_EQ(emoji.content, QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(emoji.anchor, Anchor::topRight);
    EXPECT_FALSE(emoji.bold);
    // Compared with a tolerance, unlike the exact checks above, because rotationInRadians may
    // convert the stored unit.
    EXPECT_DOUBLE_EQ(emoji.rotationInRadians(), -std::numbers::pi / 2);

    const CanvasObject& image = first.canvasObjects[2];
    EXPECT_TRUE(image.isImage());
    EXPECT_TRUE(image.isFullScreen());
    EXPECT_EQ(image.assetPath, QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA.png"));
    EXPECT_EQ(image.fillStyle, CanvasObject::FillStyle::lightOnDark);

    const Slide& second = slides[1];
    EXPECT_EQ(second.background().kind(),
        SlideBackground::Kind(
            SlideBackground::Gradient {{hex("2C1276"), hex("595EC2"), hex("FFBCAD"), hex("FF9541")}}));
    EXPECT_TRUE(second.canvasObjects.isEmpty());
    // With no anchor and no offset stored, only the full-screen mode is set.
    EXPECT_EQ(second.cameraPosition, (CameraPosition {std::nullopt, std::nullopt, Mode::fullScreen}));
    EXPECT_FALSE(second.hasSelection());
}

} // namespace

TEST(DraftFormatTest, AHandWrittenDraftDecodesToItsSlidesAndEncodesBackToEqualJson)
{
    const QByteArray fixture = readTestData(QStringLiteral("draft.json"));
    const QList<Slide> slides = SlideshowWriter::decode(fixture);
    expectFixtureSlides(slides);

    const QByteArray encoded = SlideshowWriter::encode(slides);
    // Compared as parsed documents, so key order and whitespace do not matter, but every value
    // must match.
    EXPECT_EQ(QJsonDocument::fromJson(encoded), QJsonDocument::fromJson(fixture));
    // The encoder writes compact JSON, with no line breaks.
    EXPECT_FALSE(encoded.contains('\n')); // compact
    // Decoding the encoded bytes gives equal slides again.
    EXPECT_EQ(SlideshowWriter::decode(encoded), slides);
}

TEST(DraftFormatTest, BadDraftsGiveClearErrors)
{
    struct Case {
        const char* file;
        util::DecodingErrorKind kind;
        const char* text;
    };
    // Messages carry a path from the top-level array down, such as [0].canvasObjects[2].assetPath,
    // followed by the kind and the cause in brackets; a list with no slides is refused although it
    // is valid JSON.
    const Case cases[] = {
        {"bad/truncated.json", util::DecodingErrorKind::dataCorrupted, "not valid JSON"},
        {"bad/empty.json", util::DecodingErrorKind::dataCorrupted, "not valid JSON"},
        {"bad/empty-list.json", util::DecodingErrorKind::dataCorrupted, "the draft holds no slide"},
        {"bad/presentation-instead-of-list.json", util::DecodingErrorKind::typeMismatch, "expected an array"},
        {"bad/asset-outside-draft.json", util::DecodingErrorKind::dataCorrupted,
            "[0].canvasObjects[2].assetPath: data corrupted (\"../../.ssh/id_rsa\" is not a file inside the "
            "draft folder)"},
        {"bad/two-anchor-keys.json", util::DecodingErrorKind::typeMismatch,
            "[0].cameraPosition.anchor: type mismatch (Invalid number of keys found, expected one.)"},
        {"bad/unknown-kind.json", util::DecodingErrorKind::typeMismatch, "[0].canvasObjects[0].kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray draft = readTestData(QString::fromUtf8(c.file));
        expectDecodingError([&] { SlideshowWriter::decode(draft); }, c.kind, QString::fromUtf8(c.text));
    }
}

TEST(DraftFormatTest, HugeArraysAreReadOrRefusedWithoutHarm)
{
    // The fixture is parsed and edited in place, so only the two fields under test change.
    QJsonArray slides = QJsonDocument::fromJson(readTestData(QStringLiteral("draft.json"))).array();
    QJsonObject slide = slides.first().toObject();
    QJsonArray objects = slide.value(QStringLiteral("canvasObjects")).toArray();
    QJsonObject object = objects.first().toObject();

    // A point is read from its first two numbers however many follow.
    QJsonArray longPoint;
    for (int index = 0; index < 200000; ++index)
        longPoint.append(index);
    object.insert(QStringLiteral("translation"), longPoint);
    objects.replace(0, object);
    // Many selected ids, mostly naming no object.
    QJsonArray manyIds;
    // index % 50000 names each of 50000 ids twice.
    for (int index = 0; index < 100000; ++index)
        manyIds.append(QString::number(index % 50000));
    slide.insert(QStringLiteral("canvasObjects"), objects);
    slide.insert(QStringLiteral("selectedObjectIds"), manyIds);
    slides.replace(0, slide);

    const QList<Slide> read = SlideshowWriter::decode(QJsonDocument(slides).toJson(QJsonDocument::Compact));
    // The first two numbers, 0 and 1, make the point.
    EXPECT_EQ(read.first().canvasObjects.first().translation(), QPointF(0, 1));
    // Duplicates collapse 100000 ids to 50000, while ids that name no object are kept.
    EXPECT_EQ(read.first().selectedObjectIds().size(), 50000);

    // Beyond what a draft may hold, nothing is parsed at all.
    QByteArray tooLarge = "[";
    // The spaces plus two brackets come to two bytes over maximumDocumentSize, so the size check
    // refuses the input before parsing.
    tooLarge.append(QByteArray(coding::maximumDocumentSize, ' '));
    tooLarge.append("]");
    expectDecodingError([&] { SlideshowWriter::decode(tooLarge); }, util::DecodingErrorKind::dataCorrupted,
        QStringLiteral("more than the 16777216 bytes"));

    // 100000 open brackets that never close are refused as invalid JSON.
    QByteArray deep(100000, '[');
    expectDecodingError([&] { SlideshowWriter::decode(deep); }, util::DecodingErrorKind::dataCorrupted,
        QStringLiteral("not valid JSON"));
}
