#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace tarnvik::recorder {

// The movie preview of the upload views: a media player for the file, shown in a VideoOutput, that
// plays only when the user asks. Each load() makes a new player for the file, as the views do each
// time they are shown. In QML (import Tarnvik.Recorder):
//   PreviewPlayer { id: preview; videoOutput: output }
//   Component.onCompleted: preview.load(model.videoUrl)
// Main thread only.
class PreviewPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)

public:
    explicit PreviewPlayer(QObject* parent = nullptr);
    ~PreviewPlayer() override;

    QObject* videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject* output);
    // None before the first load().
    QMediaPlayer* player() const { return m_player.get(); }
    bool isPlaying() const;

    // A new player for the file, paused at its start, in place of the one before.
    Q_INVOKABLE void load(const QUrl& file);
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void pause();

signals:
    void videoOutputChanged(QObject* output);
    void isPlayingChanged(bool isPlaying);

private:
    QPointer<QObject> m_videoOutput;
    // Made at the first play; declared before the player, which plays into it until it goes.
    std::unique_ptr<QAudioOutput> m_audioOutput;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace tarnvik::recorder
