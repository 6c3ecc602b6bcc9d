#pragma once

#include "Tarnvik/AppServices/RecordingOwner.h"
#include "Tarnvik/AppServices/ScreenRecorderControlling.h"
#include "Tarnvik/Shell/SignInWindow.h"
#include "Tarnvik/Shell/WindowFactory.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace tarnvik::testing {

// A window controller without a window: it counts what its owner does with it.
class FakeWindowController : public QObject, public virtual app::WindowController {
    Q_OBJECT

public:
    explicit FakeWindowController(app::WindowKind kind);

    app::WindowKind kind() const override { return m_kind; }
    void showWindow() override;
    // Closes as the user would: the close handler runs.
    void close() override;
    void miniaturize() override;
    void setCloseHandler(CloseHandler handler) override { m_closeHandler = std::move(handler); }
    QString description() const override;

    // Where the controller writes "show <kind>", "close <kind>" and "minimise <kind>"; it outlives the
    // controller, which its owner may release as soon as it closed.
    QStringList* journal = nullptr;

    bool isVisible = false;
    int showCount = 0;
    int closeCount = 0;
    int miniaturizeCount = 0;

    // What the upload window was made with.
    QUrl fileUrl;
    std::optional<app::UploadSource> source;
    std::optional<recorder::RecorderDestination> destination;

private:
    app::WindowKind m_kind;
    CloseHandler m_closeHandler;
};

class FakeSignInWindow final : public FakeWindowController, public app::SignInWindow {
    Q_OBJECT

public:
    FakeSignInWindow();

    void setSessionHandler(SessionHandler handler) override { sessionHandler = std::move(handler); }
    void handleRedirect(const QUrl& url) override { redirects.append(url); }
    void showMessage(const QString& message) override { messages.append(message); }

    SessionHandler sessionHandler;
    QList<QUrl> redirects;
    QStringList messages;
    auth::Stage stage;
    QString userAgent;
};

// The recording of a fake window: the test starts it (isOn) and says when its file is finished.
class FakeRecording {
public:
    // `ended` runs when the file has been handed on (a screen recorder ends itself then).
    explicit FakeRecording(app::AppProxy& proxy, std::function<void()> ended = {})
        : m_proxy(proxy), m_ended(std::move(ended))
    {
    }

    // Nothing recording: `finished` at once; else once the test delivers the file.
    void finish(std::function<void()> finished);
    // The file is finished: it goes to the upload as a real window hands it on, then whoever waited for
    // the end hears it.
    void deliver(const QUrl& file);

    bool isOn = false;
    int finishRequests = 0;

private:
    app::AppProxy& m_proxy;
    std::function<void()> m_ended;
    std::vector<std::function<void()>> m_finishWaiters;
};

class FakeCanvasWindow final : public FakeWindowController, public app::RecordingOwner {
    Q_OBJECT

public:
    explicit FakeCanvasWindow(app::AppProxy& proxy)
        : FakeWindowController(app::WindowKind::canvas), recording(proxy)
    {
    }

    bool isRecording() const override { return recording.isOn; }
    void finishRecording(std::function<void()> finished) override { recording.finish(std::move(finished)); }

    FakeRecording recording;
};

class FakeScreenRecorderController final : public QObject, public app::ScreenRecorderControlling {
    Q_OBJECT

public:
    FakeScreenRecorderController(app::ScreenRecorderConfiguration::Mode mode, app::AppProxy& proxy);

    app::ScreenRecorderConfiguration::Mode mode() const override { return m_mode; }
    void hideWindows() override { ++hideCount; }
    void setCloseHandler(std::function<void()> handler) override { m_closeHandler = std::move(handler); }
    bool isRecording() const override { return recording.isOn; }
    void finishRecording(std::function<void()> finished) override { recording.finish(std::move(finished)); }

    // The recording is over: the controller ends itself.
    void finish();

    int hideCount = 0;
    FakeRecording recording;

private:
    app::ScreenRecorderConfiguration::Mode m_mode;
    std::function<void()> m_closeHandler;
};

// Where the fake factory's questions wait for the test's answer.
class FakeQuestions final : public QObject {
    Q_OBJECT

public:
    // The messages of the questions asked, in order.
    QStringList asked;
    // Answers the question on screen (true for its first button); returns once the answer is taken.
    void answer(bool first);

signals:
    void answered(bool first);
};

// Makes fake windows and keeps a handle on each (null once released). Kinds named in `unavailable`
// fail as a build without them does.
class FakeWindowFactory final : public app::WindowFactory {
public:
    app::WindowControllerPtr makeSettingsWindow(app::AppProxy& proxy) override;
    std::shared_ptr<app::SignInWindow> makeSignInWindow(
        const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig& oauthConfig) override;
    app::WindowControllerPtr makeUploadWindow(std::shared_ptr<auth::Session> session, app::AppProxy& proxy,
        const QUrl& fileUrl, app::UploadSource source,
        std::optional<recorder::RecorderDestination> destination) override;
    app::WindowControllerPtr makeCanvasWindow(
        std::shared_ptr<auth::Session> session, app::AppProxy& proxy) override;
    std::shared_ptr<app::ScreenRecorderControlling> makeScreenRecorderController(
        std::shared_ptr<auth::Session> session, app::AppProxy& proxy,
        app::ScreenRecorderConfiguration::Mode mode) override;
    std::optional<QUrl> runOpenPanel() override;
    // Waits for the test's answer in `questions`.
    QCoro::Task<bool> ask(
        QString message, QString informativeText, QString firstButton, QString secondButton) override;
    void showAlert(const QString& title, const QString& message) override;

    QList<QPointer<FakeWindowController>> settingsWindows;
    QList<QPointer<FakeSignInWindow>> signInWindows;
    QList<QPointer<FakeWindowController>> uploadWindows;
    QList<QPointer<FakeCanvasWindow>> canvasWindows;
    QList<QPointer<FakeScreenRecorderController>> screenRecorders;
    // What the windows did, in order, as "show upload", "close canvas".
    QStringList journal;
    // The file the user picks in the open panel; nothing: the user cancels.
    std::optional<QUrl> openPanelAnswer;
    int openPanelRuns = 0;
    // The alerts shown, as title and message.
    QList<std::pair<QString, QString>> alerts;
    QList<app::WindowKind> unavailable;
    FakeQuestions questions;
    // When set, making a screen recorder fails as a build without one does, with this reason.
    std::optional<QString> screenRecorderFailure;

private:
    void requireAvailable(app::WindowKind kind, const char* what) const;
    template <typename Controller, typename... Arguments>
    std::shared_ptr<Controller> make(Arguments&&... arguments);
};

} // namespace tarnvik::testing
