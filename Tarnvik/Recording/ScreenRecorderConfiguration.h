#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Platform/Screen/Display.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <optional>

namespace tarnvik::app {

// Everything about one recording that the capture engine and its output need: where the file goes,
// what kind of recording it is, what part of which display is captured, whether cursor and clicks are
// drawn, which microphone is recorded and whether the machine's own sound is mixed in. A value: the
// engine and the outputs only read it. Coordinates are points with the origin at the top left of the
// desktop, as everywhere in the program.
class ScreenRecorderConfiguration {
public:
    // Movies are the modes before `gif`.
    enum class Mode {
        canvas = 1,
        video,
        gif,
    };

    // What a screen recording covers; stored in the settings by its raw value.
    enum class Selection {
        fullScreen = 1,
        region,
    };

    // The file must not exist yet (the file store's recording URL).
    explicit ScreenRecorderConfiguration(QUrl url);

    const QUrl& url() const { return m_url; }

    Mode mode = Mode::video;
    bool showCursor = true;
    bool showClicks = true;
    // The captured area in desktop coordinates; absent: the whole display.
    std::optional<QRectF> captureRegion;
    // The RandR output id of the captured display; absent: the main display.
    std::optional<std::uint32_t> displayID;
    // The sound-server source recorded into a movie; absent: a movie without sound input.
    std::optional<platform::CaptureDevice> microphone;
    // Record the microphone together with the machine's own sound, through the audio engine.
    bool captureSystemAudio = false;
    // The captured area's size in points: the region's, or the display's without a region.
    QSizeF size;

    bool isMovie() const { return mode < Mode::gif; }
    // The shortest time between two frames: 1/30 s for movies, 1/10 s for GIFs.
    std::chrono::microseconds minFrameDuration() const;
    // Of the displays, the one `displayID` names, else the main display, else the first.
    std::optional<platform::Display> captureDisplay(const QList<platform::Display>& displays) const;

    static QString rawValue(Selection selection);
    // "fullScreen" and "region" only; anything else is no selection.
    static std::optional<Selection> selection(const QString& rawValue);

    bool operator==(const ScreenRecorderConfiguration&) const = default;

private:
    QUrl m_url;
};

QString modeName(ScreenRecorderConfiguration::Mode mode);

} // namespace tarnvik::app
