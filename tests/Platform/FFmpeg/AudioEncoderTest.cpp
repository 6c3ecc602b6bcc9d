#include "Platform/FFmpeg/MovieWriter.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/PixelBufferPool.h"
#include "tests/Platform/FFmpeg/WriterInputReady.h"
#include "tests/support/Media/MovieProbe.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <numbers>
#include <random>
#include <thread>

// Where the movie writer's AAC encoder puts sound on the track, read back as a player would: blocks that
// never reached it leave their stretch silent and the sound after them in its place, and differences in
// the blocks' times that are only the capture clock's jitter leave the sound whole.

using namespace tarnvik;
using namespace tarnvik::platform;
using namespace std::chrono_literals;
using tarnvik::testing::becomesReady;
using tarnvik::testing::MovieProbe;

namespace {

constexpr int captureSampleRate = 48000;
constexpr int blockFrames = 480; // 10 ms, as the capture delivers

// 1 kHz at half amplitude for the first 50 ms of every quarter second (each beep from phase 0), else silence.
constexpr std::int64_t beepPeriodFrames = captureSampleRate / 4;
constexpr std::int64_t beepFrames = captureSampleRate / 20;

float beepAt(std::int64_t sample)
{
    const std::int64_t intoBeep = sample % beepPeriodFrames;
    return intoBeep < beepFrames
        ? float(0.5 * std::sin(2 * std::numbers::pi * 1000 * double(intoBeep) / captureSampleRate))
        : 0.0f;
}

float sineAt(std::int64_t sample)
{
    return float(0.5 * std::sin(2 * std::numbers::pi * 440 * double(sample) / captureSampleRate));
}

SampleBuffer soundBlock(std::int64_t firstSample, int frameCount, std::int64_t ptsUs,
    const std::function<float(std::int64_t)>& sound)
{
    auto block = std::make_shared<AudioBlock>();
    block->sampleRate = captureSampleRate;
    block->channelCount = 1;
    for (int i = 0; i < frameCount; ++i)
        block->samples.push_back(sound(firstSample + i));
    return SampleBuffer::audio(block, ptsUs);
}

class AudioEncoderTest : public ::testing::Test {
protected:
    // A writer with a 320 × 240 picture track holding `seconds` of dark frames, and a sound track still
    // open: the test appends the sound, then finishes.
    void startMovie(double seconds)
    {
        m_writer = std::make_unique<MovieWriter>(path());
        auto video = MovieWriterInput::video({.width = 320, .height = 240});
        m_audio = MovieWriterInput::audio({});
        m_writer->add(video);
        m_writer->add(m_audio);
        m_originUs = MediaClock::nowUs();
        ASSERT_TRUE(m_writer->startWriting());
        m_writer->startSession(m_originUs);
        auto pool = PixelBufferPool::create(QSize(320, 240), 8);
        for (int index = 0; index < int(seconds * 30); ++index) {
            ASSERT_TRUE(becomesReady(*video));
            auto frame = pool->tryAcquire();
            ASSERT_TRUE(frame);
            for (int y = 0; y < 240; ++y)
                std::fill_n(reinterpret_cast<std::uint32_t*>(frame->row(y)), 320, 0x202020u);
            ASSERT_TRUE(
                video->append(SampleBuffer::video(frame, m_originUs + index * 1'000'000 / 30, 33'333)));
        }
        video->markAsFinished();
    }

    void finishMovie()
    {
        m_audio->markAsFinished();
        std::promise<void> done;
        m_writer->finishWriting([&] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(30s), std::future_status::ready);
        ASSERT_EQ(m_writer->status(), AssetWriterStatus::completed);
    }

    QString path() const { return m_folder.filePath(QStringLiteral("sound.mp4")); }

    QTemporaryDir m_folder;
    std::unique_ptr<MovieWriter> m_writer;
    std::shared_ptr<MovieWriterInput> m_audio;
    std::int64_t m_originUs = 0;
};

// The writer refuses a block of sound when its queue is full, as it does on a machine too busy to
// encode in time: the block is lost. That stretch is silent in the movie, and every later sound is
// still where it was captured; closed up as jitter, all of it would play early by the lost stretch.
TEST_F(AudioEncoderTest, SoundAfterAStretchTheWriterRefusedKeepsItsPlace)
{
    constexpr double seconds = 6;
    ASSERT_NO_FATAL_FAILURE(startMovie(seconds));

    // Half a second of sound as a capture hands it over; then blocks as fast as they can be offered,
    // faster than the encoder takes them, until the writer has no room for one; then as a capture again.
    // The blocks are made beforehand, so that offering one takes next to no time.
    constexpr int floodFromBlock = 50;
    std::vector<SampleBuffer> blocks;
    for (std::int64_t first = 0; first + blockFrames <= std::int64_t(seconds * captureSampleRate);
         first += blockFrames) {
        blocks.push_back(
            soundBlock(first, blockFrames, m_originUs + first * 1'000'000 / captureSampleRate, beepAt));
    }
    std::optional<int> refusedBlock;
    for (int index = 0; index < int(blocks.size()); ++index) {
        const bool isFlooding = index >= floodFromBlock && !refusedBlock;
        if (!isFlooding) {
            ASSERT_TRUE(becomesReady(*m_audio)) << "the writer took no sound after block " << index;
        }
        if (!m_audio->append(blocks[std::size_t(index)])) {
            ASSERT_TRUE(isFlooding) << "block " << index << " was refused though the input was ready";
            refusedBlock = index;
        }
    }
    ASSERT_NO_FATAL_FAILURE(finishMovie());
    ASSERT_TRUE(refusedBlock) << "the writer took every block offered at once; its queue never filled";
    const double refusedSeconds = double(*refusedBlock) * blockFrames / captureSampleRate;
    std::cout << "The writer refused the block at " << refusedSeconds << " s\n";
    // Beeps after the lost block to look at.
    ASSERT_LT(refusedSeconds, seconds - 1) << "the writer's queue filled later than it holds";

    const auto sound = MovieProbe::decodeAudio(path());
    ASSERT_EQ(sound.sampleRate, captureSampleRate);
    ASSERT_NEAR(sound.startSeconds, 0, 0.001);
    const auto indexAt = [&](double at) {
        return std::int64_t(std::llround((at - sound.startSeconds) * captureSampleRate));
    };
    // The lost stretch is silent, beep or not (its first and last samples may carry the codec's smear).
    double lostPeak = 0;
    for (std::int64_t i = indexAt(refusedSeconds + 0.002); i < indexAt(refusedSeconds + 0.008); ++i)
        lostPeak = std::max(lostPeak, double(std::abs(sound.samples[std::size_t(i)])));
    EXPECT_LT(lostPeak, 0.05) << "the refused stretch at " << refusedSeconds << " s is not silent";

    // Every beep begins where it was captured: the first sample above a whisper after its quiet.
    int beepsAfterTheLoss = 0;
    for (double beep = 0.25; beep < seconds - 0.2; beep += 0.25) {
        const std::int64_t from = indexAt(beep - 0.1);
        std::optional<double> onset;
        for (std::int64_t i = from; i < indexAt(beep + 0.1) && i < std::int64_t(sound.samples.size()); ++i) {
            if (std::abs(sound.samples[std::size_t(i)]) >= 0.1f) {
                onset = sound.startSeconds + double(i) / captureSampleRate;
                break;
            }
        }
        // A beep the lost block began is found late by design: it was cut, not moved.
        if (refusedSeconds <= beep && beep < refusedSeconds + 0.01)
            continue;
        if (!onset) {
            ADD_FAILURE() << "no beep near " << beep << " s";
            continue;
        }
        beepsAfterTheLoss += beep > refusedSeconds;
        EXPECT_NEAR(*onset, beep, 0.001)
            << "the beep captured at " << beep << " s, " << (beep > refusedSeconds ? "after" : "before")
            << " the stretch refused at " << refusedSeconds << " s";
    }
    EXPECT_GE(beepsAfterTheLoss, 3);
}

// The times of a capture's blocks are not exact: they are rounded to microseconds, and a stream clock
// that follows its device steps by up to half a millisecond now and then. None of that is lost sound:
// the track stays one unbroken sine, with nothing inserted and nothing cut.
TEST_F(AudioEncoderTest, JitterInTheTimesOfBlocksIsAbsorbed)
{
    constexpr double seconds = 3;
    ASSERT_NO_FATAL_FAILURE(startMovie(seconds));

    // Blocks of 441 frames, whose length is no whole number of microseconds; every quarter second the
    // clock steps by half a millisecond, one way or the other at random; and each time is off by up to
    // 0.2 ms more.
    constexpr int frames = 441;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> step(0, 1);
    std::uniform_int_distribution<int> noiseUs(-200, 200);
    std::int64_t clockOffsetUs = 0;
    std::int64_t nextStepSample = captureSampleRate / 4;
    for (std::int64_t first = 0; first + frames <= std::int64_t(seconds * captureSampleRate);
         first += frames) {
        if (first >= nextStepSample) {
            clockOffsetUs += step(random) ? 500 : -500;
            nextStepSample += captureSampleRate / 4;
        }
        // The track begins where the first block it keeps says (those before the codec's priming are
        // cut): the times of the first blocks are exact.
        const std::int64_t ptsUs = m_originUs + std::llround(double(first) * 1e6 / captureSampleRate)
            + clockOffsetUs + (first >= captureSampleRate / 10 ? noiseUs(random) : 0);
        ASSERT_TRUE(becomesReady(*m_audio));
        ASSERT_TRUE(m_audio->append(soundBlock(first, frames, ptsUs, sineAt)));
    }
    ASSERT_NO_FATAL_FAILURE(finishMovie());

    const auto sound = MovieProbe::decodeAudio(path());
    ASSERT_NEAR(sound.startSeconds, 0, 0.001);
    ASSERT_GE(double(sound.samples.size()) / captureSampleRate, seconds - 0.05);
    // Sample for sample the sine as it was captured, from 0.1 s to the end.
    double error = 0;
    double worst = 0;
    const auto begin = std::size_t(0.1 * captureSampleRate);
    const auto end = std::size_t((seconds - 0.1) * captureSampleRate);
    for (std::size_t i = begin; i < end; ++i) {
        const double difference = std::abs(sound.samples[i] - sineAt(std::int64_t(i)));
        error += difference;
        worst = std::max(worst, difference);
    }
    EXPECT_LT(error / double(end - begin), 0.03);
    EXPECT_LT(worst, 0.2) << "a click: silence inserted or sound cut";
}

} // namespace
