#pragma once

#include "Recorder/Canvas/Anchor.h"
#include "Recorder/Canvas/Angle.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::recorder {

// One placed object of a slide: a text, an emoji or an image. A plain value; its identity in lists and
// selections is `id`, which every new, duplicated, copied or pasted object gets afresh.
struct CanvasObject {
    enum class Kind {
        text = 1,
        emoji,
        image,
    };

    enum class PresentationMode {
        floating = 1,
        fullScreen,
    };

    enum class FillStyle {
        automatic = 1,
        darkOnLight,
        lightOnDark,
    };

    enum class TextAlignment {
        leading = 1,
        center,
        trailing,
    };

    // The clipboard format of canvas objects: a JSON array of objects.
    static inline const QString uti = QStringLiteral("com.tarnvik.canvas.object");

    QString id;
    Kind kind = Kind::text;
    PresentationMode presentationMode = PresentationMode::floating;
    Anchor anchor = Anchor::center;
    // The text of a text object, the emoji of an emoji object; empty for an image.
    QString content;
    bool bold = true;
    FillStyle fillStyle = FillStyle::automatic;
    TextAlignment textAlignment = TextAlignment::center;
    // An image's file name inside the canvas draft folder.
    std::optional<QString> assetPath;

    // The numbers go through setters that refuse a value that is not finite (NaN, infinite), keep the
    // old one and return false, so every object can always be stored in the draft. The operations below
    // that change them refuse alike.

    // Displacement of the object's centre from its anchor point, in points, y downward.
    const QPointF& translation() const { return m_translation; }
    bool setTranslation(const QPointF& translation);
    // Magnification, 1 = natural size.
    double scale() const { return m_scale; }
    bool setScale(double scale);
    // Keeps the unit it was set in: new objects hold 0 degrees, gestures store radians.
    const Angle& rotation() const { return m_rotation; }
    bool setRotation(const Angle& rotation);
    // Font size of text and emoji, in points.
    double textSize() const { return m_textSize; }
    bool setTextSize(double textSize);

    static CanvasObject text(const QString& content);
    static CanvasObject emoji(const QString& content);
    static CanvasObject image(const QString& path);

    bool isText() const { return kind == Kind::text; }
    bool isEmoji() const { return kind == Kind::emoji; }
    bool isImage() const { return kind == Kind::image; }
    bool isBold() const { return bold; }
    bool isFloating() const { return presentationMode == PresentationMode::floating; }
    bool isFullScreen() const { return presentationMode == PresentationMode::fullScreen; }
    QSizeF offset() const { return {m_translation.x(), m_translation.y()}; }
    bool setOffset(const QSizeF& offset) { return setTranslation({offset.width(), offset.height()}); }
    double rotationInRadians() const { return m_rotation.inRadians(); }
    // textSize × scale, rounded half away from zero.
    double scaledTextSize() const;
    // "<CanvasObject kind: text>"
    QString description() const;

    // Images grow by 0.1 of scale, text and emoji by 2 points of text size. The model keeps no bound:
    // the views keep sizes at or above CanvasMetrics' minimums.
    void increaseContentSize();
    void decreaseContentSize();
    bool increaseScale(double amount) { return setScale(m_scale + amount); }
    bool decreaseScale(double amount) { return setScale(m_scale - amount); }
    bool increaseTextSize(double amount) { return setTextSize(m_textSize + amount); }
    bool decreaseTextSize(double amount) { return setTextSize(m_textSize - amount); }
    bool translate(const QPointF& distance) { return setTranslation(m_translation + distance); }
    void toggleBold() { bold = !bold; }
    // automatic → darkOnLight → lightOnDark → automatic
    void toggleFill();
    // center → leading → trailing → center
    void toggleTextAlignment();
    void toggleFullScreen();

    // A copy with a new id.
    CanvasObject duplicate() const;

    // The JSON form; writing throws CanvasError for a number that is not finite or an asset path that
    // leads out of the draft folder, reading throws util::DecodingError for the same and for every
    // missing or mistyped key.
    QJsonObject toJson() const;
    static CanvasObject fromJson(const QJsonValue& value, const QString& codingPath = {});
    static CanvasObject fromData(const QByteArray& data);
    QByteArray asData() const;
    // The JSON bytes of a copy with a new id.
    QByteArray dataForClipboard() const;

    // The desktop clipboard (main thread, needs a QGuiApplication). Objects go out with new ids and come
    // back with new ids again, so pasting twice gives two sets of objects. Objects that cannot be
    // written are left out, as are clipboard entries that cannot be read.
    void copyToClipboard() const;
    static void writeToClipboard(const QList<CanvasObject>& objects);
    static QList<CanvasObject> readFromClipboard();
    // The objects of a clipboard payload, with new ids: an array of objects, or a single object.
    static QList<CanvasObject> decodeClipboardData(const QByteArray& data);

    friend bool operator==(const CanvasObject& a, const CanvasObject& b);

private:
    QPointF m_translation;
    double m_scale = 1;
    Angle m_rotation;
    double m_textSize = 20;
};

size_t qHash(const CanvasObject& object, size_t seed = 0);

// floating ⇄ fullScreen
void toggle(CanvasObject::PresentationMode& mode);
CanvasObject::PresentationMode toggled(CanvasObject::PresentationMode mode);
// The symbol that shows what toggling the mode does, and its picture from the UI kit.
QString symbolName(CanvasObject::PresentationMode mode);
std::optional<QUrl> image(CanvasObject::PresentationMode mode);
// The symbol that shows the text alignment: "text.alignleft", "text.aligncenter", "text.alignright".
QString symbolName(CanvasObject::TextAlignment alignment);

// The name of a case in the stored form, "text" for Kind::text.
QLatin1StringView caseName(CanvasObject::Kind kind);

QJsonObject toJson(CanvasObject::PresentationMode mode);
CanvasObject::PresentationMode presentationModeFromJson(
    const QJsonValue& value, const QString& codingPath = {});

} // namespace tarnvik::recorder
