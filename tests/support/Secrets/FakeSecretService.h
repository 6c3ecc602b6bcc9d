#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace tarnvik::testing {

// A D-Bus daemon of the test's own, which no keyring or other program joins.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    // A new connection to the bus, under a name of the caller's choosing within this process.
    QDBusConnection connect(const QString& connectionName) const;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

// A Secret Service (org.freedesktop.Secret.Service) of the test's own on a private bus, for what an
// unlocked gnome-keyring never does: items that are locked, an unlock or a deletion that asks the user
// through a prompt, a prompt that is dismissed or never answered, a service that does not answer. The
// code under test calls it through clientBus(). Its calls arrive on the D-Bus thread: a guard keeps its
// state.
class FakeSecretService final : public QDBusVirtualObject {
public:
    using Attributes = QMap<QString, QString>;

    // How a prompt ends once the code under test starts it.
    enum class PromptAnswer { confirmed, dismissed, never };

    FakeSecretService();
    ~FakeSecretService() override;

    QDBusConnection clientBus() const { return m_client; }

    // Files an item; its object path.
    QString addItem(const Attributes& attributes, bool locked = false);
    // The paths of the items that remain.
    QStringList itemPaths() const;
    // The methods called, in order ("SearchItems", "Unlock", "Delete", "Prompt").
    QStringList calls() const;

    // Whether unlocking and deleting ask through a prompt, and how those prompts end.
    void setUnlockPrompts(bool prompts);
    void setDeletePrompts(bool prompts);
    void setPromptAnswer(PromptAnswer answer);
    // A service that takes calls and never answers them.
    void setSilent(bool silent);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Item {
        Attributes attributes;
        bool locked = false;
    };
    // What a prompt does when confirmed: unlock these items, or delete them.
    struct Prompt {
        QStringList items;
        bool deletes = false;
    };

    QDBusMessage search(const QDBusMessage& message);
    QDBusMessage unlock(const QDBusMessage& message);
    QDBusMessage remove(const QDBusMessage& message);
    // Answers the prompt's method and, unless it is never answered, emits its Completed signal.
    void prompt(const QDBusMessage& message, const QDBusConnection& connection);
    QString newPrompt(Prompt prompt);

    PrivateBus m_bus;
    QDBusConnection m_service;
    QDBusConnection m_client;

    mutable std::mutex m_mutex; // guards every member below: the calls arrive on the D-Bus thread
    QMap<QString, Item> m_items;
    QMap<QString, Prompt> m_prompts;
    QStringList m_calls;
    int m_nextObject = 1;
    bool m_unlockPrompts = false;
    bool m_deletePrompts = false;
    PromptAnswer m_promptAnswer = PromptAnswer::confirmed;
    bool m_silent = false;
};

} // namespace tarnvik::testing
