#pragma once

#include "Api/OAuth/OAuthToken.h"
#include "Auth/SessionArchive.h"
#include "Auth/SessionStore.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class QSettings;

namespace tarnvik::platform {
class SecretStore;
}

namespace tarnvik::auth {

class ServiceSession;

// Keeps the signed-in session across restarts, in two parts: the archive of viewer and channel in the
// user defaults under "session", and the OAuth token in the keyring under "oauthToken" (service
// "Tarnvik"). The token never goes into a settings file, and the settings file is kept readable by its
// owner alone (0600), as the archive names the viewer and their e-mail. Sessions it has saved or resumed
// are saved again whenever their token is refreshed or their viewer changes.
//
// Main thread only. The keyring is another process, so its work is asynchronous: the stored token is
// read once, before the shell starts (loadSavedToken); a sign-out or a removal lets the writes under
// way finish before it removes anything.
class KeychainSessionStore final : public QObject, public SessionStore {
    Q_OBJECT

public:
    static inline const QString keychainService = QStringLiteral("Tarnvik");
    static inline const QString archiveKey = QStringLiteral("session");
    static inline const QString tokenKey = QStringLiteral("oauthToken");
    // An old bearer token that nothing writes any more; removed whenever a token is saved.
    static inline const QString deprecatedTokenKey = QStringLiteral("token");

    // The user defaults are the program's standard settings, or the settings file given.
    explicit KeychainSessionStore(std::shared_ptr<platform::SecretStore> keychain, QString settingsFile = {});
    ~KeychainSessionStore() override;

    // Reads the stored token, for resumeSavedSession(). Never throws: a failure is kept and logged there.
    QCoro::Task<> loadSavedToken() override;

    // The session of the stored archive and the token read by loadSavedToken(), made with the given stage,
    // user agent and OAuth settings; none (logged) when either is missing or unreadable. An expired token
    // still resumes: the first rejected request refreshes it.
    std::shared_ptr<Session> resumeSavedSession(
        const Stage& stage, const QString& userAgent, const OAuthConfig& oauthConfig) override;
    QString resumeProblem() const override { return m_resumeProblem; }
    // The token first (and the old "token" item removed), then the archive. Throws AuthError:
    // foreignSession for a session not made by the Tarnvik service client, storageFailed when the keyring
    // cannot keep the token or the settings file the archive. A session whose later save fails by itself
    // is logged ("saving session data: …") and reported to resaveFailureHandler.
    QCoro::Task<> save(const Session& session) override;
    // Signs out: revokes the session on the service, then removes the archive and the token. When the
    // service cannot be reached or fails, this computer forgets the sign-in all the same (logged), so
    // that a user can always sign out. Throws AuthError when the keyring cannot remove the token (the
    // archive is gone by then).
    QCoro::Task<> destroy(std::shared_ptr<Session> session) override;
    // Removes "session", "oauthToken" and "token"; no session is saved again afterwards. Never throws:
    // an item the keyring cannot remove is logged.
    QCoro::Task<> removeAllSessions() override;

    // The stored archive; none (logged) when there is none or it cannot be read.
    std::optional<SessionArchive> archivedSession() const;

    // The token under "oauthToken" by itself. Reading and removing it wait for the saves under way; the
    // token is never logged.
    // The stored token, read anew from the keyring. Throws AuthError storageFailed when the keyring holds
    // none or cannot be read, and when what it holds is no token (the JSON error, in words).
    QCoro::Task<api::OAuthToken> oauthToken();
    // Removes the old "token" item (a failure to is ignored), then keeps the session's token under
    // "oauthToken"; the archive is not touched. Throws AuthError: foreignSession for a session not made
    // by the Tarnvik service client, storageFailed when the keyring cannot keep the token.
    QCoro::Task<> saveOAuthToken(const Session& session);
    // Keeps the given token under "oauthToken"; the old "token" item and the archive stay. Throws
    // AuthError storageFailed when the keyring cannot keep it.
    QCoro::Task<> saveOAuthToken(api::OAuthToken token);
    // Removes "oauthToken"; the archive and the old "token" item stay. Throws AuthError storageFailed
    // when the keyring cannot remove it.
    QCoro::Task<> removeOAuthToken();

    // The deprecated bearer token under "token", which nothing here writes or signs in with: whether one
    // can be read; the token itself (throws AuthError storageFailed when there is none or it cannot be
    // read); the token when one can be read, as the start of a move to OAuth; and its removal (throws
    // AuthError storageFailed). The token is never logged.
    QCoro::Task<bool> hasDeprecatedToken();
    QCoro::Task<QString> deprecatedToken();
    QCoro::Task<std::optional<QString>> requiresMigrationToOAuth();
    QCoro::Task<> removeDeprecatedToken();

signals:
    void pendingWritesFinished();

private:
    static const ServiceSession& serviceSession(const Session& session);
    // Saves the session again whenever it asks to be, until the sessions are removed.
    void watch(const ServiceSession& session);
    void saveChangedSession(ServiceSession* session);
    QCoro::Task<> saveAgain(ServiceSession* session);
    // The token first (after removing the old "token" item when asked to), then the archive if there is
    // one, counted among the writes under way that a sign-out or a removal waits for.
    QCoro::Task<> write(std::optional<QByteArray> archive, QByteArray token, bool removingDeprecatedToken);
    QCoro::Task<> writeToken(QByteArray token, bool removingDeprecatedToken);
    void writeArchive(const QByteArray& archive) const;
    QCoro::Task<> waitForPendingWrites();
    std::unique_ptr<QSettings> userDefaults() const;

    std::shared_ptr<platform::SecretStore> m_keychain;
    QString m_settingsFile;
    // The token loadSavedToken() read, or why it could not.
    std::variant<std::monostate, api::OAuthToken, QString> m_savedToken;
    int m_pendingWrites = 0;
    QString m_resumeProblem;
    // The sessions this store saves again when they ask, until every session is removed.
    QList<QMetaObject::Connection> m_watches;
};

} // namespace tarnvik::auth
