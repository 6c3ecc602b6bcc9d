/*
 * The buffer takes ownership of its storage; heap storage is a zero-filled byte array of exactly
 * the requested size.
 */
#include "Platform/Media/PixelBuffer.h"

namespace tarnvik::platform {

PixelBuffer::PixelBuffer(int width, int height, int bytesPerRow, std::unique_ptr<PixelStorage> storage)
    : m_width(width), m_height(height), m_bytesPerRow(bytesPerRow), m_storage(std::move(storage))
{
}

HeapPixelStorage::HeapPixelStorage(std::size_t byteCount)
    : m_bytes(std::make_unique<std::uint8_t[]>(byteCount)), m_byteCount(byteCount)
{
}

} // namespace tarnvik::platform
