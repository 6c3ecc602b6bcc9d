#include "Tarnvik/WindowKit/ViewRelease.h"

namespace tarnvik::app {

void releaseView(QQuickView& window)
{
    window.hide();
    // An empty source deletes the root object, and with it every item and binding of the view.
    window.setSource(QUrl());
}

} // namespace tarnvik::app
