#pragma once

#include "Auth/OAuthConfig.h"
#include "Auth/Stage.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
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
    // Why the last resume found a stored session but could not resume it (the keyring could not be
    // read), in words for the user; empty when nothing was stored or it resumed. Empty by default.
    virtual QString resumeProblem() const;
    // Stores the token, then the archive, reading the session before it first waits. Throws AuthError
    // when either cannot be kept (an older archive then stays as it was). A session stored here is stored
    // again whenever it changes (a refreshed token, a newer viewer).
    virtual QCoro::Task<> save(const Session& session) = 0;
    // Revokes the session's token on the service, then removes the archive and the token. When the
    // revocation fails it throws and removes nothing.
    virtual QCoro::Task<> destroy(std::shared_ptr<Session> session) = 0;
    // Signs out on this computer alone, without asking the service: removes the archive, the token and
    // the deprecated token. Never throws; what cannot be removed is logged.
    virtual QCoro::Task<> removeAllSessions() = 0;

    // Called on the main thread when a session could not be stored again after it changed by itself (a
    // refreshed token); the store has logged it. Without it, the sign-in may be lost at the next start.
    std::function<void(const std::exception& error)> resaveFailureHandler;
};

} // namespace tarnvik::auth
