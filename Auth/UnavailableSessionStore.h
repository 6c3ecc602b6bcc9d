#pragma once

#include "Auth/SessionStore.h"

namespace tarnvik::auth {

// Stands in for the keychain-backed store until the build has one: nothing is ever resumed, and
// saving or destroying fails with a readable "unavailable: …" error.
class UnavailableSessionStore final : public SessionStore {
public:
    std::shared_ptr<Session> resumeSavedSession(
        const Stage& stage, const QString& userAgent, const OAuthConfig& oauthConfig) override;
    void save(const Session& session) override;
    QCoro::Task<> destroy(std::shared_ptr<Session> session) override;
};

} // namespace tarnvik::auth
