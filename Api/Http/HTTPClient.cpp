/*
 * Uploads a local file with an HTTP PUT, streaming the opened QFile as the request body. The
 * helpers in the anonymous namespace throw APIError before any network work. The request then gets
 * the serviceRequest settings, the caller's header fields and a default User-Agent. The coroutine
 * awaits finished() while a cancellation handler may abort the reply, then maps the outcome to a
 * response, a transport error, an HTTP error or CancellationError.
 */
#include "Api/Http/HTTPClient.h"

#include "Api/Core/APIError.h"
#include "Api/Core/Logging.h"
#include "Api/Http/NetworkExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>

namespace tarnvik::api {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// An upload goes to a web address: https, or http to this machine (a development server). Any other
// scheme (file:, data:, qrc:) would read or write something that is no upload host.
void checkDestination(const QUrl& destination)
{
    const QString scheme = destination.scheme().toLower();
    // The scheme is lowered first, so HTTPS counts as https; http to any host other than loopback
    // is refused, as is file: or a URL with no host.
    if (!destination.isValid() || destination.host().isEmpty()
        || !(scheme == u"https" || (scheme == u"http" && isLoopbackHost(destination.host()))))
        throw APIError::other(
            QStringLiteral("The upload was refused: the service named an upload address that is not a secure "
                           "web address."));
}

bool holdsLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

// A field with a line break would end the request's header and start another one.
void checkHeaders(const QMap<QString, QString>& headers)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // A colon in the name would split it into another name and value, and an empty name cannot
        // form a field.
        if (it.key().isEmpty() || it.key().contains(u':') || holdsLineBreakOrNul(it.key())
            || holdsLineBreakOrNul(it.value()))
            throw APIError::other(QStringLiteral(
                "The upload was refused: the service named a header field that is not valid."));
    }
}

bool namesUserAgent(const QMap<QString, QString>& headers)
{
    // Compared without case because header names have none, so a caller's "user-agent" keeps the
    // default out.
    for (const QString& name : headers.keys()) {
        if (name.compare(QLatin1StringView("User-Agent"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString optionalText(const std::optional<QString>& text)
{
    return text ? QStringLiteral("Optional(\"%1\")").arg(*text) : QStringLiteral("nil");
}

} // namespace

HTTPClient::HTTPClient(QString userAgent) : m_userAgent(std::move(userAgent))
{
}

QCoro::Task<HTTPResponse> HTTPClient::uploadFile(QUrl fileUrl, QUrl destination,
    QMap<QString, QString> headers, ProgressHandler progressHandler, Cancellation cancellation)
{
    checkDestination(destination);
    checkHeaders(headers);
    cancellation.check();
    auto file = std::make_unique<QFile>(fileUrl.toLocalFile());
    if (!fileUrl.isLocalFile() || !file->open(QIODevice::ReadOnly))
        throw APIError::other(QStringLiteral("Couldn't read \u201c%1\u201d: %2")
                                  .arg(QFileInfo(fileUrl.path()).fileName(), file->errorString()));

    QNetworkRequest request = serviceRequest(destination);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    if (!namesUserAgent(headers))
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());

    // The reply becomes the file's parent, so the file lives while Qt reads from it and is deleted
    // with the reply; release comes after setParent, so the unique_ptr never deletes it.
    QNetworkReply* reply = networkAccessManager().put(request, file.get());
    file->setParent(reply);
    (void)file.release();
    if (progressHandler) {
        // The reply's signals come on the main thread and end with it, so no report follows the result.
        QObject::connect(
            reply, &QNetworkReply::uploadProgress, reply, [progressHandler](qint64 sent, qint64 total) {
                // A total of 0 or less means the size is unknown; skipping it avoids dividing by
                // zero or reporting a negative fraction.
                if (total > 0)
                    progressHandler(double(sent) / double(total));
            });
    }
    bool cancelled = false;
    // The flag is captured by reference, which holds because the handler is removed before this
    // frame ends. It tells a user's abort apart from a timeout's OperationCanceledError.
    const int cancelHandle = cancellation.onCancel([reply, &cancelled] {
        cancelled = true;
        reply->abort();
    });
    const NetworkOutcome outcome = co_await finished(reply);
    cancellation.removeHandler(cancelHandle);

    // Checked first: a cancel wins over whatever status or error the aborted reply still carries.
    if (cancelled)
        throw CancellationError();
    if (!outcome.response)
        throw outcome.transportError();
    if (!outcome.response->isSuccessful()) {
        logger().error(outcome.response->description() + QStringLiteral(", body: ")
            + optionalText(outcome.response->bodyAsString()));
        throw APIError::httpError(*outcome.response);
    }
    co_return *outcome.response;
}

} // namespace tarnvik::api
