/*
 * Never captures: start ignores the sink and always throws unavailable with the stored reason, and
 * stop does nothing.
 */
#include "Platform/Media/NullAudioInput.h"

#include "Platform/Media/MediaError.h"

namespace tarnvik::platform {

NullAudioInput::NullAudioInput(QString reason) : m_reason(std::move(reason))
{
}

QString NullAudioInput::description() const
{
    return QStringLiteral("<NullAudioInput>");
}

void NullAudioInput::start(std::shared_ptr<SampleSink>)
{
    throw MediaError(MediaErrorKind::unavailable, QStringLiteral("unavailable: ") + m_reason);
}

} // namespace tarnvik::platform
