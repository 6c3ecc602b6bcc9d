// The stored session over an in-memory keyring and a settings file of the test's own: what is kept
// where, what resumes, and what a sign-out leaves.
#include "Auth/KeychainSessionStore.h"

#include "Auth/AuthError.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Secrets/FakeSecretStore.h"
#include "tests/support/Service/SessionFixture.h"

#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using auth::KeychainSessionStore;
using auth::ServiceSession;
using Endpoint = support::LoopbackTarnvikService::Endpoint;

namespace {

// Each test gets its own temporary folder, loopback service, fake keyring and a store built on the
// keyring and the settings path. The keyring is shared by pointer, so a second store built on it,
// as resumeAfterRestart does, sees the same items and the same injected failures.
class KeychainSessionStoreTest : public ::testing::Test {
protected:
    // A new store on the same keyring and settings, as after a restart, resumed as the shell does.
    std::shared_ptr<ServiceSession> resumeAfterRestart()
    {
        // This is a separate store, not m_store, so only what reached the keyring and the settings
        // file carries over; nothing the first store holds in memory does.
        KeychainSessionStore store(m_keychain, m_settingsFile);
        // The saved token is loaded to completion before resumeSavedSession, which returns its
        // result synchronously. Every test here calls them in that order.
        support::runTask(store.loadSavedToken());
        // The cast yields null both when nothing resumes and when the resumed session is not a
        // ServiceSession, so a null here covers either case.
        return std::dynamic_pointer_cast<ServiceSession>(store.resumeSavedSession(
            m_service.stage(), QStringLiteral("Tarnvik Desktop/2.3 (41)"), m_service.oauthConfig()));
    }

    QVariant storedArchive() const
    {
        // This reads the archive under the key "session" straight from the INI file. An invalid
        // QVariant means no archive is stored.
        return QSettings(m_settingsFile, QSettings::IniFormat).value(QStringLiteral("session"));
    }

    void storeArchive(const QByteArray& json)
    {
        // This writes raw bytes under the same key, so tests can plant archives, including broken
        // ones, that the store never wrote.
        QSettings(m_settingsFile, QSettings::IniFormat).setValue(QStringLiteral("session"), json);
    }

    api::OAuthToken storedToken() const
    {
        // This decodes the keyring's "oauthToken" item. A missing item gives empty bytes, which
        // parse to an empty object.
        return api::OAuthToken::fromJson(
            QJsonDocument::fromJson(m_keychain->items.value(QStringLiteral("oauthToken"))).object());
    }

    void waitForSaves() { QTest::qWait(0); }

    QTemporaryDir m_folder;
    // This is initialised after m_folder because of declaration order, so the path lies inside the
    // temporary folder.
    const QString m_settingsFile = m_folder.filePath(QStringLiteral("com.tarnvik.desktop.conf"));
    support::LoopbackTarnvikService m_service;
    const std::shared_ptr<support::FakeSecretStore> m_keychain = std::make_shared<support::FakeSecretStore>();
    // The store is declared last so that the keyring and the settings path exist before it is
    // built from them.
    KeychainSessionStore m_store {m_keychain, m_settingsFile};
};

} // namespace

// After a save, the keyring holds only the token, and the settings hold an archive with exactly
// "channel" and "viewer".
TEST_F(KeychainSessionStoreTest, TheTokenGoesToTheKeyringAndTheArchiveToTheSettings)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);

    support::runTask(m_store.save(*session));

    EXPECT_EQ(m_keychain->items.keys(), QStringList {QStringLiteral("oauthToken")});
    EXPECT_EQ(storedToken(), session->oauthToken());
    const QJsonObject archive = QJsonDocument::fromJson(storedArchive().toByteArray()).object();
    EXPECT_EQ(archive.keys(), QStringList({QStringLiteral("channel"), QStringLiteral("viewer")}));
    EXPECT_EQ(archive.value(QStringLiteral("viewer")).toObject().value(QStringLiteral("name")).toString(),
        QStringLiteral("Ada Lovelace"));
    QFile settings(m_settingsFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // This scans the raw bytes of the whole file, not just the archive value, so the access token
    // must not appear under any key.
    EXPECT_FALSE(settings.readAll().contains(session->oauthToken().accessToken.toUtf8()));
}

