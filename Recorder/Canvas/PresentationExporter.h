#pragma once

#include "Recorder/Canvas/Presentation.h"

#include <QString>

namespace tarnvik::recorder {

// A presentation's outline as plain text: each slide's outline, a line of three hyphens between
// slides (also around slides without text), the whole trimmed at both ends.
struct PresentationExporter {
    Presentation presentation;

    QString toPlainText() const;
};

} // namespace tarnvik::recorder
