#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tarnvik::testing::MovieProbe;

// A program whose application object ends while a recording's engine, let go of without its stop, still
// finishes the movie on its queues: what they then hand to the main thread (the release of a queue by
// its own last task, whichever it turns out to be) is kept, not run, and the program ends with its own
// status and a whole movie, without an abort. Three programs, as which thread lets go last varies.
TEST(ApplicationEndTest, AMovieFinishedAfterTheApplicationEndedIsWholeAndTheProgramEndsCleanly)
{
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ended.mp4"));
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(END_WHILE_RECORDING), {path});
        ASSERT_TRUE(program.waitForFinished(120'000));

        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by signal " << program.exitCode();
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(program.readAllStandardOutput().trimmed().endsWith("\nfinished"))
            << "the movie was not finished";
        EXPECT_EQ(MovieProbe::topLevelBoxes(path).mid(0, 2), QStringList({"ftyp", "moov"}));
        EXPECT_GE(MovieProbe::videoFrameTimes(path).size(), 15u);
    }
}
