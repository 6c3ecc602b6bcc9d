#include "Util/FileStore.h"
#include "Util/RecordingDateFormatStyle.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using Kind = util::FileStore::RecordingKind;

namespace {

QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second));
}

const QLocale english(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(RecordingFilenameTest, NamesEachKindWithTheDateOfItsStart)
{
    struct Case {
        Kind kind;
        const char* extension;
        const char* name;
    };
    const Case cases[] = {
        {Kind::screen, "mp4", "Tarnvik Screen Recording - 2024-03-05 at 4.07.09 PM.mp4"},
        {Kind::canvas, "mp4", "Tarnvik Canvas Recording - 2024-03-05 at 4.07.09 PM.mp4"},
        {Kind::gif, "gif", "Tarnvik GIF Recording - 2024-03-05 at 4.07.09 PM.gif"},
        {Kind::camera, "mov", "Tarnvik Camera Recording - 2024-03-05 at 4.07.09 PM.mov"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(util::FileStore::recordingFilename(
                      c.kind, QString::fromLatin1(c.extension), at(16, 7, 9), english),
            QString::fromUtf8(c.name));
    }
}

TEST(RecordingFilenameTest, UsesTheTwelveHourClockWithPaddedMinutesAndSeconds)
{
    struct Case {
        QTime time;
        const char* text;
    };
    const Case cases[] = {
        {QTime(0, 0, 0), "2024-03-05 at 12.00.00 AM"},
        {QTime(0, 59, 5), "2024-03-05 at 12.59.05 AM"},
        {QTime(1, 2, 3), "2024-03-05 at 1.02.03 AM"},
        {QTime(9, 30, 0), "2024-03-05 at 9.30.00 AM"},
        {QTime(11, 59, 59), "2024-03-05 at 11.59.59 AM"},
        {QTime(12, 0, 0), "2024-03-05 at 12.00.00 PM"},
        {QTime(13, 5, 7), "2024-03-05 at 1.05.07 PM"},
        {QTime(23, 59, 59), "2024-03-05 at 11.59.59 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(util::RecordingDateFormatStyle().format(QDateTime(QDate(2024, 3, 5), c.time), english),
            QString::fromUtf8(c.text));
    }
}

TEST(RecordingFilenameTest, FollowsTheLocalesDigitsAndDayPeriodText)
{
    const QDateTime afternoon = at(16, 7, 9);

    const QString german =
        util::RecordingDateFormatStyle().format(afternoon, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german, QStringLiteral("2024-03-05 at 4.07.09 ") + QLocale(QLocale::German).pmText());

    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    const QString arabicText = util::RecordingDateFormatStyle().format(afternoon, arabic);
    EXPECT_TRUE(arabicText.endsWith(arabic.pmText()));
    EXPECT_TRUE(arabicText.contains(arabic.toString(2024).remove(arabic.groupSeparator())));
}

TEST(RecordingFilenameTest, TwoNamesOfTheSameSecondAreEqualWhateverTheirMilliseconds)
{
    QDateTime late = at(10, 0, 0);
    late.setTime(QTime(10, 0, 0, 999));
    EXPECT_EQ(util::FileStore::recordingFilename(Kind::screen, QStringLiteral("mp4"), at(10, 0, 0), english),
        util::FileStore::recordingFilename(Kind::screen, QStringLiteral("mp4"), late, english));
    EXPECT_NE(util::FileStore::recordingFilename(Kind::screen, QStringLiteral("mp4"), late, english),
        util::FileStore::recordingFilename(Kind::screen, QStringLiteral("mp4"), at(10, 0, 1), english));
}
