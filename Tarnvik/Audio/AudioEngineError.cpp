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
    return QStringLiteral("unknown (%1)").arg(int(kind));
}

} // namespace

AudioEngineError::AudioEngineError(Kind kind) : KindedError(kind, name(kind), std::nullopt)
{
}

} // namespace tarnvik::app
