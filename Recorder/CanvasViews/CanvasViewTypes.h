#pragma once

#include "Recorder/Canvas/Slideshow.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace tarnvik::recorder {

// The canvas model's controller as QML sees it: views are handed one (SlideEditor.slideshow,
// SlideContainerView.slideshow) and never make one.
struct SlideshowForeign {
    Q_GADGET
    QML_FOREIGN(tarnvik::recorder::Slideshow)
    QML_NAMED_ELEMENT(Slideshow)
    QML_UNCREATABLE("made by the canvas window")
};

} // namespace tarnvik::recorder
