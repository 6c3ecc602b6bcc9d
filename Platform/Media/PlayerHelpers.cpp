/*
 * Small queries and one toggle over a QMediaPlayer, all read from its source and playback state.
 */
#include "Platform/Media/PlayerHelpers.h"

#include <QMediaPlayer>

namespace tarnvik::platform {

std::optional<QUrl> currentUrl(const QMediaPlayer& player)
{
    // A player reading from a QIODevice has no meaningful URL, even if a source is set.
    if (player.sourceDevice() || player.source().isEmpty())
        return std::nullopt;
    return player.source();
}

bool isPlaying(const QMediaPlayer& player)
{
    return player.playbackState() == QMediaPlayer::PlayingState;
}

void togglePlayback(QMediaPlayer& player)
{
    if (isPlaying(player))
        player.pause();
    else
        player.play();
}

} // namespace tarnvik::platform
