/*
 * Splits a session into a keyring token and a settings archive, and writes, reads and removes the
 * two. Every save goes through write(), which counts itself in m_pendingWrites and emits
 * pendingWritesFinished when the count is back at zero. Sign-out, removal and token reads wait on
 * that count first, so a save already under way cannot put data back or hand back an older token.
 * Saved or resumed sessions are watched through needsSaving and saved again until destroy() or
 * removeAllSessions() disconnects them. The start-up token read is kept in m_savedToken, so
 * resuming needs no wait on the keyring.
 */
#include "Auth/KeychainSessionStore.h"

#include "Auth/AuthError.h"
#include "Auth/Logging.h"
#include "Auth/ServiceSession.h"
#include "Platform/Secrets/SecretStore.h"
#include "Util/FileStore.h"

#include <QCoroSignal>
#include <QSettings>

namespace tarnvik::auth {

KeychainSessionStore::KeychainSessionStore(
    std::shared_ptr<platform::SecretStore> keychain, QString settingsFile)
    : m_keychain(std::move(keychain)), m_settingsFile(std::move(settingsFile))
{
}

KeychainSessionStore::~KeychainSessionStore() = default;

std::unique_ptr<QSettings> KeychainSessionStore::userDefaults() const
{
    // No file given means the default QSettings of the application's organization and name;
    // otherwise the given path as an INI file. Each call opens a fresh object, which writes its
    // changes back when it is destroyed at the latest.
    if (m_settingsFile.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
}

const ServiceSession& KeychainSessionStore::serviceSession(const Session& session)
{
    // A dynamic_cast of a pointer yields null instead of throwing, so every other Session kind
    // falls through to the foreignSession error.
    if (const auto* service = dynamic_cast<const ServiceSession*>(&session))
        return *service;
    throw AuthError(AuthErrorKind::foreignSession,
        QStringLiteral("This session was not signed in through the Tarnvik service, so it cannot be kept."));
}

QCoro::Task<> KeychainSessionStore::loadSavedToken()
{
    try {
        // A failed read and an undecodable token both end as text here, so m_savedToken holds the
        // token or the reason and never carries an exception on.
        m_savedToken = api::OAuthToken::decoded(co_await m_keychain->read(tokenKey));
    } catch (const std::exception& error) {
        m_savedToken = util::describe(error);
    }
}

std::optional<SessionArchive> KeychainSessionStore::archivedSession() const
{
    const QVariant data = userDefaults()->value(archiveKey);
    // An absent key is the ordinary first-run case and is logged only at debug level; an archive
    // that fails to decode is logged as an error.
    if (!data.isValid()) {
        logger().debug(QStringLiteral("No saved session data found"));
        return std::nullopt;
    }
    try {
        return SessionArchive::decoded(data.toByteArray());
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("unarchiving last session: ") + util::describe(error));
        return std::nullopt;
    }
}

std::shared_ptr<Session> KeychainSessionStore::resumeSavedSession(
    const Stage& stage, const QString& userAgent, const OAuthConfig& oauthConfig)
{
    // Cleared on each call, so resumeProblem() speaks only of the latest attempt; it stays empty
    // when there is simply no archive.
    m_resumeProblem.clear();
    const std::optional<SessionArchive> archive = archivedSession();
    if (!archive)
        return nullptr;
    // m_savedToken holds monostate when loadSavedToken() has not run and text when it failed; both
    // give no session and a problem the user can read.
    const auto* token = std::get_if<api::OAuthToken>(&m_savedToken);
    if (!token) {
        const auto* failure = std::get_if<QString>(&m_savedToken);
        const QString reason = failure ? *failure : QStringLiteral("the keyring was not read");
        logger().error(QStringLiteral("resuming saved session: ") + reason);
        m_resumeProblem =
            QStringLiteral("Tarnvik couldn't read your sign-in from the keyring (%1), so you have "
                           "to sign in again.")
                .arg(reason);
        return nullptr;
    }
    auto session = std::make_shared<ServiceSession>(
        archive->viewer, archive->channel, *token, oauthConfig, stage, userAgent);
    // Watched from the start, so the first token refresh of a resumed session is saved even if
    // save() is never called for it.
    watch(*session);
    return session;
}

void KeychainSessionStore::watch(const ServiceSession& session)
{
    // With Qt::UniqueConnection a second connect for the same session and slot returns an invalid
    // connection, which converts to false, so saving one session twice adds no second watch.
    if (const QMetaObject::Connection watching = connect(&session, &ServiceSession::needsSaving, this,
            &KeychainSessionStore::saveChangedSession, Qt::UniqueConnection))
        m_watches.append(watching);
}

void KeychainSessionStore::saveChangedSession(ServiceSession* session)
{
    saveAgain(session);
}

// No caller receives this task's error, so a failure stops here: it is logged, then passed to
// resaveFailureHandler when one is set.
QCoro::Task<> KeychainSessionStore::saveAgain(ServiceSession* session)
{
    try {
        co_await save(*session);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("saving session data: ") + util::describe(error));
        if (resaveFailureHandler)
            resaveFailureHandler(error);
    }
}

