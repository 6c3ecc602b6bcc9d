/*
 * Tests Appcast in four ways: parsing an RSS appcast into release items, the errors raised for
 * text that is not an appcast, comparing versions piece by piece, and choosing the best update.
 * The shared feed holds one release given as child elements, one given as attributes of its
 * enclosure, and an item with no version, which parse leaves out.
 */
#include "Platform/Desktop/Appcast.h"

#include "Platform/Desktop/DesktopError.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using platform::Appcast;
using platform::AppcastItem;

namespace {

// Three items, of which parse keeps two. The first gives version 42 as elements and has a link;
// the second gives version 43 as tarnvik: attributes on the enclosure and has no link.
const QByteArray feed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:tarnvik="https://tarnvik.com/xml/appcast">
  <channel>
    <title>Tarnvik Desktop</title>
    <item>
      <title>Tarnvik Desktop 2.4</title>
      <link>https://tarnvik.com/desktop/releases/2.4</link>
      <tarnvik:version>42</tarnvik:version>
      <tarnvik:shortVersionString>2.4</tarnvik:shortVersionString>
      <enclosure url="https://downloads.tarnvik.com/tarnvik-desktop-2.4.tar.gz" length="1234" type="application/gzip"/>
    </item>
    <item>
      <title>Tarnvik Desktop 2.5 beta</title>
      <enclosure url="https://downloads.tarnvik.com/tarnvik-desktop-2.5b1.tar.gz" tarnvik:version="43"
                 tarnvik:shortVersionString="2.5 beta 1"/>
    </item>
    <item>
      <title>An item without a version is no release</title>
    </item>
  </channel>
</rss>)";

} // namespace

TEST(AppcastTest, ReadsReleasesFromElementsAndFromEnclosureAttributes)
{
    const QList<AppcastItem> items = Appcast::parse(feed);

    ASSERT_EQ(items.size(), 2);
    // The expected item lists the title, the version, the display version, the link as info URL
    // and the enclosure URL.
    EXPECT_EQ(items[0],
        (AppcastItem {QStringLiteral("Tarnvik Desktop 2.4"), QStringLiteral("42"), QStringLiteral("2.4"),
            QUrl(QStringLiteral("https://tarnvik.com/desktop/releases/2.4")),
            QUrl(QStringLiteral("https://downloads.tarnvik.com/tarnvik-desktop-2.4.tar.gz"))}));
    EXPECT_EQ(items[1].version, QStringLiteral("43"));
    EXPECT_EQ(items[1].displayVersionString, QStringLiteral("2.5 beta 1"));
    EXPECT_TRUE(items[1].infoUrl.isEmpty());
}

TEST(AppcastTest, TextThatIsNoAppcastIsAReadableError)
{
    struct Case {
        const char* name;
        QByteArray document;
        const char* messagePart;
    };
    // Every failure must be a DesktopError of kind updateCheckFailed. Each row checks only part of
    // the message; for a cut-off document that part is just that the message names a line.
    const Case cases[] = {
        {"not XML", "{\"version\": 42}", "the update feed is not an appcast"},
        {"empty", "", "it is empty"},
        {"another root", "<feed><entry/></feed>", "<feed>, not <rss>"},
        {"cut off", "<rss><channel><item><title>2.4</title>", "line"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            Appcast::parse(row.document);
            ADD_FAILURE() << "no error";
        } catch (const platform::DesktopError& error) {
            EXPECT_EQ(error.kind(), platform::DesktopErrorKind::updateCheckFailed);
            EXPECT_TRUE(error.message().contains(QLatin1StringView(row.messagePart))) << error.what();
        }
    }
}

TEST(AppcastTest, ComparesVersionsPieceByPiece)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Each row is checked both ways, so the result must flip sign when a and b swap. For example,
    // 2.10 beats 2.9 because pieces compare as numbers, 2.3 equals 2.3.0, and a beta sorts below
    // its release. A hyphen and a dot separate pieces alike.
    const Case cases[] = {
        {"42", "41", 1},
        {"2.10", "2.9", 1},
        {"2.3", "2.3.0", 0},
        {"2.4beta1", "2.4", -1},
        {"2.4beta2", "2.4beta1", 1},
        {"2.4-rc1", "2.4.rc1", 0},
        {"1", "1.0.1", -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(
            Appcast::compareVersions(QString::fromLatin1(row.a), QString::fromLatin1(row.b)), row.order);
        EXPECT_EQ(
            Appcast::compareVersions(QString::fromLatin1(row.b), QString::fromLatin1(row.a)), -row.order);
    }
}

TEST(AppcastTest, TheBestUpdateIsTheNewestReleaseAboveTheRunningOne)
{
    const QList<AppcastItem> items = Appcast::parse(feed);

    // With 41 or 42 running, 43 is the newest item above the running version. With 43 running
    // nothing is newer, and an empty list gives no update.
    EXPECT_EQ(Appcast::bestUpdate(items, QStringLiteral("41"))->version, QStringLiteral("43"));
    EXPECT_EQ(Appcast::bestUpdate(items, QStringLiteral("42"))->version, QStringLiteral("43"));
    EXPECT_FALSE(Appcast::bestUpdate(items, QStringLiteral("43")));
    EXPECT_FALSE(Appcast::bestUpdate({}, QStringLiteral("1")));
}
