#pragma once

#include "Util/Error.h"

namespace tarnvik::app {

enum class AudioEngineErrorKind {
    driverActivationFailed = 1,
    aggregateDeviceCreationFailed,
};

// The system-audio engine's error. Its kinds carry no text of their own: the message is the kind's
// name, as a log line shows the error; reason() says what went wrong in words for the person recording.
class AudioEngineError : public util::KindedError<AudioEngineErrorKind> {
public:
    explicit AudioEngineError(Kind kind);

    QString reason() const;
};

} // namespace tarnvik::app
