#include "tests/support/Audio/FlashBeepPlayer.h"

#include "tests/support/Audio/PrivateSoundServer.h"

#include <QEventLoop>
#include <QTimer>

namespace tarnvik::testing {

app::ScreenRecorderConfiguration FlashBeepPlayer::recordingOfIt(const QString& moviePath)
{
    app::ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(moviePath));
    configuration.captureRegion = QRectF(geometry);
    configuration.size = configuration.captureRegion->size();
    configuration.microphone =
        platform::CaptureDevice {PrivateSoundServer::microphone, PrivateSoundServer::microphone};
    configuration.captureSystemAudio = true;
    return configuration;
}

FlashBeepPlayer::FlashBeepPlayer()
{
    // The beep is made sample by sample, so that it starts exactly on the second.
    const QString pattern =
        QStringLiteral("nullsrc=s=%1x%2:r=100,format=gray,"
                       "geq=lum='if(lt(X,W/2),if(lt(mod(T,1),0.1),255,0),255*mod(T,1))'[out0];"
                       "aevalsrc='if(lt(mod(t,1),0.1),0.8*sin(2*PI*1000*t),0)':s=48000[out1]")
            .arg(geometry.width())
            .arg(geometry.height());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("pulseaudio"));
    m_player.setProcessEnvironment(environment);
    m_player.setStandardOutputFile(QProcess::nullDevice());
    m_player.setStandardErrorFile(QProcess::nullDevice());
    m_player.start(QStringLiteral("ffplay"),
        {QStringLiteral("-loglevel"), QStringLiteral("quiet"), QStringLiteral("-nostats"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), pattern,
            QStringLiteral("-noborder"), QStringLiteral("-left"), QString::number(geometry.x()),
            QStringLiteral("-top"), QString::number(geometry.y())});
    m_player.waitForStarted(10000);
}

bool FlashBeepPlayer::playFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    QObject::connect(&m_player, &QProcess::finished, &loop, &QEventLoop::quit);
    if (isRunning())
        loop.exec();
    return isRunning();
}

FlashBeepPlayer::~FlashBeepPlayer()
{
    m_player.terminate();
    if (!m_player.waitForFinished(5000))
        m_player.kill();
    m_player.waitForFinished(5000);
}

} // namespace tarnvik::testing
