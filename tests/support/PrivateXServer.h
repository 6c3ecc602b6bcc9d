#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

namespace tarnvik::testing {

// An X server of the test's own (Xvfb on a display it picks itself, without a window manager): the one
// a test target with the X11 option runs on (its main makes it before the application object), or one
// more for captures whose display the test takes away: stop() ends the server as a pulled cable or a
// closed session would. It ends with the test, also when the test crashes. Needs no application object.
class PrivateXServer {
public:
    explicit PrivateXServer(QSize screenSize = {640, 480});
    ~PrivateXServer();

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False when the server did not come up.
    bool isRunning() const { return m_process.state() == QProcess::Running && !m_displayName.isEmpty(); }
    // ":N", as DISPLAY names it.
    const QString& displayName() const { return m_displayName; }

    // Ends the server and waits until it is gone.
    void stop();

private:
    QProcess m_process;
    QString m_displayName;
};

} // namespace tarnvik::testing
