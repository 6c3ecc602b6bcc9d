// Removing every item of a service name through a Secret Service of the test's own, for what the test
// environment's unlocked gnome-keyring never does: locked items, prompts that are confirmed, dismissed
// or never answered, a service that does not answer, and a bus without one.
#include "Platform/Secrets/SecretServiceItems.h"
#include "Platform/Secrets/SecretStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Secrets/FakeSecretService.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using platform::SecretStoreError;
using platform::SecretStoreErrorKind;
using PromptAnswer = support::FakeSecretService::PromptAnswer;

namespace {

// The service name every test removes; it appears in curly quotes in the expected error messages.
const QString service = QStringLiteral("Tarnvik Tests");

class SecretServiceRemovalTest : public ::testing::Test {
protected:
    // Fills the fake keyring before each test. m_ours holds the paths of the two QtKeychain items
    // of the service, which the removal must delete. m_others holds two it must leave: another
    // program's QtKeychain item, and an item that names the same server without the QtKeychain
    // schema.
    SecretServiceRemovalTest()
    {
        m_ours = {m_keyring.addItem(qtKeychainItem(service, QStringLiteral("oauthToken")), true),
            m_keyring.addItem(qtKeychainItem(service, QStringLiteral("token")), false)};
        m_others = {
            m_keyring.addItem(qtKeychainItem(QStringLiteral("Other Program"), QStringLiteral("oauthToken"))),
            m_keyring.addItem(
                {{QStringLiteral("server"), service}, {QStringLiteral("user"), QStringLiteral("ada")}},
                true)};
    }

    // The attributes QtKeychain files an item under: its schema, the service as server, the key as
    // user, and base64 as type.
    static support::FakeSecretService::Attributes qtKeychainItem(const QString& server, const QString& key)
    {
        return {{QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")},
            {QStringLiteral("server"), server}, {QStringLiteral("user"), key},
            {QStringLiteral("type"), QStringLiteral("base64")}};
    }

    void removeAll(std::chrono::milliseconds timeout = std::chrono::seconds(8))
    {
        // runTask is given 5 s more than the removal's own timeout, so the removal's timeout error
        // is the one the tests see.
        support::runTask(
            platform::secretservice::removeQtKeychainItems(m_keyring.clientBus(), service, timeout),
            timeout + std::chrono::seconds(5));
    }

    // Returns the SecretStoreError that removeAll threw, or nullopt when it succeeded; any other
    // exception goes on to the test.
    std::optional<SecretStoreError> failureOfRemoveAll(
        std::chrono::milliseconds timeout = std::chrono::seconds(8))
    {
        try {
            removeAll(timeout);
        } catch (const SecretStoreError& error) {
            return error;
        }
        return std::nullopt;
    }

    support::FakeSecretService m_keyring;
    QStringList m_ours;
    QStringList m_others;
};

} // namespace

TEST_F(SecretServiceRemovalTest, LockedItemsAreUnlockedAndEveryItemOfTheServiceGoes)
{
    removeAll();

    EXPECT_EQ(m_keyring.itemPaths(), m_others);
    // A second SearchItems follows the Unlock, and then one Delete is made for each of the two
    // items of the service.
    EXPECT_EQ(m_keyring.calls(),
        QStringList({QStringLiteral("SearchItems"), QStringLiteral("Unlock"), QStringLiteral("SearchItems"),
            QStringLiteral("Delete"), QStringLiteral("Delete")}));
}

TEST_F(SecretServiceRemovalTest, UnlocksAndDeletionsThatAskTheUserGoOnOnceConfirmed)
{
    m_keyring.setUnlockPrompts(true);
    m_keyring.setDeletePrompts(true);

    removeAll();

    EXPECT_EQ(m_keyring.itemPaths(), m_others);
    // With both kinds of prompt on, three prompts are expected: one for the unlock and one for
    // each of the two deletions.
    EXPECT_EQ(m_keyring.calls().count(QStringLiteral("Prompt")), 3);
}

TEST_F(SecretServiceRemovalTest, WhatTheUserDismissesFailsInWords)
{
    const struct {
        const char* name;
        bool unlockPrompts;
        bool deletePrompts;
        QStringList left;
        QString message;
    } cases[] = {
        {"unlock", true, false, m_ours + m_others,
            QStringLiteral(
                "The keyring stayed locked (its unlock was dismissed) while removing every item of "
                "\u201cTarnvik Tests\u201d.")},
        {"deletion", false, true, m_ours + m_others,
            QStringLiteral(
                "The keyring failed while removing every item of \u201cTarnvik Tests\u201d: the prompt "
                "to remove an item was dismissed")},
    };
    // Both rows use the same fixture keyring. Neither row removes anything, so the second row
    // starts from the same items as the first.
    for (const auto& [name, unlockPrompts, deletePrompts, left, message] : cases) {
        SCOPED_TRACE(name);
        m_keyring.setUnlockPrompts(unlockPrompts);
        m_keyring.setDeletePrompts(deletePrompts);
        m_keyring.setPromptAnswer(PromptAnswer::dismissed);

        const std::optional<SecretStoreError> failure = failureOfRemoveAll();

        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), SecretStoreErrorKind::failed);
        EXPECT_EQ(failure->message(), message);
        // Both lists are sorted before they are compared, so the order in which the fake lists its
        // items does not matter.
        QStringList remaining = m_keyring.itemPaths();
        remaining.sort();
        QStringList expected = left;
        expected.sort();
        EXPECT_EQ(remaining, expected);
    }
}

TEST_F(SecretServiceRemovalTest, AKeyringThatDoesNotAnswerInTimeFailsInWords)
{
    // The 2 seconds in the message match the timeout passed to failureOfRemoveAll below.
    const QString message = QStringLiteral("The keyring did not answer within 2 seconds while removing every "
                                           "item of \u201cTarnvik Tests\u201d.");
    // A prompt that no one answers.
    m_keyring.setUnlockPrompts(true);
    // With unlock prompts on and an answer that never comes, the removal waits on the prompt until
    // its timeout.
    m_keyring.setPromptAnswer(PromptAnswer::never);
    std::optional<SecretStoreError> failure = failureOfRemoveAll(std::chrono::seconds(2));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message(), message);
    // The prompt is taken off the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_keyring.calls().contains(QStringLiteral("Dismiss")); }, 5000));

    // A service that takes the call and never answers it.
    m_keyring.setSilent(true);
    // Unlock prompts are still on from the first half, but a silent service never answers the
    // call, so the same timeout message is expected.
    failure = failureOfRemoveAll(std::chrono::seconds(2));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), SecretStoreErrorKind::failed);
    EXPECT_EQ(failure->message(), message);
}

TEST(SecretServiceAbsentTest, ABusWithoutASecretServiceSaysTheKeyringIsUnavailable)
{
    // A private bus on which no Secret Service is registered, so the error kind is unavailable
    // rather than failed.
    support::PrivateBus bus;
    const QDBusConnection client = bus.connect(QStringLiteral("tarnvik-tests-bus-without-keyring"));
    try {
        support::runTask(
            platform::secretservice::removeQtKeychainItems(client, service, std::chrono::seconds(8)));
        ADD_FAILURE() << "no failure";
    } catch (const SecretStoreError& error) {
        EXPECT_EQ(error.kind(), SecretStoreErrorKind::unavailable);
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("unavailable: no keyring (Secret Service) answers: ")))
            << error.message().toStdString();
    }
    // Closes the named connection so it is not left open for later tests.
    QDBusConnection::disconnectFromBus(client.name());
}
