#pragma once

#include "Platform/Media/PixelBuffer.h"

#include <QSize>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tarnvik::platform {

// Lends out frames of one size, at most `capacity` at a time, and takes their storage back when a
// frame is released (on any thread). The capacity is the pipeline's depth: a producer that finds no
// free frame knows the consumer is behind. Any thread may call any function.
class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
public:
    using Allocator = std::function<std::unique_ptr<PixelStorage>(std::size_t byteCount)>;

    // Frames of `size` pixels in BGR0 with rows of width × 4 bytes; heap storage unless told otherwise.
    static std::shared_ptr<PixelBufferPool> create(QSize size, int capacity, Allocator allocate = {});

    QSize size() const { return m_size; }
    int bytesPerRow() const { return m_size.width() * 4; }
    int capacity() const { return m_capacity; }

    // A free frame, or null when all of them are out.
    std::shared_ptr<PixelBuffer> tryAcquire();
    // Makes `count` frames now, so that the first captures do not pay for allocation and page faults.
    void preallocate(int count);

private:
    PixelBufferPool(QSize size, int capacity, Allocator allocate);
    std::shared_ptr<PixelBuffer> lend(std::unique_lock<std::mutex>& lock);
    void giveBack(std::unique_ptr<PixelStorage> storage);

    QSize m_size;
    int m_capacity;
    Allocator m_allocate;
    std::mutex m_mutex; // guards m_free and m_lentCount
    std::vector<std::unique_ptr<PixelStorage>> m_free;
    int m_lentCount = 0;
};

} // namespace tarnvik::platform
