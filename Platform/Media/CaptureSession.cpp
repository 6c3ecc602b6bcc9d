/*
 * A process-wide set of object addresses keeps each input and output in one session at most.
 * Configuration nests through a depth counter that must be back at zero before a start. Each start
 * builds a Router that fixes which output takes video and which takes audio, and hands that Router
 * to every input as its sink. Outputs hear of the start before any input starts and hear of the
 * stop only after every input has stopped. A failed start undoes exactly the inputs that did
 * start.
 */
#include "Platform/Media/CaptureSession.h"

#include <mutex>
#include <unordered_set>

namespace tarnvik::platform {

namespace {

// Every input and output belongs to one session at most, as a capture device does.
std::mutex membershipMutex;
// Inputs and outputs share this one set, keyed by address. An address leaves the set only when its
// session is destroyed, so until then the object cannot join another session.
std::unordered_set<const void*>& members()
{
    static std::unordered_set<const void*> set; // guarded by membershipMutex
    return set;
}

bool isMember(const void* object)
{
    std::lock_guard lock(membershipMutex);
    return members().contains(object);
}

} // namespace

// Passes each sample from an input's thread to the output of its media type, and an input's failure to
// the session's handler. The routes and the handler are fixed while the session runs.
class CaptureSession::Router final : public SampleSink {
public:
    Router(const QList<std::shared_ptr<CaptureOutput>>& outputs, RuntimeErrorHandler runtimeErrorHandler)
        : m_runtimeErrorHandler(std::move(runtimeErrorHandler))
    {
        // Any type other than video lands in the audio slot. canAddOutput() refuses two outputs
        // for one type, so no slot is overwritten, e.g. a VideoDataOutput fills m_video alone.
        for (const auto& output : outputs)
            for (MediaType type : output->mediaTypes())
                (type == MediaType::video ? m_video : m_audio) = output;
    }

    void receive(const SampleBuffer& sample) override
    {
        // A sample with no output for its type is dropped without a word, e.g. a screen input in a
        // session that has only an audio output.
        if (const auto& output = route(sample.mediaType()))
            output->receive(sample);
    }

    void receiveDrop(const SampleBuffer& sample) override
    {
        if (const auto& output = route(sample.mediaType()))
            output->receiveDrop(sample);
    }

    void inputDidFail(const CaptureInput& input, const QString& reason) override
    {
        // The handler was copied when the Router was built, so a setRuntimeErrorHandler() call
        // during a run does not reach this one. Example message: "<ScreenInput …> stopped
        // capturing: <reason>".
        if (m_runtimeErrorHandler)
            m_runtimeErrorHandler(MediaError(MediaErrorKind::captureFailed,
                QStringLiteral("%1 stopped capturing: %2").arg(input.description(), reason)));
    }

private:
    const std::shared_ptr<CaptureOutput>& route(MediaType type) const
    {
        return type == MediaType::video ? m_video : m_audio;
    }

    const RuntimeErrorHandler m_runtimeErrorHandler;
    std::shared_ptr<CaptureOutput> m_video;
    std::shared_ptr<CaptureOutput> m_audio;
};

CaptureSession::CaptureSession() = default;

CaptureSession::~CaptureSession()
{
    // Stopping first means no capture thread is still routing samples while the addresses are
    // released, which frees the objects for another session.
    stopRunning();
    std::lock_guard lock(membershipMutex);
    for (const auto& input : m_inputs)
        members().erase(input.get());
    for (const auto& output : m_outputs)
        members().erase(output.get());
}

void CaptureSession::beginConfiguration()
{
    // Calls nest: two beginConfiguration() calls need two commits before startRunning() accepts
    // the session.
    ++m_configurationDepth;
}

void CaptureSession::commitConfiguration()
{
    // An unmatched commit throws instead of letting the depth go negative.
    if (m_configurationDepth == 0)
        throw MediaError(MediaErrorKind::invalidState,
            QStringLiteral("commitConfiguration() without beginConfiguration()"));
    --m_configurationDepth;
}

bool CaptureSession::canAddInput(const CaptureInput& input) const
{
    // The set also holds this session's own members, so adding the same input twice is refused
    // here.
    if (isMember(&input))
        return false;
    for (const auto& existing : m_inputs)
        if (existing->mediaType() == input.mediaType())
            return false;
    return true;
}

void CaptureSession::addInput(std::shared_ptr<CaptureInput> input)
{
    // A null input is refused and named "(none)" in the message.
    if (!input || !canAddInput(*input))
        throw MediaError(MediaErrorKind::invalidArgument,
            QStringLiteral("the session cannot add the input %1")
                .arg(input ? input->description() : QStringLiteral("(none)")));
    {
        std::lock_guard lock(membershipMutex);
        members().insert(input.get());
    }
    m_inputs.append(std::move(input));
}

bool CaptureSession::canAddOutput(const CaptureOutput& output) const
{
    if (isMember(&output))
        return false;
    for (const auto& existing : m_outputs)
        for (MediaType type : output.mediaTypes())
            if (existing->mediaTypes().contains(type))
                return false;
    return true;
}

void CaptureSession::addOutput(std::shared_ptr<CaptureOutput> output)
{
    if (!output || !canAddOutput(*output))
        throw MediaError(MediaErrorKind::invalidArgument,
            QStringLiteral("the session cannot add the output %1")
                .arg(output ? output->description() : QStringLiteral("(none)")));
    {
        std::lock_guard lock(membershipMutex);
        members().insert(output.get());
    }
    m_outputs.append(std::move(output));
}

void CaptureSession::startRunning()
{
    if (m_isRunning)
        return;
    if (m_configurationDepth > 0)
        throw MediaError(
            MediaErrorKind::invalidState, QStringLiteral("the session's configuration is not committed"));
    // A fresh Router per start takes the current outputs and handler; changes made while running
    // wait for the next start.
    m_router = std::make_shared<Router>(m_outputs, m_runtimeErrorHandler);
    // Outputs are told first so they are ready when the first sample arrives on an input's thread.
    for (const auto& output : m_outputs)
        output->sessionDidStartRunning();
    qsizetype started = 0;
    // started counts the inputs whose start() returned. If the second of three throws, started is
    // 1 and only the first is stopped again; the one that threw is not.
    try {
        for (; started < m_inputs.size(); ++started)
            m_inputs[started]->start(m_router);
    } catch (...) {
        for (qsizetype i = 0; i < started; ++i)
            m_inputs[i]->stop();
        for (const auto& output : m_outputs)
            output->sessionDidStopRunning();
        m_router.reset();
        // The original exception goes on to the caller, and the session stays not running.
        throw;
    }
    m_isRunning = true;
}

void CaptureSession::stopRunning()
{
    if (!m_isRunning)
        return;
    // stop() waits for each capture thread, so by the time outputs hear sessionDidStopRunning() no
    // sample can still reach them.
    for (const auto& input : m_inputs)
        input->stop();
    for (const auto& output : m_outputs)
        output->sessionDidStopRunning();
    m_router.reset();
    m_isRunning = false;
}

} // namespace tarnvik::platform
