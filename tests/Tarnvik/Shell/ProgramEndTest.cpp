#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/EndToEnd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

// The movie files in the program's recordings folder.
QStringList moviesIn(const QString& folder)
{
    QStringList movies;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files))
        movies.append(QDir(folder).filePath(name));
    return movies;
}

// The real program as a returning user starts it (signed in), on an X server of the test's own without a
// tray host, so its menu opens at start, recording the whole screen. Every file it writes may grow to
// `fileSizeLimit` bytes at most (a limit of its process; 0: none): its movie fails there as on a disk
// that fills.
class RecordingProgram {
public:
    explicit RecordingProgram(qint64 fileSizeLimit = 0) : m_application(m_server.display())
    {
        m_application.keepErrorOutput();
        if (fileSizeLimit > 0) {
            m_application.process().setChildProcessModifier([fileSizeLimit] {
                const rlimit limit {rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
    }

    support::ApplicationProcess& application() { return m_application; }
    QString recordings() const
    {
        return QDir(m_application.user()->data()).filePath(QStringLiteral("com.tarnvik.desktop/Recordings"));
    }
    const QString& movie() const { return m_movie; }

    // Starts the program and a recording of the whole screen; true once its movie is being written.
    bool startRecording()
    {
        if (m_server.display().isEmpty())
            return false;
        m_application.start({}, QStringLiteral(TARNVIK_SIGNED_IN_APP_EXECUTABLE));
        // "Record Screen", the first item of the menu the program opens, then "Record" at the right of the
        // configuration panel's bottom bar.
        if (!support::waitFor([&] { return !m_server.popupWindows().isEmpty(); })
            || !m_server.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}))
            return false;
        std::optional<QRect> panel;
        if (!support::waitFor(
                [&] { return (panel = m_server.windowTitled(QStringLiteral("Recording"))).has_value(); }))
            return false;
        if (!click(QPoint(panel->left() + panel->width() * 3 / 4, panel->bottom() - 20)))
            return false;
        QStringList movies;
        if (!support::waitFor([&] { return !(movies = moviesIn(recordings())).isEmpty(); }))
            return false;
        m_movie = movies.first();
        return true;
    }

    // Opens the program's menu as a link to record into a series does (a second launch hands the link
    // to the running program).
    bool openMenu()
    {
        support::ApplicationProcess secondLaunch(m_application.user(), m_server.display());
        secondLaunch.start({QStringLiteral("tarnvik://record?series_id=ProgramEndTest")});
        return secondLaunch.waitForExit(30s) == 0
            && support::waitFor([&] { return !m_server.popupWindows().isEmpty(); });
    }

    // "Quit", the open menu's last item.
    bool chooseQuit()
    {
        return m_server.xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
    }

    // Waits for the question whether to stop the recording, which bears the program's name as its menu
    // does, and comes once the menu has gone.
    bool waitForTheQuestion()
    {
        return support::waitFor([&] {
            return m_server.popupWindows().isEmpty()
                && m_server.windowTitled(QStringLiteral("Tarnvik")).has_value();
        });
    }

    // Answers the question with its first button, "Stop and Quit", at the left of its bottom row: a click,
    // as the keyboard may be the recording panel's by then. The question is raised above that panel.
    bool answerStopAndQuit()
    {
        const std::optional<QRect> question = m_server.windowTitled(QStringLiteral("Tarnvik"));
        return question
            && m_server.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), QStringLiteral("^Tarnvik$"), QStringLiteral("windowraise")})
            && click(QPoint(question->left() + question->width() / 3, question->bottom() - 23));
    }

    // "Stop" on the controls panel of the running recording.
    bool clickStop()
    {
        std::optional<QRect> controls;
        if (!support::waitFor(
                [&] { return (controls = m_server.windowTitled(QStringLiteral("Controls"))).has_value(); }))
            return false;
        return click(controls->topLeft() + stopButtonOffset);
    }

    // Turns the main loop until the program says that writing its movie failed, the moment its failure
    // is handed over; false when it does not happen in time.
    bool waitForTheWriteFailure()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60'000) {
            if (readErrors().contains(QStringLiteral("writing the movie failed")))
                return true;
            QTest::qWait(1);
        }
        return false;
    }

    // Waits until the program has ended; its exit status, or nothing when it ran on or was ended by a
    // signal (an abort, a crash).
    std::optional<int> normalExit()
    {
        const std::optional<int> status = m_application.waitForExit(60s);
        readErrors();
        if (!status || m_application.process().exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return status;
    }
    // What the program wrote to standard error so far.
    const QString& readErrors()
    {
        m_errors += m_application.errorOutput();
        return m_errors;
    }
    const QString& errors() const { return m_errors; }

    // Where the stop button sits in the controls panel, right of the elapsed time.
    static constexpr QPoint stopButtonOffset {102, 22};

private:
    bool click(QPoint at) const
    {
        return m_server.xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    support::ProgramXServer m_server;
    support::ApplicationProcess m_application;
    QString m_movie;
    QString m_errors;
};

void expectACleanEnd(RecordingProgram& program, const char* what)
{
    const std::optional<int> status = program.normalExit();
    EXPECT_EQ(status, 0) << what << ": the program ended with status "
                         << program.application().process().exitCode() << " ("
                         << (program.application().process().exitStatus() == QProcess::NormalExit
                                    ? "normal exit"
                                    : "a signal")
                         << ")\n"
                         << program.errors().right(2000).toStdString();
    EXPECT_FALSE(program.errors().contains(QStringLiteral("terminate called"))) << what;
}

} // namespace

