#include "Tarnvik/Shell/AppProxy.h"

#include "Util/Observable.h"

namespace tarnvik::app {

void AppProxy::setAction(AppAction action)
{
    m_action = action;
    // A copy: a subscriber may send another action while it handles this one (a window that cannot
    // open says so), and every later subscriber still hears this one.
    const std::optional<AppAction> sent(std::move(action));
    emit actionChanged(sent);
}

void AppProxy::setUpdateAvailable(bool updateAvailable)
{
    util::publish(this, m_updateAvailable, updateAvailable, &AppProxy::updateAvailableChanged);
}

} // namespace tarnvik::app
