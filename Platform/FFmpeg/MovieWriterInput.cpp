/*
 * Passes one track's samples to the MovieWriterCore it was added to, which it holds only weakly.
 * Each call first locks m_core. Before the input is added, or once the core is gone, readiness and
 * append report false and markAsFinished does nothing. The media type follows from which settings
 * alternative the variant holds.
 */
#include "Platform/FFmpeg/MovieWriterInput.h"

#include "Platform/FFmpeg/MovieWriterCore.h"

namespace tarnvik::platform {

std::shared_ptr<MovieWriterInput> MovieWriterInput::video(const VideoTrackSettings& settings)
{
    return std::shared_ptr<MovieWriterInput>(new MovieWriterInput(settings));
}

std::shared_ptr<MovieWriterInput> MovieWriterInput::audio(const AudioTrackSettings& settings)
{
    return std::shared_ptr<MovieWriterInput>(new MovieWriterInput(settings));
}

MovieWriterInput::MovieWriterInput(std::variant<VideoTrackSettings, AudioTrackSettings> settings)
    : m_settings(std::move(settings))
{
}

MediaType MovieWriterInput::mediaType() const
{
    return std::holds_alternative<VideoTrackSettings>(m_settings) ? MediaType::video : MediaType::audio;
}

bool MovieWriterInput::isReadyForMoreMediaData() const
{
    const auto core = m_core.lock();
    return core && core->isReady(mediaType());
}

bool MovieWriterInput::append(const SampleBuffer& sample)
{
    const auto core = m_core.lock();
    // A sample of the other media type is refused here, before the core ever sees it.
    return core && sample.mediaType() == mediaType() && core->append(sample);
}

void MovieWriterInput::markAsFinished()
{
    if (const auto core = m_core.lock())
        core->markFinished(mediaType());
}

} // namespace tarnvik::platform