TEST_F(KeychainSessionStoreTest, ASavedSessionResumesAfterARestartAndWorks)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));

    const std::shared_ptr<ServiceSession> resumed = resumeAfterRestart();

    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->viewer(), session->viewer());
    EXPECT_EQ(resumed->channel().subdomain, session->channel().subdomain);
    EXPECT_EQ(resumed->oauthToken(), session->oauthToken());
    EXPECT_EQ(resumed->stage(), m_service.stage());
    // Fetching the viewer through the resumed session shows it can call the service, not just that
    // its fields match.
    EXPECT_EQ(support::runTask(resumed->api().fetchViewer()).viewer.name, QStringLiteral("Ada Lovelace"));
}

TEST_F(KeychainSessionStoreTest, SavingAgainKeepsOneItemOfEachWithTheLaterValues)
{
    const std::shared_ptr<ServiceSession> first = support::sessionOn(m_service);
    const std::shared_ptr<ServiceSession> second = support::sessionOn(m_service);
    // A legacy "token" item is planted first. The keys checked after the saves show that saving a
    // session removes it, and that the second save replaces the token instead of adding another.
    m_keychain->items.insert(QStringLiteral("token"), "old bearer token");

    support::runTask(m_store.save(*first));
    support::runTask(m_store.save(*second));

    EXPECT_EQ(m_keychain->items.keys(), QStringList {QStringLiteral("oauthToken")});
    EXPECT_EQ(storedToken(), second->oauthToken());
}

TEST_F(KeychainSessionStoreTest, EveryRefreshedTokenIsSavedAgain)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    // Each pass expires the service's tokens, so fetchViewer must refresh. The store then saves
    // the new token on its own, so the test polls up to 2000 ms for the keyring to match.
    for (int refresh = 0; refresh < 2; ++refresh) {
        m_service.expireAccessTokens();
        support::runTask(session->api().fetchViewer());
        // constLast is the most recently issued access token, the one from the refresh just done.
        const QString current = m_service.issuedAccessTokens().constLast();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedToken().accessToken == current; }, 2000)) << refresh;
    }
    EXPECT_EQ(storedToken(), session->oauthToken());
}

TEST_F(KeychainSessionStoreTest, WhatCannotBeResumedStartsSignedOutAndSaysWhy)
{
    // Every case must resume nothing, and the last log line must start with the given text, which
    // tells a missing session apart from one that failed to load.
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* logStart;
    } cases[] = {
        {"nothingStored", [] {}, "[KeychainSessionStore] No saved session data found"},
        {"archiveOnly",
            [&] {
                support::runTask(m_store.save(*support::sessionOn(m_service)));
                // Clearing the keyring after a save leaves an archive whose token is missing.
                m_keychain->items.clear();
            },
            "[KeychainSessionStore] *** Error: resuming saved session: "},
        {"unreadableArchive",
            [&] {
                support::runTask(m_store.save(*support::sessionOn(m_service)));
                // A viewer with only an id, and no channel at all, fails at unarchiving rather
                // than at reading the token.
                storeArchive(R"({"viewer":{"id":"u1"}})");
            },
            "[KeychainSessionStore] *** Error: unarchiving last session: "},
        {"onlyTheOldToken",
            [&] {
                QSettings(m_settingsFile, QSettings::IniFormat).clear();
                // Only the legacy token remains, with no archive. This is reported as no saved
                // data, not as an error.
                m_keychain->items = {{QStringLiteral("token"), "old bearer token"}};
            },
            "[KeychainSessionStore] No saved session data found"},
        {"lockedKeyring",
            [&] {
                support::runTask(m_store.save(*support::sessionOn(m_service)));
                // The injected failure makes the keyring refuse reads, so the token cannot be
                // loaded at resume.
                m_keychain->failure = platform::SecretStoreError(
                    platform::SecretStoreErrorKind::failed, QStringLiteral("The keyring is locked."));
            },
            "[KeychainSessionStore] *** Error: resuming saved session: The keyring is locked."},
    };
    for (const auto& [name, arrange, logStart] : cases) {
        SCOPED_TRACE(name);
        // Every case starts from empty settings, an empty keyring and no injected failure, so one
        // case cannot leak into the next.
        QSettings(m_settingsFile, QSettings::IniFormat).clear();
        m_keychain->items.clear();
        m_keychain->failure.reset();
        arrange();
        // Capture starts after arrange, so log lines from saves made there are not counted; the
        // last line comes from resuming.
        support::ScopedLogCapture log;
        EXPECT_EQ(resumeAfterRestart(), nullptr);
        ASSERT_FALSE(log.texts().isEmpty());
        EXPECT_TRUE(log.texts().constLast().startsWith(QLatin1StringView(logStart)))
            << log.texts().constLast().toStdString();
    }
}

