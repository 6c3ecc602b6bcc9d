/*
 * Puts a size header in front of every block, so that release() can tell whether a block is large
 * whichever cache it is given, or none. Large freed blocks are kept in a deque that is searched
 * for an exact size match.
 */
#include "Platform/Gif/LargeBlockCache.h"

#include <algorithm>
#include <cstdlib>

namespace tarnvik::platform {

namespace {

// In front of every block: its size, padded so that the block keeps malloc's alignment.
struct alignas(std::max_align_t) Header {
    std::size_t size;
};

Header* headerOf(void* block)
{
    return static_cast<Header*>(block) - 1;
}

} // namespace

LargeBlockCache::~LargeBlockCache()
{
    // The deque holds the headers, which are the pointers malloc returned.
    for (void* header : m_kept)
        std::free(header);
}

void* LargeBlockCache::allocate(LargeBlockCache* cache, std::size_t size)
{
    if (cache && size >= minimumSize) {
        std::lock_guard lock(cache->m_mutex);
        const auto kept = std::find_if(cache->m_kept.begin(), cache->m_kept.end(),
            [size](void* header) { return static_cast<Header*>(header)->size == size; });
        if (kept != cache->m_kept.end()) {
            auto* header = static_cast<Header*>(*kept);
            cache->m_kept.erase(kept);
            return header + 1;
        }
    }
    // A fresh block: malloc's result is the header, and the caller gets the bytes just past it.
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header)
        return nullptr;
    header->size = size;
    return header + 1;
}

void LargeBlockCache::release(LargeBlockCache* cache, void* block)
{
    if (!block)
        return;
    Header* header = headerOf(block);
    if (cache && header->size >= minimumSize) {
        std::lock_guard lock(cache->m_mutex);
        cache->m_kept.push_back(header);
        // Over capacity the oldest kept block is freed instead; with capacity 8, the ninth large
        // release frees the first one kept.
        if (cache->m_kept.size() <= cache->m_capacity)
            return;
        header = static_cast<Header*>(cache->m_kept.front());
        cache->m_kept.pop_front();
    }
    std::free(header);
}

std::size_t LargeBlockCache::keptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_kept.size();
}

} // namespace tarnvik::platform
