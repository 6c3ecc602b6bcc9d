/*
 * Owns a System V shared memory segment of the requested size, mapped in this process and attached
 * to the X server through MIT-SHM, so the server can write frames straight into it. The destructor
 * detaches the server's side and flushes before removing the local mapping.
 */
#include "Platform/X11/ShmPixelStorage.h"

#include "Platform/Screen/ScreenCaptureError.h"

#include <cerrno>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace tarnvik::platform {

ShmPixelStorage::ShmPixelStorage(std::shared_ptr<X11Connection> connection, std::size_t byteCount)
    : m_connection(std::move(connection)), m_byteCount(byteCount)
{
    const int id = shmget(IPC_PRIVATE, byteCount, IPC_CREAT | 0600);
    if (id < 0)
        throw ScreenCaptureError(ScreenCaptureErrorKind::requestFailed,
            QStringLiteral("making a shared frame of %1 bytes: %2")
                .arg(byteCount)
                .arg(QString::fromLocal8Bit(std::strerror(errno))));
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        const int error = errno;
        // The segment is marked for removal on this failure path so it does not outlive the
        // process.
        shmctl(id, IPC_RMID, nullptr);
        throw ScreenCaptureError(ScreenCaptureErrorKind::requestFailed,
            QStringLiteral("mapping a shared frame: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    m_bytes = static_cast<std::uint8_t*>(address);
    m_segment = xcb_generate_id(m_connection->get());
    try {
        m_connection->check(xcb_shm_attach_checked(m_connection->get(), m_segment, std::uint32_t(id), 0),
            "sharing a frame with the X server");
    } catch (...) {
        shmctl(id, IPC_RMID, nullptr);
        shmdt(m_bytes);
        throw;
    }
    // Once both sides are attached, marking the segment for removal lets the kernel free it when
    // the last attachment goes, even if the process dies.
    shmctl(id, IPC_RMID, nullptr);
    // Touch every page now: the first grab into fresh pages is many times slower than the rest.
    std::memset(m_bytes, 0, byteCount);
}

ShmPixelStorage::~ShmPixelStorage()
{
    xcb_shm_detach(m_connection->get(), m_segment);
    // Flushing sends the detach to the server before the local mapping is removed.
    xcb_flush(m_connection->get());
    shmdt(m_bytes);
}

} // namespace tarnvik::platform
