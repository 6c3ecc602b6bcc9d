/*
 * Gives each audio-engine error kind a name used as its message, and a reason in words for the
 * person recording. reason() falls back to that message for kinds it does not know.
 */
#include "Tarnvik/Audio/AudioEngineError.h"

namespace tarnvik::app {

namespace {

QString name(AudioEngineErrorKind kind)
{
    switch (kind) {
    case AudioEngineErrorKind::driverActivationFailed:
        return QStringLiteral("driverActivationFailed");
    case AudioEngineErrorKind::aggregateDeviceCreationFailed:
        return QStringLiteral("aggregateDeviceCreationFailed");
    }
    // Reached only for values outside the listed kinds, e.g. an int cast to the enum, which then
    // shows as "unknown (3)".
    return QStringLiteral("unknown (%1)").arg(int(kind));
}

} // namespace

AudioEngineError::AudioEngineError(Kind kind) : KindedError(kind, name(kind), std::nullopt)
{
}

QString AudioEngineError::reason() const
{
    switch (kind()) {
    case AudioEngineErrorKind::driverActivationFailed:
        return QStringLiteral("the sound server did not set up the device that records the machine's sound");
    case AudioEngineErrorKind::aggregateDeviceCreationFailed:
        return QStringLiteral("the microphone to record with the machine's sound is not there");
    }
    // For an unknown kind this is the "unknown (n)" name from the constructor.
    return message();
}

} // namespace tarnvik::app
