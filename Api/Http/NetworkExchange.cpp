/*
 * Holds the network pieces the client shares: one manager made on first use, request defaults, a
 * POST whose body Qt cannot replay, and the turning of a finished reply into a NetworkOutcome.
 * Callers build a request with serviceRequest, send it through the manager or postOnce, then
 * co_await finished; NetworkOutcome then classifies any transport failure for retry choices and
 * messages.
 */
#include "Api/Http/NetworkExchange.h"

#include "Util/DeleteLater.h"
#include "Util/MainThread.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStringDecoder>

#include <cstring>

namespace tarnvik::api {

namespace {

std::optional<QString> utf8Text(const QByteArray& bytes)
{
    // A fresh decoder for each call, so hasError reflects only these bytes; one invalid sequence
    // makes the whole value none.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A request body that can be read once: Qt cannot rewind it to send the request again.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    // Asked when Qt wants to send the request again: it cannot.
    bool reset() override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    qint64 bytesAvailable() const override
    {
        // The unread rest of the buffer plus whatever QIODevice has buffered itself.
        return m_bytes.size() - m_position + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // At the end of the buffer count becomes 0, which tells Qt the body is used up; memcpy
        // then copies nothing.
        const qint64 count = std::min(maxSize, qint64(m_bytes.size()) - m_position);
        std::memcpy(data, m_bytes.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

} // namespace

QNetworkAccessManager& networkAccessManager()
{
    Q_ASSERT(util::isMainThread());
    // QPointer becomes null if the application object deletes the manager, so a later call makes a
    // new one instead of returning a dangling reference.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QNetworkRequest serviceRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(60'000);
    return request;
}

QNetworkReply* postOnce(QNetworkRequest request, const QByteArray& body)
{
    // Stops Qt from keeping its own copy of the upload, so the body comes only from the one-shot
    // device.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto* device = new OneShotBody(body);
    QNetworkReply* reply = networkAccessManager().post(request, device);
    // Parented to the reply, the device is deleted with it and outlives every read.
    device->setParent(reply);
    return reply;
}

bool NetworkOutcome::neverReachedServer() const
{
    // Only refusals and failed lookups count; a timeout or a dropped connection may come after the
    // server got the request.
    switch (failure) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

APIError NetworkOutcome::transportError() const
{
    switch (failure) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return APIError::other(QStringLiteral("Could not connect to the server."));
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return APIError::other(QStringLiteral("A server with the specified hostname could not be found."));
    case QNetworkReply::TimeoutError:
    // A transfer timeout aborts the reply with OperationCanceledError, so that error reads as a
    // timeout here; callers tell a user's cancel apart themselves.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyTimeoutError:
        return APIError::other(QStringLiteral("The request timed out."));
    case QNetworkReply::SslHandshakeFailedError:
        return APIError::other(QStringLiteral("A secure connection to the server could not be made."));
    case QNetworkReply::RemoteHostClosedError:
    // ContentReSendError is how a resend of a postOnce body ends, because the body's reset
    // refuses.
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return APIError::other(QStringLiteral("The network connection was lost."));
    default:
        return APIError::networkError();
    }
}

QCoro::Task<NetworkOutcome> finished(QNetworkReply* reply)
{
    // Let go after the finished signal has returned: the caller resumes inside it.
    const util::LaterPtr<QNetworkReply> owned(reply);
    // A reply that has already finished will not signal again, so it is taken as it is.
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    // No status means no HTTP answer arrived; a 404 still has a status and becomes a response, and
    // its reply error is dropped.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_return NetworkOutcome {std::nullopt, reply->error()};
    co_return NetworkOutcome {responseOf(*reply), QNetworkReply::NoError};
}

HTTPResponse responseOf(QNetworkReply& reply)
{
    HTTPResponse response;
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toLongLong();
    response.body = reply.readAll();
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        const std::optional<QString> nameText = utf8Text(name);
        const std::optional<QString> valueText = utf8Text(value);
        if (!nameText || !valueText) {
            // One name or value that does not decode clears every field gathered so far and stops
            // the loop.
            response.headers.clear();
            break;
        }
        response.headers.insert(HTTPResponse::canonicalHeaderName(*nameText), *valueText);
    }
    return response;
}

} // namespace tarnvik::api
