#pragma once

#include "Util/Error.h"

namespace tarnvik::platform {

enum class SoundServerErrorKind {
    unavailable = 1, // there is no sound server to ask
    connectionFailed, // it could not be reached, or the connection broke
    operationFailed, // it refused a request (no such device, a module that would not load)
    streamFailed, // a record or playback stream could not start or ended on the server's side
    notResponding, // it did not answer in time (it hangs, or was stopped)
};

// The error of everything that talks to the sound server; the message names what was asked and the
// server's own reason ("loading module-null-sink: Module initialization failed").
class SoundServerError : public util::KindedError<SoundServerErrorKind> {
public:
    using KindedError::KindedError;
};

} // namespace tarnvik::platform
