#pragma once

#include "Api/Client/APIClient.h"
#include "tests/support/JsonEdits.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace tarnvik::apitest {

// One loopback service and one client of it for a whole suite of cases: the tables of operations start
// the service once, not once per row.
template <typename Row>
class SharedClientTest : public ::testing::TestWithParam<Row> {
protected:
    using LoopbackService = testing::LoopbackTarnvikService;

    static void SetUpTestSuite()
    {
        s_service = std::make_unique<LoopbackService>();
        s_client = std::make_unique<api::APIClient>(s_service->stage().apiEndpointUrl(),
            s_service->grantToken(), s_service->oauthConfig(), QStringLiteral("Tarnvik Desktop/2.3 (41)"));
    }
    static void TearDownTestSuite()
    {
        s_client.reset();
        s_service.reset();
    }

    // The next request of the operation gets its canned answer with the entries at the paths replaced.
    static void answerEdited(
        const QString& operationName, const std::vector<std::pair<QString, QJsonValue>>& edits)
    {
        QJsonObject answer = LoopbackService::cannedAnswer(operationName);
        for (const auto& [path, replacement] : edits)
            answer = testing::edited(answer, path, replacement);
        s_service->answerNext(operationName, answer);
    }

    static inline std::unique_ptr<LoopbackService> s_service;
    static inline std::unique_ptr<api::APIClient> s_client;
};

} // namespace tarnvik::apitest
