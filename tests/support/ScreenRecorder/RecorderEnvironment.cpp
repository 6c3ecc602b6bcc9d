/*
 * Assembles a recorder environment from fake camera and microphone providers, synthetic capture
 * devices and a folder. It points user-scope QSettings into that folder, so settings written in
 * tests stay there.
 */
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"

#include <QDir>
#include <QSettings>

namespace tarnvik::testing {

RecorderEnvironment::RecorderEnvironment()
    : cameras(std::make_shared<FakeCaptureDeviceProvider>(QList {camera}, camera)),
      microphones(std::make_shared<FakeCaptureDeviceProvider>(QList {microphone}, microphone)),
      captureDevices(std::make_shared<SyntheticCaptureDevices>())
{
    QSettings::setPath(
        QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("config")));
}

app::ScreenRecorderEnvironment RecorderEnvironment::environment() const
{
    // Each call of the factory makes a new DeviceManager over the same shared providers.
    return {[cameras = cameras, microphones = microphones] {
                return std::make_unique<recorder::DeviceManager>(cameras, microphones);
            },
        captureDevices, util::FileStore(QUrl::fromLocalFile(folder.filePath(QStringLiteral("data")))),
        [screen = screen](std::optional<quint32>) { return std::optional(screen); }};
}

QString RecorderEnvironment::recordingsFolder() const
{
    return folder.filePath(QStringLiteral("data/Recordings"));
}

QStringList RecorderEnvironment::recordings() const
{
    // Lists only the names of files directly in the recordings folder; subfolders are left out.
    return QDir(recordingsFolder()).entryList(QDir::Files);
}

} // namespace tarnvik::testing
