#pragma once

#include "Api/GraphQL/Mutations/CreateBlobMutation.h"

#include <QMap>
#include <QString>
#include <QUrl>

namespace tarnvik::api {

// Where and how a recording's bytes go: the blob-creation mutation's answer. The upload sends the file
// with an HTTP PUT to `url` carrying `headers`, and then names the file by `blobId` when it creates the
// video. Every upload passes through its conversion, which is why that conversion also refuses what could
// turn the PUT against the user: the answer is outside input.
struct DirectUpload {
    QString blobId; // "uploadId"
    QUrl url; // "uploadUrl"
    QMap<QString, QString> headers; // "uploadHeaders", names and values exactly as sent

    // In this order:
    // 1. "uploadUrl" parsed as a URL (none when absent or no URL);
    // 2. "uploadHeaders", when present, parsed as JSON; a text that is no JSON object or array (the
    //    empty text, "null", a bare string) throws util::DecodingError at once, before anything else is
    //    looked at; an object whose values are all texts is the header map, anything else gives none;
    // 3. no "uploadId": APIError::invalidResponse;
    // 4. no URL or no header map: APIError::invalidResponse.
    // Beyond that, APIError::invalidResponse also for a URL that is not https (http only to a loopback
    // host), so that an answer can never make the PUT write a local file or go out unencrypted, and for a
    // header name or value holding a carriage return, line feed or NUL, which could split the request.
    static DirectUpload fromData(const graphql::CreateBlobMutation::Data::InitiateDirectVideoUpload& data);
};

} // namespace tarnvik::api
