/*
 * Frames are lent out as shared_ptrs whose deleter returns the storage to the pool. A count of
 * lent frames, together with the free list, both guarded by one mutex, enforces the capacity.
 * Storage is reused from the free list, or allocated when that list is empty. A frame can outlive
 * the pool: its deleter holds only a weak reference and then just frees the storage.
 */
#include "Platform/Media/PixelBufferPool.h"

#include "Platform/Media/MediaError.h"

namespace tarnvik::platform {

std::shared_ptr<PixelBufferPool> PixelBufferPool::create(QSize size, int capacity, Allocator allocate)
{
    if (size.isEmpty() || capacity < 1)
        throw MediaError(MediaErrorKind::invalidArgument,
            QStringLiteral("a frame pool needs a size and room for one frame, not %1x%2 × %3")
                .arg(size.width())
                .arg(size.height())
                .arg(capacity));
    if (!allocate)
        allocate = [](std::size_t byteCount) { return std::make_unique<HeapPixelStorage>(byteCount); };
    // Construction goes through a shared_ptr because lend needs weak_from_this.
    return std::shared_ptr<PixelBufferPool>(new PixelBufferPool(size, capacity, std::move(allocate)));
}

PixelBufferPool::PixelBufferPool(QSize size, int capacity, Allocator allocate)
    : m_size(size), m_capacity(capacity), m_allocate(std::move(allocate))
{
}

std::shared_ptr<PixelBuffer> PixelBufferPool::tryAcquire()
{
    std::unique_lock lock(m_mutex);
    if (m_lentCount >= m_capacity)
        return nullptr;
    return lend(lock);
}

void PixelBufferPool::preallocate(int count)
{
    std::lock_guard lock(m_mutex);
    // Frames already lent count toward the target: with capacity 3, one lent and count 5, two free
    // storages are kept ready.
    while (int(m_free.size()) + m_lentCount < std::min(count, m_capacity))
        m_free.push_back(m_allocate(std::size_t(bytesPerRow()) * std::size_t(m_size.height())));
}

std::shared_ptr<PixelBuffer> PixelBufferPool::lend(std::unique_lock<std::mutex>& lock)
{
    std::unique_ptr<PixelStorage> storage;
    if (!m_free.empty()) {
        storage = std::move(m_free.back());
        m_free.pop_back();
    }
    // The slot is counted before the unlock, so concurrent callers cannot lend past capacity while
    // this allocation runs.
    ++m_lentCount;
    if (!storage) {
        // Allocation can be slow (shared memory, page faults); it needs no lock.
        lock.unlock();
        try {
            storage = m_allocate(std::size_t(bytesPerRow()) * std::size_t(m_size.height()));
        } catch (...) {
            lock.lock();
            // A failed allocation gives the slot back before rethrowing.
            --m_lentCount;
            throw;
        }
    }
    std::weak_ptr<PixelBufferPool> pool = weak_from_this();
    return std::shared_ptr<PixelBuffer>(
        new PixelBuffer(m_size.width(), m_size.height(), bytesPerRow(), std::move(storage)),
        [pool](PixelBuffer* buffer) {
            // If the pool is gone, the storage is destroyed along with the buffer.
            if (const auto owner = pool.lock())
                owner->giveBack(buffer->releaseStorage());
            delete buffer;
        });
}

void PixelBufferPool::giveBack(std::unique_ptr<PixelStorage> storage)
{
    std::lock_guard lock(m_mutex);
    // Each giveBack matches one successful lend.
    --m_lentCount;
    m_free.push_back(std::move(storage));
}

} // namespace tarnvik::platform
