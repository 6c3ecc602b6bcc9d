/*
 * Runs one suite of behaviours against every SecretStore a parameter names, each test using the
 * fixture's m_store and, where needed, a second store from the same factory. Keys carry a random
 * suffix, and each test removes what it wrote, so runs against a real keyring shared with other
 * programs stay apart. readFailure turns a thrown SecretStoreError into its kind, or nullopt when
 * the read succeeds.
 */
#include "tests/support/Secrets/SecretStoreConformance.h"

#include "tests/support/RunTask.h"

#include <QUuid>

namespace tarnvik::testing {

namespace {

using platform::SecretStoreError;
using platform::SecretStoreErrorKind;

// A key no other run of the suite uses, so that a real keyring shared by test programs stays apart.
QString uniqueKey(const char* name)
{
    // Example: "roundTrip" gives "roundTrip-" followed by 32 hex digits, since Id128 leaves out
    // the braces and hyphens.
    return QStringLiteral("%1-%2").arg(QLatin1StringView(name), QUuid::createUuid().toString(QUuid::Id128));
}

std::optional<SecretStoreErrorKind> readFailure(platform::SecretStore& store, const QString& key)
{
    try {
        // The value read is thrown away; only whether the read throws matters, and any exception
        // other than SecretStoreError passes through.
        runTask(store.read(key));
    } catch (const SecretStoreError& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

std::string secretStoreName(const ::testing::TestParamInfo<SecretStoreFactory>& info)
{
    // Names each instantiation after its factory, which gtest puts into the test names.
    return info.param.name;
}

TEST_P(SecretStoreConformance, AWrittenItemReadsBackByteForByte)
{
    const QString key = uniqueKey("roundTrip");
    // JSON as the session store writes it, and bytes that are no text at all.
    for (const QByteArray& secret :
        {QByteArray(R"({"accessToken":"a\u00e9b","expiresIn":7200})"), QByteArray("\x00\xff\x01\n", 4)}) {
        SCOPED_TRACE(secret.toHex().toStdString());
        runTask(m_store->write(key, secret));
        EXPECT_EQ(runTask(m_store->read(key)), secret);
    }
    runTask(m_store->remove(key));
}

TEST_P(SecretStoreConformance, WritingAgainReplacesTheItem)
{
    const QString key = uniqueKey("replace");
    runTask(m_store->write(key, "first"));
    runTask(m_store->write(key, "second"));
    EXPECT_EQ(runTask(m_store->read(key)), "second");
    runTask(m_store->remove(key));
}

TEST_P(SecretStoreConformance, ReadingAMissingKeyFailsAsNotFound)
{
    EXPECT_EQ(readFailure(*m_store, uniqueKey("missing")), SecretStoreErrorKind::notFound);
}

TEST_P(SecretStoreConformance, ARemovedItemIsGoneAndRemovingAgainSucceeds)
{
    const QString key = uniqueKey("remove");
    runTask(m_store->write(key, "secret"));
    runTask(m_store->remove(key));
    EXPECT_EQ(readFailure(*m_store, key), SecretStoreErrorKind::notFound);
    EXPECT_NO_THROW(runTask(m_store->remove(key)));
}

TEST_P(SecretStoreConformance, KeysAreKeptApart)
{
    const QString first = uniqueKey("first");
    const QString second = uniqueKey("second");
    runTask(m_store->write(first, "one"));
    runTask(m_store->write(second, "two"));
    runTask(m_store->remove(first));
    EXPECT_EQ(runTask(m_store->read(second)), "two");
    runTask(m_store->remove(second));
}

TEST_P(SecretStoreConformance, RemovingEveryItemTakesEveryKeyAndFindsNothingTheSecondTime)
{
    const QString first = uniqueKey("all-first");
    const QString second = uniqueKey("all-second");
    runTask(m_store->write(first, "one"));
    runTask(m_store->write(second, QByteArray("\x00\xff", 2)));

    runTask(m_store->removeAll());

    EXPECT_EQ(readFailure(*m_store, first), SecretStoreErrorKind::notFound);
    EXPECT_EQ(readFailure(*m_store, second), SecretStoreErrorKind::notFound);
    EXPECT_NO_THROW(runTask(m_store->removeAll()));
    // The store keeps what is written afterwards.
    runTask(m_store->write(first, "again"));
    EXPECT_EQ(runTask(m_store->read(first)), "again");
    runTask(m_store->remove(first));
}

TEST_P(SecretStoreConformance, RemovingEveryItemLeavesAnotherStoresItems)
{
    // A second store from the same factory; removeAll on m_store must leave that store's item
    // under the same key.
    const std::shared_ptr<platform::SecretStore> other = GetParam().make();
    const QString key = uniqueKey("kept");
    runTask(other->write(key, "theirs"));
    runTask(m_store->write(key, "ours"));

    runTask(m_store->removeAll());

    EXPECT_EQ(readFailure(*m_store, key), SecretStoreErrorKind::notFound);
    EXPECT_EQ(runTask(other->read(key)), "theirs");
    // Clears the other store's item; m_store's item was already removed.
    runTask(other->removeAll());
}

} // namespace tarnvik::testing
