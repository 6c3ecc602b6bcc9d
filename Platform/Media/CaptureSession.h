#pragma once

#include "Platform/Media/CaptureInput.h"
#include "Platform/Media/CaptureOutput.h"
#include "Platform/Media/MediaError.h"

#include <QList>

#include <functional>
#include <memory>

namespace tarnvik::platform {

// Connects capture inputs to outputs and runs them: every sample of an input goes to the output that
// takes its media type. Configuration happens between beginConfiguration() and commitConfiguration();
// an input or output the session cannot take is refused by canAdd…() and, if added anyway, by add…()
// with a MediaError. A session that is dropped without being started starts nothing.
//
// One thread (the engine's session queue) configures, starts and stops a session; samples flow on
// the inputs' own threads.
class CaptureSession {
public:
    // Hears that an input stopped capturing on its own while the session ran (MediaError kind
    // captureFailed, naming the input and why). Called on that input's thread, at most once per input
    // and run; it must return quickly and leave the stop to the session's own thread. The session goes on
    // running the other inputs until it is stopped.
    using RuntimeErrorHandler = std::function<void(const MediaError& error)>;

    CaptureSession();
    ~CaptureSession(); // stops running
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    void beginConfiguration();
    void commitConfiguration();

    // False for an input that is in a session already and for a second input of the same media type
    // (the session mixes nothing).
    bool canAddInput(const CaptureInput& input) const;
    void addInput(std::shared_ptr<CaptureInput> input);
    // False for an output that is in a session already and for one that takes a media type another
    // output takes.
    bool canAddOutput(const CaptureOutput& output) const;
    void addOutput(std::shared_ptr<CaptureOutput> output);

    // Set before startRunning(); a later change takes effect at the next start.
    void setRuntimeErrorHandler(RuntimeErrorHandler handler) { m_runtimeErrorHandler = std::move(handler); }

    const QList<std::shared_ptr<CaptureInput>>& inputs() const { return m_inputs; }
    const QList<std::shared_ptr<CaptureOutput>>& outputs() const { return m_outputs; }

    // Starts every input. Throws MediaError when the configuration is still open or an input cannot
    // start; the inputs started before are stopped again.
    void startRunning();
    // Stops every input; when it returns no sample is being delivered any more.
    void stopRunning();
    bool isRunning() const { return m_isRunning; }

private:
    class Router;

    int m_configurationDepth = 0;
    bool m_isRunning = false;
    QList<std::shared_ptr<CaptureInput>> m_inputs;
    QList<std::shared_ptr<CaptureOutput>> m_outputs;
    RuntimeErrorHandler m_runtimeErrorHandler;
    std::shared_ptr<Router> m_router; // fixed while the session runs; the inputs' threads read it
};

} // namespace tarnvik::platform
