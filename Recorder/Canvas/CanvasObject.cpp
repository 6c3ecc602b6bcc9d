/*
 * Builds, edits, compares and hashes canvas objects, and names the symbols the views show for
 * their modes. The three factories share one helper that gives each object a fresh identity and
 * its starting text size. Every numeric change, the size steps included, goes through a setter
 * that stores the value only when it is finite, so a refused change leaves the object as it was.
 * The toggles step an enum field through a fixed cycle, and duplicate copies every field but the
 * identity.
 */
#include "Recorder/Canvas/CanvasObject.h"

#include "Recorder/Canvas/CanvasIdentifier.h"
#include "Recorder/Canvas/CanvasMetrics.h"
#include "UICore/Images.h"

#include <QHashFunctions>

#include <cmath>

namespace tarnvik::recorder {

namespace {

constexpr double contentScaleStep = 0.1;
constexpr double contentTextSizeStep = 2;
constexpr double imageTextSize = 28;

// Starts from the struct's defaults; a text size that is not finite is refused, and the default of
// 20 stays.
CanvasObject made(CanvasObject::Kind kind, QString content, double textSize)
{
    CanvasObject object;
    object.id = newCanvasIdentifier();
    object.kind = kind;
    object.content = std::move(content);
    object.setTextSize(textSize);
    return object;
}

bool isFinite(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Stores the value only when accepted and hands the verdict back, so each setter is one line and
// callers learn whether the change took.
template <typename Value>
bool assignIf(bool accepted, Value& field, const Value& value)
{
    if (accepted)
        field = value;
    return accepted;
}

} // namespace

CanvasObject CanvasObject::text(const QString& content)
{
    return made(Kind::text, content, 20);
}

CanvasObject CanvasObject::emoji(const QString& content)
{
    return made(Kind::emoji, content, CanvasMetrics::defaultEmojiFontSize);
}

CanvasObject CanvasObject::image(const QString& path)
{
    // Images carry no content and still keep a text size of 28; the file name goes in assetPath.
    CanvasObject object = made(Kind::image, QString(), imageTextSize);
    object.assetPath = path;
    return object;
}

bool CanvasObject::setTranslation(const QPointF& translation)
{
    return assignIf(isFinite(translation), m_translation, translation);
}

bool CanvasObject::setScale(double scale)
{
    return assignIf(std::isfinite(scale), m_scale, scale);
}

bool CanvasObject::setRotation(const Angle& rotation)
{
    return assignIf(std::isfinite(rotation.value), m_rotation, rotation);
}

bool CanvasObject::setTextSize(double textSize)
{
    return assignIf(std::isfinite(textSize), m_textSize, textSize);
}

double CanvasObject::scaledTextSize() const
{
    // For example, a text size of 20 at scale 1.13 gives 22.6, shown as 23.
    return std::round(m_textSize * m_scale);
}

QString CanvasObject::description() const
{
    return QStringLiteral("<CanvasObject kind: ") + caseName(kind) + u'>';
}

// The setters' verdicts are dropped: a text at 20 points becomes 22, an image at scale 1 becomes
// 1.1, and a sum that is not finite changes nothing.
void CanvasObject::increaseContentSize()
{
    if (isImage())
        increaseScale(contentScaleStep);
    else
        increaseTextSize(contentTextSizeStep);
}

void CanvasObject::decreaseContentSize()
{
    if (isImage())
        decreaseScale(contentScaleStep);
    else
        decreaseTextSize(contentTextSizeStep);
}

void CanvasObject::toggleFill()
{
    // Every case is listed with no default, so a value outside the enum leaves the field
    // unchanged.
    switch (fillStyle) {
    case FillStyle::automatic:
        fillStyle = FillStyle::darkOnLight;
        break;
    case FillStyle::darkOnLight:
        fillStyle = FillStyle::lightOnDark;
        break;
    case FillStyle::lightOnDark:
        fillStyle = FillStyle::automatic;
        break;
    }
}

void CanvasObject::toggleTextAlignment()
{
    // Likewise, a value outside the enum is kept as it is.
    switch (textAlignment) {
    case TextAlignment::center:
        textAlignment = TextAlignment::leading;
        break;
    case TextAlignment::leading:
        textAlignment = TextAlignment::trailing;
        break;
    case TextAlignment::trailing:
        textAlignment = TextAlignment::center;
        break;
    }
}

void CanvasObject::toggleFullScreen()
{
    toggle(presentationMode);
}

// Everything else, position and size included, is copied, so the copy lies exactly over the
// original; since == compares ids, the two are never equal.
CanvasObject CanvasObject::duplicate() const
{
    CanvasObject copy = *this;
    copy.id = newCanvasIdentifier();
    return copy;
}

bool operator==(const CanvasObject& a, const CanvasObject& b)
{
    // QPointF's own == forgives small differences; a stored value must compare exactly.
    return a.id == b.id && a.kind == b.kind && a.presentationMode == b.presentationMode
        && a.m_translation.x() == b.m_translation.x() && a.m_translation.y() == b.m_translation.y()
        && a.anchor == b.anchor && a.m_scale == b.m_scale && a.m_rotation == b.m_rotation
        && a.content == b.content && a.bold == b.bold && a.fillStyle == b.fillStyle
        && a.textAlignment == b.textAlignment && a.m_textSize == b.m_textSize && a.assetPath == b.assetPath;
}

// Hashes the fields that == compares; has_value joins the path so that an absent path and an empty
// one hash apart.
size_t qHash(const CanvasObject& object, size_t seed)
{
    return qHashMulti(seed, object.id, int(object.kind), int(object.presentationMode),
        object.translation().x(), object.translation().y(), int(object.anchor), object.scale(),
        object.rotation(), object.content, object.bold, int(object.fillStyle), int(object.textAlignment),
        object.textSize(), object.assetPath.value_or(QString()), object.assetPath.has_value());
}

void toggle(CanvasObject::PresentationMode& mode)
{
    mode = toggled(mode);
}

CanvasObject::PresentationMode toggled(CanvasObject::PresentationMode mode)
{
    // Anything but floating, fullScreen included, turns into floating.
    return mode == CanvasObject::PresentationMode::floating ? CanvasObject::PresentationMode::fullScreen
                                                            : CanvasObject::PresentationMode::floating;
}

QString symbolName(CanvasObject::PresentationMode mode)
{
    return mode == CanvasObject::PresentationMode::floating
        ? QStringLiteral("arrow.up.left.and.arrow.down.right")
        : QStringLiteral("arrow.down.right.and.arrow.up.left");
}

std::optional<QUrl> image(CanvasObject::PresentationMode mode)
{
    return uicore::SystemImages::url(symbolName(mode));
}

QString symbolName(CanvasObject::TextAlignment alignment)
{
    // Center and any value outside the enum fall through to the centred symbol.
    switch (alignment) {
    case CanvasObject::TextAlignment::leading:
        return QStringLiteral("text.alignleft");
    case CanvasObject::TextAlignment::trailing:
        return QStringLiteral("text.alignright");
    case CanvasObject::TextAlignment::center:
        break;
    }
    return QStringLiteral("text.aligncenter");
}

} // namespace tarnvik::recorder
