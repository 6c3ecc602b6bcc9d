/*
 * Runs a private dbus-daemon and, on one connection to it, answers the Secret Service calls
 * SearchItems, Unlock, Delete and Prompt from items and prompts kept in two maps; the code under
 * test talks to it through a second connection. handleMessage logs each call's member under the
 * mutex, then dispatches. unlock and remove either act at once or file a Prompt under a fresh
 * object path, and a later Prompt call on that path applies it according to the set answer and
 * emits Completed. Items and prompts draw their numbers from one counter, so no two paths repeat.
 */
#include "tests/support/Secrets/FakeSecretService.h"

#include "tests/support/EndProcess.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <gtest/gtest.h>

namespace tarnvik::testing {

namespace {

const QString secretsName = QStringLiteral("org.freedesktop.secrets");
const QString secretsRoot = QStringLiteral("/org/freedesktop/secrets");
const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

// Connection names must be unique within the process, so each gets a random 128-bit suffix, and
// two services in one test never share a connection.
QString uniqueName(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128);
}

QList<QDBusObjectPath> objectPaths(const QStringList& paths)
{
    QList<QDBusObjectPath> objects;
    for (const QString& path : paths)
        objects.append(QDBusObjectPath(path));
    return objects;
}

} // namespace

PrivateBus::PrivateBus()
{
    // The config goes into the temporary folder, which is also where the daemon puts its listening
    // socket.
    QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    // Anyone may own any name and call anyone: the bus holds nothing but the test's own.
    config.write(
        QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(m_folder.path())
            .toUtf8());
    config.close();
    // --nofork keeps the daemon a child process that endProcess can end, and --print-address=1
    // writes the bus address to standard output.
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
        QStringLiteral("--print-address=1")});
    // Its only words are a warning that it cannot raise its file limit.
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start();
    EXPECT_TRUE(m_daemon.waitForStarted(10'000)) << "dbus-daemon did not start";
    // Reads until a whole line has arrived, since the address may come in pieces; the loop also
    // ends when no output comes within ten seconds, and then the address stays empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10'000)) { }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    EXPECT_FALSE(m_address.isEmpty()) << "dbus-daemon did not say where it listens";
}

PrivateBus::~PrivateBus()
{
    endProcess(m_daemon);
}

QDBusConnection PrivateBus::connect(const QString& connectionName) const
{
    // A new name opens a new connection; a name already in use in this process gives back the
    // existing connection.
    return QDBusConnection::connectToBus(m_address, connectionName);
}

// m_bus is declared before both connections, so the daemon is running and its address known before
// either connects.
FakeSecretService::FakeSecretService()
    : m_service(m_bus.connect(uniqueName(QStringLiteral("tarnvik-fake-secret-service-")))),
      m_client(m_bus.connect(uniqueName(QStringLiteral("tarnvik-fake-secret-service-client-"))))
{
    EXPECT_TRUE(m_service.isConnected() && m_client.isConnected());
    // SubPath lets this one object take the calls for every path under the root, items and prompts
    // alike, so handleMessage sees them all.
    EXPECT_TRUE(m_service.registerVirtualObject(secretsRoot, this, QDBusConnection::SubPath));
    EXPECT_TRUE(m_service.registerService(secretsName));
}

FakeSecretService::~FakeSecretService()
{
    // The object is unregistered before the connections close, so no call reaches it while its
    // members are going away.
    m_service.unregisterObject(secretsRoot, QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(m_client.name());
    QDBusConnection::disconnectFromBus(m_service.name());
}

QString FakeSecretService::addItem(const Attributes& attributes, bool locked)
{
    const std::lock_guard lock(m_mutex);
    // Example: the first item added gets .../collection/test/1, and a prompt made right after it
    // gets .../prompt/2, since both draw on m_nextObject.
    const QString path = secretsRoot + QStringLiteral("/collection/test/%1").arg(m_nextObject++);
    m_items.insert(path, {attributes, locked});
    return path;
}

QStringList FakeSecretService::itemPaths() const
{
    const std::lock_guard lock(m_mutex);
    // The paths come back in string order, not in the order of adding: .../test/10 sorts before
    // .../test/2.
    return m_items.keys();
}

QStringList FakeSecretService::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeSecretService::setUnlockPrompts(bool prompts)
{
    const std::lock_guard lock(m_mutex);
    m_unlockPrompts = prompts;
}

void FakeSecretService::setDeletePrompts(bool prompts)
{
    const std::lock_guard lock(m_mutex);
    m_deletePrompts = prompts;
}

void FakeSecretService::setPromptAnswer(PromptAnswer answer)
{
    const std::lock_guard lock(m_mutex);
    m_promptAnswer = answer;
}

void FakeSecretService::setSilent(bool silent)
{
    const std::lock_guard lock(m_mutex);
    m_silent = silent;
}

QString FakeSecretService::introspect(const QString&) const
{
    return {};
}

bool FakeSecretService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const std::lock_guard lock(m_mutex);
    // Every call is logged first, silent or not, so calls() also shows what a silent service
    // received.
    m_calls.append(message.member());
    // A silent service claims the call and sends no reply, so the caller waits until its own
    // timeout.
    if (m_silent)
        return true;
    const QString member = message.member();
    // Prompt sends its own reply and then a signal, so it is handled apart from the methods that
    // send one reply.
    if (member == QStringLiteral("Prompt")) {
        prompt(message, connection);
        return true;
    }
    // Any member other than these three and Prompt is returned as not handled.
    QDBusMessage reply;
    if (member == QStringLiteral("SearchItems"))
        reply = search(message);
    else if (member == QStringLiteral("Unlock"))
        reply = unlock(message);
    else if (member == QStringLiteral("Delete"))
        reply = remove(message);
    else
        return false;
    connection.send(reply);
    return true;
}

QDBusMessage FakeSecretService::search(const QDBusMessage& message)
{
    // The first argument is the wanted attributes. An item matches when each wanted attribute has
    // the same value in it, so an item with extra attributes still matches {app: x} when it holds
    // app = x. Matches are split into the unlocked and locked lists, which are SearchItems' two
    // out-arguments.
    const auto wanted = qdbus_cast<Attributes>(message.arguments().value(0));
    QStringList unlocked;
    QStringList locked;
    for (auto item = m_items.constBegin(); item != m_items.constEnd(); ++item) {
        const bool matches =
            std::all_of(wanted.keyValueBegin(), wanted.keyValueEnd(), [&](const auto& attribute) {
                return item->attributes.value(attribute.first) == attribute.second;
            });
        if (matches)
            (item->locked ? locked : unlocked).append(item.key());
    }
    return message.createReply(
        QVariantList {QVariant::fromValue(objectPaths(unlocked)), QVariant::fromValue(objectPaths(locked))});
}

QDBusMessage FakeSecretService::unlock(const QDBusMessage& message)
{
    QStringList paths;
    for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(message.arguments().value(0)))
        paths.append(path.path());
    // With prompts on, nothing is unlocked yet: the reply lists no unlocked paths and names a
    // prompt that will unlock them all once confirmed.
    if (m_unlockPrompts)
        return message.createReply(QVariantList {QVariant::fromValue(QList<QDBusObjectPath>()),
            QVariant::fromValue(QDBusObjectPath(newPrompt({paths, false})))});
    // Without prompts each listed path is unlocked at once, and the prompt path "/" says no prompt
    // is needed.
    for (const QString& path : paths)
        m_items[path].locked = false;
    return message.createReply(QVariantList {
        QVariant::fromValue(objectPaths(paths)), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
}

QDBusMessage FakeSecretService::remove(const QDBusMessage& message)
{
    // Delete is called on the item's own object path, which is how the item is identified.
    const QString path = message.path();
    if (!m_items.contains(path))
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
            QStringLiteral("Object does not exist at path \u201c%1\u201d").arg(path));
    // A locked item is refused before any prompt is considered, so a delete prompt is only ever
    // made for an unlocked item.
    if (m_items.value(path).locked)
        return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"),
            QStringLiteral("Cannot delete a locked item"));
    if (m_deletePrompts)
        return message.createReply(QVariant::fromValue(QDBusObjectPath(newPrompt({{path}, true}))));
    m_items.remove(path);
    return message.createReply(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
}

void FakeSecretService::prompt(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString path = message.path();
    // A prompt path that is unknown, or has already run, gets an error: take() below removes a
    // prompt when it runs, so a second Prompt call on it fails.
    if (!m_prompts.contains(path)) {
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), QStringLiteral("No such prompt")));
        return;
    }
    const Prompt prompt = m_prompts.take(path);
    // The method call is answered at once; the outcome comes only in the Completed signal.
    connection.send(message.createReply());
    // The prompt is already taken, so a prompt that is never answered cannot be started again
    // either.
    if (m_promptAnswer == PromptAnswer::never)
        return;
    const bool confirmed = m_promptAnswer == PromptAnswer::confirmed;
    if (confirmed) {
        for (const QString& item : prompt.items) {
            if (prompt.deletes)
                m_items.remove(item);
            else
                m_items[item].locked = false;
        }
    }
    QDBusMessage completed = QDBusMessage::createSignal(path, promptInterface, QStringLiteral("Completed"));
    // Completed carries "dismissed" as its first argument and, inside a variant, the paths acted
    // on; a dismissed prompt sends true and no paths.
    completed << !confirmed
              << QVariant::fromValue(QDBusVariant(
                     QVariant::fromValue(objectPaths(confirmed ? prompt.items : QStringList()))));
    connection.send(completed);
}

QString FakeSecretService::newPrompt(Prompt prompt)
{
    // Shares the counter with addItem, so a prompt path never reuses an item's number.
    const QString path = secretsRoot + QStringLiteral("/prompt/%1").arg(m_nextObject++);
    m_prompts.insert(path, std::move(prompt));
    return path;
}

} // namespace tarnvik::testing
