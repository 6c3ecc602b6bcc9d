#include "Tarnvik/Shell/SignIn.h"

#include "Util/Observable.h"

namespace tarnvik::app {

void SignIn::setIsLoading(bool isLoading)
{
    util::publish(this, m_isLoading, isLoading, &SignIn::isLoadingChanged);
}

void SignIn::signIn()
{
    if (signInHandler)
        signInHandler();
}

} // namespace tarnvik::app
