/*
 * Turns a canvas object to and from its JSON form, and holds the stored names of its enum cases
 * and keys. Writing builds every key at once and throws CanvasError when a number or the asset
 * path cannot be stored, naming the field and the object's id. Reading requires each key, decodes
 * it with a coding path for errors, and feeds the numbers through the setters. The byte forms wrap
 * these in a compact JSON document.
 */
#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/CanvasObject.h"
#include "Recorder/Canvas/DraftAssets.h"

namespace tarnvik::recorder {

namespace {

// Listed in the order each enum declares its cases; changing a name changes the stored form.
constexpr coding::CaseNames<3> kindNames {
    QLatin1StringView("text"), QLatin1StringView("emoji"), QLatin1StringView("image")};
constexpr coding::CaseNames<2> presentationModeNames {
    QLatin1StringView("floating"), QLatin1StringView("fullScreen")};
constexpr coding::CaseNames<3> fillStyleNames {
    QLatin1StringView("automatic"), QLatin1StringView("darkOnLight"), QLatin1StringView("lightOnDark")};
constexpr coding::CaseNames<3> textAlignmentNames {
    QLatin1StringView("leading"), QLatin1StringView("center"), QLatin1StringView("trailing")};

namespace key {
// These strings are the keys of the stored object; fromJson requires every one but assetPath, so
// renaming one keeps existing JSON from decoding.
const QString id = QStringLiteral("id");
const QString kind = QStringLiteral("kind");
const QString presentationMode = QStringLiteral("presentationMode");
const QString translation = QStringLiteral("translation");
const QString anchor = QStringLiteral("anchor");
const QString scale = QStringLiteral("scale");
const QString rotation = QStringLiteral("rotation");
const QString content = QStringLiteral("content");
const QString bold = QStringLiteral("bold");
const QString fillStyle = QStringLiteral("fillStyle");
const QString textAlignment = QStringLiteral("textAlignment");
const QString textSize = QStringLiteral("textSize");
const QString assetPath = QStringLiteral("assetPath");
} // namespace key

template <typename Enum, std::size_t count>
auto caseDecoder(const coding::CaseNames<count>& names)
{
    // Captures the table by reference, which holds because every table is a namespace-scope
    // constant that outlives the lambda.
    return [&names](const QJsonValue& value, const QString& path) {
        return coding::decodeCase<Enum>(value, path, names);
    };
}

QString decodeAssetPath(const QJsonValue& value, const QString& path)
{
    // A string that leads elsewhere, such as "../notes.png" or "/tmp/a.png", is refused as corrupt
    // data at this key's path.
    QString assetPath = coding::requireString(value, path);
    if (!isDraftAssetPath(assetPath))
        throw util::DecodingError(util::DecodingErrorKind::dataCorrupted, path,
            QStringLiteral("\"%1\" is not a file inside the draft folder").arg(assetPath));
    return assetPath;
}

} // namespace

QLatin1StringView caseName(CanvasObject::Kind kind)
{
    return coding::caseName(kind, kindNames);
}

QJsonObject toJson(CanvasObject::PresentationMode mode)
{
    return coding::encodeCase(mode, presentationModeNames);
}

CanvasObject::PresentationMode presentationModeFromJson(const QJsonValue& value, const QString& codingPath)
{
    return coding::decodeCase<CanvasObject::PresentationMode>(value, codingPath, presentationModeNames);
}

QJsonObject CanvasObject::toJson() const
{
    // Names the field in error messages, as in "the scale of canvas object" followed by the id.
    const auto what = [this](const QString& field) {
        return QStringLiteral("the %1 of canvas object %2").arg(field, id);
    };
    QJsonObject object {
        {key::id, id},
        {key::kind, coding::encodeCase(kind, kindNames)},
        {key::presentationMode, recorder::toJson(presentationMode)},
        {key::translation, coding::encodePoint(m_translation, what(key::translation))},
        {key::anchor, recorder::toJson(anchor)},
        {key::scale, coding::encodeNumber(m_scale, what(key::scale))},
        {key::rotation, m_rotation.toJson(what(key::rotation))},
        {key::content, content},
        {key::bold, bold},
        {key::fillStyle, coding::encodeCase(fillStyle, fillStyleNames)},
        {key::textAlignment, coding::encodeCase(textAlignment, textAlignmentNames)},
        {key::textSize, coding::encodeNumber(m_textSize, what(key::textSize))},
    };
    // An absent path writes no key at all, which fromJson reads back as no path.
    if (assetPath) {
        if (!isDraftAssetPath(*assetPath))
            throw CanvasError(CanvasErrorKind::unencodableValue,
                QStringLiteral("Cannot store %1: \"%2\" is not a file inside the draft folder")
                    .arg(what(key::assetPath), *assetPath));
        object.insert(key::assetPath, *assetPath);
    }
    return object;
}

CanvasObject CanvasObject::fromJson(const QJsonValue& value, const QString& codingPath)
{
    using coding::decodeMember;
    const QJsonObject object = util::json::requireObject(value, codingPath);
    CanvasObject result;
    // Keys are read in this order, so the first missing or mistyped one is the error thrown; the
    // id is taken as stored, and callers that need a fresh one duplicate afterwards.
    result.id = util::json::requireString(object, key::id, codingPath);
    result.kind = decodeMember(object, key::kind, codingPath, caseDecoder<Kind>(kindNames));
    result.presentationMode =
        decodeMember(object, key::presentationMode, codingPath, &presentationModeFromJson);
    // The decoder takes finite numbers only, which every setter accepts.
    result.setTranslation(decodeMember(object, key::translation, codingPath, &coding::decodePoint));
    result.anchor = decodeMember(object, key::anchor, codingPath, &anchorFromJson);
    result.setScale(coding::decodeNumber(object, key::scale, codingPath));
    result.setRotation(decodeMember(object, key::rotation, codingPath, &Angle::fromJson));
    // Required for every kind, so an image needs its empty content string present.
    result.content = util::json::requireString(object, key::content, codingPath);
    result.bold = util::json::requireBool(object, key::bold, codingPath);
    result.fillStyle =
        decodeMember(object, key::fillStyle, codingPath, caseDecoder<FillStyle>(fillStyleNames));
    result.textAlignment =
        decodeMember(object, key::textAlignment, codingPath, caseDecoder<TextAlignment>(textAlignmentNames));
    result.setTextSize(coding::decodeNumber(object, key::textSize, codingPath));
    if (const std::optional<QJsonValue> assetPath = coding::optionalValue(object, key::assetPath))
        result.assetPath = decodeAssetPath(*assetPath, util::json::childPath(codingPath, key::assetPath));
    return result;
}

CanvasObject CanvasObject::fromData(const QByteArray& data)
{
    // Only a top-level object is taken; an array here throws, unlike the clipboard decoder.
    return fromJson(coding::requireObject(coding::parseDocument(data)));
}

QByteArray CanvasObject::asData() const
{
    return coding::compactBytes(QJsonDocument(toJson()));
}

QByteArray CanvasObject::dataForClipboard() const
{
    // Same bytes as asData except the id, so these bytes never carry this object's own id.
    return duplicate().asData();
}

} // namespace tarnvik::recorder
