#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/EndToEnd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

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

} // namespace

// The program as a returning user starts it (signed in), on an X server of the test's own without a
// tray host, so its menu opens at start; the user records the whole screen, and the session ends the
// program with SIGTERM, as systemd and session managers do.
TEST(ProgramEndTest, SigtermDuringARecordingFinishesTheMovieBeforeTheProgramEnds)
{
    support::ProgramXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    support::ApplicationProcess application(server.display());
    const QString recordings =
        QDir(application.user()->data()).filePath(QStringLiteral("com.tarnvik.desktop/Recordings"));
    application.start({}, QStringLiteral(TARNVIK_SIGNED_IN_APP_EXECUTABLE));

    // "Record Screen", the menu's first item, chosen with the keyboard the open menu holds.
    ASSERT_TRUE(support::waitFor([&] { return !server.popupWindows().isEmpty(); }))
        << "no menu; the program's state: " << application.process().state();
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    // "Record" at the right of the configuration panel's bottom bar.
    std::optional<QRect> panel;
    ASSERT_TRUE(support::waitFor(
        [&] { return (panel = server.windowTitled(QStringLiteral("Recording"))).has_value(); }));
    const QPoint record(panel->left() + panel->width() * 3 / 4, panel->bottom() - 20);
    ASSERT_TRUE(server.xdotool({QStringLiteral("mousemove"), QString::number(record.x()),
        QString::number(record.y()), QStringLiteral("click"), QStringLiteral("1")}));

    QStringList movies;
    ASSERT_TRUE(support::waitFor([&] { return !(movies = moviesIn(recordings)).isEmpty(); }))
        << "nothing recorded";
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
