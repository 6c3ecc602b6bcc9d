// Recordings whose file cannot be written: a disk nearly full or read-only at the start, a missing
// folder, a disk that fills and a file that outgrows the system's limit mid-recording. Each ends at once
// as a failure that says why, logged once, keeping what was written and touching nothing else.
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Media/GifStructure.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <iostream>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorderConfiguration;
using app::ScreenRecorderEngine;
using app::ScreenRecorderEngineErrorKind;
using Mode = ScreenRecorderConfiguration::Mode;
using tarnvik::testing::EngineEvents;
using tarnvik::testing::MovieProbe;
using tarnvik::testing::SmallDisk;
using tarnvik::testing::SyntheticCaptureDevices;

namespace {

const QString someoneElses = QStringLiteral("someone else's.txt");
const QByteArray someoneElsesContent = "someone else's file";

// Where a recording goes: a folder of the test's own, or a small disk, with someone else's file in it.
class Folder {
public:
    // A disk of `diskBytes` (root only), or a plain folder when 0.
    explicit Folder(std::uint64_t diskBytes = 0)
    {
        if (diskBytes > 0)
            m_disk.emplace(diskBytes);
        QFile file(filePath(someoneElses));
        if (file.open(QIODevice::WriteOnly))
            file.write(someoneElsesContent);
    }

    bool isReady() const { return !m_disk || m_disk->isMounted(); }
    QString problem() const { return m_disk ? m_disk->problem() : QString(); }
    QString path() const { return m_disk ? m_disk->path() : m_plain.path(); }
    QString filePath(const QString& name) const { return QDir(path()).filePath(name); }
    SmallDisk& disk() { return *m_disk; }

    QStringList files() const { return QDir(path()).entryList(QDir::Files | QDir::Hidden); }
    QByteArray someoneElsesFile() const
    {
        QFile file(filePath(someoneElses));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_plain;
    std::optional<SmallDisk> m_disk;
};

class WriteFailureTest : public ::testing::Test {
protected:
    static ScreenRecorderConfiguration configuration(Mode mode, const QString& path)
    {
        ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(path));
        configuration.mode = mode;
        configuration.size = QSizeF(640, 360);
        if (mode == Mode::gif)
            configuration.captureRegion = QRectF(100, 50, 400, 300);
        else
            configuration.microphone = SyntheticCaptureDevices::microphone;
        return configuration;
    }

    std::shared_ptr<ScreenRecorderEngine> start(const ScreenRecorderConfiguration& configuration)
    {
        m_devices = std::make_shared<SyntheticCaptureDevices>();
        m_events = std::make_shared<EngineEvents>();
        auto engine = std::make_shared<ScreenRecorderEngine>(configuration, m_devices);
        engine->setDelegate(m_events);
        engine->startRecording();
        return engine;
    }

    static bool wait(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
    {
        return tarnvik::testing::runTask(tarnvik::testing::eventually(condition, timeout), timeout + 5s);
    }

    // How long the engine took to report the recording's end after `path` last grew, or after now when
    // it grows no more (10 s or more: it did not report). A disk that fills still gives a file the room
    // left in its last page: the write that no longer fits is the failure.
    std::chrono::milliseconds timeToTheReport(const QString& path = QString())
    {
        QElapsedTimer clock;
        clock.start();
        qint64 size = QFileInfo(path).size();
        qint64 grewAtMs = 0;
        wait([&] {
            if (const qint64 now = QFileInfo(path).size(); now > size) {
                size = now;
                grewAtMs = clock.elapsed();
            }
            return m_events->hasEnded();
        });
        return std::chrono::milliseconds(clock.elapsed() - grewAtMs);
    }

    // The error lines, less those of frames the capture dropped, which a busy machine may add.
    QStringList errorLines()
    {
        QStringList lines;
        for (const util::LogEntry& entry : m_log->sink().entries())
            if (entry.level == util::LogLevel::error && !entry.message.contains(QStringLiteral("didDrop")))
                lines.append(entry.message);
        return lines;
    }

    // The capture no longer runs.
    bool captureStopped() const
    {
        const auto screen = m_devices->lastScreen();
        const int frames = screen->producedFrameCount();
        return !wait([&] { return screen->producedFrameCount() > frames + 1; }, 300ms);
    }

    std::shared_ptr<SyntheticCaptureDevices> m_devices;
    std::shared_ptr<EngineEvents> m_events;
    std::optional<tarnvik::testing::ScopedLogCapture> m_log; // one per recording
};

// The number of pictures a player gets from a kept movie or GIF.
std::size_t playableFrames(const QString& path)
{
    std::size_t frames = 0;
    MovieProbe::decodeVideo(path, [&](double, const QImage&) { ++frames; });
    return frames;
}

// The bytes a movie being written begins with before its first fragment: its "ftyp" and its empty
// "moov"; 0 while they are not both in the file.
qint64 movieHeaderBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.read(1 << 16);
    qint64 end = 0;
    for (const char* type : {"ftyp", "moov"}) {
        if (bytes.size() < end + 8 || bytes.mid(end + 4, 4) != type)
            return 0;
        end += qFromBigEndian<quint32>(bytes.constData() + end);
    }
    return end <= bytes.size() ? end : 0;
}

} // namespace

