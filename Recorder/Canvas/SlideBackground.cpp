/*
 * Defines the slide background presets and the JSON form of a background. Each background has an
 * id, a kind that is either one solid colour or a list of gradient stops, and a foreground mode.
 * The preset lists are function-local statics built on first use, with an id of their own for each
 * entry. Encoding checks that every colour component is finite and throws a CanvasError if one is
 * not; decoding runs the same check and throws a DecodingError. The free functions map the
 * foreground mode to content colours and to the material of panels drawn over the background.
 */
#include "Recorder/Canvas/SlideBackground.h"

#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/CanvasIdentifier.h"

#include <QHashFunctions>
#include <QRandomGenerator>

#include <cmath>

namespace tarnvik::recorder {

using uicore::HexColor;

namespace {

// The case names index the variant alternatives: encodeKind writes name 0 for Solid and name 1 for
// Gradient, and decodeKind treats matched index 0 as solid and any other index as a gradient, so
// the order here must match the order of Kind.
constexpr coding::CaseNames<2> kindNames {QLatin1StringView("solid"), QLatin1StringView("gradient")};
constexpr coding::CaseNames<2> foregroundModeNames {QLatin1StringView("light"), QLatin1StringView("dark")};

const QString idKey = QStringLiteral("id");
const QString kindKey = QStringLiteral("kind");
const QString foregroundModeKey = QStringLiteral("foregroundMode");

// Turns one of the fixed hex texts in this file into a colour for the presets.
HexColor preset(const char* text)
{
    return *HexColor::fromHexString(QString::fromLatin1(text));
}

// Rejects NaN as well as positive and negative infinity in any of the three components.
bool isFinite(const HexColor& color)
{
    return std::isfinite(color.red) && std::isfinite(color.green) && std::isfinite(color.blue);
}

// The background id is used only in the error message, so a failing colour can be traced back to
// its background.
QJsonObject encodeColor(const HexColor& color, const QString& backgroundId)
{
    if (!isFinite(color))
        throw CanvasError(CanvasErrorKind::unencodableValue,
            QStringLiteral(
                "Cannot store the colour \"%1\" of background %2: a component is not a finite number")
                .arg(color.hexString, backgroundId));
    return color.toJson();
}

// The colour decodes first and is then checked, so an otherwise well-formed colour with a
// non-finite component fails with dataCorrupted at that colour's path.
HexColor decodeColor(const QJsonValue& value, const QString& path)
{
    HexColor color = HexColor::fromJson(util::json::requireObject(value, path), path);
    if (!isFinite(color))
        throw util::DecodingError(util::DecodingErrorKind::dataCorrupted, path,
            QStringLiteral("a colour component is not a finite number"));
    return color;
}

// A solid colour becomes its case name with the colour object as payload, and a gradient becomes
// its case name with an array of stop colours; a gradient with no stops encodes an empty array. A
// non-finite stop throws before anything is returned.
QJsonObject encodeKind(const SlideBackground::Kind& kind, const QString& backgroundId)
{
    if (const auto* solid = std::get_if<SlideBackground::Solid>(&kind))
        return coding::encodeCase(kindNames[0], encodeColor(solid->color, backgroundId));
    QJsonArray stops;
    for (const HexColor& stop : std::get<SlideBackground::Gradient>(kind).stops)
        stops.append(encodeColor(stop, backgroundId));
    return coding::encodeCase(kindNames[1], stops);
}

// Errors in the payload are reported under the matched case's path extended by the payload key,
// and each stop gets its own indexed path below that.
SlideBackground::Kind decodeKind(const QJsonValue& value, const QString& path)
{
    const coding::MatchedCase matched = coding::matchCase(value, path, kindNames);
    const QJsonValue payload = coding::requirePayload(matched);
    const QString payloadPath = util::json::childPath(matched.path, coding::payloadKey);
    if (matched.index == 0)
        return SlideBackground::Solid {decodeColor(payload, payloadPath)};
    const QJsonArray array = coding::requireArray(payload, payloadPath);
    SlideBackground::Gradient gradient;
    gradient.stops.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index)
        gradient.stops.append(decodeColor(array.at(index), coding::elementPath(payloadPath, index)));
    return gradient;
}

// The leading 0 or 1 tags the kind, so the solid and gradient branches mix different values into
// the hash; both use the same seed for the inner hashes as for the outer one.
size_t kindHash(const SlideBackground::Kind& kind, size_t seed)
{
    if (const auto* solid = std::get_if<SlideBackground::Solid>(&kind))
        return qHashMulti(seed, 0, solid->color);
    const QList<HexColor>& stops = std::get<SlideBackground::Gradient>(kind).stops;
    return qHashMulti(seed, 1, qHashRange(stops.begin(), stops.end(), seed));
}

} // namespace

// Delegates with a fresh identifier, so two backgrounds built from the same kind and mode still
// compare unequal.
SlideBackground::SlideBackground(Kind kind, ForegroundMode foregroundMode)
    : SlideBackground(newCanvasIdentifier(), std::move(kind), foregroundMode)
{
}

SlideBackground::SlideBackground(QString id, Kind kind, ForegroundMode foregroundMode)
    : m_id(std::move(id)), m_kind(std::move(kind)), m_foregroundMode(foregroundMode)
{
}

