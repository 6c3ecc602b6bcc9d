/*
 * Runs the shared SecretStoreConformance suite against a QtKeychain store on the environment's
 * keyring, each under a fresh service name, and against a fake store. The other tests check
 * several things. The integration chooses the QtKeychain store on a session bus. NullSecretStore
 * fails read, write and removeAll with its unavailable reason but accepts remove. Removing every
 * item deletes only items with both the QtKeychain schema and the store's service name. Removal
 * over a bus that is not connected reports the keyring as unavailable.
 */
#include "tests/support/Secrets/SecretStoreConformance.h"

#include "Platform/Integration/Integration.h"
#include "Platform/Secrets/NullSecretStore.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "Platform/Secrets/SecretServiceItems.h"
#include "tests/support/RunTask.h"
#include "tests/support/Secrets/FakeSecretStore.h"
#include "tests/support/Secrets/SecretServiceKeyring.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;

namespace {

// A service name no other store uses, so that removing every item of one touches no other test's.
QString uniqueService()
{
    // Id128 gives the UUID as 32 hex digits with no braces or dashes, so each call names a service
    // of its own.
    return QStringLiteral("Tarnvik Tests ") + QUuid::createUuid().toString(QUuid::Id128);
}

// The real one is the test environment's unlocked gnome-keyring, under a service name of the test's own.
const support::SecretStoreFactory secretStores[] = {
    {"SecretService", [] { return std::make_shared<platform::QtKeychainSecretStore>(uniqueService()); }},
    {"Fake", [] { return std::make_shared<support::FakeSecretStore>(); }},
};

} // namespace

namespace tarnvik::testing {

// secretStoreName gives each instance its factory's name as a test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Implementations, SecretStoreConformance, ::testing::ValuesIn(secretStores), secretStoreName);

} // namespace tarnvik::testing

TEST(SecretStoreChoiceTest, OnASessionBusTheSecretServiceKeepsTheSecrets)
{
    // The temporary shared_ptr keeps the store alive until the end of the full expression, so the
    // cast reads a live object; a different store type gives nullptr.
    EXPECT_NE(dynamic_cast<platform::QtKeychainSecretStore*>(
                  platform::integration().makeSecretStore(QStringLiteral("Tarnvik Tests")).get()),
        nullptr);
}

TEST(NullSecretStoreTest, ReadingWritingAndRemovingEveryItemSayWhyAndRemovingAKeyFindsNothingToRemove)
{
    platform::NullSecretStore store(QStringLiteral("there is no D-Bus session bus"));
    // std::function's deduction guide gives the three different lambdas one type, so they can
    // share one initializer list.
    for (auto operation : {std::function([&] { support::runTask(store.read(QStringLiteral("oauthToken"))); }),
             std::function([&] { support::runTask(store.write(QStringLiteral("oauthToken"), "x")); }),
             std::function([&] { support::runTask(store.removeAll()); })}) {
        try {
            operation();
            ADD_FAILURE() << "no failure";
        } catch (const platform::SecretStoreError& error) {
            EXPECT_EQ(error.kind(), platform::SecretStoreErrorKind::unavailable);
            EXPECT_EQ(error.message(), QStringLiteral("unavailable: there is no D-Bus session bus"));
        }
    }
    // remove, unlike the other three operations, reports nothing on a null store, since it finds
    // nothing to remove.
    EXPECT_NO_THROW(support::runTask(store.remove(QStringLiteral("oauthToken"))));
}

TEST(QtKeychainSecretStoreTest, RemovingEveryItemLeavesWhatOtherProgramsKeepUnderTheSameName)
{
    namespace keyring = support::secretservice;
    const QString service = uniqueService();
    platform::QtKeychainSecretStore store(service);
    platform::QtKeychainSecretStore otherService(service + QStringLiteral(" Other"));
    support::runTask(store.write(QStringLiteral("oauthToken"), R"({"accessToken":"a"})"));
    support::runTask(store.write(QStringLiteral("token"), "old bearer token"));
    support::runTask(otherService.write(QStringLiteral("oauthToken"), "theirs"));
    // What QtKeychain files, as the removal searches it: the schema and the service name.
    const keyring::Attributes ours {{QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")},
        {QStringLiteral("server"), service}};
    // The two writes of this store are the two items that have both the schema and its server
    // name.
    ASSERT_EQ(keyring::countItems(ours), 2);
    // Other programs' items that name the same server: a generic one (as secret-tool files them, with no
    // schema) and a web site's password.
    keyring::storeItem(QStringLiteral("another program"),
        {{QStringLiteral("server"), service}, {QStringLiteral("user"), QStringLiteral("ada")}}, "foreign-1");
    // Neither foreign item has the QtKeychain schema, so the removal must leave both.
    keyring::storeItem(QStringLiteral("a web password"),
        {{QStringLiteral("xdg:schema"), QStringLiteral("org.gnome.keyring.NetworkPassword")},
            {QStringLiteral("server"), service}, {QStringLiteral("user"), QStringLiteral("ada")},
            {QStringLiteral("protocol"), QStringLiteral("https")}},
        "foreign-2");

    support::runTask(store.removeAll());

    EXPECT_EQ(keyring::countItems(ours), 0);
    // After the removal, only the two foreign items still name this server; the other store's
    // items carry a server name ending in " Other".
    EXPECT_EQ(keyring::countItems({{QStringLiteral("server"), service}}), 2);
    EXPECT_EQ(support::runTask(otherService.read(QStringLiteral("oauthToken"))), "theirs");
    // Removes the foreign items and the other store's item, so none of this test's items stay in
    // the keyring.
    keyring::removeItems({{QStringLiteral("server"), service}});
    support::runTask(otherService.removeAll());
}

TEST(QtKeychainSecretStoreTest, RemovingEveryItemWithoutABusSaysTheKeyringIsUnavailable)
{
    // The socket path does not exist, so the connection must fail; the name keeps it apart from
    // other connections.
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/tarnvik-bus"), QStringLiteral("tarnvik-tests-no-bus"));
    ASSERT_FALSE(nowhere.isConnected());
    try {
        support::runTask(platform::secretservice::removeQtKeychainItems(
            nowhere, uniqueService(), std::chrono::seconds(5)));
        ADD_FAILURE() << "no failure";
    } catch (const platform::SecretStoreError& error) {
        EXPECT_EQ(error.kind(), platform::SecretStoreErrorKind::unavailable);
        EXPECT_EQ(error.message(),
            QStringLiteral(
                "unavailable: no keyring (Secret Service) answers: there is no D-Bus session bus"));
    }
}
