/*
 * Runs one browser sign-in. The constructor makes a fresh random state and puts it into the page
 * URL, start asks the workspace to open that page, and the owner passes each URL the program
 * receives to handleCallback. Whether m_completion is still set decides whether the session is
 * live. complete clears it, so the first matching redirect wins, while reportFailure leaves it set
 * so that a later redirect can still finish the session.
 */
#include "Platform/Desktop/WebAuthenticationSession.h"

#include "Platform/Desktop/Workspace.h"
#include "Util/Error.h"
#include "Util/UrlExtensions.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace tarnvik::platform {

namespace {

QString newState()
{
    // 32 random bytes, filled as eight 32-bit words, give 43 URL-safe characters once the padding
    // is dropped.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl withState(QUrl url, const QString& state)
{
    QUrlQuery query(url);
    // Removing first leaves exactly one state item, even when the given URL already carried one.
    query.removeAllQueryItems(QStringLiteral("state"));
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    return url;
}

} // namespace

// m_state must be built before m_pageUrl, and it is because the header declares it first; swapping
// those fields would let withState read an unbuilt string.
WebAuthenticationSession::WebAuthenticationSession(
    Workspace& workspace, QUrl url, QString callbackScheme, Completion completion, QObject* parent)
    : QObject(parent), m_workspace(workspace), m_callbackScheme(std::move(callbackScheme)),
      m_state(newState()), m_pageUrl(withState(std::move(url), m_state)), m_completion(std::move(completion))
{
}

QCoro::Task<> WebAuthenticationSession::start()
{
    // The session may be deleted while the open is awaited, and the guard keeps the failure report
    // off a freed object.
    const QPointer self(this);
    try {
        co_await m_workspace.open(m_pageUrl);
    } catch (const std::exception& error) {
        if (self)
            reportFailure(util::describe(error));
    }
}

WebAuthenticationSession::CallbackResult WebAuthenticationSession::handleCallback(const QUrl& url)
{
    // The scheme is checked first, so unrelated URLs never count as a state mismatch.
    if (url.scheme().compare(m_callbackScheme, Qt::CaseInsensitive) != 0)
        return CallbackResult::notACallback;
    if (!m_completion)
        return CallbackResult::alreadyCompleted;
    if (util::queryItem(url, u"state") != m_state)
        return CallbackResult::stateMismatch;
    complete(url);
    return CallbackResult::accepted;
}

void WebAuthenticationSession::complete(const QUrl& callbackUrl)
{
    if (!m_completion)
        return;
    // Called once: the completion may well release this session.
    const Completion completion = std::exchange(m_completion, nullptr);
    completion(callbackUrl, std::nullopt);
}

void WebAuthenticationSession::reportFailure(const QString& error)
{
    if (!m_completion)
        return;
    // A copy: the completion may release this session.
    const Completion completion = m_completion;
    // m_completion stays set, so a later redirect with the right state still completes the
    // session.
    completion(std::nullopt, error);
}

} // namespace tarnvik::platform
