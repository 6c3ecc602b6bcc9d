/*
 * Reads an RSS update feed into release items and picks the newest release above the running
 * version. parse walks rss, then each channel, then each item, skipping any other element with its
 * content. readItem fills one item from its child elements and from its enclosure's attributes.
 * compareVersions splits versions into runs of digits and runs of letters and compares them run by
 * run, and bestUpdate uses it to keep the highest version strictly above the current one.
 */
#include "Platform/Desktop/Appcast.h"

#include "Platform/Desktop/DesktopError.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace tarnvik::platform {

namespace {

DesktopError invalidFeed(const QString& why)
{
    return DesktopError(
        DesktopErrorKind::updateCheckFailed, QStringLiteral("the update feed is not an appcast: ") + why);
}

// Reads one <item>; the reader stands on its start element and ends on its end element.
AppcastItem readItem(QXmlStreamReader& reader)
{
    AppcastItem item;
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        // Enclosure attributes and child elements both set version and shortVersionString, so
        // whichever comes later in the item wins.
        if (name == u"enclosure") {
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (attribute.name() == u"url")
                    item.downloadUrl = QUrl(attribute.value().toString());
                else if (attribute.name() == u"version")
                    item.version = attribute.value().toString().trimmed();
                else if (attribute.name() == u"shortVersionString")
                    item.displayVersionString = attribute.value().toString().trimmed();
            }
            // The enclosure's content is skipped so that the reader ends on its end element, as
            // the next readNextStartElement needs.
            reader.skipCurrentElement();
        } else if (name == u"title") {
            item.title = reader.readElementText().trimmed();
        } else if (name == u"link") {
            item.infoUrl = QUrl(reader.readElementText().trimmed());
        } else if (name == u"version") {
            item.version = reader.readElementText().trimmed();
        } else if (name == u"shortVersionString") {
            item.displayVersionString = reader.readElementText().trimmed();
        } else {
            reader.skipCurrentElement();
        }
    }
    // An item with version 42 and no short string is shown as 42.
    if (item.displayVersionString.isEmpty())
        item.displayVersionString = item.version;
    return item;
}

// "2.4beta1" is 2, 4, beta, 1.
QStringList pieces(QStringView version)
{
    // Anything else, such as dots or dashes, only separates pieces: "2.4-rc1" gives 2, 4, rc, 1.
    static const QRegularExpression piece(QStringLiteral("[0-9]+|[A-Za-z]+"));
    QStringList result;
    QRegularExpressionMatchIterator matches = piece.globalMatch(version.toString());
    while (matches.hasNext())
        result.append(matches.next().captured());
    return result;
}

} // namespace

QList<AppcastItem> Appcast::parse(const QByteArray& document)
{
    // Input that is only whitespace is reported as empty rather than as an XML error.
    if (document.trimmed().isEmpty())
        throw invalidFeed(QStringLiteral("it is empty"));
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement())
        throw invalidFeed(QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber()));
    // name() is the local name, so a prefixed root such as <x:rss> also passes.
    if (reader.name() != u"rss")
        throw invalidFeed(QStringLiteral("its root element is <%1>, not <rss>").arg(reader.name()));

    QList<AppcastItem> items;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"channel") {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() != u"item") {
                reader.skipCurrentElement();
                continue;
            }
            AppcastItem item = readItem(reader);
            // Items without a version cannot be compared, so they are dropped here.
            if (!item.version.isEmpty())
                items.append(std::move(item));
        }
    }
    // readNextStartElement returns false both at the end and on malformed XML; only hasError tells
    // the two apart, and items read before an error are discarded.
    if (reader.hasError())
        throw invalidFeed(QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber()));
    return items;
}

std::optional<AppcastItem> Appcast::bestUpdate(const QList<AppcastItem>& items, const QString& currentVersion)
{
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        // Versions equal to or below the current one are skipped. Among equal newer versions the
        // first is kept, since only a strictly greater one replaces it.
        if (compareVersions(item.version, currentVersion) <= 0)
            continue;
        if (!best || compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}

int Appcast::compareVersions(QStringView a, QStringView b)
{
    const QStringList left = pieces(a);
    const QStringList right = pieces(b);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A missing piece reads as "0", so "2.3" against "2.3.0" ends equal.
        const QString x = left.value(i, QStringLiteral("0"));
        const QString y = right.value(i, QStringLiteral("0"));
        bool xIsNumber = false;
        bool yIsNumber = false;
        const qulonglong xNumber = x.toULongLong(&xIsNumber);
        const qulonglong yNumber = y.toULongLong(&yIsNumber);
        if (xIsNumber && yIsNumber) {
            if (xNumber != yNumber)
                return xNumber < yNumber ? -1 : 1;
            continue;
        }
        // A number is a release; text ("beta") after the same numbers is a pre-release of it.
        if (xIsNumber != yIsNumber)
            return xIsNumber ? 1 : -1;
        // Words compare case-sensitively by code unit, so "RC" comes before "beta".
        if (const int order = x.compare(y); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

} // namespace tarnvik::platform
