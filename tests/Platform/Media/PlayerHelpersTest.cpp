/*
 * Checks the player helpers against a real QMediaPlayer. currentUrl gives the source's URL, or
 * nothing when there is none, isPlaying follows the playback state, and togglePlayback switches
 * between playing and paused. Each test first writes a short movie into a temporary folder with
 * the ffmpeg command line and stops if that fails.
 */
#include "Platform/Media/PlayerHelpers.h"

#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik::platform;

namespace {

// A two-second movie that a player can open.
QString makeMovie(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("preview.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x120:rate=30", "-pix_fmt", "yuv420p",
            path});
    // An empty path means ffmpeg failed, or did not finish within 30 seconds; the tests assert on
    // it instead of going on with no movie.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

TEST(PlayerHelpersTest, TogglesPlaybackOfTheMovieItNames)
{
    QTemporaryDir folder;
    const QString path = makeMovie(folder);
    ASSERT_FALSE(path.isEmpty());
    QMediaPlayer player;
    EXPECT_EQ(currentUrl(player), std::nullopt) << "nothing to play";

    player.setSource(QUrl::fromLocalFile(path));
    EXPECT_EQ(currentUrl(player), QUrl::fromLocalFile(path));
    EXPECT_FALSE(isPlaying(player));

    togglePlayback(player);
    // Playback starts asynchronously, so the state is polled with qWaitFor rather than read at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return isPlaying(player); }));
    togglePlayback(player);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.playbackState() == QMediaPlayer::PausedState; }));
    EXPECT_FALSE(isPlaying(player));
}

TEST(PlayerHelpersTest, APlayerReadingFromADeviceHasNoUrl)
{
    QTemporaryDir folder;
    const QString path = makeMovie(folder);
    ASSERT_FALSE(path.isEmpty());
    QFile movie(path);
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
    QMediaPlayer player;

    // A URL is given alongside the device, yet currentUrl must still report none for a player fed
    // from a device.
    player.setSourceDevice(&movie, QUrl(QStringLiteral("preview.mp4")));

    EXPECT_EQ(currentUrl(player), std::nullopt);
}

} // namespace
