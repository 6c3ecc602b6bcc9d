#include "Recorder/CanvasViews/ContentSizeSteps.h"

#include "Recorder/Canvas/CanvasMetrics.h"

#include <algorithm>
#include <limits>

namespace tarnvik::recorder {

namespace {

// The stepped size, stopped at a bound it crossed. A size already past a bound (a draft made
// elsewhere) is not pulled back: a step never moves the other way.
double bounded(double stepped, double current, double minimum, double maximum)
{
    return std::clamp(stepped, std::min(minimum, current), std::max(maximum, current));
}

bool step(CanvasObject& object, void (CanvasObject::*change)())
{
    CanvasObject stepped = object;
    (stepped.*change)();
    if (object.isImage())
        stepped.setScale(bounded(
            stepped.scale(), object.scale(), CanvasMetrics::minimumScale, CanvasMetrics::maximumScale));
    else
        stepped.setTextSize(bounded(stepped.textSize(), object.textSize(), CanvasMetrics::minimumTextSize,
            std::numeric_limits<double>::infinity()));
    if (stepped == object)
        return false;
    object = stepped;
    return true;
}

} // namespace

bool enlargeContent(CanvasObject& object)
{
    return step(object, &CanvasObject::increaseContentSize);
}

bool shrinkContent(CanvasObject& object)
{
    return step(object, &CanvasObject::decreaseContentSize);
}

} // namespace tarnvik::recorder
