/*
 * Implements the picture lookups. The X-macro list gives one function per picture, and each works
 * out its asset name once and then loads the icon from the kit's resources on every call. A
 * missing kit picture ends the program, while a missing system symbol just yields nothing.
 */
#include "UICore/Images.h"

#include "UICore/Assets.h"

#include <QFile>

namespace tarnvik::uicore {

// clang-format off
#define TARNVIK_DEFINE_IMAGE(name)                                                                                \
    QIcon Images::name()                                                                                          \
    {                                                                                                             \
        static const QString asset = assetName(u"" #name);                                                         \
        return named(asset);                                                                                      \
    }
// clang-format on
TARNVIK_NAMED_IMAGES(TARNVIK_DEFINE_IMAGE)
#undef TARNVIK_DEFINE_IMAGE

QStringList Images::propertyNames()
{
#define TARNVIK_IMAGE_NAME(name) QStringLiteral(#name),
    // Expands the same list as the declarations, so the names follow the list's order and stay in
    // step with the functions.
    return {TARNVIK_NAMED_IMAGES(TARNVIK_IMAGE_NAME)};
#undef TARNVIK_IMAGE_NAME
}

QString Images::assetName(QStringView propertyName)
{
    if (propertyName == u"icon" || propertyName == u"playCircled" || propertyName == u"record")
        return propertyName.toString();
    if (propertyName == u"keywordSubscription")
        return QStringLiteral("keyword-subscription");
    QString result = propertyName.toString();
    // Only the first character is raised, so "arrowDown" becomes "ArrowDown"; an empty name stays
    // empty.
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

QString Images::resourcePath(const QString& assetName)
{
    return QString::fromLatin1(Assets::imagesFolder) + assetName + QLatin1StringView(".svg");
}

QUrl Images::url(const QString& assetName)
{
    // Prefixing "qrc" to the ":/…" resource path yields the "qrc:/…" form QML expects.
    return QUrl(QLatin1StringView("qrc") + resourcePath(assetName));
}

QIcon Images::named(const QString& assetName)
{
    const QString path = resourcePath(assetName);
    // qFatal aborts, so a caller never receives an icon for a listed name whose file is absent.
    if (!QFile::exists(path))
        qFatal("missing named picture \"%s\" in the UI kit's resources", qPrintable(assetName));
    return QIcon(path);
}

std::optional<QIcon> SystemImages::named(const QString& systemName)
{
    const QString path = QString::fromLatin1(Assets::symbolsFolder) + systemName + QLatin1StringView(".svg");
    // A name containing "/" is refused, so a name can only pick a file lying directly in the
    // symbols folder; otherwise the file's existence decides.
    if (systemName.contains(u'/') || !QFile::exists(path))
        return std::nullopt;
    return QIcon(path);
}

std::optional<QUrl> SystemImages::url(const QString& systemName)
{
    // Goes through named(), so a URL is given under exactly the same checks as the icon.
    if (!named(systemName))
        return std::nullopt;
    return QUrl(QLatin1StringView("qrc") + QString::fromLatin1(Assets::symbolsFolder) + systemName
        + QLatin1StringView(".svg"));
}

} // namespace tarnvik::uicore
