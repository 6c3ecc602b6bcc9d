/*
 * Stores the new policy and logs it in events, in the words platform::describe gives it.
 */
#include "tests/support/FakeActivation.h"

namespace tarnvik::testing {

void FakeActivation::setPolicy(platform::ActivationPolicy policy)
{
    m_policy = policy;
    events.append(QStringLiteral("policy ") + platform::describe(policy));
}

} // namespace tarnvik::testing
