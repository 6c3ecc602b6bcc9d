#pragma once

#include "UICore/HexColor.h"
#include "UICore/VisualEffect.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <variant>

namespace tarnvik::recorder {

// What a slide shows behind its objects: one colour or a gradient, and whether content over it is
// drawn light or dark. Immutable: changing a slide's background means replacing the whole value.
class SlideBackground {
public:
    enum class ForegroundMode {
        light = 1, // light content, for dark backgrounds
        dark,
    };

    struct Solid {
        uicore::HexColor color;
        friend bool operator==(const Solid&, const Solid&) = default;
    };

    // The stops from first to last; how they are laid out is the view's business.
    struct Gradient {
        QList<uicore::HexColor> stops;
        friend bool operator==(const Gradient&, const Gradient&) = default;
    };

    using Kind = std::variant<Solid, Gradient>;

    // A background with a new id.
    SlideBackground(Kind kind, ForegroundMode foregroundMode);

    const QString& id() const { return m_id; }
    const Kind& kind() const { return m_kind; }
    ForegroundMode foregroundMode() const { return m_foregroundMode; }

    // The presets, made once per run with ids of their own: ten colours, six gradients, and both lists
    // as the picker shows them (the gradients first).
    static const QList<SlideBackground>& colors();
    static const QList<SlideBackground>& gradients();
    static const QList<SlideBackground>& all();
    // One of the gradient presets, each equally likely.
    static SlideBackground random();

    // {"id":…,"kind":{"solid":{"_0":colour}} or {"gradient":{"_0":[colours]}},"foregroundMode":{"dark":{}}}
    QJsonObject toJson() const;
    static SlideBackground fromJson(const QJsonValue& value, const QString& codingPath = {});

    friend bool operator==(const SlideBackground&, const SlideBackground&) = default;

private:
    SlideBackground(QString id, Kind kind, ForegroundMode foregroundMode);

    QString m_id;
    Kind m_kind;
    ForegroundMode m_foregroundMode;
};

size_t qHash(const SlideBackground& background, size_t seed = 0);

// The colour of content drawn over the background, and the opposite colour for a fill behind it.
QColor color(SlideBackground::ForegroundMode mode);
QColor backgroundColor(SlideBackground::ForegroundMode mode);
bool isDark(SlideBackground::ForegroundMode mode);
// The translucent panel behind controls drawn over the background, matching their content: a dark
// panel behind light content, a light one behind dark content (blended within the window, HUD material).
uicore::VisualEffect backgroundMaterial(SlideBackground::ForegroundMode mode);

// The named colours of the solid presets.
struct SlideBackgroundColors {
    static const uicore::HexColor& slideBackgroundPink();
    static const uicore::HexColor& slideBackgroundPurple();
    static const uicore::HexColor& slideBackgroundBlue();
    static const uicore::HexColor& slideBackgroundTeal();
    static const uicore::HexColor& slideBackgroundGreen();
    static const uicore::HexColor& slideBackgroundYellow();
    static const uicore::HexColor& slideBackgroundOrange();
    static const uicore::HexColor& slideBackgroundRed();
    static const uicore::HexColor& slideBackgroundWhite();
    static const uicore::HexColor& slideBackgroundBlack();
};

} // namespace tarnvik::recorder
