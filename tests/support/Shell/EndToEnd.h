#pragma once

#include "tests/support/PrivateXServer.h"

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

// How many colours the picture holds: 1 where nothing is drawn yet.
int distinctColours(const QImage& image);

// The private folders of one user of the program: home, settings, data, cache and the runtime folder.
class UserFolders {
public:
    UserFolders();

    // Where the program keeps its single-instance lock and socket.
    const QString& runtime() const { return m_runtime; }
    // The user's data folder (XDG_DATA_HOME), where the program keeps its recordings.
    QString data() const;
    // The test's own environment with these folders.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_root;
    QString m_runtime;
};

// The program as the user starts it, with private folders of its own or those of another launch. What it
// writes to standard error is passed on; a QML warning among it fails the test.
class ApplicationProcess {
public:
    // `display` empty: the test's own X server (DISPLAY).
    explicit ApplicationProcess(const QString& display = {});
    // A launch by the same user as another: the same folders.
    explicit ApplicationProcess(std::shared_ptr<UserFolders> user, const QString& display = {});
    // Ends the program if it still runs; a QML warning it wrote fails the test here.
    ~ApplicationProcess();

    // Keeps what the program writes to standard error to itself instead of passing it on (errorOutput()
    // has it either way), and drops its standard output.
    void keepErrorOutput();
    // Starts the program: tarnvik-desktop, or the build of it at `program` (one made for a test).
    void start(const QStringList& arguments, const QString& program = {});
    // Waits, turning the main loop, for the program to end; nothing when it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // What the program has written to standard error so far.
    QString errorOutput();

    const std::shared_ptr<UserFolders>& user() const { return m_user; }
    const QString& runtimeFolder() const { return m_user->runtime(); }
    QProcess& process() { return m_process; }

private:
    void readErrorOutput();

    std::shared_ptr<UserFolders> m_user;
    QProcess m_process;
    bool m_passesErrorOutputOn = true;
    QString m_errorOutput;
    // The end of the last line read, when it has not ended yet.
    QString m_partialLine;
    QStringList m_qmlWarnings;
};

// One more X server of the test's own (1280×800), without a tray host or a window manager, for the
// program the test starts, with what the test looks at on it. It does not reset when its last client
// leaves (the test's own look at the screen), which would turn the program away.
class ProgramXServer {
public:
    ProgramXServer();

    // ":<number>"; empty when the server did not start.
    QString display() const { return m_server.isRunning() ? m_server.displayName() : QString(); }

    // The top-level windows that are on screen and bypass the window manager (menus, popups).
    QList<QRect> popupWindows() const;
    // Where the shown top-level window with this title (WM_NAME) is; nothing when none is shown.
    std::optional<QRect> windowTitled(const QString& title) const;
    QImage screenshot() const;
    // Runs xdotool on this server (keys and the pointer through XTest); false when it failed.
    bool xdotool(const QStringList& arguments) const;

private:
    PrivateXServer m_server;
};

} // namespace tarnvik::testing
