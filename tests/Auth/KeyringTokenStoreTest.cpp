// The session store's token operations on the test environment's real keyring (gnome-keyring over the
// Secret Service), under a service name of each test's own, so that no other test's items are touched:
// what each operation writes, reads back, leaves and removes, and how an item that is no token fails.
#include "Auth/AuthError.h"
#include "Auth/KeychainSessionStore.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Secrets/SecretServiceKeyring.h"
#include "tests/support/Service/SessionFixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using auth::KeychainSessionStore;
using auth::ServiceSession;
using platform::SecretStoreErrorKind;

namespace {

class KeyringTokenStoreTest : public ::testing::Test {
protected:
    // Removes every item under this fixture's service name even when an assertion failed midway,
    // and turns a cleanup error into a test failure, since an exception escaping a destructor
    // would end the whole run.
    ~KeyringTokenStoreTest() override
    {
        // Whatever a failed test left.
        try {
            support::runTask(m_keychain->removeAll());
        } catch (const std::exception& error) {
            ADD_FAILURE() << "cleaning up the keyring: " << error.what();
        }
    }

    // Returns the kind of secret-store error that reading the key raises, or nothing when the read
    // succeeds; any other exception type passes through to fail the test.
    std::optional<SecretStoreErrorKind> readFailure(const QString& key)
    {
        try {
            support::runTask(m_keychain->read(key));
        } catch (const platform::SecretStoreError& error) {
            return error.kind();
        }
        return std::nullopt;
    }

    // A fixed token unlike any the loopback service issues, so a test can tell which save a read
    // reflects.
    static api::OAuthToken anotherToken()
    {
        return {QStringLiteral("access-other-51c2"), QStringLiteral("refresh-other-51c2"),
            QStringLiteral("Bearer"), QStringLiteral("public upload"), 3600, 1700000000};
    }

    // A fresh UUID per fixture keeps each test's keyring items apart from every other test's; it
    // must be declared before m_keychain, which is built from it.
    const QString m_serviceName =
        QStringLiteral("Tarnvik Tests ") + QUuid::createUuid().toString(QUuid::Id128);
    const std::shared_ptr<platform::QtKeychainSecretStore> m_keychain =
        std::make_shared<platform::QtKeychainSecretStore>(m_serviceName);
    // The settings file lives in a temporary folder that is deleted with the fixture, so no
    // archive outlives the test.
    QTemporaryDir m_folder;
    const QString m_settingsFile = m_folder.filePath(QStringLiteral("com.tarnvik.desktop.conf"));
    support::LoopbackTarnvikService m_service;
    // Declared last because members are built in declaration order and the store needs both the
    // keychain and the settings path first.
    KeychainSessionStore m_store {m_keychain, m_settingsFile};
};

} // namespace

TEST_F(KeyringTokenStoreTest, ATokenSavedByItselfReadsBackAndTheOldTokenStays)
{
    support::runTask(m_keychain->write(QStringLiteral("token"), "old bearer token"));

    // Saves a bare token with no session around it, so nothing is expected in the settings file.
    support::runTask(m_store.saveOAuthToken(anotherToken()));

    EXPECT_EQ(support::runTask(m_store.oauthToken()), anotherToken());
    // As a new store after a restart reads it.
    KeychainSessionStore restarted(
        std::make_shared<platform::QtKeychainSecretStore>(m_serviceName), m_settingsFile);
    // A new keychain object with the same service name proves the token is in the keyring and not
    // only held by m_store.
    EXPECT_EQ(support::runTask(restarted.oauthToken()), anotherToken());
    // The legacy "token" item is untouched by this overload of the save.
    EXPECT_EQ(support::runTask(m_keychain->read(QStringLiteral("token"))), "old bearer token");
    EXPECT_FALSE(QSettings(m_settingsFile, QSettings::IniFormat).contains(QStringLiteral("session")));
}

TEST_F(KeyringTokenStoreTest, ASessionsTokenReplacesTheSavedOneAndTheOldTokenGoes)
{
    const std::shared_ptr<ServiceSession> session = support::sessionOn(m_service);
    support::runTask(m_store.saveOAuthToken(anotherToken()));
    // Written after the first save, so the removal checked below can only come from the session
    // save.
    support::runTask(m_keychain->write(QStringLiteral("token"), "old bearer token"));

    support::runTask(m_store.saveOAuthToken(*session));

    EXPECT_EQ(support::runTask(m_store.oauthToken()), session->oauthToken());
    // Saving a whole session's token deletes the legacy "token" item, unlike the bare-token save
    // above.
    EXPECT_EQ(readFailure(QStringLiteral("token")), SecretStoreErrorKind::notFound);
    EXPECT_FALSE(QSettings(m_settingsFile, QSettings::IniFormat).contains(QStringLiteral("session")));
}

