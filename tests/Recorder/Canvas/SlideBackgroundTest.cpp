/*
 * Tests slide backgrounds, solid or gradient. Ten colour and six gradient presets are listed
 * gradients first, and random picks come only from the gradients. Every newly built background
 * gets its own id, which sets equality and hashing. Kind and foreground mode are stored as JSON
 * one-key tagged unions, and each foreground mode has a content colour, a fill and a panel effect.
 * hexStrings flattens either kind into its list of hex stop strings, so presets compare against
 * plain lists.
 */
#include "Recorder/Canvas/SlideBackground.h"

#include "Recorder/Canvas/CanvasError.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"

#include <QSet>

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::expectDecodingError;
using tarnvik::testing::json;
using uicore::HexColor;
using ForegroundMode = SlideBackground::ForegroundMode;

namespace {

// A solid background yields its single hex string; any other kind is read as a gradient through
// std::get.
QStringList hexStrings(const SlideBackground& background)
{
    QStringList texts;
    if (const auto* solid = std::get_if<SlideBackground::Solid>(&background.kind()))
        return {solid->color.hexString};
    for (const HexColor& stop : std::get<SlideBackground::Gradient>(background.kind()).stops)
        texts.append(stop.hexString);
    return texts;
}

} // namespace

TEST(SlideBackgroundTest, OffersTenColoursAndSixGradientsWithTheGradientsFirst)
{
    struct Preset {
        QStringList stops;
        ForegroundMode mode;
    };
    const Preset colors[] = {
        {{"FB81DF"}, ForegroundMode::dark},
        {{"7F3CFF"}, ForegroundMode::light},
        {{"206BFF"}, ForegroundMode::light},
        {{"00BDEB"}, ForegroundMode::dark},
        {{"0FC790"}, ForegroundMode::dark},
        {{"F6B338"}, ForegroundMode::dark},
        {{"FB6C32"}, ForegroundMode::dark},
        {{"FF4D4D"}, ForegroundMode::dark},
        {{"FFFFFF"}, ForegroundMode::dark},
        {{"000000"}, ForegroundMode::light},
    };
    const Preset gradients[] = {
        {{"00E0FF", "0045CB", "2A006D"}, ForegroundMode::light},
        {{"E896ED", "8A3ADA", "050E35"}, ForegroundMode::light},
        {{"FFDC60", "FB9851", "FF7B1B"}, ForegroundMode::dark},
        {{"2C1276", "595EC2", "FFBCAD", "FF9541"}, ForegroundMode::dark},
        {{"F65873", "BE50DA", "3AC1F2"}, ForegroundMode::dark},
        {{"FFA337", "F12C50", "540D8C"}, ForegroundMode::light},
    };
    // The sizes are asserted first so the indexed loops below stay within both lists.
    ASSERT_EQ(SlideBackground::colors().size(), 10);
    ASSERT_EQ(SlideBackground::gradients().size(), 6);
    ASSERT_EQ(SlideBackground::all().size(), 16);
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(hexStrings(SlideBackground::colors()[index]), colors[index].stops);
        EXPECT_EQ(SlideBackground::colors()[index].foregroundMode(), colors[index].mode);
        // Because the six gradients come first in all(), colour i sits at all()[6 + i]; the first
        // colour is therefore all()[6], which the pink check below uses.
        EXPECT_EQ(SlideBackground::all()[6 + index], SlideBackground::colors()[index]);
    }
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(hexStrings(SlideBackground::gradients()[index]), gradients[index].stops);
        EXPECT_EQ(SlideBackground::gradients()[index].foregroundMode(), gradients[index].mode);
        EXPECT_EQ(SlideBackground::all()[index], SlideBackground::gradients()[index]);
    }
    const HexColor& pink = SlideBackgroundColors::slideBackgroundPink();
    // The red component is held as a fraction of 255, not as the byte itself.
    EXPECT_DOUBLE_EQ(pink.red, 251 / 255.0);
    EXPECT_EQ(std::get<SlideBackground::Solid>(SlideBackground::all()[6].kind()).color, pink);
    QSet<QString> ids;
    for (const SlideBackground& preset : SlideBackground::all())
        ids.insert(preset.id());
    // Sixteen distinct ids show that no two presets share an id.
    EXPECT_EQ(ids.size(), 16);
}

TEST(SlideBackgroundTest, RandomChoosesEachGradientAndNeverAColour)
{
    QSet<QString> chosen;
    // The ASSERT stops at the first draw outside the gradient presets; six distinct ids after 400
    // draws show every gradient can come up.
    for (int draw = 0; draw < 400; ++draw) {
        const SlideBackground background = SlideBackground::random();
        ASSERT_TRUE(SlideBackground::gradients().contains(background));
        chosen.insert(background.id());
    }
    EXPECT_EQ(chosen.size(), 6);
}

TEST(SlideBackgroundTest, EachNewBackgroundIsItsOwn)
{
    const SlideBackground::Solid white {HexColor::white};
    const SlideBackground a(white, ForegroundMode::dark);
    const SlideBackground b(white, ForegroundMode::dark);
    // Two backgrounds built from the same colour and mode are unequal and have different ids,
    // while a copy keeps the id and so compares and hashes equal.
    EXPECT_NE(a, b);
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(SlideBackground(a), a);
    EXPECT_EQ(qHash(a), qHash(SlideBackground(a)));
}

