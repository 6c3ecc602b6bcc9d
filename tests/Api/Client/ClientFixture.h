/*
 * A fixture that gives each test a loopback service, an access token the service granted, an
 * APIClient pointed at that service and a delegate that records what the client reports. The
 * members are declared in the order their initializers need them: service, then token, then
 * client. failureOf runs an operation to its end and returns its APIError, if any.
 */
#pragma once

#include "Api/Client/APIClient.h"
#include "Api/Client/APIClientDelegate.h"
#include "Api/OAuth/OAuthToken.h"
#include "Util/MainThread.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <QList>

#include <gtest/gtest.h>
#include <memory>

namespace tarnvik::testing {

// What an API client told its delegate, and whether it did so on the main thread.
struct RecordingClientDelegate final : api::APIClientDelegate {
    void apiClientDidBecomeUnauthorized() override
    {
        ++unauthorized;
        // Once any callback runs off the main thread, this stays false for the rest of the test.
        onMainThread = onMainThread && util::isMainThread();
    }
    void apiClientDidRefreshToken(const api::OAuthToken& token) override
    {
        refreshedTokens.append(token);
        onMainThread = onMainThread && util::isMainThread();
    }

    int unauthorized = 0;
    QList<api::OAuthToken> refreshedTokens;
    bool onMainThread = true;
};

// An API client of the loopback service with a token it accepts.
class ClientTest : public ::testing::Test {
protected:
    ClientTest() { m_client->setDelegate(&m_delegate); }

    // Returns std::nullopt when the task succeeds. Exceptions other than APIError propagate to the
    // test.
    template <typename T>
    std::optional<api::APIError> failureOf(QCoro::Task<T> task)
    {
        try {
            runTask(std::move(task));
        } catch (const api::APIError& error) {
            return error;
        }
        return std::nullopt;
    }

    static inline const QString userAgent = QStringLiteral("Tarnvik Desktop/2.3 (41)");

    LoopbackTarnvikService m_service;
    const api::OAuthToken m_token = m_service.grantToken();
    std::unique_ptr<api::APIClient> m_client = std::make_unique<api::APIClient>(
        m_service.stage().apiEndpointUrl(), m_token, m_service.oauthConfig(), userAgent);
    RecordingClientDelegate m_delegate;
};

} // namespace tarnvik::testing
