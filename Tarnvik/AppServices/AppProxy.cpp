#include "Tarnvik/AppServices/AppProxy.h"

#include "Util/Observable.h"

namespace tarnvik::app {

void AppProxy::perform(AppAction action)
{
    // Each call has its own copy: a receiver may send another action while it handles this one (a
    // window that cannot open says so), and every later receiver still hears this one.
    emit requested(action);
}

void AppProxy::setUpdateAvailable(bool updateAvailable)
{
    util::publish(this, m_updateAvailable, updateAvailable, &AppProxy::updateAvailableChanged);
}

} // namespace tarnvik::app
