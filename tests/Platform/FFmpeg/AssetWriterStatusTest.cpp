/*
 * Checks that status names follow the enum: writing by its value, 4 by number as "cancelled", and
 * an unknown number such as 7 as "unknown: 7".
 */
#include "Platform/FFmpeg/AssetWriterStatus.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;

TEST(AssetWriterStatusTest, NamesStatesIncludingUnknownNumbers)
{
    EXPECT_EQ(platform::assetWriterStatusName(int(platform::AssetWriterStatus::writing)),
        QStringLiteral("writing"));
    EXPECT_EQ(platform::assetWriterStatusName(4), QStringLiteral("cancelled"));
    EXPECT_EQ(platform::assetWriterStatusName(7), QStringLiteral("unknown: 7"));
}
