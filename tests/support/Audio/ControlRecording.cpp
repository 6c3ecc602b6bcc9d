/*
 * Starts ffmpeg on construction, capturing the flash-beep player's window region from the X
 * display and the loopback monitor's sound into one H.264/AAC file for a set number of seconds.
 * finish waits up to a minute for that file and reports whether ffmpeg exited normally with code
 * 0. Destruction kills a capture that is still running.
 */
#include "tests/support/Audio/ControlRecording.h"

#include "tests/support/Audio/FlashBeepPlayer.h"

namespace tarnvik::testing {

ControlRecording::ControlRecording(const QString& moviePath, int seconds)
{
    const QRect window = FlashBeepPlayer::geometry;
    // ffmpeg's errors pass through to the test's stderr, while its stdout is thrown away.
    m_ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    m_ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-nostdin", "-f", "x11grab", "-framerate", "30", "-video_size",
            QStringLiteral("%1x%2").arg(window.width()).arg(window.height()), "-i",
            QStringLiteral("%1+%2,%3").arg(qEnvironmentVariable("DISPLAY")).arg(window.x()).arg(window.y()),
            "-f", "pulse", "-fragment_size", "1920", "-i", "TarnvikDevice.monitor", "-t",
            QString::number(seconds), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
            "-c:a", "aac", "-y", moviePath});
}

ControlRecording::~ControlRecording()
{
    if (m_ffmpeg.state() != QProcess::NotRunning) {
        m_ffmpeg.kill();
        // Waits up to 5 s after the kill so the process has ended before the QProcess is
        // destroyed.
        m_ffmpeg.waitForFinished(5000);
    }
}

bool ControlRecording::finish()
{
    return m_ffmpeg.waitForFinished(60000) && m_ffmpeg.exitStatus() == QProcess::NormalExit
        && m_ffmpeg.exitCode() == 0;
}

} // namespace tarnvik::testing
