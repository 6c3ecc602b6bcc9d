/*
 * Window fakes record what the shell does with them. Each controller counts its calls and appends
 * "show", "close" or "minimise" with its kind to the factory's journal. The factory keeps QPointer
 * handles to the windows it makes and throws ShellError for kinds listed as unavailable. A
 * recording holds finish callbacks until the test delivers a file; the file then goes out as an
 * upload action through the proxy. Questions suspend until the test answers through FakeQuestions'
 * signal.
 */
#include "tests/support/Shell/FakeWindows.h"

#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Shell/ShellError.h"
#include "Util/DeleteLater.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>

namespace tarnvik::testing {

FakeWindowController::FakeWindowController(app::WindowKind kind) : m_kind(kind)
{
}

namespace {

// These names appear in the journal and the description; a value outside the switch gives an empty
// name.
QString kindName(app::WindowKind kind)
{
    switch (kind) {
    case app::WindowKind::settings:
        return QStringLiteral("settings");
    case app::WindowKind::signIn:
        return QStringLiteral("signIn");
    case app::WindowKind::canvas:
        return QStringLiteral("canvas");
    case app::WindowKind::upload:
        return QStringLiteral("upload");
    }
    return {};
}

} // namespace

void FakeWindowController::showWindow()
{
    isVisible = true;
    ++showCount;
    if (journal)
        journal->append(QStringLiteral("show ") + kindName(m_kind));
}

void FakeWindowController::close()
{
    // Counters and the journal are written before the close handler runs, so they are in place
    // even if the handler lets the controller go.
    ++closeCount;
    isVisible = false;
    if (journal)
        journal->append(QStringLiteral("close ") + kindName(m_kind));
    if (m_closeHandler)
        m_closeHandler(*this);
}

void FakeWindowController::miniaturize()
{
    ++miniaturizeCount;
    if (journal)
        journal->append(QStringLiteral("minimise ") + kindName(m_kind));
}

QString FakeWindowController::description() const
{
    return QStringLiteral("<Fake %1 window>").arg(kindName(m_kind));
}

FakeSignInWindow::FakeSignInWindow() : FakeWindowController(app::WindowKind::signIn)
{
}

void FakeRecording::finish(std::function<void()> finished)
{
    ++finishRequests;
    // When nothing is recording, the callback runs at once and is not kept.
    if (!isOn) {
        finished();
        return;
    }
    // Waiters are kept in the order they asked and run only on the next deliver.
    m_finishWaiters.push_back(std::move(finished));
}

void FakeRecording::deliver(const QUrl& file)
{
    // isOn is cleared before the upload action is sent, so anything that runs during perform
    // already sees the recording as over.
    isOn = false;
    m_proxy.perform(app::AppAction::session(app::SessionAction::uploadRecording(file)));
    if (m_ended)
        m_ended();
    // The list is emptied before any waiter runs, so each waiter runs exactly once even if it
    // touches the list.
    for (const std::function<void()>& waiter : std::exchange(m_finishWaiters, {}))
        waiter();
}

// The recording's ended callback runs finish, so delivering a file runs the controller's close
// handler. Capturing `this` is bounded by the recording being a member.
FakeScreenRecorderController::FakeScreenRecorderController(
    app::ScreenRecorderConfiguration::Mode mode, app::AppProxy& proxy)
    : recording(proxy, [this] { finish(); }), m_mode(mode)
{
}

void FakeScreenRecorderController::finish()
{
    // Without a close handler set, finishing does nothing.
    if (m_closeHandler)
        m_closeHandler();
}

void FakeWindowFactory::requireAvailable(app::WindowKind kind, const char* what) const
{
    if (unavailable.contains(kind))
        throw app::ShellError::unavailable(
            QString::fromLatin1(what) + QStringLiteral(" is not part of this build yet"));
}

template <typename Controller, typename... Arguments>
std::shared_ptr<Controller> FakeWindowFactory::make(Arguments&&... arguments)
{
    // Every controller made here writes to the factory's own journal, which stays with the factory
    // after the controller is released.
    auto window = app::makeWindowController<Controller>(std::forward<Arguments>(arguments)...);
    window->journal = &journal;
    return window;
}

app::WindowControllerPtr FakeWindowFactory::makeSettingsWindow(app::AppProxy&)
{
    auto window = make<FakeWindowController>(app::WindowKind::settings);
    // The handle is a QPointer, so it turns null once the controller object is destroyed.
    settingsWindows.append(window.get());
    return window;
}

std::shared_ptr<app::SignInWindow> FakeWindowFactory::makeSignInWindow(
    const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig&)
{
    auto window = make<FakeSignInWindow>();
    window->stage = stage;
    window->userAgent = userAgent;
    signInWindows.append(window.get());
    return window;
}

app::WindowControllerPtr FakeWindowFactory::makeUploadWindow(std::shared_ptr<auth::Session>, app::AppProxy&,
    const QUrl& fileUrl, app::UploadSource source, std::optional<recorder::RecorderDestination> destination)
{
    // Availability is checked before anything is made, so an unavailable kind leaves the lists and
    // the journal untouched.
    requireAvailable(app::WindowKind::upload, "the upload window");
    auto window = make<FakeWindowController>(app::WindowKind::upload);
    window->fileUrl = fileUrl;
    window->source = source;
    window->destination = destination;
    uploadWindows.append(window.get());
    return window;
}

app::WindowControllerPtr FakeWindowFactory::makeCanvasWindow(
    std::shared_ptr<auth::Session>, app::AppProxy& proxy)
{
    requireAvailable(app::WindowKind::canvas, "the canvas window");
    auto window = make<FakeCanvasWindow>(proxy);
    canvasWindows.append(window.get());
    return window;
}

std::shared_ptr<app::ScreenRecorderControlling> FakeWindowFactory::makeScreenRecorderController(
    std::shared_ptr<auth::Session>, app::AppProxy& proxy, app::ScreenRecorderConfiguration::Mode mode)
{
    // This failure is thrown before anything is made.
    if (screenRecorderFailure)
        throw app::ShellError::unavailable(*screenRecorderFailure);
    // The screen recorder is not made through make, so it has no journal. The list takes its
    // handle before ownership passes to the pointer returned by util::shareDeletingLater.
    auto* made = new FakeScreenRecorderController(mode, proxy);
    screenRecorders.append(made);
    return util::shareDeletingLater(made);
}

void FakeWindowFactory::showAlert(const QString& title, const QString& message)
{
    alerts.append({title, message});
}

std::optional<QUrl> FakeWindowFactory::runOpenPanel()
{
    ++openPanelRuns;
    return openPanelAnswer;
}

// The emit reaches the awaiting ask coroutine. Sending posted events before returning lets it take
// the answer, so the test's next step sees the result.
void FakeQuestions::answer(bool first)
{
    emit answered(first);
    // The one who asked hears the answer on the next turn of the main loop.
    QCoreApplication::sendPostedEvents();
}

QCoro::Task<bool> FakeWindowFactory::ask(QString message, QString, QString, QString)
{
    // Only the message is recorded; the other texts are ignored. The task resumes with the bool of
    // the next answered signal and stays suspended until the test answers.
    questions.asked.append(message);
    co_return co_await qCoro(&questions, &FakeQuestions::answered);
}

} // namespace tarnvik::testing
