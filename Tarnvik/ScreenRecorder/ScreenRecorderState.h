#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

namespace tarnvik::app {

// Where a screen or GIF recording stands.
struct ScreenRecorderState {
    enum class Kind {
        idle = 1, // nothing is recorded: before a recording, after a canceled or failed one
        recording, // a recording was started (set before its engine starts)
        recordingCanceled, // the user canceled it; its file is thrown away
        finishingRecording, // the user stopped it; its file is being finished
        finished, // the file at `url` is complete
    };

    ScreenRecorderState(Kind kind = Kind::idle, QUrl url = {}) : kind(kind), url(std::move(url)) { }
    static ScreenRecorderState finished(QUrl url) { return {Kind::finished, std::move(url)}; }

    Kind kind;
    QUrl url; // the file, for finished

    // "recording", or "finished(file:///…)".
    QString description() const;

    bool operator==(const ScreenRecorderState&) const = default;
};

} // namespace tarnvik::app

Q_DECLARE_METATYPE(tarnvik::app::ScreenRecorderState)