// An unavailable keyring leaves resumeProblem holding a sentence for the user that quotes the
// keyring's message. Once the settings hold no archive, the same keyring failure yields an empty
// problem.
TEST_F(KeychainSessionStoreTest, ASignInTheKeyringKeepsFromUsIsToldInWords)
{
    support::runTask(m_store.save(*support::sessionOn(m_service)));
    m_keychain->failure = platform::SecretStoreError(platform::SecretStoreErrorKind::unavailable,
        QStringLiteral("unavailable: there is no D-Bus session bus"));
    KeychainSessionStore store(m_keychain, m_settingsFile);
    support::runTask(store.loadSavedToken());

    EXPECT_EQ(store.resumeSavedSession(
                  m_service.stage(), QStringLiteral("Tarnvik Desktop/2.3 (41)"), m_service.oauthConfig()),
        nullptr);

    EXPECT_EQ(store.resumeProblem(),
        QStringLiteral("Tarnvik couldn't read your sign-in from the keyring (unavailable: there is no D-Bus "
                       "session bus), so you have to sign in again."));
    // Nothing stored is no problem.
    QSettings(m_settingsFile, QSettings::IniFormat).clear();
    store.resumeSavedSession(
        m_service.stage(), QStringLiteral("Tarnvik Desktop/2.3 (41)"), m_service.oauthConfig());
    EXPECT_EQ(store.resumeProblem(), QString());
}

TEST_F(KeychainSessionStoreTest, AnArchiveWithoutItsOptionalKeysResumesWithTheirDefaults)
{
    support::runTask(m_store.save(*support::sessionOn(m_service)));
    storeArchive(R"({"viewer":{"id":"u1","analyticsId":"a1","name":"Ada","email":"ada@acme.example"},
        "channel":{"name":"Acme","subdomain":"acme"}})");

    const std::shared_ptr<ServiceSession> resumed = resumeAfterRestart();

    ASSERT_NE(resumed, nullptr);
    // With no identifier in the archive, the identifier equals the subdomain "acme".
    EXPECT_EQ(resumed->channel().identifier, QStringLiteral("acme"));
    EXPECT_TRUE(resumed->channel().mobileCapabilities.isEmpty());
    EXPECT_TRUE(resumed->viewer().canUploadVideos);
}

TEST_F(KeychainSessionStoreTest, ATokenThatExpiredLongAgoStillResumes)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    api::OAuthToken old = session->oauthToken();
    // A createdAt of 1000 lies long in the past, so the token counts as expired, yet the session
    // still resumes with it.
    old.createdAt = 1000;
    // The token and the archive are written directly, in the forms a save produces: the token's
    // JSON in the keyring and the encoded SessionArchive in the settings.
    m_keychain->items.insert(QStringLiteral("oauthToken"), QJsonDocument(old.toJson()).toJson());
    storeArchive(auth::SessionArchive {session->viewer(), session->channel()}.encoded());

    const std::shared_ptr<ServiceSession> resumed = resumeAfterRestart();

    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(resumed->oauthToken().isExpired());
}

