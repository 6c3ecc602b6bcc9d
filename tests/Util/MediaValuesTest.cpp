#include "Util/MediaValues.h"

#include "Util/Units.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace tarnvik;
using util::DevicePosition;

TEST(MediaValuesTest, NamesStatesIncludingUnknownNumbers)
{
    EXPECT_EQ(util::playerItemStatusName(1), QStringLiteral("readyToPlay"));
    EXPECT_EQ(util::playerItemStatusName(9), QStringLiteral("unknown (9)"));
    EXPECT_EQ(util::timeControlStatusName(1), QStringLiteral("waiting"));
    EXPECT_EQ(util::timeControlStatusName(2), QStringLiteral("playing"));
    EXPECT_EQ(util::timeControlStatusName(-1), QStringLiteral("unknown (-1)"));
}

TEST(MediaValuesTest, OrdersAndDescribesCameraPositions)
{
    EXPECT_LT(util::sortPriority(DevicePosition::front), util::sortPriority(DevicePosition::back));
    EXPECT_LT(util::sortPriority(DevicePosition::back), util::sortPriority(DevicePosition::unspecified));
    EXPECT_EQ(util::sortPriority(DevicePosition(7)), 100);
    EXPECT_EQ(util::debugDescription(DevicePosition::front), QStringLiteral("front"));
    EXPECT_EQ(util::debugDescription(DevicePosition::unspecified), QStringLiteral("unknown"));
}

TEST(MediaValuesTest, TurnsOrientationsIntoAngles)
{
    using util::VideoOrientation;
    const double pi = std::numbers::pi;
    EXPECT_DOUBLE_EQ(
        util::angleOffsetFromPortraitOrientation(VideoOrientation::portrait, DevicePosition::front), pi);
    EXPECT_DOUBLE_EQ(
        util::angleOffsetFromPortraitOrientation(VideoOrientation::portrait, DevicePosition::back), 0);
    EXPECT_DOUBLE_EQ(
        util::angleOffsetFromPortraitOrientation(VideoOrientation::portraitUpsideDown, DevicePosition::front),
        0);
    EXPECT_DOUBLE_EQ(
        util::angleOffsetFromPortraitOrientation(VideoOrientation::portraitUpsideDown, DevicePosition::back),
        pi);
    EXPECT_DOUBLE_EQ(
        util::angleOffsetFromPortraitOrientation(VideoOrientation::landscapeRight, DevicePosition::back),
        -pi / 2);
    EXPECT_DOUBLE_EQ(
        util::angleOffsetFromPortraitOrientation(VideoOrientation::landscapeLeft, DevicePosition::front),
        pi / 2);

    using util::ImageOrientation;
    EXPECT_TRUE(util::isPortrait(ImageOrientation::downMirrored));
    EXPECT_FALSE(util::isPortrait(ImageOrientation::left));
    EXPECT_DOUBLE_EQ(util::rotationForDefault(ImageOrientation::upMirrored), 0);
    EXPECT_DOUBLE_EQ(util::rotationForDefault(ImageOrientation::down), pi);
    EXPECT_DOUBLE_EQ(util::rotationForDefault(ImageOrientation::leftMirrored), pi / 2);
    EXPECT_DOUBLE_EQ(util::rotationForDefault(ImageOrientation::right), -pi / 2);
}

TEST(UnitsTest, MillisecondsAsSeconds)
{
    EXPECT_DOUBLE_EQ(util::asSeconds(20), 0.02);
    EXPECT_DOUBLE_EQ(util::asSeconds(0), 0);
    EXPECT_DOUBLE_EQ(util::asSeconds(-1500), -1.5);
}
