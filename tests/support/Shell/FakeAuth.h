#pragma once

#include "Auth/AuthError.h"
#include "Auth/Authenticator.h"
#include "Auth/Session.h"
#include "Auth/SessionStore.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace tarnvik::testing {

class FakeSession final : public auth::Session {
public:
    explicit FakeSession(bool staff = false) : staff(staff) { }

    bool isStaff() const override { return staff; }
    // The service stops accepting the session.
    void loseAuthorization() { becomeUnauthorized(); }

    bool staff;
};

// A session store over memory: what is "stored" is `saved`; saving and destroying fail on request;
// removing every session forgets it.
class FakeSessionStore final : public auth::SessionStore {
public:
    std::shared_ptr<auth::Session> resumeSavedSession(
        const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig& oauthConfig) override;
    QCoro::Task<> save(const auth::Session& session) override;
    QCoro::Task<> destroy(std::shared_ptr<auth::Session> session) override;
    QCoro::Task<> removeAllSessions() override;
    QString resumeProblem() const override { return resumeFailure; }

    std::shared_ptr<auth::Session> saved;
    std::optional<QString> saveFailure;
    // What resumeProblem() says; the stored session resumes all the same unless `saved` is empty.
    QString resumeFailure;
    std::optional<QString> destroyFailure;
    int saves = 0;
    int destroys = 0;
    int removals = 0;
    // What the last resume was asked with.
    std::optional<auth::Stage> resumedStage;
    QString resumedUserAgent;
};

// An authenticator whose exchange answers with `session`, or fails with `failure` (an AuthError of
// `failureKind`).
class FakeAuthenticator final : public auth::Authenticator {
public:
    QUrl authorizationUrl() const override;
    QString authorizationRedirectUriScheme() const override { return QStringLiteral("tarnvik"); }
    QCoro::Task<std::shared_ptr<auth::Session>> authenticate(QUrl callbackUrl) override;

    std::shared_ptr<auth::Session> session = std::make_shared<FakeSession>();
    std::optional<QString> failure;
    auth::AuthErrorKind failureKind = auth::AuthErrorKind::unavailable;
    QList<QUrl> callbacks;

    // A factory that hands out this authenticator's answers (each call makes a new one sharing them).
    static auth::AuthenticatorFactory factory(std::shared_ptr<FakeAuthenticator> shared);
};

} // namespace tarnvik::testing
