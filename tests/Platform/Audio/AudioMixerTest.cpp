#include "Platform/Audio/AudioMixer.h"

#include "Platform/Audio/MixedAudioInput.h"
#include "Platform/Media/MediaClock.h"

#include <gtest/gtest.h>

using namespace tarnvik::platform;

namespace {

constexpr int rate = 48000;
constexpr std::int64_t originUs = 1'000'000'000;
constexpr std::int64_t limitUs = 200'000;

// Every mixed sample, from the first one's time on.
class Collector final : public SampleSink {
public:
    void receive(const SampleBuffer& sample) override
    {
        if (!firstUs)
            firstUs = sample.ptsUs();
        const std::int64_t at = (sample.ptsUs() - *firstUs) * rate / 1'000'000;
        EXPECT_EQ(at, next) << "mixed blocks continue one another";
        for (const float value : sample.audioBlock()->samples)
            samples.push_back(value);
        next = at + sample.audioBlock()->frameCount();
    }
    void receiveDrop(const SampleBuffer&) override { }
    void inputDidFail(const CaptureInput& input, const QString& reason) override
    {
        failures.push_back(input.description() + QStringLiteral(" / ") + reason);
    }

    std::vector<float> samples;
    std::vector<QString> failures;
    std::optional<std::int64_t> firstUs;
    std::int64_t next = 0;
};

// A block of `frames` samples of `value`, captured `atMs` after the origin.
SampleBuffer block(double atMs, int frames, float value, int channels = 1)
{
    auto sound = std::make_shared<AudioBlock>();
    sound->sampleRate = rate;
    sound->channelCount = channels;
    sound->samples.assign(std::size_t(frames * channels), value);
    return SampleBuffer::audio(sound, originUs + std::int64_t(atMs * 1000));
}

std::int64_t nowAtMs(double ms)
{
    return originUs + std::int64_t(ms * 1000);
}

// The mixed value at a time (ms after the origin).
float at(const Collector& collector, double ms)
{
    const auto index = std::size_t(ms * rate / 1000);
    EXPECT_LT(index, collector.samples.size());
    return index < collector.samples.size() ? collector.samples[index] : NAN;
}

} // namespace

TEST(AudioMixerTest, SoundsCapturedAtOneMomentComeOutAtOneMomentWheneverTheyArrive)
{
    auto collector = std::make_shared<Collector>();
    AudioMixer mixer(2, collector, limitUs);
    // The microphone's block for 0-10 ms arrives first; the system sound's for the same time 30 ms later,
    // with its block for 10-20 ms. Nothing is mixed until both have delivered.
    mixer.receive(0, block(0, 480, 0.25f), nowAtMs(12));
    EXPECT_TRUE(collector->samples.empty());
    mixer.receive(1, block(0, 480, 0.5f), nowAtMs(42));
    mixer.receive(1, block(10, 480, 0.5f), nowAtMs(43));
    EXPECT_EQ(collector->samples.size(), 480u);
    mixer.receive(0, block(10, 480, 0.25f), nowAtMs(44));

    ASSERT_EQ(collector->samples.size(), 960u);
    EXPECT_FLOAT_EQ(at(*collector, 0), 0.75f);
    EXPECT_FLOAT_EQ(at(*collector, 15), 0.75f);
}

TEST(AudioMixerTest, ASourceThatStartsLaterIsSilentBeforeItsFirstSound)
{
    auto collector = std::make_shared<Collector>();
    AudioMixer mixer(2, collector, limitUs);
    mixer.receive(0, block(0, 960, 0.25f), nowAtMs(20));
    mixer.receive(1, block(10, 480, 0.5f), nowAtMs(21));
    ASSERT_EQ(collector->samples.size(), 960u);
    EXPECT_FLOAT_EQ(at(*collector, 5), 0.25f);
    EXPECT_FLOAT_EQ(at(*collector, 15), 0.75f);
}

TEST(AudioMixerTest, AStalledSourceIsWaitedForUpToTheLimitAndWhatItSendsLaterIsLeftOut)
{
    auto collector = std::make_shared<Collector>();
    AudioMixer mixer(2, collector, limitUs);
    mixer.receive(1, block(0, 480, 0.5f), nowAtMs(10));
    for (int ms = 0; ms < 400; ms += 10)
        mixer.receive(0, block(ms, 480, 0.25f), nowAtMs(ms + 10));
    // At 400 ms what is older than 200 ms is mixed without the stalled source.
    EXPECT_EQ(collector->samples.size(), std::size_t(200 * rate / 1000));
    EXPECT_FLOAT_EQ(at(*collector, 5), 0.75f);
    EXPECT_FLOAT_EQ(at(*collector, 100), 0.25f);

    // Its late sound for 100-110 ms is left out; from where the mix stands on it counts again.
    mixer.receive(1, block(100, 480, 0.5f), nowAtMs(411));
    mixer.receive(1, block(210, 9600, 0.5f), nowAtMs(412));
    mixer.flush();
    EXPECT_FLOAT_EQ(at(*collector, 105), 0.25f);
    EXPECT_FLOAT_EQ(at(*collector, 300), 0.75f);
}

