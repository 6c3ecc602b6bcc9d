// The program's sign-in, replaced for testing and measuring the program: a session with the loopback
// Tarnvik service, which runs inside the program on its own threads, is stored from the start, so the
// program starts signed in as a returning user's does and its upload windows talk to a service as they
// would to the real one. Signing out forgets the session (the sign-in window then opens); signing in
// again cannot succeed, as the sign-in page would need a browser.
#include "Auth/ServiceAuthenticator.h"
#include "Auth/ServiceSession.h"
#include "Tarnvik/Shell/SignInServices.h"
#include "tests/support/Service/LoopbackTarnvikService.h"
#include "tests/support/Service/SessionFixture.h"

namespace tarnvik::app {

namespace {

class StandInSessionStore final : public auth::SessionStore {
public:
    std::shared_ptr<auth::Session> resumeSavedSession(
        const auth::Stage&, const QString&, const auth::OAuthConfig&) override
    {
        if (!m_isSignedIn)
            return nullptr;
        return testing::sessionOn(m_service);
    }
    QCoro::Task<> save(const auth::Session&) override { co_return; }
    QCoro::Task<> destroy(std::shared_ptr<auth::Session>) override
    {
        m_isSignedIn = false;
        co_return;
    }
    QCoro::Task<> removeAllSessions() override
    {
        m_isSignedIn = false;
        co_return;
    }

private:
    testing::LoopbackTarnvikService m_service;
    bool m_isSignedIn = true;
};

} // namespace

SignInServices makeSignInServices()
{
    return {auth::ServiceAuthenticator::factory(), std::make_unique<StandInSessionStore>()};
}

} // namespace tarnvik::app
