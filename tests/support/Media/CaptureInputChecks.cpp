#include "tests/support/Media/CaptureInputChecks.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tarnvik::testing {

bool waitForSamples(const SampleCollector& sink, std::size_t count)
{
    return QTest::qWaitFor([&] { return sink.sampleCount() >= count; }, 10'000);
}

void expectNothingAfterItsStopAndAStartAgain(platform::CaptureInput& input, std::size_t enough)
{
    auto sink = std::make_shared<SampleCollector>();
    input.start(sink);
    ASSERT_TRUE(waitForSamples(*sink, enough));

    input.stop();
    const std::size_t delivered = sink->sampleCount();
    EXPECT_FALSE(QTest::qWaitFor([&] { return sink->sampleCount() > delivered; }, 200));

    auto next = std::make_shared<SampleCollector>();
    input.start(next);
    EXPECT_TRUE(waitForSamples(*next, enough));
    EXPECT_EQ(sink->sampleCount(), delivered) << "the new run's samples go to its own sink";
    input.stop();
}

void expectASecondStartRefused(platform::CaptureInput& input)
{
    input.start(std::make_shared<SampleCollector>());
    EXPECT_ANY_THROW(input.start(std::make_shared<SampleCollector>()));
    input.stop();
}

void expectALostDeviceToldOnce(
    platform::CaptureInput& input, const std::function<void()>& takeDeviceAway, std::size_t enough)
{
    auto sink = std::make_shared<SampleCollector>();
    input.start(sink);
    ASSERT_TRUE(waitForSamples(*sink, enough));

    takeDeviceAway();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink->failures().isEmpty(); }, 10'000));
    EXPECT_FALSE(sink->failures().front().isEmpty()) << "the failure says why";
    const std::size_t delivered = sink->sampleCount();
    EXPECT_FALSE(
        QTest::qWaitFor([&] { return sink->sampleCount() > delivered || sink->failures().size() > 1; }, 200));
    input.stop();
    EXPECT_EQ(sink->failures().size(), 1);
}

} // namespace tarnvik::testing
