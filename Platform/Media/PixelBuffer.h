#pragma once

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarnvik::platform {

// Memory that holds a frame's pixels: a heap block, or a shared-memory segment the X server writes
// into. A pool hands the same storage out again once its frame is released.
class PixelStorage {
public:
    virtual ~PixelStorage() = default;
    virtual std::uint8_t* bytes() = 0;
    virtual std::size_t byteCount() const = 0;
};

// One captured frame's pixels. The only format is 32-bit BGR0 (bytes blue, green, red, then one that
// means nothing and is usually 0): what an X server with a depth-24 root delivers. Readers must never
// take the fourth byte for alpha.
//
// A frame belongs to one thread at a time: the producer fills it, then hands it on and touches it no
// more. Released frames go back to their pool.
class PixelBuffer {
public:
    PixelBuffer(int width, int height, int bytesPerRow, std::unique_ptr<PixelStorage> storage);

    int width() const { return m_width; }
    int height() const { return m_height; }
    QSize size() const { return {m_width, m_height}; }
    int bytesPerRow() const { return m_bytesPerRow; }
    std::uint8_t* data() { return m_storage->bytes(); }
    const std::uint8_t* data() const { return m_storage->bytes(); }
    std::uint8_t* row(int y) { return data() + std::ptrdiff_t(y) * m_bytesPerRow; }
    const std::uint8_t* row(int y) const { return data() + std::ptrdiff_t(y) * m_bytesPerRow; }
    PixelStorage& storage() { return *m_storage; }

    // Takes the storage back, for the pool that lent it.
    std::unique_ptr<PixelStorage> releaseStorage() { return std::move(m_storage); }

private:
    int m_width;
    int m_height;
    int m_bytesPerRow;
    std::unique_ptr<PixelStorage> m_storage;
};

// A block of ordinary memory, for frames that no X server writes into.
class HeapPixelStorage final : public PixelStorage {
public:
    explicit HeapPixelStorage(std::size_t byteCount);
    std::uint8_t* bytes() override { return m_bytes.get(); }
    std::size_t byteCount() const override { return m_byteCount; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_byteCount;
};

} // namespace tarnvik::platform
