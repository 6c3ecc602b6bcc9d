// The sound guardian killed while a recording with system audio runs: the program lives on, a new
// guardian takes over at once, the recording finishes as usual and its end sets the sound back.
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Audio/GuardianProcesses.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"

#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using tarnvik::testing::audioGuardiansOf;
using tarnvik::testing::PrivateSoundServer;

namespace {

// The synthetic display, and the sound server's sources as they are.
class SyntheticScreenRealSound final : public app::CaptureDevices {
public:
    // The screens come from the synthetic devices, so the picture the engine records does not
    // depend on the machine's displays.
    QList<platform::Display> displays() override { return m_screens.displays(); }
    std::shared_ptr<platform::ScreenInput> makeScreenInput(const platform::Display& display) override
    {
        return m_screens.makeScreenInput(display);
    }
    std::shared_ptr<platform::AudioInput> makeAudioInput(const platform::CaptureDevice& device) override
    {
        // Sound alone goes to the platform's own devices, so the microphone and the system audio
        // pass through the private sound server the test starts.
        return app::CaptureDevices::system()->makeAudioInput(device);
    }

private:
    tarnvik::testing::SyntheticCaptureDevices m_screens;
};

} // namespace

TEST(GuardianLossTest, AGuardianKilledMidRecordingIsStartedAgainAndTheRecordingFinishes)
{
    QTemporaryDir folder;
    // User settings go to the temporary folder, so the run neither reads nor leaves any settings
    // outside it.
    QSettings::setPath(
        QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("config")));
    PrivateSoundServer server;
    ASSERT_TRUE(server.waitUntilRealTime());
    app::ScreenRecorderConfiguration configuration(
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("movie.mp4"))));
    configuration.size = QSizeF(640, 360);
    configuration.microphone =
        platform::CaptureDevice {PrivateSoundServer::microphone, QStringLiteral("Fake Microphone")};
    // System audio is what makes the engine take over the default output, and that takeover is
    // what the guardian watches.
    configuration.captureSystemAudio = true;
    auto events = std::make_shared<tarnvik::testing::EngineEvents>();
    auto engine = std::make_shared<app::ScreenRecorderEngine>(
        configuration, std::make_shared<SyntheticScreenRealSound>());
    engine->setDelegate(events);
    engine->startRecording();
    ASSERT_TRUE(tarnvik::testing::waitUntil([&] { return events->events.contains("start"); }, 10s));
    // While recording, the engine's device is the default output; the end of the test checks that
    // the speakers come back.
    ASSERT_EQ(server.defaultSink(), QStringLiteral("TarnvikDevice"));
    const QList<pid_t> first = audioGuardiansOf(::getpid());
    // Exactly one guardian, a process whose parent is this one, has to exist before the kill for
    // the test to mean anything.
    ASSERT_EQ(first.size(), 1);

    // SIGKILL cannot be caught, so the guardian restores nothing itself.
    ASSERT_EQ(::kill(first.first(), SIGKILL), 0);

    EXPECT_TRUE(tarnvik::testing::waitUntil(
        [&] {
            const QList<pid_t> now = audioGuardiansOf(::getpid());
            // A new pid is required: a list still holding the killed pid would mean the kill had
            // not taken effect yet.
            return now.size() == 1 && now.first() != first.first();
        },
        2s))
        << "a new guardian watches the swap";
    engine->stopRecording();
    ASSERT_TRUE(tarnvik::testing::waitUntil([&] { return events->hasEnded(); }, 15s));
    // Only "start" and "finish": the guardian's loss must not reach the delegate as a failure.
    EXPECT_EQ(events->events, QStringList({"start", "finish"}));
    EXPECT_FALSE(
        tarnvik::testing::MovieProbe::decodeAudio(configuration.url().toLocalFile()).samples.empty());
    EXPECT_EQ(server.defaultSink(), PrivateSoundServer::speakers);
    EXPECT_TRUE(server.loadedModules().isEmpty()) << server.loadedModules().join(u'\n').toStdString();
    // The second guardian also ends with the recording, after the sink and the loaded modules are
    // back as they were.
    EXPECT_TRUE(audioGuardiansOf(::getpid()).isEmpty()) << "the guardian ended with the recording";
}
