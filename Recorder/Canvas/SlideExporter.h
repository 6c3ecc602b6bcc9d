#pragma once

#include "Recorder/Canvas/Slide.h"

#include <QString>

namespace tarnvik::recorder {

// A slide's outline as plain text: its non-empty text objects back to front, a blank line between
// them, the whole trimmed at both ends.
struct SlideExporter {
    Slide slide;
    qsizetype index = 0; // the slide's place in its presentation, from 0

    QString toPlainText() const;
};

} // namespace tarnvik::recorder