TEST_F(KeychainSessionStoreTest, SigningOutRevokesAndRemovesBoth)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    support::ScopedLogCapture log;

    // Signing out revokes exactly this access token at the service, then clears the archive and
    // every keyring item, and logs "session destroyed" last.
    support::runTask(m_store.destroy(session));

    EXPECT_EQ(m_service.revokedAccessTokens(), QStringList {session->oauthToken().accessToken});
    EXPECT_FALSE(storedArchive().isValid());
    EXPECT_TRUE(m_keychain->items.isEmpty());
    EXPECT_EQ(log.texts().constLast(), QStringLiteral("[KeychainSessionStore] session destroyed"));
}

TEST_F(KeychainSessionStoreTest, SigningOutWithTheServiceDownForgetsTheSignInAllTheSame)
{
    std::shared_ptr<ServiceSession> session;
    {
        // The session is bound to a service that is destroyed when this block ends, so the revoke
        // cannot reach it. destroy still clears both stores, logs a signing-out error and does not
        // throw.
        support::LoopbackTarnvikService down;
        session = support::sessionOn(down);
    }
    support::runTask(m_store.save(*session));
    support::ScopedLogCapture log;

    EXPECT_NO_THROW(support::runTask(m_store.destroy(session)));

    EXPECT_FALSE(storedArchive().isValid());
    EXPECT_TRUE(m_keychain->items.isEmpty());
    const QStringList lines = log.texts();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QLatin1StringView("[KeychainSessionStore] *** Error: signing out: "));
    })) << lines.join(u'\n').toStdString();
}

TEST_F(KeychainSessionStoreTest, SigningOutThatTheServiceAnswersWithAnErrorForgetsTheSignInToo)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    // Here the revoke endpoint answers 500. An error answer, like no answer at all, still lets the
    // keyring be cleared.
    m_service.fail(Endpoint::revoke, {500, R"({"error":"server_error"})"});

    EXPECT_NO_THROW(support::runTask(m_store.destroy(session)));

    EXPECT_TRUE(m_keychain->items.isEmpty());
}

TEST_F(KeychainSessionStoreTest, AKeyringThatCannotRemoveTheTokenFailsTheSignOutInWords)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    // Unlike the service failures above, a keyring failure during sign-out is thrown, as
    // storageFailed, and the archive is removed all the same.
    m_keychain->failure =
        platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Access denied."));

    try {
        support::runTask(m_store.destroy(session));
        ADD_FAILURE() << "no failure";
    } catch (const auth::AuthError& error) {
        EXPECT_EQ(error.kind(), auth::AuthErrorKind::storageFailed);
        EXPECT_EQ(error.message(),
            QStringLiteral("Your sign-in could not be removed from the keyring: Access denied."));
    }
    EXPECT_FALSE(storedArchive().isValid());
}

TEST_F(KeychainSessionStoreTest, AKeyringThatCannotKeepTheTokenLeavesTheOlderArchive)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    storeArchive("older archive");
    // When the keyring refuses the token, save throws, and the settings keep the archive stored
    // before it, unchanged.
    m_keychain->failure =
        platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Locked."));

    try {
        support::runTask(m_store.save(*session));
        ADD_FAILURE() << "no failure";
    } catch (const auth::AuthError& error) {
        EXPECT_EQ(error.kind(), auth::AuthErrorKind::storageFailed);
        EXPECT_EQ(error.message(), QStringLiteral("Your sign-in could not be kept in the keyring: Locked."));
    }
    EXPECT_EQ(storedArchive().toByteArray(), "older archive");
}

TEST_F(KeychainSessionStoreTest, ARefreshedTokenThatCannotBeKeptIsLoggedAndReported)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    QStringList reported;
    // util::describe gives the exception's message. The log line checked below ends with the same
    // text.
    m_store.resaveFailureHandler = [&](const std::exception& error) {
        reported.append(util::describe(error));
    };
    m_keychain->failure =
        platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Locked."));
    support::ScopedLogCapture log;

    // Expiring the tokens makes fetchViewer refresh, which triggers a resave. Its failure has no
    // caller to throw to, so it reaches the handler and the log, and the test waits up to 2000 ms
    // for the handler.
    m_service.expireAccessTokens();
    support::runTask(session->api().fetchViewer());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, 2000));
    EXPECT_EQ(
        reported, QStringList {QStringLiteral("Your sign-in could not be kept in the keyring: Locked.")});
    EXPECT_TRUE(log.texts().contains(
        QStringLiteral("[KeychainSessionStore] *** Error: saving session data: Your sign-in could not be "
                       "kept in the keyring: Locked.")));
}

