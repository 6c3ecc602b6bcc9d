#pragma once

#include "Platform/Media/PixelBuffer.h"
#include "Platform/X11/X11Connection.h"

#include <memory>
#include <xcb/shm.h>

namespace tarnvik::platform {

// Frame memory shared with the X server (MIT-SHM): the server writes a grab straight into it. The
// segment is marked for removal as soon as both sides have it mapped, so it never outlives the
// program, even one that is killed.
class ShmPixelStorage final : public PixelStorage {
public:
    // Throws ScreenCaptureError when the segment cannot be made or the server cannot map it.
    ShmPixelStorage(std::shared_ptr<X11Connection> connection, std::size_t byteCount);
    ~ShmPixelStorage() override;

    std::uint8_t* bytes() override { return m_bytes; }
    std::size_t byteCount() const override { return m_byteCount; }
    xcb_shm_seg_t segment() const { return m_segment; }

private:
    std::shared_ptr<X11Connection> m_connection;
    std::size_t m_byteCount;
    std::uint8_t* m_bytes = nullptr;
    xcb_shm_seg_t m_segment = 0;
};

} // namespace tarnvik::platform
