/*
 * Calls the session bus's Secret Service directly, with blocking D-Bus calls that callSecrets
 * checks are plain replies. storeItem opens a plain session, builds the secret structure, creates
 * the item in the default collection and closes the session again. countItems and removeItems both
 * go through itemsWith, which joins the unlocked and locked search results.
 */
#include "tests/support/Secrets/SecretServiceKeyring.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <gtest/gtest.h>

namespace tarnvik::testing::secretservice {

namespace {

const QString secrets = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");

QDBusMessage callSecrets(
    const QString& path, const QString& interface, const QString& method, const QVariantList& arguments)
{
    // The attributes map type must be registered with Qt D-Bus before it can be sent; the
    // function-local static does that on the first call only.
    static const bool registered = [] {
        qDBusRegisterMetaType<Attributes>();
        return true;
    }();
    Q_UNUSED(registered);
    QDBusMessage call = QDBusMessage::createMethodCall(secrets, path, interface, method);
    call.setArguments(arguments);
    // Blocks for up to ten seconds; a timeout comes back as an error message, which the
    // expectation below reports, and that message is still returned.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << method.toStdString() << ": " << reply.errorName().toStdString() << " "
        << reply.errorMessage().toStdString();
    return reply;
}

QList<QDBusObjectPath> itemsWith(const Attributes& attributes)
{
    const QDBusMessage reply = callSecrets(
        servicePath, serviceInterface, QStringLiteral("SearchItems"), {QVariant::fromValue(attributes)});
    // SearchItems answers with unlocked paths first and locked ones second; both are counted.
    return qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0))
        + qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1));
}

} // namespace

void storeItem(const QString& label, const Attributes& attributes, const QByteArray& secret)
{
    // A session without encryption: the secret travels over the private test bus only.
    const QDBusMessage opened = callSecrets(servicePath, serviceInterface, QStringLiteral("OpenSession"),
        {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    // OpenSession's second out-argument is the session path, which the secret structure and the
    // final Close both need.
    const QDBusObjectPath session = qdbus_cast<QDBusObjectPath>(opened.arguments().value(1));

    // The Secret structure: session, parameters (empty, as the plain algorithm needs none), value
    // and content type.
    QDBusArgument value;
    value.beginStructure();
    value << session << QByteArray() << secret << QStringLiteral("text/plain");
    value.endStructure();
    const QVariantMap properties {
        {QStringLiteral("org.freedesktop.Secret.Item.Label"), label},
        {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes)},
    };
    // The last argument, false, asks never to replace an item with the same attributes, so every
    // call files a new item.
    const QDBusMessage created = callSecrets(QStringLiteral("/org/freedesktop/secrets/aliases/default"),
        QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("CreateItem"),
        {QVariant::fromValue(properties), QVariant::fromValue(value), false});
    // The second out-argument is a prompt path; "/" means the item was created without a prompt.
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(created.arguments().value(1)).path(), QStringLiteral("/"))
        << "the keyring asked to prompt";
    callSecrets(
        session.path(), QStringLiteral("org.freedesktop.Secret.Session"), QStringLiteral("Close"), {});
}

int countItems(const Attributes& attributes)
{
    return int(itemsWith(attributes).size());
}

void removeItems(const Attributes& attributes)
{
    // Deletes each match, locked or not, with one call on each item's own path.
    for (const QDBusObjectPath& item : itemsWith(attributes))
        callSecrets(item.path(), QStringLiteral("org.freedesktop.Secret.Item"), QStringLiteral("Delete"), {});
}

} // namespace tarnvik::testing::secretservice