QCoro::Task<> KeychainSessionStore::save(const Session& session)
{
    const ServiceSession& service = serviceSession(session);
    // Connected before the first wait, so a refresh that arrives during this write already
    // triggers another save.
    watch(service);
    // Read before the first wait: the caller need not keep the session meanwhile.
    std::optional<QByteArray> archive = SessionArchive {service.viewer(), service.channel()}.encoded();
    QByteArray token = service.oauthToken().encoded();
    co_await write(std::move(archive), std::move(token), true);
}

QCoro::Task<> KeychainSessionStore::waitForPendingWrites()
{
    // A loop, not one wait: another write can start between the signal and this coroutine
    // resuming, so the count is checked again. Returns at once when nothing is pending.
    while (m_pendingWrites > 0)
        co_await qCoro(this, &KeychainSessionStore::pendingWritesFinished);
}

QCoro::Task<> KeychainSessionStore::writeToken(QByteArray token, bool removingDeprecatedToken)
{
    if (removingDeprecatedToken) {
        try {
            co_await m_keychain->remove(deprecatedTokenKey);
        } catch (const std::exception&) {
            // An item that could not be removed does no harm: nothing signs in with it.
        }
    }
    try {
        co_await m_keychain->write(tokenKey, token);
    } catch (const std::exception& error) {
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("Your sign-in could not be kept in the keyring: ") + util::describe(error));
    }
}

QCoro::Task<> KeychainSessionStore::write(
    std::optional<QByteArray> archive, QByteArray token, bool removingDeprecatedToken)
{
    // Counted before the first wait, so a sign-out that starts while the keyring is busy already
    // sees this write. Example: two overlapping saves take the count to 1, then 2, then 1 with no
    // signal, and 0 with one.
    ++m_pendingWrites;
    // The failure is held rather than left to propagate, so the count always drops and the signal
    // fires before the error reaches the caller; otherwise the waiters would never resume.
    std::exception_ptr failure;
    try {
        co_await writeToken(std::move(token), removingDeprecatedToken);
        // The archive is written only after the token is kept, so a failed token write leaves the
        // settings file untouched. The token-only saves pass no archive.
        if (archive)
            writeArchive(*archive);
    } catch (...) {
        failure = std::current_exception();
    }
    if (--m_pendingWrites == 0)
        emit pendingWritesFinished();
    if (failure)
        std::rethrow_exception(failure);
}

void KeychainSessionStore::writeArchive(const QByteArray& archive) const
{
    const std::unique_ptr<QSettings> defaults = userDefaults();
    try {
        // The file is restricted before the archive, which names the viewer, goes into it; when
        // that fails, nothing is written.
        util::FileStore::makePrivate(QUrl::fromLocalFile(defaults->fileName()));
    } catch (const std::exception& error) {
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral(
                "Your sign-in could not be kept: the settings file %1 cannot be made private (%2).")
                .arg(defaults->fileName(), util::describe(error)));
    }
    defaults->setValue(archiveKey, archive);
    // sync() writes now so that status() reflects this write, and a failure becomes storageFailed
    // instead of being lost at destruction.
    defaults->sync();
    if (defaults->status() != QSettings::NoError)
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("Your sign-in could not be kept: the settings file %1 cannot be written.")
                .arg(defaults->fileName()));
}

