#pragma once

#include <QUrl>

#include <optional>

class QMediaPlayer;

namespace tarnvik::platform {

// What views ask of a media player (the upload window's preview). Main thread, as the player.

// The URL of the file or stream the player plays; absent when it has nothing to play, or plays from a
// device that has no URL.
std::optional<QUrl> currentUrl(const QMediaPlayer& player);
bool isPlaying(const QMediaPlayer& player);
// Pauses a playing player, else plays.
void togglePlayback(QMediaPlayer& player);

} // namespace tarnvik::platform
