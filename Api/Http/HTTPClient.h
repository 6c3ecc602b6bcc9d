#pragma once

#include "Api/Core/Cancellation.h"
#include "Api/Core/HTTPResponse.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarnvik::api {

// Sends files with a plain HTTP PUT, outside the GraphQL channel, and reports the transfer's progress:
// the transport of the direct upload. The service's bearer token is never sent: the upload address and
// its header fields carry their own authorisation.
//
// Main thread only; several uploads may run at once. The file is streamed, never read whole.
class HTTPClient {
public:
    // The fraction sent so far, from 0.0 to 1.0; called on the main thread while the upload runs.
    using ProgressHandler = std::function<void(double fractionCompleted)>;

    explicit HTTPClient(QString userAgent);

    // PUTs the file's bytes to the destination with exactly the given header fields, plus "User-Agent"
    // unless they name one. Returns the answer of a status from 200 to 299. Throws APIError: httpError
    // for any other status (logged with its body), the transport failure in words, and `other` for a
    // destination that is neither https nor http on this machine's loopback address, a header field that
    // holds a line break or NUL, or a file that cannot be read; those are refused before anything is
    // sent. A cancelled upload stops and throws CancellationError. Never retries.
    QCoro::Task<HTTPResponse> uploadFile(QUrl fileUrl, QUrl destination, QMap<QString, QString> headers,
        ProgressHandler progressHandler = {}, Cancellation cancellation = {});

private:
    QString m_userAgent;
};

} // namespace tarnvik::api
