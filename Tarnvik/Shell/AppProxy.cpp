#include "Tarnvik/Shell/AppProxy.h"

#include "Util/Observable.h"

namespace tarnvik::app {

void AppProxy::setAction(AppAction action)
{
    util::publish(this, m_action, std::optional<AppAction>(std::move(action)), &AppProxy::actionChanged);
}

void AppProxy::setUpdateAvailable(bool updateAvailable)
{
    util::publish(this, m_updateAvailable, updateAvailable, &AppProxy::updateAvailableChanged);
}

} // namespace tarnvik::app