TEST_F(KeychainSessionStoreTest, TheSettingsFileIsReadableByItsOwnerAlone)
{
    // The test runs twice: once with no settings file, and once with an existing file readable by
    // group and others. Either way, after a save and a later write through QSettings, only owner
    // read and write remain.
    for (const bool existedBefore : {false, true}) {
        SCOPED_TRACE(existedBefore);
        QFile::remove(m_settingsFile);
        if (existedBefore) {
            QSettings(m_settingsFile, QSettings::IniFormat).setValue(QStringLiteral("other"), 1);
            QFile(m_settingsFile)
                .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }

        support::runTask(m_store.save(*support::sessionOn(m_service)));
        // Settings written later keep the file private.
        QSettings(m_settingsFile, QSettings::IniFormat).setValue(QStringLiteral("later"), 2);

        // ReadUser and WriteUser are masked out because Qt reports them for the current user
        // alongside the owner bits; what remains must be exactly owner read and write.
        EXPECT_EQ(QFile(m_settingsFile).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(storedArchive().isValid());
    }
}

TEST_F(KeychainSessionStoreTest, RemovingAllSessionsForgetsEveryItemAndSavesNothingAgain)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    m_keychain->items.insert(QStringLiteral("token"), "old bearer token");

    // Unlike destroy, this revokes nothing at the service. It clears the legacy token too, and it
    // keeps a later needsSaving from storing anything, so a restart resumes nothing.
    support::runTask(m_store.removeAllSessions());

    EXPECT_FALSE(storedArchive().isValid());
    EXPECT_TRUE(m_keychain->items.isEmpty());
    EXPECT_TRUE(m_service.revokedAccessTokens().isEmpty());
    // A token refreshed afterwards is not stored again.
    emit session->needsSaving(session.get());
    QTest::qWait(0);
    EXPECT_TRUE(m_keychain->items.isEmpty());
    EXPECT_EQ(resumeAfterRestart(), nullptr);
}

TEST_F(KeychainSessionStoreTest, RemovingAllSessionsWithABrokenKeyringStillForgetsTheArchiveAndDoesNotThrow)
{
    support::runTask(m_store.save(*support::sessionOn(m_service)));
    m_keychain->failure =
        platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Locked."));
    support::ScopedLogCapture log;

    // With the keyring failing, removal errors are logged rather than thrown, and the archive in
    // the settings is still dropped.
    EXPECT_NO_THROW(support::runTask(m_store.removeAllSessions()));

    EXPECT_FALSE(storedArchive().isValid());
    EXPECT_EQ(log.texts().filter(QStringLiteral("*** Error: removing")).size(), 2);
}

TEST_F(KeychainSessionStoreTest, TheDeprecatedTokenCanBeReadAndRemovedButNeverLogged)
{
    support::ScopedLogCapture log;
    // With no legacy item, hasDeprecatedToken reports false, migration reports nullopt, and
    // reading the token throws AuthError.
    EXPECT_FALSE(support::runTask(m_store.hasDeprecatedToken()));
    EXPECT_EQ(support::runTask(m_store.requiresMigrationToOAuth()), std::nullopt);
    EXPECT_THROW(support::runTask(m_store.deprecatedToken()), auth::AuthError);

    m_keychain->items.insert(QStringLiteral("token"), "old-bearer-7f3a");
    EXPECT_TRUE(support::runTask(m_store.hasDeprecatedToken()));
    EXPECT_EQ(support::runTask(m_store.deprecatedToken()), QStringLiteral("old-bearer-7f3a"));
    EXPECT_EQ(support::runTask(m_store.requiresMigrationToOAuth()), QStringLiteral("old-bearer-7f3a"));
    // The old token never signs in.
    storeArchive(auth::SessionArchive {support::sampleViewer(), support::sampleChannel()}.encoded());
    // The legacy token never resumes a session, even next to a valid archive.
    EXPECT_EQ(resumeAfterRestart(), nullptr);

    support::runTask(m_store.removeDeprecatedToken());
    EXPECT_FALSE(m_keychain->items.contains(QStringLiteral("token")));
    EXPECT_FALSE(support::runTask(m_store.hasDeprecatedToken()));

    m_keychain->items.insert(QStringLiteral("token"), "old-bearer-7f3a");
    m_keychain->failure =
        platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Locked."));
    // Under a keyring failure, hasDeprecatedToken answers false instead of throwing, while removal
    // throws. No captured line ever contains the legacy secret.
    EXPECT_FALSE(support::runTask(m_store.hasDeprecatedToken()));
    EXPECT_THROW(support::runTask(m_store.removeDeprecatedToken()), auth::AuthError);
    EXPECT_TRUE(log.texts().filter(QStringLiteral("old-bearer")).isEmpty());
}

