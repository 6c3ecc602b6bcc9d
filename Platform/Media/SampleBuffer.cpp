#include "Platform/Media/SampleBuffer.h"

namespace tarnvik::platform {

QString mediaTypeName(MediaType type)
{
    switch (type) {
    case MediaType::video:
        return QStringLiteral("video");
    case MediaType::audio:
        return QStringLiteral("audio");
    }
    return QStringLiteral("unknown");
}

SampleBuffer SampleBuffer::video(
    std::shared_ptr<const PixelBuffer> pixels, std::int64_t ptsUs, std::int64_t durationUs)
{
    SampleBuffer sample;
    sample.m_mediaType = MediaType::video;
    sample.m_ptsUs = ptsUs;
    sample.m_durationUs = durationUs;
    sample.m_isValid = true;
    sample.m_pixels = std::move(pixels);
    return sample;
}

SampleBuffer SampleBuffer::audio(std::shared_ptr<const AudioBlock> sound, std::int64_t ptsUs)
{
    SampleBuffer sample;
    sample.m_mediaType = MediaType::audio;
    sample.m_ptsUs = ptsUs;
    if (sound && sound->sampleRate > 0)
        sample.m_durationUs = sound->frameCount() * 1'000'000 / sound->sampleRate;
    sample.m_isValid = true;
    sample.m_sound = std::move(sound);
    return sample;
}

SampleBuffer SampleBuffer::dropped(MediaType type, std::int64_t ptsUs)
{
    SampleBuffer sample;
    sample.m_mediaType = type;
    sample.m_ptsUs = ptsUs;
    sample.m_isValid = true;
    return sample;
}

QString SampleBuffer::description() const
{
    QString content = QStringLiteral("no data");
    if (m_pixels)
        content = QStringLiteral("%1x%2").arg(m_pixels->width()).arg(m_pixels->height());
    else if (m_sound)
        content = QStringLiteral("%1 frames at %2 Hz").arg(m_sound->frameCount()).arg(m_sound->sampleRate);
    return QStringLiteral("<SampleBuffer %1 %2 pts %3 s>")
        .arg(mediaTypeName(m_mediaType), content, QString::number(ptsSeconds(), 'f', 6));
}

} // namespace tarnvik::platform
