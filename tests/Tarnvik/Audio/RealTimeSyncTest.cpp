// Sound against picture through the real sound server, in real time: a player shows a flash and plays a
// beep once a second on the test display and its default output, and the recording engine records the
// player's window with system audio and the microphone, as a user's recording runs. The player keeps its
// picture on its sound's clock, so the offsets measured are the recorder's: steady to a millisecond or
// two second by second, also on a busy machine. They still step by a few milliseconds now and then (the
// clocks' steering), which over less than a minute would read as a drift of more than 5 ms per minute.
// The first ten seconds are left out: the offsets of a new loopback device's first seconds move by a few
// milliseconds.
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Audio/FlashBeepPlayer.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/SyncAnalysis.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/RunTask.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sstream>

using namespace tarnvik;
using namespace std::chrono_literals;
using namespace tarnvik::testing;

TEST(RealTimeSyncTest, AMinuteOfSystemAudioStaysWithThePicture)
{
    constexpr auto playing = 60s;
    constexpr double settlingSeconds = 10;
    PrivateSoundServer server;
    ASSERT_TRUE(server.waitUntilRealTime());
    QTemporaryDir folder;
    const app::ScreenRecorderConfiguration configuration =
        FlashBeepPlayer::recordingOfIt(folder.filePath(QStringLiteral("sync.mp4")));
    auto events = std::make_shared<EngineEvents>();
    auto engine = std::make_shared<app::ScreenRecorderEngine>(configuration);
    engine->setDelegate(events);

    engine->startRecording();
    ASSERT_TRUE(waitUntil([&] { return events->hasEnded() || events->events.contains("start"); }, 20s));
    ASSERT_EQ(events->events, QStringList {"start"});
    // Started now, the player plays into the output the engine made its own.
    {
        FlashBeepPlayer player;
        ASSERT_TRUE(player.playFor(playing)) << "the player ended early";
        engine->stopRecording();
    }
    ASSERT_TRUE(waitUntil([&] { return events->hasEnded(); }, 30s));
    ASSERT_EQ(events->events, QStringList({"start", "finish"}));

    const SyncMeasurement sync = measureSync(configuration.url().toLocalFile(), settlingSeconds);
    std::cout << "sound against picture over " << sync.pairs.size() << " seconds: mean " << sync.meanOffsetMs
              << " ms, largest " << sync.largestOffsetMs << " ms, drift " << sync.driftMsPerMinute
              << " ms per minute, within 40 ms: " << 100 * sync.shareWithin(40) << " %\n";
    std::ostringstream offsets; // how the offset went, second by second
    for (const SyncMeasurement::Pair& pair : sync.pairs)
        offsets << pair.second << ": " << std::lround(pair.offsetMs) << " ms; ";
    std::cout << offsets.str() << "\n";
    ASSERT_GE(sync.pairs.size(), 40u);
    EXPECT_LE(std::abs(sync.meanOffsetMs), 40);
    EXPECT_GE(sync.shareWithin(40), 0.9);
    EXPECT_LT(std::abs(sync.driftMsPerMinute), 5);
}