TEST_F(WriteFailureTest, AFileThatCannotBeBegunFailsTheRecordingAtOnceAndSaysWhy)
{
    struct Case {
        const char* name;
        Mode mode;
        std::uint64_t diskBytes; // 0: a plain folder
        std::function<QString(Folder&)> recordingPath; // the folder made unusable
        QString cause;
        QStringList errorLines; // their beginnings, in order
    };
    const auto onTheDisk = [](Folder& folder) { return folder.filePath(QStringLiteral("recording")); };
    const auto readOnly = [](Folder& folder) {
        EXPECT_TRUE(folder.disk().makeReadOnly());
        return folder.filePath(QStringLiteral("recording"));
    };
    const auto missing = [](Folder& folder) { return folder.filePath(QStringLiteral("gone/recording")); };
    const Case cases[] = {
        {"a movie on a nearly full disk", Mode::video, 3 << 20, onTheDisk, "MB are free in",
            {"configuring capture session! recordingFailed: the disk is full ("}},
        {"a GIF on a nearly full disk", Mode::gif, 3 << 20, onTheDisk, "the disk is full",
            {"configuring gif recording: 5",
                "configuring capture session! encoderError(5): the disk is full"}},
        {"a movie on a read-only disk", Mode::video, 3 << 20, readOnly,
            "the recordings folder cannot be written (",
            {"configuring capture session! recordingFailed: the recordings folder cannot be written"}},
        {"a GIF on a read-only disk", Mode::gif, 3 << 20, readOnly, "the folder cannot be written",
            {"configuring gif recording: 9", "configuring capture session! encoderError(9)"}},
        {"a movie in a missing folder", Mode::video, 0, missing, "the recordings folder is missing (",
            {"configuring capture session! recordingFailed: the recordings folder is missing"}},
        {"a GIF in a missing folder", Mode::gif, 0, missing, "the folder is missing",
            {"configuring gif recording: 4", "configuring capture session! encoderError(4)"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.diskBytes > 0 && !SmallDisk::canMount()) {
            std::cout << "skipped, as mounting a small disk is not allowed here: " << row.name << "\n";
            continue;
        }
        Folder folder(row.diskBytes);
        ASSERT_TRUE(folder.isReady()) << folder.problem().toStdString();
        const QString path = row.recordingPath(folder) + (row.mode == Mode::gif ? ".gif" : ".mp4");
        m_log.emplace();

        auto engine = start(configuration(row.mode, path));

        const std::chrono::milliseconds reportedAfter = timeToTheReport();
        std::cout << row.name << ": the failure was told " << reportedAfter.count()
                  << " ms after the start\n";
        EXPECT_LE(reportedAfter, 1s);
        EXPECT_EQ(m_events->events, QStringList({"fail"}));
        ASSERT_TRUE(m_events->failure);
        EXPECT_TRUE(m_events->failure->message().contains(row.cause)) << m_events->failure->what();
        const QStringList lines = errorLines();
        ASSERT_EQ(lines.size(), row.errorLines.size()) << lines.join('\n').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(row.errorLines[i])) << lines[i].toStdString();
        EXPECT_EQ(folder.files(), QStringList({someoneElses}));
        EXPECT_EQ(folder.someoneElsesFile(), someoneElsesContent);
    }
}

