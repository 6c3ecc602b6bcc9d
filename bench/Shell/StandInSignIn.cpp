// The program's sign-in, replaced for measuring the program: a session is stored from the start, so the
// program starts signed in as a returning user's does. Signing out forgets it (the sign-in window then
// opens); signing in again cannot succeed, as the exchange needs the service.
#include "Auth/ServiceAuthenticator.h"
#include "Auth/Session.h"
#include "Tarnvik/Shell/SignInServices.h"

namespace tarnvik::app {

namespace {

class StandInSession final : public auth::Session {
public:
    bool isStaff() const override { return false; }
};

class StandInSessionStore final : public auth::SessionStore {
public:
    std::shared_ptr<auth::Session> resumeSavedSession(
        const auth::Stage&, const QString&, const auth::OAuthConfig&) override
    {
        return m_stored;
    }
    QCoro::Task<> save(const auth::Session&) override { co_return; }
    QCoro::Task<> destroy(std::shared_ptr<auth::Session>) override
    {
        m_stored.reset();
        co_return;
    }
    QCoro::Task<> removeAllSessions() override
    {
        m_stored.reset();
        co_return;
    }

private:
    std::shared_ptr<auth::Session> m_stored = std::make_shared<StandInSession>();
};

} // namespace

SignInServices makeSignInServices()
{
    return {auth::ServiceAuthenticator::factory(), std::make_unique<StandInSessionStore>()};
}

} // namespace tarnvik::app
