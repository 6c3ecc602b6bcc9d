#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

namespace tarnvik::platform {

// Keeps the large blocks that work on one frame frees, for the same work on the next frame. The GIF
// pipeline needs the same few blocks of up to several megabytes for every frame; the allocator maps each
// block that large afresh and unmaps it when it is freed, and faulting its pages in again costs more than
// the work on the frame. Blocks of minimumSize bytes and more are kept, up to `capacity` of them (the
// oldest goes first); smaller ones go straight back to the allocator. What is kept is freed with the
// cache. Any thread may call any function.
class LargeBlockCache {
public:
    static constexpr std::size_t minimumSize = 128 * 1024;

    explicit LargeBlockCache(std::size_t capacity) : m_capacity(capacity) { }
    ~LargeBlockCache();
    LargeBlockCache(const LargeBlockCache&) = delete;
    LargeBlockCache& operator=(const LargeBlockCache&) = delete;

    // A block of `size` bytes from the cache, or from none (null): a kept block of exactly that size
    // when there is one. Null when there is no memory.
    static void* allocate(LargeBlockCache* cache, std::size_t size);
    // Takes back a block that allocate() gave, with any cache or none: the cache keeps it if it is large.
    static void release(LargeBlockCache* cache, void* block);

    std::size_t keptCount() const;

private:
    std::size_t m_capacity;
    mutable std::mutex m_mutex; // guards m_kept
    std::deque<void*> m_kept; // the blocks' headers, oldest first
};

} // namespace tarnvik::platform
