/*
 * Answers the access check with the status the test set, without suspending.
 */
#include "tests/support/Shell/FakeMediaAccess.h"

namespace tarnvik::testing {

QCoro::Task<app::MediaAccessStatus> FakeMediaAccess::checkAccess()
{
    const app::MediaAccessStatus answer = status;
    co_return answer;
}

} // namespace tarnvik::testing
