#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace tarnvik::testing {

// The blocks of a GIF file as a reader sees them: the canvas, the loop extension and each frame's
// delay, read straight from the bytes.
struct GifStructure {
    QSize canvasSize;
    qsizetype headerBytes = 0; // the canvas, its colours and the extensions before the first frame
    std::optional<int> loopCount; // the NETSCAPE2.0 extension's count; 0 loops forever
    std::vector<int> delaysCentiseconds; // one per image
    int imageCount = 0;
    std::vector<qsizetype> imageEnds; // the offset just past each image's data
    bool hasTrailer = false;

    // Throws std::runtime_error when the file is not a well-formed GIF.
    static GifStructure read(const QString& path);
};

} // namespace tarnvik::testing
