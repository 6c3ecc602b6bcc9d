/*
 * Reads the UI kit's colour table once from the compiled-in Colors.json into a hash from asset
 * name to a light and a dark colour, after checking that the resources are present.
 */
#include "UICore/Assets.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnvik::uicore {

namespace {

QColor parseColor(const QString& text)
{
    // "#RRGGBB" or "#RRGGBBAA"; Qt reads eight digits as #AARRGGBB, so the alpha moves to the front.
    if (text.size() == 9)
        return QColor(u'#' + text.right(2) + text.mid(1, 6));
    // Other lengths, such as "#RRGGBB", go to QColor as they are; text QColor cannot read gives an
    // invalid colour.
    return QColor(text);
}

} // namespace

void Assets::requireResources()
{
    if (!QFile::exists(QString::fromLatin1(colorsFile)))
        qFatal("unable to find bundle named Packages_UICore");
}

const QHash<QString, Assets::ColorPair>& Assets::colors()
{
    // A function-local static, so the table is built once, on the first call, and later calls
    // return the same hash.
    static const QHash<QString, ColorPair> table = [] {
        requireResources();
        QFile file(QString::fromLatin1(colorsFile));
        file.open(QIODevice::ReadOnly);
        // A document that is not a JSON object yields an empty object, and so an empty table.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        QHash<QString, ColorPair> result;
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Each entry holds a "light" and a "dark" string; a missing key gives an empty string
            // and so an invalid colour.
            const QJsonObject pair = it.value().toObject();
            result.insert(it.key(),
                {parseColor(pair.value(QStringLiteral("light")).toString()),
                    parseColor(pair.value(QStringLiteral("dark")).toString())});
        }
        return result;
    }();
    return table;
}

} // namespace tarnvik::uicore
