#include "Tarnvik/Audio/OwnedModules.h"

#include "Platform/Audio/SoundServerError.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarnvik::app::ownedModules {

namespace {

const QString ownerProperty = QStringLiteral("tarnvik.owner=com.tarnvik.desktop");

// Device names go into a module's argument text; one with spaces, quotes or '=' could add arguments
// of its own, so only plain device names pass.
QString deviceName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.:-]+$"));
    if (!plain.match(name).hasMatch())
        throw platform::SoundServerError(
            platform::SoundServerErrorKind::operationFailed, QStringLiteral("not a device name: ") + name);
    return name;
}

} // namespace

uint32_t loadNullSink(platform::SoundServer& server, const QString& sinkName, const QString& description,
    uint32_t sampleRate, uint8_t channelCount)
{
    // The description is ours and has no quotes; it is quoted for the spaces it may hold.
    return server.loadModule(QStringLiteral("module-null-sink"),
        QStringLiteral("sink_name=%1 rate=%2 channels=%3 format=float32le "
                       "sink_properties='device.description=\"%4\" %5'")
            .arg(deviceName(sinkName))
            .arg(sampleRate)
            .arg(channelCount)
            .arg(description, ownerProperty));
}

bool isOwned(const platform::ModuleInfo& module)
{
    return module.argument.contains(ownerProperty);
}

QList<platform::ModuleInfo> list(platform::SoundServer& server)
{
    QList<platform::ModuleInfo> owned;
    for (const platform::ModuleInfo& module : server.modules()) {
        if (isOwned(module))
            owned.append(module);
    }
    std::sort(owned.begin(), owned.end(),
        [](const auto& first, const auto& second) { return first.index > second.index; });
    return owned;
}

} // namespace tarnvik::app::ownedModules