TEST(SlideBackgroundTest, RoundTripsSolidAndGradientBackgroundsWithTheirIds)
{
    // The cases are a solid preset, a gradient preset, a gradient with no stops, and a custom
    // colour parsed from mixed-case hex text with a leading #.
    const SlideBackground backgrounds[] = {
        SlideBackground::colors().first(),
        SlideBackground::gradients()[3],
        SlideBackground(SlideBackground::Gradient {}, ForegroundMode::light),
        SlideBackground(SlideBackground::Solid {*HexColor::fromHexString(QStringLiteral("#0a0B0c"))},
            ForegroundMode::dark),
    };
    for (const SlideBackground& background : backgrounds) {
        SCOPED_TRACE(background.id().toStdString());
        // Equality after decoding shows the id survives the round trip.
        EXPECT_EQ(SlideBackground::fromJson(background.toJson()), background);
    }
    const QJsonObject pink = SlideBackground::colors().first().toJson();
    // A foreground mode is written as an object whose single key names the case, with an empty
    // object as its value. The colour sits under kind, then solid, then _0.
    EXPECT_EQ(pink.value(QStringLiteral("foregroundMode")), json(R"({"dark":{}})"));
    const QJsonObject color = pink.value(QStringLiteral("kind"))
                                  .toObject()
                                  .value(QStringLiteral("solid"))
                                  .toObject()
                                  .value(QStringLiteral("_0"))
                                  .toObject();
    EXPECT_EQ(color.value(QStringLiteral("hexString")), QStringLiteral("FB81DF"));
    EXPECT_EQ(color.value(QStringLiteral("red")).toDouble(), 251 / 255.0);
}

TEST(SlideBackgroundTest, KeepsAColourWhoseTextAndComponentsDisagree)
{
    // Decoding keeps the hex text and the components exactly as stored, without checking one
    // against the other, and keeps the stored id X instead of making a new one.
    const SlideBackground background =
        SlideBackground::fromJson(json(R"({"id":"X","foregroundMode":{"light":{}},
        "kind":{"solid":{"_0":{"hexString":"000000","red":1,"green":0.5,"blue":0.25}}}})"));
    const HexColor& color = std::get<SlideBackground::Solid>(background.kind()).color;
    EXPECT_EQ(color.hexString, QStringLiteral("000000"));
    EXPECT_EQ(color.red, 1);
    EXPECT_EQ(background.id(), QStringLiteral("X"));
}

TEST(SlideBackgroundTest, RefusesAmbiguousOrIncompleteForms)
{
    const char* const colour = R"({"hexString":"000000","red":0,"green":0,"blue":0})";
    struct Case {
        QByteArray stored;
        util::DecodingErrorKind kind;
        const char* text;
    };
    // Three forms fail with the same one-key typeMismatch: both solid and gradient, an unknown
    // case, and two foreground modes. A missing field gives keyNotFound with a dotted path, and
    // array elements are written as [index].
    const Case cases[] = {
        {QByteArray(R"({"id":"X","foregroundMode":{"light":{}},"kind":{"solid":{"_0":)") + colour
                + R"(},"gradient":{"_0":[]}}})",
            util::DecodingErrorKind::typeMismatch, "Invalid number of keys found, expected one."},
        {R"({"id":"X","foregroundMode":{"light":{}},"kind":{"pattern":{"_0":1}}})",
            util::DecodingErrorKind::typeMismatch, "Invalid number of keys found, expected one."},
        {QByteArray(R"({"id":"X","foregroundMode":{"light":{},"dark":{}},"kind":{"solid":{"_0":)") + colour
                + "}}}",
            util::DecodingErrorKind::typeMismatch, "Invalid number of keys found, expected one."},
        {R"({"id":"X","foregroundMode":{"light":{}},"kind":{"solid":{}}})",
            util::DecodingErrorKind::keyNotFound, "kind.solid._0"},
        {R"({"id":"X","foregroundMode":{"light":{}},"kind":{"gradient":{"_0":[{"hexString":"000000"}]}}})",
            util::DecodingErrorKind::keyNotFound, "kind.gradient._0[0].red"},
        {QByteArray(R"({"foregroundMode":{"light":{}},"kind":{"solid":{"_0":)") + colour + "}}}",
            util::DecodingErrorKind::keyNotFound, "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        expectDecodingError([&] { SlideBackground::fromJson(json(c.stored.constData())); }, c.kind,
            QString::fromUtf8(c.text));
    }
}

TEST(SlideBackgroundTest, RefusesColourComponentsThatAreNotFinite)
{
    // Encoding refuses a NaN component by throwing CanvasError, so no non-finite number reaches
    // the JSON.
    const SlideBackground background(
        SlideBackground::Solid {HexColor {QStringLiteral("000000"), qQNaN(), 0, 0}}, ForegroundMode::dark);
    EXPECT_THROW(background.toJson(), CanvasError);
}

TEST(SlideBackgroundTest, ForegroundModesDrawContentAgainstAnOppositeFillAndPanel)
{
    for (const ForegroundMode mode : {ForegroundMode::light, ForegroundMode::dark}) {
        SCOPED_TRACE(int(mode));
        // A qGray above 128 counts as light. Each mode's content colour must fall on the other
        // side of that line from its fill, and light content gets a dark panel appearance while
        // dark content gets a light one.
        const bool lightContent = qGray(color(mode).rgb()) > 128;
        EXPECT_EQ(lightContent, mode == ForegroundMode::light);
        EXPECT_EQ(isDark(mode), !lightContent);
        EXPECT_EQ(qGray(backgroundColor(mode).rgb()) > 128, !lightContent);
        const uicore::VisualEffect panel = backgroundMaterial(mode);
        EXPECT_EQ(panel.appearance,
            lightContent ? uicore::VisualEffect::Appearance::dark : uicore::VisualEffect::Appearance::light);
        EXPECT_EQ(panel.blendMode, uicore::VisualEffect::BlendMode::withinWindow);
        EXPECT_EQ(panel.material, uicore::VisualEffect::Material::hudWindow);
    }
}