TEST(AudioMixerTest, BlocksStampedAMomentApartContinueOneAnotherAndAGapIsSilence)
{
    auto collector = std::make_shared<Collector>();
    AudioMixer mixer(1, collector, limitUs);
    mixer.receive(0, block(0, 480, 0.25f), nowAtMs(10));
    // 1 µs late by rounding: it continues the block before.
    mixer.receive(0, block(10.001, 480, 0.5f), nowAtMs(20));
    // 30 ms later than the last block's end: the server lost a stretch.
    mixer.receive(0, block(50, 480, 0.25f), nowAtMs(60));
    ASSERT_EQ(collector->samples.size(), std::size_t(60 * rate / 1000));
    EXPECT_FLOAT_EQ(collector->samples[479], 0.25f);
    EXPECT_FLOAT_EQ(collector->samples[480], 0.5f);
    EXPECT_FLOAT_EQ(at(*collector, 35), 0.0f);
    EXPECT_FLOAT_EQ(at(*collector, 55), 0.25f);
}

TEST(AudioMixerTest, ALoudSumIsClippedAndChannelsAreMixedDown)
{
    auto collector = std::make_shared<Collector>();
    AudioMixer mixer(2, collector, limitUs);
    mixer.receive(0, block(0, 480, 0.75f, 2), nowAtMs(10));
    mixer.receive(1, block(0, 480, 0.75f), nowAtMs(11));
    ASSERT_EQ(collector->samples.size(), 480u);
    EXPECT_FLOAT_EQ(collector->samples.front(), 1.0f);
}

namespace {

// A source whose blocks the test hands it.
class ScriptedInput final : public AudioInput {
public:
    QString description() const override { return QStringLiteral("<ScriptedInput>"); }
    void start(std::shared_ptr<SampleSink> sink) override
    {
        if (refuses)
            throw std::runtime_error("cannot start");
        this->sink = std::move(sink);
    }
    void stop() override
    {
        sink.reset();
        ++stops;
    }

    bool refuses = false;
    std::shared_ptr<SampleSink> sink;
    int stops = 0;
};

} // namespace

TEST(MixedAudioInputTest, StoppingHandsOnWhatTheSourcesDelivered)
{
    auto microphone = std::make_shared<ScriptedInput>();
    auto system = std::make_shared<ScriptedInput>();
    MixedAudioInput input(QStringLiteral("mix"), {microphone, system});
    auto collector = std::make_shared<Collector>();
    input.start(collector);
    ASSERT_TRUE(microphone->sink && system->sink);

    // Captured just now: within the wait, so nothing is mixed until the stop.
    microphone->sink->receive(SampleBuffer::audio(block(0, 480, 0.25f).audioBlock(), MediaClock::nowUs()));
    input.stop();
    EXPECT_EQ(collector->samples.size(), 480u);
    EXPECT_EQ(microphone->stops, 1);
    EXPECT_EQ(system->stops, 1);
}

TEST(MixedAudioInputTest, ASourceThatCannotStartStopsThoseStartedAndFailsTheStart)
{
    auto microphone = std::make_shared<ScriptedInput>();
    auto system = std::make_shared<ScriptedInput>();
    system->refuses = true;
    MixedAudioInput input(QStringLiteral("mix"), {microphone, system});
    EXPECT_THROW(input.start(std::make_shared<Collector>()), std::runtime_error);
    EXPECT_EQ(microphone->stops, 1);
    EXPECT_FALSE(microphone->sink);
}

// A recording must not go on with half its sound: one source lost fails the mixed input, once, and
// nothing the other source still delivers is handed on.
TEST(MixedAudioInputTest, ASourceThatFailsFailsTheMixOnceAndEndsItsBlocks)
{
    auto microphone = std::make_shared<ScriptedInput>();
    auto system = std::make_shared<ScriptedInput>();
    MixedAudioInput input(QStringLiteral("mix"), {microphone, system});
    auto collector = std::make_shared<Collector>();
    input.start(collector);
    ASSERT_TRUE(microphone->sink && system->sink);

    system->sink->inputDidFail(*system, QStringLiteral("the source went away"));
    microphone->sink->inputDidFail(*microphone, QStringLiteral("the server stopped"));
    microphone->sink->receive(SampleBuffer::audio(block(0, 480, 0.25f).audioBlock(), MediaClock::nowUs()));
    input.stop();

    ASSERT_EQ(collector->failures.size(), 1u);
    EXPECT_TRUE(collector->failures.front().startsWith(input.description() + QStringLiteral(" / ")));
    EXPECT_TRUE(collector->failures.front().endsWith(QStringLiteral("the source went away")));
    EXPECT_TRUE(collector->samples.empty());
}
