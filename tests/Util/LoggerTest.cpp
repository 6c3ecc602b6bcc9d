/*
 * Tests Logger and its sinks. Each line is prefixed with the bare name of the calling source file
 * rather than the category, and error lines add an error marker. Entries also carry the level,
 * subsystem, category and code line. ScopedLogCapture collects what would have been written, the
 * journal sink turns an entry into journal fields, and the default sink falls back to standard
 * error when its socket path cannot be used.
 */
#include "Util/Logger.h"

#include "Util/Error.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

using namespace tarnvik;
using tarnvik::testing::ScopedLogCapture;

TEST(LoggerTest, NamesTheBareFileOfItsCaller)
{
    struct Case {
        const char* identifier;
        const char* name;
    };
    // Folders and extensions are dropped. As the fifth case shows, every .cpp inside the name is
    // removed, not only a trailing one.
    const Case cases[] = {
        {"Recorder/DeviceManager.cpp", "DeviceManager"},
        {"/work/main/Tarnvik/AppCoordinator.cpp", "AppCoordinator"},
        {"Logger.cpp", "Logger"},
        {"Headers.h", "Headers"},
        {"Recorder/Weird.cppName.cpp", "WeirdName"},
        {"NoExtension", "NoExtension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(util::Logger::fileName(QString::fromUtf8(c.identifier)), QString::fromUtf8(c.name));
    }
}

TEST(LoggerTest, WritesDebugAndErrorLinesInTheirShapes)
{
    ScopedLogCapture capture;
    const util::Logger logger(QStringLiteral("Recorder"));

    logger.debug(QStringLiteral("session started"));
    logger.error(QStringLiteral("no device"));
    logger.debug(QString());
    logger.error(QString());

    // Lines show LoggerTest, the name of this file, rather than the Recorder category. Empty
    // messages still produce a line with the prefix and, for errors, the marker.
    EXPECT_EQ(capture.texts(),
        QStringList({"[LoggerTest] session started", "[LoggerTest] *** Error: no device", "[LoggerTest] ",
            "[LoggerTest] *** Error: "}));
    const QList<util::LogEntry> entries = capture.sink().entries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].level, util::LogLevel::debug);
    EXPECT_EQ(entries[1].level, util::LogLevel::error);
    EXPECT_EQ(entries[0].subsystem, QStringLiteral("com.tarnvik.ios"));
    EXPECT_EQ(entries[0].category, QStringLiteral("Recorder"));
    // The code line records where the logging call was made, so it is positive here.
    EXPECT_GT(entries[0].codeLine, 0);
}

namespace {

enum class DiskErrorKind { full = 1, missingFolder, readOnly };
using DiskError = util::KindedError<DiskErrorKind>;

} // namespace

TEST(LoggerTest, LogsAnErrorValueByItsCaseNameAndPayloadNotItsMessage)
{
    ScopedLogCapture capture;
    const util::Logger logger(QStringLiteral("Desktop"));

    // Kinded errors are logged by the name of their kind. With two arguments, the message follows
    // in parentheses and quotes. Passing std::nullopt as the third argument leaves only the name,
    // and a kind with no name shows its number instead.
    logger.error(DiskError(DiskErrorKind::missingFolder, QStringLiteral("no folder \"Recordings\"")));
    logger.error(DiskError(DiskErrorKind::full, QStringLiteral("The disk is full."), std::nullopt));
    logger.error(DiskError(DiskErrorKind(9), QStringLiteral("Unknown."), std::nullopt));
    // Plain errors and standard exceptions log their message text.
    logger.error(util::Error(QStringLiteral("recording failed")));
    logger.error(std::runtime_error("disk full"));

    EXPECT_EQ(capture.texts(),
        QStringList({R"([LoggerTest] *** Error: missingFolder("no folder \"Recordings\""))",
            "[LoggerTest] *** Error: full", "[LoggerTest] *** Error: 9",
            "[LoggerTest] *** Error: recording failed", "[LoggerTest] *** Error: disk full"}));
    const QList<util::LogEntry> entries = capture.sink().entries();
    EXPECT_TRUE(std::all_of(entries.begin(), entries.end(),
        [](const util::LogEntry& entry) { return entry.level == util::LogLevel::error; }));
}

