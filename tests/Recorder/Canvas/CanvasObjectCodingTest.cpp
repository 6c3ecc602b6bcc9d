/*
 * Tests how a CanvasObject is written to and read from JSON: the exact stored form, round trips of
 * every enumeration case and of awkward doubles, and the errors decoding raises, each with a kind
 * and a dotted path to the bad value. Enumerations are stored as an object with one case key
 * mapped to an empty object. Every key of the stored text object is required, while assetPath is
 * optional. Asset paths and non-finite numbers are checked in both directions: decoding raises a
 * DecodingError, encoding a CanvasError, and setters refuse the value and keep the old one.
 */
#include "Recorder/Canvas/CameraPosition.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/CanvasObject.h"
#include "Recorder/Canvas/DraftAssets.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::expectDecodingError;
using tarnvik::testing::json;
using Kind = CanvasObject::Kind;
using Mode = CanvasObject::PresentationMode;
using Fill = CanvasObject::FillStyle;
using Alignment = CanvasObject::TextAlignment;

namespace {

// A new text object in its stored form, with a fixed id; the other tests start from it and change
// one key at a time. assetPath, which is optional, is absent, so every key here is one that must
// be present.
const char* const storedTextObject = R"({
    "id": "2F1B4D6E-0000-4000-8000-00000000000A",
    "kind": {"text": {}},
    "presentationMode": {"floating": {}},
    "translation": [0, 0],
    "anchor": {"center": {}},
    "scale": 1,
    "rotation": {"value": 0, "unit": {"degrees": {}}},
    "content": "Enter some text…",
    "bold": true,
    "fillStyle": {"automatic": {}},
    "textAlignment": {"center": {}},
    "textSize": 20
})";

QJsonObject storedObject()
{
    return json(storedTextObject).toObject();
}

} // namespace

TEST(CanvasObjectCodingTest, WritesANewTextObjectInTheStoredForm)
{
    CanvasObject object = CanvasObject::text(QStringLiteral("Enter some text…"));
    object.id = QStringLiteral("2F1B4D6E-0000-4000-8000-00000000000A");

    // With the id pinned, the whole object must match the stored form key for key, so a changed
    // default or key name fails here.
    EXPECT_EQ(object.toJson(), storedObject());
    // An absent asset path is left out rather than written as null.
    EXPECT_FALSE(object.toJson().contains(QStringLiteral("assetPath")));
    EXPECT_EQ(CanvasObject::fromData(object.asData()), object);
}