QCoro::Task<> KeychainSessionStore::destroy(std::shared_ptr<Session> session)
{
    const auto service = std::dynamic_pointer_cast<ServiceSession>(session);
    if (!service)
        throw AuthError(AuthErrorKind::foreignSession,
            QStringLiteral(
                "This session was not signed in through the Tarnvik service, so it cannot be signed out."));
    // A token refreshed from now on is no reason to store the session again.
    disconnect(service.get(), nullptr, this, nullptr);
    // Waiting after the disconnect means no new save can start while the writes under way finish,
    // so none of them can undo the removal below.
    co_await waitForPendingWrites();

    try {
        co_await service->destroy();
    } catch (const std::exception& error) {
        // Keeping the credentials would leave the user unable to sign out while offline.
        logger().error(QStringLiteral("signing out: the session could not be ended on the service (")
            + util::describe(error) + QStringLiteral("); it is removed from this computer all the same"));
    }
    // The temporary QSettings is destroyed at the end of this statement, which writes the removal
    // back.
    userDefaults()->remove(archiveKey);
    try {
        co_await m_keychain->remove(tokenKey);
    } catch (const std::exception& error) {
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("Your sign-in could not be removed from the keyring: ") + util::describe(error));
    }
    logger().debug(QStringLiteral("session destroyed"));
}

QCoro::Task<> KeychainSessionStore::removeAllSessions()
{
    // No session asks to be stored again from now on; a write under way ends before anything goes.
    for (const QMetaObject::Connection& watching : std::exchange(m_watches, {}))
        disconnect(watching);
    co_await waitForPendingWrites();
    userDefaults()->remove(archiveKey);
    // Each key is tried even when the other fails, so one item the keyring cannot remove does not
    // keep the rest.
    for (const QString& key : {tokenKey, deprecatedTokenKey}) {
        try {
            co_await m_keychain->remove(key);
        } catch (const std::exception& error) {
            logger().error(
                QStringLiteral("removing \"%1\" from the keyring: %2").arg(key, util::describe(error)));
        }
    }
    logger().debug(QStringLiteral("all sessions removed"));
}

QCoro::Task<api::OAuthToken> KeychainSessionStore::oauthToken()
{
    // Waiting first means that a token saved just before is the one read back.
    co_await waitForPendingWrites();
    QByteArray stored;
    try {
        stored = co_await m_keychain->read(tokenKey);
    } catch (const std::exception& error) {
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("Your sign-in could not be read from the keyring: ") + util::describe(error));
    }
    try {
        co_return api::OAuthToken::decoded(stored);
    } catch (const std::exception& error) {
        // The decoding error names keys and JSON kinds, never the values it read.
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("The sign-in kept in the keyring is no token: ") + util::describe(error));
    }
}

QCoro::Task<> KeychainSessionStore::saveOAuthToken(const Session& session)
{
    // Read before the first wait: the caller need not keep the session meanwhile.
    QByteArray token = serviceSession(session).oauthToken().encoded();
    std::optional<QByteArray> noArchive;
    co_await write(std::move(noArchive), std::move(token), true);
}

QCoro::Task<> KeychainSessionStore::saveOAuthToken(api::OAuthToken token)
{
    QByteArray encoded = token.encoded();
    std::optional<QByteArray> noArchive;
    co_await write(std::move(noArchive), std::move(encoded), false);
}

QCoro::Task<> KeychainSessionStore::removeOAuthToken()
{
    // A save under way would otherwise put the token back after it was removed.
    co_await waitForPendingWrites();
    try {
        co_await m_keychain->remove(tokenKey);
    } catch (const std::exception& error) {
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("Your sign-in could not be removed from the keyring: ") + util::describe(error));
    }
}

QCoro::Task<QString> KeychainSessionStore::deprecatedToken()
{
    QByteArray token;
    try {
        token = co_await m_keychain->read(deprecatedTokenKey);
    } catch (const std::exception& error) {
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("The old sign-in could not be read from the keyring: ") + util::describe(error));
    }
    co_return QString::fromUtf8(token);
}

QCoro::Task<bool> KeychainSessionStore::hasDeprecatedToken()
{
    // Any failure to read, absence included, counts as no old token; an item that reads back empty
    // still counts as one.
    co_return (co_await requiresMigrationToOAuth()).has_value();
}

QCoro::Task<std::optional<QString>> KeychainSessionStore::requiresMigrationToOAuth()
{
    std::optional<QString> token;
    try {
        token = co_await deprecatedToken();
    } catch (const std::exception&) {
        // No old sign-in to move: nothing is asked of the user.
    }
    co_return token;
}

QCoro::Task<> KeychainSessionStore::removeDeprecatedToken()
{
    try {
        co_await m_keychain->remove(deprecatedTokenKey);
    } catch (const std::exception& error) {
        throw AuthError(AuthErrorKind::storageFailed,
            QStringLiteral("The old sign-in could not be removed from the keyring: ")
                + util::describe(error));
    }
}

} // namespace tarnvik::auth