TEST_F(WriteFailureTest, AFileThatCannotGrowEndsTheRecordingWithinASecondAndKeepsWhatWasWritten)
{
    struct Case {
        const char* name;
        Mode mode;
        bool onASmallDisk; // else in a plain folder, held to a file-size limit
        QString cause;
        QString errorLine; // %1: the file's path
    };
    const Case cases[] = {
        {"a movie whose disk fills", Mode::video, true, "writeFailed: the disk is full; ",
            "writing the movie failed! writing %1: No space left on device"},
        {"a movie larger than the system allows", Mode::video, false,
            "writeFailed: the movie is larger than the system allows a file to be; ",
            "writing the movie failed! writing %1: File too large"},
        {"a GIF whose disk fills", Mode::gif, true, "writeFailed: the disk is full; ", "adding gif frame: 5"},
        {"a GIF larger than the system allows", Mode::gif, false,
            "writeFailed: the file is larger than the system allows; ", "adding gif frame: 10"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.onASmallDisk && !SmallDisk::canMount()) {
            std::cout << "skipped, as mounting a small disk is not allowed here: " << row.name << "\n";
            continue;
        }
        // Room to begin (64 MB), and a few megabytes more for someone else to take.
        Folder folder(row.onASmallDisk ? 72ull << 20 : 0);
        ASSERT_TRUE(folder.isReady()) << folder.problem().toStdString();
        const QString path = folder.filePath(
            row.mode == Mode::gif ? QStringLiteral("failed.gif") : QStringLiteral("failed.mp4"));
        m_log.emplace();
        auto engine = start(configuration(row.mode, path));
        ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
        // Something is on disk: fragments of the movie, or a dozen frames of the GIF.
        const qint64 written = row.mode == Mode::gif ? 3'000 : 20'000;
        ASSERT_TRUE(wait([&] { return QFileInfo(path).size() > written; }));

        std::optional<tarnvik::testing::FileSizeLimit> limit;
        if (row.onASmallDisk) {
            ASSERT_TRUE(folder.disk().fill(QStringLiteral("someone else's.bin"), 0));
        } else {
            ASSERT_TRUE(limit.emplace(std::uint64_t(QFileInfo(path).size())).isSet());
        }
        const qint64 fillerBytes = QFileInfo(folder.filePath(QStringLiteral("someone else's.bin"))).size();

        const std::chrono::milliseconds reportedAfter = timeToTheReport(path);
        limit.reset(); // before anything is printed: the test's output may be a file too
        std::cout << row.name << ": the failure was told " << reportedAfter.count()
                  << " ms after the last write\n";
        EXPECT_LE(reportedAfter, 1s);
        EXPECT_EQ(m_events->events, QStringList({"start", "fail"}));
        ASSERT_TRUE(m_events->failure);
        EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::writeFailed);
        EXPECT_TRUE(m_events->failure->message().startsWith(row.cause)) << m_events->failure->what();
        EXPECT_EQ(m_events->failure->keptFile(), QUrl::fromLocalFile(path));
        EXPECT_TRUE(m_events->failure->message().endsWith(
            QStringLiteral("; what was recorded until then is kept in ") + path))
            << m_events->failure->what();
        EXPECT_TRUE(captureStopped());
        const QStringList lines = errorLines();
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.first(), QString(row.errorLine).replace(QStringLiteral("%1"), path));

        // What was written plays, and nothing else was touched.
        EXPECT_GE(playableFrames(path), row.mode == Mode::gif ? 2u : 10u);
        if (row.mode == Mode::gif) {
            EXPECT_GE(tarnvik::testing::GifStructure::read(path).imageCount, 2) << "whole frames only";
        } else {
            EXPECT_TRUE(MovieProbe::hasWholeBoxes(path)) << "no fragment cut short";
        }
        QStringList expected {someoneElses, QFileInfo(path).fileName()};
        if (row.onASmallDisk)
            expected.append(QStringLiteral("someone else's.bin"));
        expected.sort();
        EXPECT_EQ(folder.files(), expected);
        EXPECT_EQ(folder.someoneElsesFile(), someoneElsesContent);
        EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("someone else's.bin"))).size(), fillerBytes);

        engine->stopRecording(); // the owner's stop after the failure changes nothing
        EXPECT_FALSE(wait([&] { return m_events->events.size() > 2; }, 200ms));
    }
}