TEST_F(KeychainSessionStoreTest, ARefreshAfterSigningOutStoresNothingAgain)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    support::runTask(m_store.destroy(session));

    // A needsSaving from the same session after sign-out writes nothing back, so a refresh cannot
    // restore the sign-in.
    emit session->needsSaving(session.get());
    QTest::qWait(0);

    EXPECT_TRUE(m_keychain->items.isEmpty());
    EXPECT_FALSE(storedArchive().isValid());
}

namespace {

// A token that differs from the loopback service's in every field.
api::OAuthToken anotherToken()
{
    // The fields follow the order of the JSON keys checked below: access token, refresh token,
    // type, scope, an expiresIn of 3600 and a createdAt of 1700000000.
    return {QStringLiteral("access-other-51c2"), QStringLiteral("refresh-other-51c2"),
        QStringLiteral("Bearer"), QStringLiteral("public upload"), 3600, 1700000000};
}

// A session that the Tarnvik service client did not make.
class OtherSession final : public auth::Session {
public:
    // saveOAuthToken rejects this session with foreignSession and stores nothing.
    bool isStaff() const override { return false; }
};

} // namespace

TEST_F(KeychainSessionStoreTest, TheStoredTokenReadsBackAfterEverySave)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    EXPECT_EQ(support::runTask(m_store.oauthToken()), session->oauthToken());

    // oauthToken reads back whatever the latest save wrote, whether a bare token or a session's
    // token, and the keyring item holds the token's own JSON keys.
    support::runTask(m_store.saveOAuthToken(anotherToken()));
    EXPECT_EQ(support::runTask(m_store.oauthToken()), anotherToken());
    // In the token's own JSON form, with the storage keys.
    EXPECT_EQ(QJsonDocument::fromJson(m_keychain->items.value(QStringLiteral("oauthToken"))).object(),
        QJsonObject({{QStringLiteral("accessToken"), QStringLiteral("access-other-51c2")},
            {QStringLiteral("refreshToken"), QStringLiteral("refresh-other-51c2")},
            {QStringLiteral("tokenType"), QStringLiteral("Bearer")},
            {QStringLiteral("scope"), QStringLiteral("public upload")}, {QStringLiteral("expiresIn"), 3600},
            {QStringLiteral("createdAt"), 1700000000}}));

    support::runTask(m_store.saveOAuthToken(*session));
    EXPECT_EQ(support::runTask(m_store.oauthToken()), session->oauthToken());
}

TEST_F(KeychainSessionStoreTest, SavingATokenByItselfKeepsTheOldTokenAndTheArchive)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.save(*session));
    const QVariant archive = storedArchive();
    m_keychain->items.insert(QStringLiteral("token"), "old bearer token");

    // Saving a bare token touches only the "oauthToken" item. The legacy token and the archive
    // stay, and a restart pairs the old archive with the new token.
    support::runTask(m_store.saveOAuthToken(anotherToken()));

    EXPECT_EQ(m_keychain->items.keys(), QStringList({QStringLiteral("oauthToken"), QStringLiteral("token")}));
    EXPECT_EQ(m_keychain->items.value(QStringLiteral("token")), "old bearer token");
    EXPECT_EQ(storedToken(), anotherToken());
    EXPECT_EQ(storedArchive(), archive);
    // A restart resumes the archive's session with the token saved by itself.
    const std::shared_ptr<ServiceSession> resumed = resumeAfterRestart();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->oauthToken(), anotherToken());
    EXPECT_EQ(resumed->viewer(), session->viewer());
}