TEST_F(KeyringTokenStoreTest, RemovingTheTokenLeavesTheArchiveAndTheOldToken)
{
    support::runTask(m_store.save(*support::sessionOn(m_service)));
    support::runTask(m_keychain->write(QStringLiteral("token"), "old bearer token"));

    // Removes only the "oauthToken" item: the legacy item and the session archive in the settings
    // are checked to stay.
    support::runTask(m_store.removeOAuthToken());

    EXPECT_EQ(readFailure(QStringLiteral("oauthToken")), SecretStoreErrorKind::notFound);
    EXPECT_EQ(support::runTask(m_keychain->read(QStringLiteral("token"))), "old bearer token");
    EXPECT_TRUE(QSettings(m_settingsFile, QSettings::IniFormat).contains(QStringLiteral("session")));
    // Reading after the removal must fail; reaching the next line means it did not.
    try {
        support::runTask(m_store.oauthToken());
        ADD_FAILURE() << "no failure";
    } catch (const auth::AuthError& error) {
        EXPECT_EQ(error.kind(), auth::AuthErrorKind::storageFailed);
        // The keyring's not-found text is wrapped in the store's own sentence, and the kind is
        // storageFailed rather than a separate not-found kind.
        EXPECT_EQ(error.message(),
            QStringLiteral("Your sign-in could not be read from the keyring: The keyring holds no item "
                           "\u201coauthToken\u201d."));
    }
    // A second removal of the absent item is tolerated.
    EXPECT_NO_THROW(support::runTask(m_store.removeOAuthToken()));
}

TEST_F(KeyringTokenStoreTest, AnItemThatIsNoTokenFailsWithTheJsonErrorInWords)
{
    // Truncated JSON that still holds a value looking like a secret.
    support::runTask(m_keychain->write(QStringLiteral("oauthToken"), R"({"accessToken":"secret-7f3a",)"));

    try {
        support::runTask(m_store.oauthToken());
        ADD_FAILURE() << "no failure";
    } catch (const auth::AuthError& error) {
        EXPECT_EQ(error.kind(), auth::AuthErrorKind::storageFailed);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral(
            "The sign-in kept in the keyring is no token: Cannot decode the value: data corrupted "
            "(the stored token is not JSON: ")))
            << error.message().toStdString();
        // The decoder's message must not echo any of the stored value.
        EXPECT_FALSE(error.message().contains(QStringLiteral("secret-7f3a")));
    }
}

// Sets up three kinds of neighbour: this service's own items, a second service name that only
// extends this one, and an item from another program carrying this service name as its "server"
// attribute.
TEST_F(KeyringTokenStoreTest, RemovingEveryItemTakesTheTokenAndTheOldTokenButNothingOfOthers)
{
    support::runTask(m_store.save(*support::sessionOn(m_service)));
    support::runTask(m_keychain->write(QStringLiteral("token"), "old bearer token"));
    platform::QtKeychainSecretStore otherService(m_serviceName + QStringLiteral(" Other"));
    support::runTask(otherService.write(QStringLiteral("oauthToken"), "theirs"));
    support::secretservice::storeItem(QStringLiteral("another program"),
        {{QStringLiteral("server"), m_serviceName}, {QStringLiteral("user"), QStringLiteral("ada")}},
        "foreign");

    support::runTask(m_keychain->removeAll());

    EXPECT_EQ(readFailure(QStringLiteral("oauthToken")), SecretStoreErrorKind::notFound);
    EXPECT_EQ(readFailure(QStringLiteral("token")), SecretStoreErrorKind::notFound);
    EXPECT_THROW(support::runTask(m_store.oauthToken()), auth::AuthError);
    EXPECT_EQ(support::runTask(otherService.read(QStringLiteral("oauthToken"))), "theirs");
    // Only the foreign program's item is left under that attribute, so removeAll matched items by
    // more than the attribute alone.
    EXPECT_EQ(support::secretservice::countItems({{QStringLiteral("server"), m_serviceName}}), 1);
    // The fixture's destructor clears only m_serviceName through m_keychain, so the foreign and
    // the other service's items are cleaned here.
    support::secretservice::removeItems({{QStringLiteral("server"), m_serviceName}});
    support::runTask(otherService.removeAll());
}

TEST_F(KeyringTokenStoreTest, ReadingAndRemovingWaitForASaveUnderWay)
{
    QCoro::Task<> saving = m_store.saveOAuthToken(anotherToken());
    // The read is run while the save task is still held and unawaited, and still returns the saved
    // token.
    EXPECT_EQ(support::runTask(m_store.oauthToken()), anotherToken());

    saving = m_store.saveOAuthToken(*support::sessionOn(m_service));
    // Removal runs while the second save is pending; the item being absent afterwards shows the
    // removal took effect after that save.
    support::runTask(m_store.removeOAuthToken());
    support::runTask(std::move(saving));

    EXPECT_EQ(readFailure(QStringLiteral("oauthToken")), SecretStoreErrorKind::notFound);
}
