/*
 * The public face of the movie writer. Each call forwards to a MovieWriterCore, which is shared
 * with the writer's thread and with every input added here. Because of that sharing, a finish
 * still running outlives this object.
 */
#include "Platform/FFmpeg/MovieWriter.h"

#include "Platform/FFmpeg/MovieWriterCore.h"
#include "Platform/Media/NewFile.h"

namespace tarnvik::platform {

MovieWriter::MovieWriter(QString path)
    : m_path(std::move(path)), m_core(std::make_shared<MovieWriterCore>(m_path))
{
    // Checked before anything is written: no file exists yet, since startWriting() makes it.
    NewFile::checkCanCreate(m_path);
}

MovieWriter::~MovieWriter()
{
    // Cancels and then joins the writer's thread. A finish still queued is dropped, and its
    // completion is still called.
    m_core->shutDown();
}

bool MovieWriter::canAdd(const MovieWriterInput& input) const
{
    // Refuses an input already tied to a core (its weak pointer not expired) or whose type is
    // already present. Inputs are only taken before writing starts.
    return input.m_core.expired() && !m_core->hasTrack(input.mediaType())
        && m_core->status() == AssetWriterStatus::unknown;
}

void MovieWriter::add(const std::shared_ptr<MovieWriterInput>& input)
{
    if (!input || !canAdd(*input))
        throw MediaError(
            MediaErrorKind::invalidArgument, QStringLiteral("the movie writer cannot add this input"));
    // Dispatches on the input's settings variant to the matching addTrack overload.
    std::visit([this](const auto& settings) { m_core->addTrack(settings); }, input->m_settings);
    input->m_core = m_core;
}

bool MovieWriter::startWriting()
{
    return m_core->startWriting();
}

void MovieWriter::startSession(std::int64_t sourceTimeUs)
{
    m_core->startSession(sourceTimeUs);
}

AssetWriterStatus MovieWriter::status() const
{
    return m_core->status();
}

std::optional<MediaError> MovieWriter::error() const
{
    return m_core->error();
}

std::optional<MediaError> MovieWriter::rewriteError() const
{
    return m_core->rewriteError();
}

void MovieWriter::finishWriting(std::function<void()> completion)
{
    m_core->finish(std::move(completion));
}

void MovieWriter::cancelWriting()
{
    m_core->cancel();
}

} // namespace tarnvik::platform
