#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnvik::testing {

// Turns the main loop until the condition holds or the time is up; the answer is the condition's.
bool waitFor(
    const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The program as the user starts it, with private folders of its own.
class ApplicationProcess {
public:
    // `display` empty: the test environment's X server.
    explicit ApplicationProcess(const QString& display = {});
    ~ApplicationProcess();

    void start(const QStringList& arguments);
    // Waits, turning the main loop, for the program to end; nothing when it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

    // Where the program keeps its single-instance socket.
    const QString& runtimeFolder() const { return m_runtime; }
    QProcess& process() { return m_process; }

private:
    QTemporaryDir m_folder;
    QString m_runtime;
    QProcess m_process;
};

// An X server of the test's own, without a tray host or a window manager. It does not reset when its
// last client leaves (the test's own look at the screen), which would turn the program away.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();

    // ":<number>"; empty when the server did not start.
    const QString& display() const { return m_display; }

    // The top-level windows that are on screen and bypass the window manager (menus, popups).
    QList<QRect> popupWindows() const;
    QImage screenshot() const;

private:
    QProcess m_server;
    QString m_display;
};

} // namespace tarnvik::testing
