#pragma once

#include "Auth/OAuthConfig.h"
#include "Auth/Stage.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace tarnvik::auth {

class Session;

// Keeps the signed-in session across restarts: the archive of viewer and channel in the user
// defaults ("session") and the OAuth token in the keychain ("oauthToken").
class SessionStore {
public:
    virtual ~SessionStore();

    // Reads what the store keeps in another process (the keyring answers asynchronously); awaited once,
    // before resumeSavedSession(). Never throws: a failure shows as no saved session. Nothing by default.
    virtual QCoro::Task<> loadSavedToken();
    // The stored session made with the given stage, user agent and OAuth settings; nothing when none
    // is stored or it cannot be read (logged). Never throws.
    virtual std::shared_ptr<Session> resumeSavedSession(
        const Stage& stage, const QString& userAgent, const OAuthConfig& oauthConfig) = 0;
    // Stores the token, then the archive. Throws for a session it cannot store; a store whose writes
    // finish later (the keyring answers asynchronously) logs their failure instead.
    virtual void save(const Session& session) = 0;
    // Revokes the session's token on the service, then removes the archive and the token. When the
    // revocation fails it throws and removes nothing.
    virtual QCoro::Task<> destroy(std::shared_ptr<Session> session) = 0;
};

} // namespace tarnvik::auth
