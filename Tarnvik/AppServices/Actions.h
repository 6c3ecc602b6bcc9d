#pragma once

#include "Tarnvik/AppServices/FailureNotice.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace tarnvik::app {

// A command that makes sense only while signed in; the signed-in coordinator handles it.
class SessionAction {
public:
    enum class Kind {
        // A file the user chose: opens an upload window for it.
        uploadFile = 1,
        // A finished recording: opens an upload window for it.
        uploadRecording,
        recordScreen,
        recordGif,
        recordCanvas,
        // Asks the user for a video or GIF file to upload.
        selectFile,
    };

    static SessionAction uploadFile(QUrl url) { return {Kind::uploadFile, std::move(url)}; }
    static SessionAction uploadRecording(QUrl url) { return {Kind::uploadRecording, std::move(url)}; }
    static SessionAction recordScreen() { return {Kind::recordScreen, {}}; }
    static SessionAction recordGif() { return {Kind::recordGif, {}}; }
    static SessionAction recordCanvas() { return {Kind::recordCanvas, {}}; }
    static SessionAction selectFile() { return {Kind::selectFile, {}}; }

    Kind kind() const { return m_kind; }
    // The file of uploadFile and uploadRecording.
    const QUrl& url() const { return m_url; }

    QString description() const;

    friend bool operator==(const SessionAction&, const SessionAction&) = default;

private:
    SessionAction(Kind kind, QUrl url) : m_kind(kind), m_url(std::move(url)) { }

    Kind m_kind;
    QUrl m_url;
};

// Every command the user gives the application, from the tray menu, a window or a URL; the
// application coordinator handles each.
class AppAction {
public:
    enum class Kind {
        session = 1,
        displayNotification,
        checkForUpdates,
        installUpdate,
        showSettings,
        showMainMenu,
        signIn,
        signOut,
        quit,
        // Tells the user of a failure in words (FailureNotice.h).
        displayFailure,
    };

    struct Notification {
        QString title;
        QString body;
        std::optional<QUrl> url;

        friend bool operator==(const Notification&, const Notification&) = default;
    };

    static AppAction session(SessionAction action) { return {Kind::session, std::move(action)}; }
    static AppAction displayNotification(QString title, QString body, std::optional<QUrl> url)
    {
        return {Kind::displayNotification, Notification {std::move(title), std::move(body), std::move(url)}};
    }
    static AppAction checkForUpdates() { return {Kind::checkForUpdates, {}}; }
    static AppAction installUpdate() { return {Kind::installUpdate, {}}; }
    static AppAction showSettings() { return {Kind::showSettings, {}}; }
    static AppAction showMainMenu() { return {Kind::showMainMenu, {}}; }
    static AppAction signIn() { return {Kind::signIn, {}}; }
    static AppAction signOut() { return {Kind::signOut, {}}; }
    static AppAction quit() { return {Kind::quit, {}}; }
    static AppAction displayFailure(FailureNotice notice)
    {
        return {Kind::displayFailure, std::move(notice)};
    }

    Kind kind() const { return m_kind; }
    // The payload of `session`; only for that kind.
    const SessionAction& sessionAction() const { return std::get<SessionAction>(m_payload); }
    // The payload of `displayNotification`; only for that kind.
    const Notification& notification() const { return std::get<Notification>(m_payload); }
    // The payload of `displayFailure`; only for that kind.
    const FailureNotice& failure() const { return std::get<FailureNotice>(m_payload); }

    // "showSettings", "session(recordScreen)", "displayNotification(Video uploaded!)",
    // "displayFailure(Tarnvik couldn't open the canvas)"; URLs and reasons stay out.
    QString description() const;

    friend bool operator==(const AppAction&, const AppAction&) = default;

private:
    using Payload = std::variant<std::monostate, SessionAction, Notification, FailureNotice>;

    AppAction(Kind kind, Payload payload) : m_kind(kind), m_payload(std::move(payload)) { }

    Kind m_kind;
    Payload m_payload;
};

} // namespace tarnvik::app
