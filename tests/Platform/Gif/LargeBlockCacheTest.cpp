/*
 * Checks that LargeBlockCache keeps a released block of at least its minimum size and hands it
 * back only for a later request of exactly that size. It drops smaller blocks, keeps no more than
 * its capacity by letting the oldest go, and accepts blocks made by another cache or by no cache.
 * Every call goes through the static allocate and release, whose cache pointer may be null.
 */
#include "Platform/Gif/LargeBlockCache.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

using tarnvik::platform::LargeBlockCache;

namespace {

// Four times the minimum, so blocks of this size are always ones the cache may keep.
constexpr std::size_t large = 4 * LargeBlockCache::minimumSize;

bool isAligned(const void* block)
{
    // max_align_t is the strictest fundamental alignment, so a block passing this can hold any
    // ordinary type.
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

} // namespace

TEST(LargeBlockCacheTest, ALargeBlockComesBackForTheNextOfItsSizeAndASmallOneIsNeverKept)
{
    LargeBlockCache cache(4);
    void* block = LargeBlockCache::allocate(&cache, large);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(isAligned(block));
    // Touches every byte of the requested size before the block is kept.
    std::memset(block, 0xab, large);
    LargeBlockCache::release(&cache, block);
    EXPECT_EQ(cache.keptCount(), 1u);

    // A request 16 bytes larger is not served from the kept block: reuse needs the exact size.
    void* otherSize = LargeBlockCache::allocate(&cache, large + 16);
    EXPECT_NE(otherSize, block);
    EXPECT_EQ(LargeBlockCache::allocate(&cache, large), block);
    // The kept block was handed out again, so the cache holds nothing.
    EXPECT_EQ(cache.keptCount(), 0u);
    LargeBlockCache::release(&cache, block);
    LargeBlockCache::release(&cache, otherSize);

    void* small = LargeBlockCache::allocate(&cache, LargeBlockCache::minimumSize - 1);
    LargeBlockCache::release(&cache, small);
    // Two large blocks were released, so two are kept; the block of minimumSize - 1 adds nothing.
    EXPECT_EQ(cache.keptCount(), 2u);
}

TEST(LargeBlockCacheTest, KeepsAtMostItsCapacityAndTakesBlocksOfNoCacheOrAnother)
{
    LargeBlockCache first(2);
    LargeBlockCache second(2);
    // Made on a thread without a cache, let go of on one with a cache, and the reverse.
    void* blocks[] = {LargeBlockCache::allocate(nullptr, large), LargeBlockCache::allocate(&first, large),
        LargeBlockCache::allocate(&second, large)};
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(isAligned(block));
        LargeBlockCache::release(&first, block);
    }
    EXPECT_EQ(first.keptCount(), 2u) << "the oldest went back to the allocator";
    // The first one kept was blocks[0]: it went; blocks[1] comes back first.
    EXPECT_EQ(LargeBlockCache::allocate(&first, large), blocks[1]);
    LargeBlockCache::release(nullptr, blocks[1]);
    EXPECT_EQ(first.keptCount(), 1u);
}
