/*
 * Every displays() call throws the unavailable error with the reason, so display() and
 * mainDisplay() throw it too.
 */
#include "Platform/Screen/NullDisplayList.h"

#include "Platform/Screen/ScreenCaptureError.h"

namespace tarnvik::platform {

NullDisplayList::NullDisplayList(QString reason) : m_reason(std::move(reason))
{
}

QList<Display> NullDisplayList::displays() const
{
    throw ScreenCaptureError::unavailable(m_reason);
}

} // namespace tarnvik::platform
