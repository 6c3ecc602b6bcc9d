#pragma once

#include "Tarnvik/WindowKit/WindowController.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace tarnvik::auth {
class Session;
}

namespace tarnvik::app {

// The window the signed-out coordinator shows: it signs the user in and hands over the new session.
class SignInWindow : public virtual WindowController {
public:
    using SessionHandler = std::function<void(std::shared_ptr<auth::Session> session)>;

    // Called once with the session of a successful sign-in.
    virtual void setSessionHandler(SessionHandler handler) = 0;
    // A "tarnvik://auth…" URL opened with the application: the sign-in page's redirect.
    virtual void handleRedirect(const QUrl& url) = 0;
    // Shows the message where the window tells what went wrong, until the next sign-in starts.
    virtual void showMessage(const QString& message) = 0;
};

} // namespace tarnvik::app