// The program as a returning user starts it (signed in), on an X server of the test's own without a
// tray host, so its menu opens at start; the user records the whole screen, and the session ends the
// program with SIGTERM, as systemd and session managers do.
TEST(ProgramEndTest, SigtermDuringARecordingFinishesTheMovieBeforeTheProgramEnds)
{
    RecordingProgram program;
    ASSERT_TRUE(program.startRecording())
        << "nothing recorded; the program's state: " << program.application().process().state();
    support::ApplicationProcess& application = program.application();
    const QString recordings = program.recordings();
    const QStringList movies {program.movie()};
    QElapsedTimer recorded;
    recorded.start();
    // Two seconds or more in the movie being written.
    ASSERT_TRUE(
        support::waitFor([&] { return support::MovieProbe::videoFramesSoFar(movies.first()) >= 60; }));
    const double writtenSeconds = double(support::MovieProbe::videoFramesSoFar(movies.first())) / 30;

    application.process().terminate();
    const double signalledSeconds = double(recorded.elapsed()) / 1000;

    ASSERT_EQ(application.waitForExit(30s), 0);
    const double endingSeconds = double(recorded.elapsed()) / 1000 - signalledSeconds;
    EXPECT_EQ(application.process().exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    ASSERT_EQ(moviesIn(recordings), movies);
    const QStringList boxes = support::MovieProbe::topLevelBoxes(movies.first());
    EXPECT_EQ(boxes.mid(0, 2), QStringList({"ftyp", "moov"})) << boxes.join(' ').toStdString();
    EXPECT_FALSE(boxes.contains("moof")) << "still fragmented: " << boxes.join(' ').toStdString();
    const double duration = support::MovieProbe::summarize(movies.first()).durationSeconds;
    ::testing::Test::RecordProperty("movieSeconds", QString::number(duration, 'f', 2).toStdString());
    ::testing::Test::RecordProperty(
        "writtenSecondsAtSignal", QString::number(writtenSeconds, 'f', 2).toStdString());
    ::testing::Test::RecordProperty(
        "secondsFromFileToSignal", QString::number(signalledSeconds, 'f', 2).toStdString());
    ::testing::Test::RecordProperty(
        "secondsFromSignalToExit", QString::number(endingSeconds, 'f', 2).toStdString());
    EXPECT_GE(duration, writtenSeconds - 0.1);
    EXPECT_LE(duration, signalledSeconds + 1.0);
}

// The same end while the canvas window holds back the user's last edit (the draft is written at most
// every 3 s): the edit is in the draft on disk when the program has ended.
TEST(ProgramEndTest, SigtermRightAfterAnEditOfTheCanvasLeavesTheEditInTheDraft)
{
    support::ProgramXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    support::ApplicationProcess application(server.display());
    const QString draft = QDir(application.user()->data())
                              .filePath(QStringLiteral("com.tarnvik.desktop/CanvasDraft/slides.json"));
    application.start({}, QStringLiteral(TARNVIK_SIGNED_IN_APP_EXECUTABLE));

    // "Record Canvas", the menu's second item.
    ASSERT_TRUE(support::waitFor([&] { return !server.popupWindows().isEmpty(); }))
        << "no menu; the program's state: " << application.process().state();
    ASSERT_TRUE(server.xdotool(
        {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}));
    std::optional<QRect> window;
    ASSERT_TRUE(support::waitFor(
        [&] { return (window = server.windowTitled(QStringLiteral("Canvas"))).has_value(); }));
    // A double click on the slide's background makes a text object in the slide's middle, a second one
    // there edits it; once the object is in the draft, what is typed into it is held back. The slide
    // fills the window right of the 182-point sidebar and below the 52-point toolbar.
    const QPoint slide = window->center() + QPoint(182 / 2, 52 / 2);
    const auto doubleClickTheSlide = [&] {
        return server.xdotool({QStringLiteral("mousemove"), QString::number(slide.x()),
            QString::number(slide.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
            QStringLiteral("2"), QStringLiteral("1")});
    };
    ASSERT_TRUE(support::waitFor(
        [&] { return doubleClickTheSlide() && support::waitFor([&] { return QFile::exists(draft); }, 4s); }));
    ASSERT_TRUE(doubleClickTheSlide());
    ASSERT_TRUE(server.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
        QStringLiteral("Kept at the end")}));
    application.process().terminate();

    ASSERT_EQ(application.waitForExit(30s), 0);
    EXPECT_EQ(application.process().exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    QFile written(draft);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray slides = written.readAll();
    EXPECT_TRUE(slides.contains("Kept at the end"))
        << "the held-back edit was lost: " << slides.toStdString();
}

// The program ends while the failure of a movie whose file can grow no further is being handed to its
// main thread: through SIGTERM and through Quit (from the menu, opened beforehand), at moments spread over
// that hand-over, as a user quits right after the failure.
// Each end is the program's own: status 0, no abort.
TEST(ProgramEndTest, EndingWhileAWriteFailureIsHandedOverEndsTheProgramCleanly)
{
    // Some seconds of the screen, which holds still but for the recording's controls.
    constexpr qint64 fileSizeLimit = 64 << 10;
    for (const bool quit : {false, true}) {
        for (const int delayMs : {0, 10, 40}) {
            const std::string what = std::string(quit ? "Quit" : "SIGTERM") + " " + std::to_string(delayMs)
                + " ms after the failure";
            SCOPED_TRACE(what);
            RecordingProgram program(fileSizeLimit);
            ASSERT_TRUE(program.startRecording()) << "no recording";
            // Quit, chosen during the recording, asks whether to stop it; the answer comes with the failure.
            if (quit) {
                ASSERT_TRUE(program.openMenu());
                ASSERT_TRUE(program.chooseQuit());
                ASSERT_TRUE(program.waitForTheQuestion());
            }
            ASSERT_TRUE(program.waitForTheWriteFailure())
                << "the movie did not fail; it holds " << QFileInfo(program.movie()).size() << " bytes";
            QTest::qWait(delayMs); // a moment further into the hand-over
            if (quit) {
                ASSERT_TRUE(program.answerStopAndQuit());
            } else {
                program.application().process().terminate();
            }

            expectACleanEnd(program, what.c_str());
        }
    }
}

// The program ends while the stop of a recording is being handed to its main thread: SIGTERM moments after
// the controls' Stop, and Quit during the recording, whose "Stop and Quit" stops it as the program ends.
// The movie is finished.
TEST(ProgramEndTest, EndingWhileAStopIsHandedOverEndsTheProgramCleanly)
{
    for (const int delayMs : {0, 10, 40, -1, -1}) {
        const bool quit = delayMs < 0;
        const std::string what = quit ? std::string("Quit, Stop and Quit")
                                      : "SIGTERM " + std::to_string(delayMs) + " ms after Stop";
        SCOPED_TRACE(what);
        RecordingProgram program;
        ASSERT_TRUE(program.startRecording()) << "no recording";
        ASSERT_TRUE(
            support::waitFor([&] { return support::MovieProbe::videoFramesSoFar(program.movie()) >= 15; }));
        if (quit) {
            ASSERT_TRUE(program.openMenu());
            ASSERT_TRUE(program.chooseQuit());
            ASSERT_TRUE(program.waitForTheQuestion());
            ASSERT_TRUE(program.answerStopAndQuit());
        } else {
            ASSERT_TRUE(program.clickStop());
            QTest::qWait(delayMs); // a moment further into the hand-over
            program.application().process().terminate();
        }

        expectACleanEnd(program, what.c_str());
        const QStringList boxes = support::MovieProbe::topLevelBoxes(program.movie());
        EXPECT_EQ(boxes.mid(0, 2), QStringList({"ftyp", "moov"}))
            << "not finished: " << boxes.join(' ').toStdString();
    }
}
