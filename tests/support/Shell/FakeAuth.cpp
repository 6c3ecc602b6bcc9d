/*
 * In-memory fakes of the session store and the authenticator. Each call records its arguments or
 * bumps a counter in public fields the test reads afterwards. A failure set in one of the optional
 * fields becomes an AuthError thrown inside the coroutine, so it reaches the caller when the task
 * is awaited. The factory wraps one shared FakeAuthenticator in a fresh forwarding authenticator
 * on each request, so every authenticator the shell makes reports to the same fake.
 */
#include "tests/support/Shell/FakeAuth.h"

#include "Auth/AuthError.h"

namespace tarnvik::testing {

std::shared_ptr<auth::Session> FakeSessionStore::resumeSavedSession(
    const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig&)
{
    // The stage and user agent are recorded before answering, so the test can check them even when
    // `saved` is null and nothing resumes.
    resumedStage = stage;
    resumedUserAgent = userAgent;
    return saved;
}

QCoro::Task<> FakeSessionStore::save(const auth::Session&)
{
    // The count goes up before the failure is thrown, so a failed save still counts as one.
    ++saves;
    if (saveFailure)
        throw auth::AuthError(auth::AuthErrorKind::storageFailed, *saveFailure);
    co_return;
}

QCoro::Task<> FakeSessionStore::removeAllSessions()
{
    ++removals;
    // Once this is reset, the next resumeSavedSession answers null.
    saved.reset();
    co_return;
}

QCoro::Task<> FakeSessionStore::destroy(std::shared_ptr<auth::Session>)
{
    ++destroys;
    // The throw comes before the reset, so a failed destroy leaves the stored session in place.
    if (destroyFailure)
        throw auth::AuthError(auth::AuthErrorKind::unavailable, *destroyFailure);
    saved.reset();
    co_return;
}

QUrl FakeAuthenticator::authorizationUrl() const
{
    return QUrl(QStringLiteral("https://tarnvik.com/oauth/channels?client_id=test&code_challenge=abc"));
}

QCoro::Task<std::shared_ptr<auth::Session>> FakeAuthenticator::authenticate(QUrl callbackUrl)
{
    // The callback is recorded even when the exchange then fails.
    callbacks.append(callbackUrl);
    if (failure)
        throw auth::AuthError(failureKind, *failure);
    std::shared_ptr<auth::Session> result = session;
    co_return result;
}

namespace {

// Forwards to a shared fake, so the test keeps a handle on what the window's authenticator does.
class ForwardingAuthenticator final : public auth::Authenticator {
public:
    // Shared ownership keeps the fake alive as long as any window's authenticator still forwards
    // to it.
    explicit ForwardingAuthenticator(std::shared_ptr<FakeAuthenticator> target) : m_target(std::move(target))
    {
    }
    QUrl authorizationUrl() const override { return m_target->authorizationUrl(); }
    QString authorizationRedirectUriScheme() const override
    {
        return m_target->authorizationRedirectUriScheme();
    }
    QCoro::Task<std::shared_ptr<auth::Session>> authenticate(QUrl callbackUrl) override
    {
        return m_target->authenticate(std::move(callbackUrl));
    }

private:
    std::shared_ptr<FakeAuthenticator> m_target;
};

} // namespace

auth::AuthenticatorFactory FakeAuthenticator::factory(std::shared_ptr<FakeAuthenticator> shared)
{
    // The stage, user agent and OAuth config are ignored. The lambda holds its own copy of the
    // shared pointer, and each call makes a new wrapper over the same fake.
    return [shared](const auth::Stage&, const QString&,
               const auth::OAuthConfig&) -> std::unique_ptr<auth::Authenticator> {
        return std::make_unique<ForwardingAuthenticator>(shared);
    };
}

} // namespace tarnvik::testing
