#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The UI kit's named colours, each with a light and a dark value.
// clang-format off
#define TARNVIK_NAMED_COLORS(X)                                                                                   \
    X(accentColor) X(border) X(bgAnnotationComment) X(bgAnnotationHighlight) X(bgButtonBlue) X(bgButtonHighlight) \
    X(bgButtonNeutral) X(bgButtonPink) X(bgButton) X(bgSurface1) X(bgSurface2) X(bgSurfaceUnder) X(bgSurface)     \
    X(borderHeavy) X(brandPurple600) X(brandPurple900) X(canvasControlGreen) X(canvasControlRed) X(canvasTint)    \
    X(inkBlue) X(inkGreen) X(inkInverted) X(inkMuted) X(inkOrange) X(inkPink) X(inkPurple) X(inkRed) X(ink)       \
    X(loginLogoTextGradient1) X(loginLogoTextGradient2) X(loginLogoTextGradient3) X(loginLogoTextGradient4)        \
    X(shortsBgBlack) X(shortsBgBlue) X(shortsBgGreen) X(shortsBgOrange) X(shortsBgPink) X(shortsBgPurple)         \
    X(shortsBgRed) X(shortsBgTeal) X(shortsBgWhite) X(shortsBgYellow)
// clang-format on

namespace tarnvik::uicore {

// One function per named colour, resolved at every call for the desktop's current appearance.
// A name missing from the resources is a packaging fault and stops the program.
struct Colors {
#define TARNVIK_DECLARE_COLOR(name) static QColor name();
    TARNVIK_NAMED_COLORS(TARNVIK_DECLARE_COLOR)
#undef TARNVIK_DECLARE_COLOR

    // The property names, in declaration order.
    static QStringList propertyNames();

    // "bgSurface1" is "bg-surface-1", "brandPurple900" is "brand-purple-900"; "accentColor" is
    // "AccentColor" and "border" is "Border".
    static QString assetName(QStringView propertyName);

    // The colour of an asset for the current appearance.
    static QColor named(const QString& assetName);
};

} // namespace tarnvik::uicore
