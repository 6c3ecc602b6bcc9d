#pragma once

#include "Platform/Desktop/Updater.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace tarnvik::platform {

// The update feed: an RSS 2.0 document whose items are releases.
//
//   <rss version="2.0" xmlns:tarnvik="https://tarnvik.com/xml/appcast">
//     <channel>
//       <item>
//         <title>Tarnvik Desktop 2.4</title>
//         <link>https://tarnvik.com/desktop/releases/2.4</link>
//         <tarnvik:version>42</tarnvik:version>
//         <tarnvik:shortVersionString>2.4</tarnvik:shortVersionString>
//         <enclosure url="https://…/tarnvik-desktop-2.4.tar.gz" length="…" type="application/gzip"/>
//       </item>
//     </channel>
//   </rss>
//
// "version" and "shortVersionString" are read by their local names, as elements of the item or as
// attributes of its enclosure, whatever their namespace prefix. Items without a version are skipped.
struct Appcast {
    // Throws DesktopError (updateCheckFailed) for text that is not such a feed.
    static QList<AppcastItem> parse(const QByteArray& document);

    // The item with the highest version above the current one; nothing when none is newer.
    static std::optional<AppcastItem> bestUpdate(
        const QList<AppcastItem>& items, const QString& currentVersion);

    // Negative, zero or positive as `a` is older than, the same as or newer than `b`. Versions are
    // compared piece by piece ("2.10" is newer than "2.9"); numbers compare as numbers, words as text,
    // a word is older than a number ("2.4beta1" comes before "2.4"), and missing pieces count as 0
    // ("2.3" is "2.3.0").
    static int compareVersions(QStringView a, QStringView b);
};

} // namespace tarnvik::platform
