/*
 * Expands the colour-list macro into one accessor per colour. Each accessor caches its asset name
 * in a static and resolves the colour on every call, through the shared colour table and the
 * current appearance. Asset names come from property names by splitting camel case and digit runs
 * into lowercase words joined by hyphens.
 */
#include "UICore/Colors.h"

#include "UICore/Appearance.h"
#include "UICore/Assets.h"

namespace tarnvik::uicore {

// clang-format off
#define TARNVIK_DEFINE_COLOR(name)                                                                                \
    QColor Colors::name()                                                                                         \
    {                                                                                                             \
        static const QString asset = assetName(u"" #name);                                                         \
        return named(asset);                                                                                      \
    }
// clang-format on
TARNVIK_NAMED_COLORS(TARNVIK_DEFINE_COLOR)
#undef TARNVIK_DEFINE_COLOR

QStringList Colors::propertyNames()
{
// Each X(name) becomes a string literal and a comma, giving the initializer list in the macro's
// order.
#define TARNVIK_COLOR_NAME(name) QStringLiteral(#name),
    return {TARNVIK_NAMED_COLORS(TARNVIK_COLOR_NAME)};
#undef TARNVIK_COLOR_NAME
}

QString Colors::assetName(QStringView propertyName)
{
    // These two are matched exactly and keep their capitals, which the general rule would
    // lower-case.
    if (propertyName == u"accentColor")
        return QStringLiteral("AccentColor");
    if (propertyName == u"border")
        return QStringLiteral("Border");
    QString result;
    for (qsizetype i = 0; i < propertyName.size(); ++i) {
        const QChar c = propertyName[i];
        // A word starts at each uppercase letter and at the first digit of a run, so
        // "loginLogoTextGradient1" gives "login-logo-text-gradient-1".
        const bool startsWord = c.isUpper() || (c.isDigit() && i > 0 && !propertyName[i - 1].isDigit());
        if (startsWord && i > 0)
            result += u'-';
        result += c.toLower();
    }
    return result;
}

QColor Colors::named(const QString& assetName)
{
    const auto& colors = Assets::colors();
    const auto found = colors.constFind(assetName);
    if (found == colors.constEnd())
        qFatal("missing named colour \"%s\" in the UI kit's resources", qPrintable(assetName));
    // The appearance is read at each call, so a colour a caller keeps does not follow a later
    // palette change.
    return Appearance::isDarkNow() ? found->dark : found->light;
}

} // namespace tarnvik::uicore