TEST_F(KeychainSessionStoreTest, SavingASessionsTokenRemovesTheOldTokenAndLeavesTheArchive)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    storeArchive("older archive");
    m_keychain->items.insert(QStringLiteral("token"), "old bearer token");

    // Given a session instead of a bare token, saveOAuthToken also removes the legacy token, and
    // it still leaves the archive alone.
    support::runTask(m_store.saveOAuthToken(*session));

    EXPECT_EQ(m_keychain->items.keys(), QStringList {QStringLiteral("oauthToken")});
    EXPECT_EQ(storedToken(), session->oauthToken());
    EXPECT_EQ(storedArchive().toByteArray(), "older archive");
}

TEST_F(KeychainSessionStoreTest, AnOldTokenThatCannotBeRemovedDoesNotStopSavingTheSessionsToken)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    m_keychain->items.insert(QStringLiteral("token"), "old bearer token");
    // removalFailure affects removals only, so writing the new token succeeds. The failed removal
    // of the legacy item is swallowed, and that item stays.
    m_keychain->removalFailure =
        platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Access denied."));

    EXPECT_NO_THROW(support::runTask(m_store.saveOAuthToken(*session)));

    EXPECT_EQ(storedToken(), session->oauthToken());
    EXPECT_TRUE(m_keychain->items.contains(QStringLiteral("token")));
}

TEST_F(KeychainSessionStoreTest, RemovingTheTokenLeavesTheArchiveAndTheOldToken)
{
    support::runTask(m_store.save(*support::sessionOn(m_service)));
    m_keychain->items.insert(QStringLiteral("token"), "old bearer token");

    // This deletes only the "oauthToken" item. A second call with nothing stored does not throw,
    // and an archive left without its token resumes nothing.
    support::runTask(m_store.removeOAuthToken());

    EXPECT_EQ(m_keychain->items.keys(), QStringList {QStringLiteral("token")});
    EXPECT_TRUE(storedArchive().isValid());
    EXPECT_NO_THROW(support::runTask(m_store.removeOAuthToken()));
    // An archive without its token resumes nothing.
    EXPECT_EQ(resumeAfterRestart(), nullptr);
}

TEST_F(KeychainSessionStoreTest, ATokenThatIsMissingUnreadableOrNoTokenFailsInWordsWithoutTheSecret)
{
    // Every case leaves the token missing, broken or locked away. Each error must start with its
    // expected words, and neither the error nor the log may contain the secret, even when it was
    // part of the stored bytes. The garbage bytes carry an explicit length of 13 because they
    // begin with a NUL, which would end a plain C string.
    const struct {
        const char* name;
        std::optional<QByteArray> stored;
        bool locked;
        const char* message;
    } cases[] = {
        {"missing", std::nullopt, false,
            "Your sign-in could not be read from the keyring: The keyring holds no item "
            "\u201coauthToken\u201d."},
        {"locked", QByteArray(R"({"accessToken":"secret-7f3a"})"), true,
            "Your sign-in could not be read from the keyring: Locked."},
        {"garbage", QByteArray("\x00\xffsecret-7f3a", 13), false,
            "The sign-in kept in the keyring is no token: Cannot decode the value: data corrupted (the "
            "stored "
            "token is not JSON: "},
        {"cutShort", QByteArray(R"({"accessToken":"secret-7f3a","refreshTo)"), false,
            "The sign-in kept in the keyring is no token: Cannot decode the value: data corrupted (the "
            "stored "
            "token is not JSON: "},
        {"notAnObject", QByteArray(R"(["secret-7f3a"])"), false,
            "The sign-in kept in the keyring is no token: Cannot decode the value: type mismatch (the stored "
            "token is no JSON object)"},
        {"keyMissing", QByteArray(R"({"accessToken":"secret-7f3a","refreshToken":"r"})"), false,
            "The sign-in kept in the keyring is no token: Cannot decode tokenType: key not found"},
        {"wrongType",
            QByteArray(
                R"({"accessToken":"secret-7f3a","refreshToken":"r","tokenType":"Bearer","scope":"public",)"
                R"("expiresIn":"7200","createdAt":1000})"),
            false, "The sign-in kept in the keyring is no token: Cannot decode expiresIn: type mismatch"},
    };
    for (const auto& [name, stored, locked, message] : cases) {
        SCOPED_TRACE(name);
        // The keyring and any injected failure are reset per case, so only this case's item and
        // lock apply.
        m_keychain->items.clear();
        m_keychain->failure.reset();
        if (stored)
            m_keychain->items.insert(QStringLiteral("oauthToken"), *stored);
        if (locked)
            m_keychain->failure =
                platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Locked."));
        support::ScopedLogCapture log;
        try {
            support::runTask(m_store.oauthToken());
            ADD_FAILURE() << "no failure";
        } catch (const auth::AuthError& error) {
            EXPECT_EQ(error.kind(), auth::AuthErrorKind::storageFailed);
            // A prefix match is used because the JSON parse cases end with parser detail that is
            // not pinned here.
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(message)))
                << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QStringLiteral("secret-7f3a")));
        }
        EXPECT_TRUE(log.texts().filter(QStringLiteral("secret-7f3a")).isEmpty());
    }
}