// Built once, on the first call, through the public constructor, so each preset gets its own id
// for the rest of the run. The mode gives the foreground that is drawn over each colour.
const QList<SlideBackground>& SlideBackground::colors()
{
    using Colors = SlideBackgroundColors;
    static const QList<SlideBackground> colors {
        {Solid {Colors::slideBackgroundPink()}, ForegroundMode::dark},
        {Solid {Colors::slideBackgroundPurple()}, ForegroundMode::light},
        {Solid {Colors::slideBackgroundBlue()}, ForegroundMode::light},
        {Solid {Colors::slideBackgroundTeal()}, ForegroundMode::dark},
        {Solid {Colors::slideBackgroundGreen()}, ForegroundMode::dark},
        {Solid {Colors::slideBackgroundYellow()}, ForegroundMode::dark},
        {Solid {Colors::slideBackgroundOrange()}, ForegroundMode::dark},
        {Solid {Colors::slideBackgroundRed()}, ForegroundMode::dark},
        {Solid {Colors::slideBackgroundWhite()}, ForegroundMode::dark},
        {Solid {Colors::slideBackgroundBlack()}, ForegroundMode::light},
    };
    return colors;
}

const QList<SlideBackground>& SlideBackground::gradients()
{
    static const QList<SlideBackground> gradients {
        {Gradient {{preset("00E0FF"), preset("0045CB"), preset("2A006D")}}, ForegroundMode::light},
        {Gradient {{preset("E896ED"), preset("8A3ADA"), preset("050E35")}}, ForegroundMode::light},
        {Gradient {{preset("FFDC60"), preset("FB9851"), preset("FF7B1B")}}, ForegroundMode::dark},
        {Gradient {{preset("2C1276"), preset("595EC2"), preset("FFBCAD"), preset("FF9541")}},
            ForegroundMode::dark},
        {Gradient {{preset("F65873"), preset("BE50DA"), preset("3AC1F2")}}, ForegroundMode::dark},
        {Gradient {{preset("FFA337"), preset("F12C50"), preset("540D8C")}}, ForegroundMode::light},
    };
    return gradients;
}

// Copies the gradients and then the colours, sixteen entries in all. Each copy keeps its id, so
// every entry compares equal to the matching entry in gradients() or colors().
const QList<SlideBackground>& SlideBackground::all()
{
    static const QList<SlideBackground> all = gradients() + colors();
    return all;
}

// bounded(size) picks an index in [0, size), each equally likely. The returned copy keeps the
// preset's id, so it compares equal to that preset.
SlideBackground SlideBackground::random()
{
    const QList<SlideBackground>& presets = gradients();
    return presets.at(QRandomGenerator::global()->bounded(presets.size()));
}

// encodeKind throws on a non-finite colour component, so toJson can throw as well.
QJsonObject SlideBackground::toJson() const
{
    return {{idKey, m_id}, {kindKey, encodeKind(m_kind, m_id)},
        {foregroundModeKey, coding::encodeCase(m_foregroundMode, foregroundModeNames)}};
}

// Members decode in the order id, kind, foreground mode, and the first failure throws; the decoded
// id is kept rather than replaced by a new one, so a round trip gives a value equal to the
// original.
SlideBackground SlideBackground::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    QString id = util::json::requireString(object, idKey, codingPath);
    Kind kind = coding::decodeMember(object, kindKey, codingPath, &decodeKind);
    const auto mode = coding::decodeMember(
        object, foregroundModeKey, codingPath, [](const QJsonValue& value, const QString& path) {
            return coding::decodeCase<ForegroundMode>(value, path, foregroundModeNames);
        });
    return {std::move(id), std::move(kind), mode};
}

// Hashes the same three members that the defaulted operator== compares, so equal backgrounds hash
// the same.
size_t qHash(const SlideBackground& background, size_t seed)
{
    return qHashMulti(
        seed, background.id(), kindHash(background.kind(), seed), int(background.foregroundMode()));
}

// The light foreground means white content and the dark foreground means black content.
QColor color(SlideBackground::ForegroundMode mode)
{
    return mode == SlideBackground::ForegroundMode::light ? QColor(Qt::white) : QColor(Qt::black);
}

// Returns the opposite of color(), for a fill that the content is drawn on.
QColor backgroundColor(SlideBackground::ForegroundMode mode)
{
    return mode == SlideBackground::ForegroundMode::light ? QColor(Qt::black) : QColor(Qt::white);
}

bool isDark(SlideBackground::ForegroundMode mode)
{
    return mode == SlideBackground::ForegroundMode::dark;
}

// A dark foreground gets the light appearance and a light foreground gets the dark one, so the
// panel contrasts with its own content.
uicore::VisualEffect backgroundMaterial(SlideBackground::ForegroundMode mode)
{
    using Effect = uicore::VisualEffect;
    return {Effect::BlendMode::withinWindow, Effect::Material::hudWindow,
        isDark(mode) ? Effect::Appearance::light : Effect::Appearance::dark};
}

// Each expansion defines one accessor whose colour is a function-local static, parsed on the first
// call and returned by reference from then on.
#define TARNVIK_SLIDE_BACKGROUND_COLOR(name, text)                                                           \
    const HexColor& SlideBackgroundColors::name()                                                            \
    {                                                                                                        \
        static const HexColor color = preset(text);                                                          \
        return color;                                                                                        \
    }

TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundPink, "FB81DF")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundPurple, "7F3CFF")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundBlue, "206BFF")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundTeal, "00BDEB")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundGreen, "0FC790")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundYellow, "F6B338")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundOrange, "FB6C32")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundRed, "FF4D4D")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundWhite, "FFFFFF")
TARNVIK_SLIDE_BACKGROUND_COLOR(slideBackgroundBlack, "000000")

#undef TARNVIK_SLIDE_BACKGROUND_COLOR

} // namespace tarnvik::recorder
