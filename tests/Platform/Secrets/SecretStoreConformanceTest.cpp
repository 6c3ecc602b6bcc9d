#include "tests/support/Secrets/SecretStoreConformance.h"

#include "Platform/Integration/Integration.h"
#include "Platform/Secrets/NullSecretStore.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "tests/support/RunTask.h"
#include "tests/support/Secrets/FakeSecretStore.h"

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;

namespace {

// The real one is the test environment's unlocked gnome-keyring, under a service name of the tests.
const support::SecretStoreFactory secretStores[] = {
    {"SecretService",
        [] { return std::make_shared<platform::QtKeychainSecretStore>(QStringLiteral("Tarnvik Tests")); }},
    {"Fake", [] { return std::make_shared<support::FakeSecretStore>(); }},
};

} // namespace

namespace tarnvik::testing {

INSTANTIATE_TEST_SUITE_P(
    Implementations, SecretStoreConformance, ::testing::ValuesIn(secretStores), secretStoreName);

} // namespace tarnvik::testing

TEST(SecretStoreChoiceTest, OnASessionBusTheSecretServiceKeepsTheSecrets)
{
    EXPECT_NE(dynamic_cast<platform::QtKeychainSecretStore*>(
                  platform::integration().makeSecretStore(QStringLiteral("Tarnvik Tests")).get()),
        nullptr);
}

TEST(NullSecretStoreTest, ReadingAndWritingSayWhyAndRemovingFindsNothingToRemove)
{
    platform::NullSecretStore store(QStringLiteral("there is no D-Bus session bus"));
    for (auto operation : {std::function([&] { support::runTask(store.read(QStringLiteral("oauthToken"))); }),
             std::function([&] { support::runTask(store.write(QStringLiteral("oauthToken"), "x")); })}) {
        try {
            operation();
            ADD_FAILURE() << "no failure";
        } catch (const platform::SecretStoreError& error) {
            EXPECT_EQ(error.kind(), platform::SecretStoreErrorKind::unavailable);
            EXPECT_EQ(error.message(), QStringLiteral("unavailable: there is no D-Bus session bus"));
        }
    }
    EXPECT_NO_THROW(support::runTask(store.remove(QStringLiteral("oauthToken"))));
}
