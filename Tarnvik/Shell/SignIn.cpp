/*
 * Setters publish the sign-in state to the view through their change signals. The copy button puts
 * the stored page address on the clipboard, and the button calls the controller's handler.
 */
#include "Tarnvik/Shell/SignIn.h"

#include "Util/Observable.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tarnvik::app {

void SignIn::setIsLoading(bool isLoading)
{
    util::publish(this, m_isLoading, isLoading, &SignIn::isLoadingChanged);
}

void SignIn::setFailureMessage(const QString& failureMessage)
{
    util::publish(this, m_failureMessage, failureMessage, &SignIn::failureMessageChanged);
}

void SignIn::setPageAddress(const QString& pageAddress)
{
    util::publish(this, m_pageAddress, pageAddress, &SignIn::pageAddressChanged);
}

void SignIn::copyPageAddress() const
{
    QGuiApplication::clipboard()->setText(m_pageAddress);
}

void SignIn::signIn()
{
    // With no handler set, a press does nothing.
    if (signInHandler)
        signInHandler();
}

} // namespace tarnvik::app