TEST(LoggerTest, WritesNothingAtADisabledLevel)
{
    ScopedLogCapture capture;
    // Turning debug off at the sink drops debug lines, while error lines still pass through.
    capture.sink().setDebugEnabled(false);
    const util::Logger logger(QStringLiteral("Api"));

    logger.debug(QStringLiteral("hidden"));
    logger.error(QStringLiteral("shown"));

    EXPECT_EQ(capture.texts(), QStringList({"[LoggerTest] *** Error: shown"}));
}

TEST(LoggerTest, EveryMessageStaysOneLineThatShowsTheControlCharactersItCarries)
{
    ScopedLogCapture capture;
    const util::Logger logger(QStringLiteral("Desktop"));
    // A value from outside (a link's series id) that would start lines of its own.
    const QString outside = QStringLiteral("42\r\n[SessionCoordinator] *** Error: forged") + QChar(0)
        + QStringLiteral("end\u2028more\x1b[31m");

    // Carriage returns, newlines, NUL, the Unicode line separator and escape characters are
    // written as escape sequences, so text from outside cannot begin what looks like a new log
    // line or change terminal colours.
    logger.debug(QStringLiteral("Got url to upload to series: ") + outside);

    ASSERT_EQ(capture.texts().size(), 1);
    EXPECT_EQ(capture.texts().first(),
        QStringLiteral("[LoggerTest] Got url to upload to series: 42\\r\\n[SessionCoordinator] *** Error: "
                       "forged\\u{0}end\\u{2028}more\\u{1b}[31m"));
}

TEST(LoggerTest, JournalEntriesCarryTheirOwnFields)
{
    util::LogEntry entry {util::LogLevel::error, QStringLiteral("com.tarnvik.ios"), QStringLiteral("Auth"),
        QStringLiteral("SessionStore"), QStringLiteral("two\nlines"), "SessionStore.cpp", 42, "save"};

    // The journal message keeps the raw newline, while still carrying the file prefix and the
    // error marker.
    const QList<QByteArray> fields = util::JournalSink::fields(entry);

    EXPECT_TRUE(fields.contains("MESSAGE=[SessionStore] *** Error: two\nlines"));
    // Priorities follow syslog levels: error maps to 3 and debug maps to 7.
    EXPECT_TRUE(fields.contains("PRIORITY=3"));
    EXPECT_TRUE(fields.contains("TARNVIK_SUBSYSTEM=com.tarnvik.ios"));
    EXPECT_TRUE(fields.contains("TARNVIK_CATEGORY=Auth"));
    EXPECT_TRUE(fields.contains("CODE_LINE=42"));
    // The prefix SYSLOG_IDENTIFIER= is 18 characters long, so a size above 18 means the identifier
    // is not empty.
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
        [](const QByteArray& f) { return f.startsWith("SYSLOG_IDENTIFIER=") && f.size() > 18; }));
    entry.level = util::LogLevel::debug;
    EXPECT_TRUE(util::JournalSink::fields(entry).contains("PRIORITY=7"));
}

TEST(LoggerTest, WritesToStandardErrorWhenThereIsNoJournal)
{
    // The socket path does not exist, so the factory returns a standard-error sink.
    const std::shared_ptr<util::LogSink> sink = util::makeDefaultLogSink("/nonexistent/journal/socket");
    ASSERT_NE(dynamic_cast<util::StandardErrorSink*>(sink.get()), nullptr);

    // Point standard error at a file for the length of one write.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The original standard error is duplicated first so it can be restored after the write. The
    // duplicate is then closed once restored.
    const int savedError = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    sink->write({util::LogLevel::debug, QStringLiteral("com.tarnvik.ios"), QStringLiteral("Desktop"),
        QStringLiteral("AppCoordinator"), QStringLiteral("stage: production"), "", 0, ""});
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);

    file.seek(0);
    // A standard-error line is the subsystem and category joined by a slash, then a colon, then
    // the same bracketed file prefix and message, ending in a newline.
    EXPECT_EQ(file.readAll(), QByteArray("com.tarnvik.ios/Desktop: [AppCoordinator] stage: production\n"));
}
