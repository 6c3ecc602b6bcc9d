#pragma once

#include "Platform/Media/SampleBuffer.h"

#include <QList>
#include <QString>

namespace tarnvik::platform {

// Where a capture session delivers samples: a data output that hands them to a delegate, or a movie
// file output that writes them itself. The session calls receive() and receiveDrop() on the inputs'
// capture threads; they must return quickly and never block on the consumer.
class CaptureOutput {
public:
    virtual ~CaptureOutput() = default;

    // The media types the output takes; a session gives each type to one output only.
    virtual QList<MediaType> mediaTypes() const = 0;
    virtual QString description() const = 0;

    virtual void receive(const SampleBuffer& sample) = 0;
    virtual void receiveDrop(const SampleBuffer& sample) = 0;

    // Called by the session on the thread that starts or stops it; the default does nothing.
    virtual void sessionDidStartRunning() { }
    virtual void sessionDidStopRunning() { }
};

} // namespace tarnvik::platform
