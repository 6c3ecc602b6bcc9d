#pragma once

#include "Util/DeleteLater.h"

#include <QQuickView>

#include <memory>
#include <type_traits>

namespace tarnvik::app {

// A window's QML view reads models that the window, its controller or their owner keep. Once one of them
// has gone, nothing of the view may run again: its bindings would read a model that is no longer there.
// So every window releases its view before the models it shows go: the owner of a window lets go of it
// through ViewPtr, declared after the models; a window whose view shows its own members releases it in
// its destructor (ScreenRegionPickerWindow); and a window controller released with deleteLater releases
// its view as that deletion begins (HostingWindowController).

// Takes the window off the screen and deletes its QML objects at once, so that nothing of its view is
// evaluated again. The window itself stays, empty, until its owner lets it go. Never inside one of the
// view's own events (a click, a key): its owner lets go of it on a later turn.
void releaseView(QQuickView& window);

// Lets go of a window, or of a window controller (its window()): the view is released at once, the
// object itself deleted with deleteLater.
struct ReleaseView {
    template <typename Owned>
    void operator()(Owned* owned) const
    {
        if (!owned)
            return;
        if constexpr (std::is_base_of_v<QQuickView, Owned>)
            releaseView(*owned);
        else
            releaseView(owned->window());
        util::DeleteLater {}(owned);
    }
};

// How an owner keeps a window or a window controller whose view shows models the owner (or the
// controller) keeps too: declared after them, it releases the view before they go.
template <typename Owned>
using ViewPtr = std::unique_ptr<Owned, ReleaseView>;

} // namespace tarnvik::app
