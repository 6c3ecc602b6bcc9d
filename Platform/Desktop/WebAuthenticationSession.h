#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnvik::platform {

class Workspace;

// A web sign-in: the sign-in page opens in the user's browser, and the page's redirect to the
// program's own scheme comes back as a URL opened with the program, which its owner hands to
// `handleCallback`. A random `state` value goes out with the page and must come back with the
// redirect, so that a redirect the browser did not get from this sign-in is refused.
class WebAuthenticationSession : public QObject {
    Q_OBJECT

public:
    // Called with the callback URL once the redirect came, or before that with an error text when no
    // browser could show the page. After such an error the session still waits for the redirect: the
    // user may open the page's address by hand.
    using Completion = std::function<void(std::optional<QUrl> callbackUrl, std::optional<QString> error)>;

    enum class CallbackResult {
        accepted = 1,
        // Not a URL of the callback scheme.
        notACallback,
        // A callback without this session's state; it is ignored and the session keeps waiting.
        stateMismatch,
        // The session has already completed.
        alreadyCompleted,
    };

    WebAuthenticationSession(Workspace& workspace, QUrl url, QString callbackScheme, Completion completion,
        QObject* parent = nullptr);

    // The sign-in page with the state added, as the browser gets it.
    const QUrl& pageUrl() const { return m_pageUrl; }
    const QString& state() const { return m_state; }

    // Opens the page in the browser; a page no browser could show is reported to the completion with the
    // reason, and the session goes on waiting for its redirect. The session may be let go meanwhile.
    QCoro::Task<> start();
    CallbackResult handleCallback(const QUrl& url);

private:
    void complete(const QUrl& callbackUrl);
    void reportFailure(const QString& error);

    Workspace& m_workspace;
    QString m_callbackScheme;
    QString m_state;
    QUrl m_pageUrl;
    Completion m_completion;
};

} // namespace tarnvik::platform
