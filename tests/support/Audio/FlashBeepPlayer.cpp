/*
 * Runs the external flash-beep program as a child process at the shared geometry and lets tests
 * wait on it through a Qt event loop. It also builds a screen-recorder configuration that matches
 * its window. The child is ended through endProcess on destruction.
 */
#include "tests/support/Audio/FlashBeepPlayer.h"

#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/EndProcess.h"

#include <QEventLoop>
#include <QTimer>

namespace tarnvik::testing {

app::ScreenRecorderConfiguration FlashBeepPlayer::recordingOfIt(const QString& moviePath)
{
    app::ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(moviePath));
    configuration.captureRegion = QRectF(geometry);
    // The output size equals the capture region, so the recording is 160 by 120, like the window.
    configuration.size = configuration.captureRegion->size();
    configuration.microphone =
        platform::CaptureDevice {PrivateSoundServer::microphone, PrivateSoundServer::microphone};
    configuration.captureSystemAudio = true;
    return configuration;
}

FlashBeepPlayer::FlashBeepPlayer()
{
    m_player.setStandardOutputFile(QProcess::nullDevice());
    m_player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_player.start(QStringLiteral(FLASH_BEEP_PROGRAM),
        {QString::number(geometry.x()), QString::number(geometry.y()), QString::number(geometry.width()),
            QString::number(geometry.height())});
    // Waits up to 10 s for the child to start. A start that fails shows later as isRunning being
    // false.
    m_player.waitForStarted(10000);
}

bool FlashBeepPlayer::playFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    QObject::connect(&m_player, &QProcess::finished, &loop, &QEventLoop::quit);
    // The loop is entered only while the player runs. A player that has already ended will not
    // emit finished again, so the wait would last the full duration.
    if (isRunning())
        loop.exec();
    return isRunning();
}

FlashBeepPlayer::~FlashBeepPlayer()
{
    endProcess(m_player);
}

} // namespace tarnvik::testing