TEST(CanvasObjectCodingTest, RoundTripsEveryCaseOfEveryEnumeration)
{
    struct Case {
        const char* key;
        const char* stored;
        std::function<void(CanvasObject&)> set;
    };
    const Case cases[] = {
        {"kind", R"({"text":{}})", [](CanvasObject& o) { o.kind = Kind::text; }},
        {"kind", R"({"emoji":{}})", [](CanvasObject& o) { o.kind = Kind::emoji; }},
        {"kind", R"({"image":{}})", [](CanvasObject& o) { o.kind = Kind::image; }},
        {"presentationMode", R"({"floating":{}})",
            [](CanvasObject& o) { o.presentationMode = Mode::floating; }},
        {"presentationMode", R"({"fullScreen":{}})",
            [](CanvasObject& o) { o.presentationMode = Mode::fullScreen; }},
        {"fillStyle", R"({"automatic":{}})", [](CanvasObject& o) { o.fillStyle = Fill::automatic; }},
        {"fillStyle", R"({"darkOnLight":{}})", [](CanvasObject& o) { o.fillStyle = Fill::darkOnLight; }},
        {"fillStyle", R"({"lightOnDark":{}})", [](CanvasObject& o) { o.fillStyle = Fill::lightOnDark; }},
        {"textAlignment", R"({"leading":{}})", [](CanvasObject& o) { o.textAlignment = Alignment::leading; }},
        {"textAlignment", R"({"center":{}})", [](CanvasObject& o) { o.textAlignment = Alignment::center; }},
        {"textAlignment", R"({"trailing":{}})",
            [](CanvasObject& o) { o.textAlignment = Alignment::trailing; }},
        {"anchor", R"({"topLeft":{}})", [](CanvasObject& o) { o.anchor = Anchor::topLeft; }},
        {"anchor", R"({"bottomRight":{}})", [](CanvasObject& o) { o.anchor = Anchor::bottomRight; }},
        {"rotation", R"({"value":1.5,"unit":{"radians":{}}})",
            [](CanvasObject& o) { o.setRotation(Angle::radians(1.5)); }},
        {"rotation", R"({"value":-45.5,"unit":{"degrees":{}}})",
            [](CanvasObject& o) { o.setRotation(Angle::degrees(-45.5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts from the stored object, so only the key under test differs.
        CanvasObject object = CanvasObject::fromJson(storedObject());
        c.set(object);
        const QJsonObject written = object.toJson();
        // The written value must be exactly the stored spelling, for a rotation both its value and
        // its unit.
        EXPECT_EQ(written.value(QString::fromUtf8(c.key)), json(c.stored));
        const CanvasObject read = CanvasObject::fromJson(written);
        EXPECT_EQ(read, object);
        // Equality compares angles by measure, so degrees(0) equals radians(0); the unit is
        // compared separately to prove it survives.
        EXPECT_EQ(read.rotation().unit, object.rotation().unit);
    }
}

TEST(CanvasObjectCodingTest, KeepsEveryNumberExactly)
{
    CanvasObject object = CanvasObject::image(QStringLiteral("a.png"));
    // Each value needs up to 17 significant digits to read back exactly: 0.1 + 0.2 is
    // 0.30000000000000004, 1/3 repeats, 1e15 + 0.5 keeps its half, and nextafter gives the double
    // just above 1.5.
    object.setTranslation({0.1 + 0.2, -1e-300});
    object.setScale(1.0 / 3);
    object.setTextSize(1e15 + 0.5);
    object.setRotation(Angle::radians(std::nextafter(1.5, 2.0)));
    const CanvasObject read = CanvasObject::fromData(object.asData());
    EXPECT_EQ(read, object);
    // The raw rotation value is compared as well, not only the angle equality.
    EXPECT_EQ(read.rotation().value, object.rotation().value);
}

TEST(CanvasObjectCodingTest, KeepsTheAssetPathAndReadsNullAsNone)
{
    const CanvasObject image =
        CanvasObject::image(QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA.png"));
    EXPECT_EQ(CanvasObject::fromData(image.asData()).assetPath, image.assetPath);

    QJsonObject stored = storedObject();
    stored.insert(QStringLiteral("assetPath"), QJsonValue::Null);
    // assetPath is the key where null reads as absent; a null in any required key throws, as the
    // next test checks.
    EXPECT_EQ(CanvasObject::fromJson(stored).assetPath, std::nullopt);
}

TEST(CanvasObjectCodingTest, IgnoresUnknownKeysAndRefusesMissingOnes)
{
    QJsonObject extra = storedObject();
    extra.insert(QStringLiteral("shadow"), true);
    // Extra keys are ignored at the top level and inside an enumeration, where only known case
    // names count, so {"text":{},"sparkle":{}} reads as text.
    extra.insert(QStringLiteral("kind"), json(R"({"text":{},"sparkle":{}})"));
    EXPECT_EQ(CanvasObject::fromJson(extra).kind, Kind::text);

    // Every key of the stored form is required: removing any one raises keyNotFound with its path,
    // prefixed by the name passed to fromJson, and a null in its place also throws.
    const QStringList required = storedObject().keys();
    for (const QString& key : required) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject missing = storedObject();
        missing.remove(key);
        expectDecodingError([&] { CanvasObject::fromJson(missing, QStringLiteral("object")); },
            util::DecodingErrorKind::keyNotFound, QStringLiteral("object.") + key);
        QJsonObject null = storedObject();
        null.insert(key, QJsonValue::Null);
        EXPECT_THROW(CanvasObject::fromJson(null), util::DecodingError);
    }
}

TEST(CanvasObjectCodingTest, RefusesMistypedValuesNamingTheirPath)
{
    struct Case {
        const char* key;
        const char* value;
        util::DecodingErrorKind kind;
        const char* text;
    };
    // An unknown case counts as no key, so {"video":{}} fails with the same one-key message as two
    // known cases; a case key holding a non-object names its own path, kind.text.
    const Case cases[] = {
        {"kind", R"({"video":{}})", util::DecodingErrorKind::typeMismatch,
            "Invalid number of keys found, expected one."},
        {"kind", R"({"text":{},"emoji":{}})", util::DecodingErrorKind::typeMismatch,
            "Invalid number of keys found, expected one."},
        {"kind", R"({"text":1})", util::DecodingErrorKind::typeMismatch, "kind.text"},
        {"translation", "[1]", util::DecodingErrorKind::dataCorrupted, "expected two numbers"},
        {"translation", R"([1, "2"])", util::DecodingErrorKind::typeMismatch, "translation[1]"},
        {"translation", R"({"x":1,"y":2})", util::DecodingErrorKind::typeMismatch, "translation"},
        {"scale", R"("1")", util::DecodingErrorKind::typeMismatch, "scale"},
        {"bold", "1", util::DecodingErrorKind::typeMismatch, "bold"},
        {"rotation", R"({"value":1})", util::DecodingErrorKind::keyNotFound, "rotation.unit"},
        {"rotation", R"({"value":1,"unit":{"turns":{}}})", util::DecodingErrorKind::typeMismatch,
            "Invalid number of keys"},
        {"content", "[]", util::DecodingErrorKind::typeMismatch, "content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.value);
        QJsonObject stored = storedObject();
        // json yields only an array or an object, so the value is wrapped in an array and taken
        // back out with at(0), which lets scalars such as 1 or "1" be stored under the key.
        stored.insert(
            QString::fromUtf8(c.key), json((QByteArray("[") + c.value + "]").constData()).toArray().at(0));
        expectDecodingError([&] { CanvasObject::fromJson(stored); }, c.kind, QString::fromUtf8(c.text));
    }
}

TEST(CanvasObjectCodingTest, AssetPathsMustStayInsideTheDraftFolder)
{
    struct Case {
        const char* path;
        bool accepted;
    };
    // Whole segments decide: "photo." and "..png" pass because no segment is exactly "." or "..",
    // while empty paths, absolute paths, "." or ".." segments, doubled slashes and a trailing
    // slash are refused.
    const Case cases[] = {
        {"6B29FC40-CA47-1067-B31D-00DD010662DA.png", true},
        {"photo.", true},
        {"sub/photo.png", true},
        {"..png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../photo.png", false},
        {"sub/../../photo.png", false},
        {"./photo.png", false},
        {"..", false},
        {"sub//photo.png", false},
        {"photo.png/", false},
    };
    const QUrl draftFolder = QUrl::fromLocalFile(QStringLiteral("/home/user/CanvasDraft"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(isDraftAssetPath(path), c.accepted);
        // isDraftAssetPath and draftAssetUrl must agree on every case.
        EXPECT_EQ(draftAssetUrl(draftFolder, path).has_value(), c.accepted);

        QJsonObject stored = storedObject();
        stored.insert(QStringLiteral("assetPath"), path);
        CanvasObject object = CanvasObject::text(QStringLiteral("a"));
        // Set directly on the object, bypassing decoding, to check that encoding refuses the path
        // on its own.
        object.assetPath = path;
        if (c.accepted) {
            EXPECT_EQ(CanvasObject::fromJson(stored).assetPath, path);
            // An accepted path resolves unchanged under the draft folder, so sub/photo.png becomes
            // /home/user/CanvasDraft/sub/photo.png.
            EXPECT_EQ(*draftAssetUrl(draftFolder, path),
                QUrl::fromLocalFile(QStringLiteral("/home/user/CanvasDraft/") + path));
        } else {
            expectDecodingError([&] { CanvasObject::fromJson(stored); },
                util::DecodingErrorKind::dataCorrupted,
                QStringLiteral("is not a file inside the draft folder"));
            // Encoding throws CanvasError, not DecodingError, so a bad path set in code is never
            // written out.
            EXPECT_THROW(object.toJson(), CanvasError);
        }
    }
    // A NUL character inside an otherwise valid name is refused too.
    EXPECT_FALSE(isDraftAssetPath(QStringLiteral("photo") + QChar(0) + QStringLiteral(".png")));
}

TEST(CanvasObjectCodingTest, NumbersThatAreNotFiniteAreRefusedBothWays)
{
    // Set in the program (a gesture dividing by zero, a sum past the largest double): refused, the old
    // value stays, and the object can still be stored.
    const std::function<bool(CanvasObject&, double)> changes[] = {
        [](CanvasObject& o, double v) {
            return o.setTranslation({v, 0});
        },
        [](CanvasObject& o, double v) {
            return o.setTranslation({0, v});
        },
        [](CanvasObject& o, double v) {
            return o.setOffset({v, v});
        },
        [](CanvasObject& o, double v) {
            return o.translate({v, 0});
        },
        [](CanvasObject& o, double v) { return o.setScale(v); },
        [](CanvasObject& o, double v) { return o.increaseScale(v); },
        [](CanvasObject& o, double v) { return o.setTextSize(v); },
        [](CanvasObject& o, double v) { return o.decreaseTextSize(v); },
        [](CanvasObject& o, double v) { return o.setRotation(Angle::radians(v)); },
    };
    CanvasObject farAway = CanvasObject::text(QStringLiteral("a"));
    // The largest double is finite and accepted; adding it again overflows to infinity, which
    // translate refuses, keeping the old translation.
    ASSERT_TRUE(farAway.setTranslation({std::numeric_limits<double>::max(), 0}));
    EXPECT_FALSE(farAway.translate({std::numeric_limits<double>::max(), 0}));
    EXPECT_EQ(farAway.translation(), QPointF(std::numeric_limits<double>::max(), 0));
    // Each change is tried with NaN and both infinities on a fresh object; it must return false,
    // leave the object equal to before and leave it encodable.
    for (const double value : {qQNaN(), qInf(), -qInf()}) {
        for (const auto& change : changes) {
            CanvasObject object = CanvasObject::text(QStringLiteral("a"));
            const CanvasObject before = object;
            EXPECT_FALSE(change(object, value));
            EXPECT_EQ(object, before);
            EXPECT_EQ(CanvasObject::fromData(object.asData()), object);
        }
    }
    CameraPosition camera = CameraPosition::initial();
    // The camera refuses a non-finite offset as well and keeps having none.
    EXPECT_FALSE(camera.setOffset(QSizeF(qInf(), 0)));
    EXPECT_EQ(camera.offset(), std::nullopt);
    // The constructor drops a NaN offset instead of storing it.
    EXPECT_EQ(
        CameraPosition(Anchor::center, QSizeF(qQNaN(), 1), CanvasObject::PresentationMode::floating).offset(),
        std::nullopt);
    camera = {Anchor::topLeft, QSizeF(1, 2), CanvasObject::PresentationMode::floating};
    // An infinite rect would yield a non-finite offset, so unanchor leaves the camera as it was,
    // and it still encodes.
    camera.unanchor(QRectF(0, 0, qInf(), 100));
    EXPECT_EQ(
        camera, CameraPosition(Anchor::topLeft, QSizeF(1, 2), CanvasObject::PresentationMode::floating));
    EXPECT_NO_THROW(camera.toJson());

    // An angle on its own still cannot be written with a number JSON cannot hold.
    try {
        Angle::radians(qQNaN()).toJson(QStringLiteral("the rotation of canvas object X"));
        ADD_FAILURE() << "wrote NaN";
    } catch (const CanvasError& error) {
        // Encoding raises CanvasError of kind unencodableValue, not a DecodingError.
        EXPECT_EQ(error.kind(), CanvasErrorKind::unencodableValue);
        EXPECT_TRUE(error.message().contains(QStringLiteral("is not a finite number"))) << error.what();
    }
    // JSON text cannot spell them; a number too large for a double is refused by the parser.
    expectDecodingError(
        [] {
            // 1e999 is valid JSON syntax but beyond the largest double, and the parser refuses the
            // whole document.
            CanvasObject::fromData(QByteArray(storedTextObject).replace("\"scale\": 1", "\"scale\": 1e999"));
        },
        util::DecodingErrorKind::dataCorrupted, QStringLiteral("not valid JSON"));
    QJsonObject built = storedObject();
    // An object built in memory can hold infinity, which JSON text cannot, so the decoder checks
    // finiteness itself.
    built.insert(QStringLiteral("textSize"), qInf());
    expectDecodingError([&] { CanvasObject::fromJson(built); }, util::DecodingErrorKind::dataCorrupted,
        QStringLiteral("is not a finite number"));
}

TEST(CanvasObjectCodingTest, ReadsOnlyAnObjectFromBytes)
{
    // fromData reads a single object only: empty bytes, an array, truncated JSON, null and a bare
    // string all throw.
    const QByteArray refused[] = {"", "[]", "{\"id\":", "null", "\"text\""};
    for (const QByteArray& bytes : refused) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_THROW(CanvasObject::fromData(bytes), util::DecodingError);
    }
}
