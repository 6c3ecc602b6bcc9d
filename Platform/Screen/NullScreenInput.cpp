/*
 * The sink passed to start is ignored; start throws the unavailable error with the stored reason,
 * and stop does nothing.
 */
#include "Platform/Screen/NullScreenInput.h"

#include "Platform/Screen/ScreenCaptureError.h"

namespace tarnvik::platform {

NullScreenInput::NullScreenInput(QString reason) : m_reason(std::move(reason))
{
}

QString NullScreenInput::description() const
{
    return QStringLiteral("<NullScreenInput>");
}

void NullScreenInput::start(std::shared_ptr<SampleSink>)
{
    throw ScreenCaptureError::unavailable(m_reason);
}

} // namespace tarnvik::platform