TEST_F(WriteFailureTest, AFileWithoutAWholeFrameIsNotKeptAndTheFailureSaysNothingCouldBeRecorded)
{
    // What each kind of file begins with before its first frame, learnt from a recording without a limit.
    const auto headerBytes = [&](Mode mode) -> qint64 {
        Folder folder;
        const QString path = folder.filePath(mode == Mode::gif ? "header.gif" : "header.mp4");
        m_log.emplace();
        auto engine = start(configuration(mode, path));
        qint64 bytes = 0;
        if (mode == Mode::video)
            EXPECT_TRUE(wait([&] { return (bytes = movieHeaderBytes(path)) > 0; }));
        else
            EXPECT_TRUE(wait([&] { return QFileInfo(path).size() > 3'000; })) << "a few frames";
        engine->stopRecording();
        EXPECT_TRUE(wait([&] { return m_events->hasEnded(); }));
        EXPECT_EQ(m_events->events, QStringList({"start", "finish"}));
        if (mode == Mode::gif)
            bytes = tarnvik::testing::GifStructure::read(path).headerBytes;
        return bytes;
    };
    const qint64 movieHeader = headerBytes(Mode::video);
    const qint64 gifHeader = headerBytes(Mode::gif);
    ASSERT_GT(movieHeader, 0);
    ASSERT_GT(gifHeader, 0);
    std::cout << "headers: movie " << movieHeader << " bytes, GIF " << gifHeader << " bytes\n";

    struct Case {
        const char* name;
        Mode mode;
        qint64 limit; // the file-size limit from the start
        QStringList events;
        QString message;
    };
    const Case cases[] = {
        {"a movie whose header does not fit", Mode::video, 0, {"start", "fail"},
            "writeFailed: the movie is larger than the system allows a file to be; nothing could be "
            "recorded"},
        // The disk that fills right at the start: the header is written, the first fragment is not.
        {"a movie whose first fragment does not fit", Mode::video, movieHeader + 8, {"start", "fail"},
            "writeFailed: the movie is larger than the system allows a file to be; nothing could be "
            "recorded"},
        {"a GIF whose first frame does not fit", Mode::gif, gifHeader + 8, {"start", "fail"},
            "writeFailed: the file is larger than the system allows; nothing could be recorded"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Folder folder;
        const QString path = folder.filePath(row.mode == Mode::gif ? "nothing.gif" : "nothing.mp4");
        m_log.emplace();
        std::optional<tarnvik::testing::FileSizeLimit> limit;
        ASSERT_TRUE(limit.emplace(std::uint64_t(row.limit)).isSet());
        auto engine = start(configuration(row.mode, path));

        const bool ended = wait([&] { return m_events->hasEnded(); });
        limit.reset(); // before anything is printed: the test's output may be a file too
        ASSERT_TRUE(ended);
        EXPECT_EQ(m_events->events, row.events);
        ASSERT_TRUE(m_events->failure);
        EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::writeFailed);
        EXPECT_EQ(m_events->failure->message(), row.message);
        EXPECT_EQ(m_events->failure->keptFile(), std::nullopt);
        EXPECT_EQ(folder.files(), QStringList({someoneElses})) << "no file without a frame is left";
        EXPECT_EQ(folder.someoneElsesFile(), someoneElsesContent);
        engine->stopRecording();
    }
}
