#pragma once

#include <QObject>

namespace tarnvik::auth {

// The signed-in state of one user: viewer, channel, OAuth token and the clients made for them. The
// application shell holds one while signed in, hands it to the windows it opens, reads `isStaff` and
// hears when the service stops accepting it; the service client implements it.
//
// Main thread only.
class Session : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Session() override;

    // True when the signed-in channel's subdomain is exactly "tarnvik".
    virtual bool isStaff() const = 0;

    // Whether the service has stopped accepting the session (its token can no longer be renewed).
    bool isUnauthorized() const { return m_isUnauthorized; }

signals:
    // The service no longer accepts the session: the user has to sign in again. Once per session.
    void didBecomeUnauthorized();

protected:
    // Marks the session as no longer accepted and tells the listeners, the first time only.
    void becomeUnauthorized();

private:
    bool m_isUnauthorized = false;
};

} // namespace tarnvik::auth
