/*
 * Runs one set of promises against a real X11 screen input on a private 640 × 480 X server and
 * against a synthetic source of moving bars. SetUp makes the subject and sets a 50 ms minimum
 * frame duration, with cursor and click capture off; TearDown stops the input and drops the
 * subject. The tests check several things: frames of the cropped even size arrive off the test
 * thread, with rising timestamps and no faster than the minimum pace. Stopping and starting again
 * works, and a second start or a crop off the display is refused. A crop changed while the input
 * runs applies only at the next start. A display that goes away is reported once. The checks
 * shared with other inputs live in CaptureInputChecks.
 */
#include "Platform/X11/X11DisplayList.h"
#include "Platform/X11/X11ScreenInput.h"
#include "tests/support/Media/CaptureInputChecks.h"
#include "tests/support/Media/SampleCollector.h"
#include "tests/support/Media/SyntheticScreenSource.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using tarnvik::testing::SampleCollector;

namespace {

// One screen input as the suite drives it, on a display of 640 × 480 pixels.
struct ScreenInputUnderTest {
    // The input the tests drive; it is released before the environment when the subject is reset.
    std::shared_ptr<platform::ScreenInput> input;
    std::function<void()> takeDisplayAway; // as an X server that ends or a cable pulled out
    std::shared_ptr<void> environment; // what must outlive the input
};

struct ScreenInputFactory {
    const char* name;
    std::function<ScreenInputUnderTest()> make;
};

void PrintTo(const ScreenInputFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

const ScreenInputFactory screenInputImplementations[] = {
    {"X11",
        [] {
            // The server comes first, since both the display list and the input are opened on its
            // display name.
            auto server = std::make_shared<tarnvik::testing::PrivateXServer>(QSize(640, 480));
            // The display list reads the private server's own display; its main display is
            // dereferenced below, so that server must report one.
            const auto display = platform::X11DisplayList(server->displayName()).mainDisplay();
            return ScreenInputUnderTest {
                std::make_shared<platform::X11ScreenInput>(*display, server->displayName()),
                [server] { server->stop(); }, server};
        }},
    {"Synthetic",
        [] {
            // Real-time pacing makes the synthetic frames come at clock speed, as the pace check
            // on timestamps needs.
            auto source = std::make_shared<tarnvik::testing::SyntheticScreenSource>(QSize(640, 480),
                tarnvik::testing::SyntheticScreenSource::Pattern::movingBars,
                std::make_shared<tarnvik::testing::SyntheticTimeline>(
                    tarnvik::testing::SyntheticTimeline::Pacing::realTime));
            return ScreenInputUnderTest {
                source, [source] { source->fail(QStringLiteral("the display went away")); }, nullptr};
        }},
};

// What every screen input promises, real or fake, to the session that runs it.
class ScreenInputConformance : public ::testing::TestWithParam<ScreenInputFactory> {
protected:
    void SetUp() override
    {
        m_subject = GetParam().make();
        // Every setting is made before any test calls start, so each test's first start uses them.
        input().setMinFrameDuration(50ms);
        input().setCapturesCursor(false);
        input().setCapturesMouseClicks(false);
    }

    void TearDown() override
    {
        // Tests have often stopped the input already, so stop must also be accepted on an input
        // that is not running.
        input().stop();
        // Assigning an empty subject replaces its members in declaration order, so the input goes
        // before the environment that must outlive it.
        m_subject = {};
    }

    platform::ScreenInput& input() { return *m_subject.input; }

    ScreenInputUnderTest m_subject;
};

TEST_P(ScreenInputConformance, DeliversFramesOfItsCropAtItsPaceOnAThreadOfItsOwn)
{
    // A crop of 101 × 61 points must come out as 100 × 60 frames, the nearest even size below.
    input().setCropRect(QRectF(10, 20, 101, 61));
    auto sink = std::make_shared<SampleCollector>();

    input().start(sink);
    ASSERT_TRUE(tarnvik::testing::waitForSamples(*sink, 8));
    // Stopped before the samples are read, so no frame arrives while they are checked.
    input().stop();

    const auto frames = sink->samples();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].type, platform::MediaType::video);
        EXPECT_EQ(frames[i].frameSize, QSize(100, 60)) << "an even size, as the encoder needs";
        EXPECT_NE(frames[i].thread, std::this_thread::get_id());
        if (i > 0) {
            EXPECT_GT(frames[i].ptsUs, frames[i - 1].ptsUs);
        }
    }
    const auto spanUs = frames.back().ptsUs - frames.front().ptsUs;
    // Worked example: 8 frames span 7 intervals, and at one frame each 50 ms their average must be
    // at least 45 000 µs, which leaves 5 ms of slack for timing.
    EXPECT_GE(spanUs / std::int64_t(frames.size() - 1), 45'000) << "at most one frame each 50 ms";
    EXPECT_TRUE(sink->failures().isEmpty());
}

TEST_P(ScreenInputConformance, NothingArrivesAfterItsStopAndItStartsAgain)
{
    tarnvik::testing::expectNothingAfterItsStopAndAStartAgain(input(), 2);
}

TEST_P(ScreenInputConformance, RefusesASecondStartAndAnAreaOffItsDisplay)
{
    tarnvik::testing::expectASecondStartRefused(input());

    input().setCropRect(QRectF(5000, 5000, 100, 100));
    // On a 640 × 480 display a crop at 5000, 5000 leaves no area, so start must throw.
    EXPECT_ANY_THROW(input().start(std::make_shared<SampleCollector>()));
}

TEST_P(ScreenInputConformance, ASettingChangedWhileItRunsTakesEffectAtItsNextStart)
{
    input().setCropRect(QRectF(0, 0, 200, 100));
    auto sink = std::make_shared<SampleCollector>();
    input().start(sink);
    ASSERT_TRUE(tarnvik::testing::waitForSamples(*sink, 2));

    // Changed while frames still arrive; the frames up to the fourth must all keep the first
    // crop's size.
    input().setCropRect(QRectF(0, 0, 100, 50));
    ASSERT_TRUE(tarnvik::testing::waitForSamples(*sink, 4));
    input().stop();
    for (const auto& frame : sink->samples())
        EXPECT_EQ(frame.frameSize, QSize(200, 100));

    auto next = std::make_shared<SampleCollector>();
    input().start(next);
    ASSERT_TRUE(tarnvik::testing::waitForSamples(*next, 2));
    // Only the first frame of the new start is checked for the smaller crop.
    EXPECT_EQ(next->samples().front().frameSize, QSize(100, 50));
}

TEST_P(ScreenInputConformance, ADisplayThatGoesAwayIsToldOnceAndEndsTheCapture)
{
    tarnvik::testing::expectALostDeviceToldOnce(input(), m_subject.takeDisplayAway, 2);
}

INSTANTIATE_TEST_SUITE_P(Implementations, ScreenInputConformance,
    ::testing::ValuesIn(screenInputImplementations),
    [](const ::testing::TestParamInfo<ScreenInputFactory>& info) { return std::string(info.param.name); });

} // namespace
