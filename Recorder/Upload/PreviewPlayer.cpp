#include "Recorder/Upload/PreviewPlayer.h"

#include "Platform/Media/PlayerHelpers.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace tarnvik::recorder {

PreviewPlayer::PreviewPlayer(QObject* parent) : QObject(parent)
{
}

PreviewPlayer::~PreviewPlayer() = default;

void PreviewPlayer::setVideoOutput(QObject* output)
{
    m_videoOutput = output;
    if (m_player)
        m_player->setVideoOutput(output);
    emit videoOutputChanged(output);
}

bool PreviewPlayer::isPlaying() const
{
    return m_player && platform::isPlaying(*m_player);
}

void PreviewPlayer::load(const QUrl& file)
{
    // The outputs serve one player at a time.
    m_player.reset();
    auto player = std::make_unique<QMediaPlayer>();
    if (m_audioOutput)
        player->setAudioOutput(m_audioOutput.get());
    player->setVideoOutput(m_videoOutput.get());
    player->setSource(file);
    // Paused, not stopped: the first picture shows.
    player->pause();
    connect(
        player.get(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
            emit isPlayingChanged(state == QMediaPlayer::PlayingState);
        });
    m_player = std::move(player);
    emit isPlayingChanged(false);
}

void PreviewPlayer::togglePlayback()
{
    if (!m_player)
        return;
    // The sound output is made when the user first plays: a preview only looked at opens no sound device.
    if (!m_audioOutput)
        m_audioOutput = std::make_unique<QAudioOutput>();
    m_player->setAudioOutput(m_audioOutput.get());
    platform::togglePlayback(*m_player);
}

void PreviewPlayer::pause()
{
    if (m_player)
        m_player->pause();
}

} // namespace tarnvik::recorder
