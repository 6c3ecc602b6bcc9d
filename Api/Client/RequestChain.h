#pragma once

#include "Api/Client/GraphQLResult.h"
#include "Api/GraphQL/Operation.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnvik::api {

class TokenProvider;

// How one GraphQL request travels: a POST of the operation to the endpoint, with the current bearer
// token, sent again after a refreshed token or a transport failure, at most three times in all:
//
//   1. the attempt count: a fourth pass fails with networkError;
//   2. the bearer: "Authorization: Bearer <the provider's token>", on every pass;
//   3. the POST, with "Tarnvik-GraphQL-Schema: application", the user agent and the JSON body;
//   4. a 401 whose "Www-Authenticate" holds error="invalid_token": wait for the one shared refresh and
//      pass again (a request rejected with a token that has since been replaced passes again at once);
//      a provider that can no longer refresh, or a refresh the service rejects, reports the session
//      unauthorized and fails with cancelled;
//   5. a body that is a JSON object is the result, whatever the status;
//   6. otherwise: a transport failure passes again when the request was a query or cannot have reached
//      the server (a mutation is never sent twice), else fails with networkError; a 2xx body that is no
//      JSON fails with other; a 401 reports the session unauthorized and fails with cancelled; any other
//      status fails with httpError.
//
// No step reads or writes a cache. Main thread only. Each request keeps the chain alive until it ends,
// so a request outlives the API client that sent it.
class RequestChain : public std::enable_shared_from_this<RequestChain> {
public:
    RequestChain(QUrl endpointUrl, QString userAgent, std::shared_ptr<TokenProvider> tokenProvider,
        std::function<void()> reportUnauthorized);

    // The result of the operation, or an APIError as above.
    QCoro::Task<GraphQLResult> send(QJsonObject body, OperationType operationType);

    static constexpr int maximumPasses = 3;

private:
    void reportUnauthorized() const;

    QUrl m_endpointUrl;
    QString m_userAgent;
    std::shared_ptr<TokenProvider> m_tokenProvider;
    std::function<void()> m_reportUnauthorized;
};

} // namespace tarnvik::api