TEST_F(KeychainSessionStoreTest, AKeyringThatCannotKeepOrRemoveTheTokenFailsInWords)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    m_keychain->failure =
        platform::SecretStoreError(platform::SecretStoreErrorKind::failed, QStringLiteral("Locked."));
    // failureOf runs a task and returns the AuthError it threw, or nullopt if it finished.
    const auto failureOf = [](QCoro::Task<> task) -> std::optional<auth::AuthError> {
        try {
            support::runTask(std::move(task));
        } catch (const auth::AuthError& error) {
            return error;
        }
        return std::nullopt;
    };

    // Both tasks are created and run while the list is built, before the loop checks them. Saving
    // a bare token and saving a session's token report the same message.
    for (const std::optional<auth::AuthError>& failure :
        {failureOf(m_store.saveOAuthToken(anotherToken())), failureOf(m_store.saveOAuthToken(*session))}) {
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), auth::AuthErrorKind::storageFailed);
        EXPECT_EQ(
            failure->message(), QStringLiteral("Your sign-in could not be kept in the keyring: Locked."));
    }
    const std::optional<auth::AuthError> removal = failureOf(m_store.removeOAuthToken());
    ASSERT_TRUE(removal.has_value());
    EXPECT_EQ(removal->kind(), auth::AuthErrorKind::storageFailed);
    EXPECT_EQ(
        removal->message(), QStringLiteral("Your sign-in could not be removed from the keyring: Locked."));

    m_keychain->failure.reset();
    // With the keyring working again, a session the service client did not make fails as
    // foreignSession, and the keyring stays empty.
    const std::optional<auth::AuthError> foreign = failureOf(m_store.saveOAuthToken(OtherSession()));
    ASSERT_TRUE(foreign.has_value());
    EXPECT_EQ(foreign->kind(), auth::AuthErrorKind::foreignSession);
    EXPECT_TRUE(m_keychain->items.isEmpty());
}

TEST_F(KeychainSessionStoreTest, SavingAndRemovingTheTokenLogNoSecret)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::ScopedLogCapture log;

    support::runTask(m_store.saveOAuthToken(*session));
    support::runTask(m_store.oauthToken());
    support::runTask(m_store.saveOAuthToken(anotherToken()));
    support::runTask(m_store.oauthToken());
    support::runTask(m_store.removeOAuthToken());

    // Neither the access token nor the refresh token of either token may appear in any log line
    // across saving, reading and removing.
    for (const QString& secret : {session->oauthToken().accessToken, session->oauthToken().refreshToken,
             anotherToken().accessToken, anotherToken().refreshToken})
        EXPECT_TRUE(log.texts().filter(secret).isEmpty()) << secret.toStdString();
}
