#pragma once

#include "Api/Core/APIError.h"
#include "Api/Core/HTTPResponse.h"

#include <QCoro/QCoroTask>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <optional>

class QNetworkAccessManager;

namespace tarnvik::api {

// The network access of the service client: one manager, made on first use as a child of the
// application object. Every request of the client is sent from the main thread, where it lives.
QNetworkAccessManager& networkAccessManager();

// A request to the service or an upload host as every part of the client sends it: no redirect is
// followed (a bearer token or a signed upload never travels to another address; a redirect is an HTTP
// answer like any other), and a transfer without progress for 60 seconds fails.
QNetworkRequest serviceRequest(const QUrl& url);

// Sends the POST exactly once. Qt sends a request again by itself when the server drops the connection
// before answering; a mutation or a token grant that the server did receive would then take effect twice
// (a second video, a refresh token used up by the first attempt). The body here can be read only once,
// so such a connection fails instead, with the transport failure of a lost connection.
QNetworkReply* postOnce(QNetworkRequest request, const QByteArray& body);

// The end of one HTTP exchange: the server's answer, or the transport failure that left none. Qt reports
// 401 and 404 as reply errors too; here any answer with a status is a response, whatever its status.
struct NetworkOutcome {
    std::optional<HTTPResponse> response;
    QNetworkReply::NetworkError failure = QNetworkReply::NoError;

    // True when the request cannot have reached the server (connection refused, host not found), so
    // that sending it again can do nothing twice.
    bool neverReachedServer() const;
    // The failure in words, without the URL (which may carry a signature).
    APIError transportError() const;
};

// Waits for the reply and takes it apart; the reply is let go afterwards.
QCoro::Task<NetworkOutcome> finished(QNetworkReply* reply);

// The answer a finished reply holds: its status, its header fields under canonical names, its body.
// Header fields that are not all UTF-8 text give no header fields at all.
HTTPResponse responseOf(QNetworkReply& reply);

} // namespace tarnvik::api
