#include "tests/support/ReleasedObjects.h"

#include <QCoreApplication>

namespace tarnvik::testing {

void flushReleasedObjects()
{
    // Each pass deletes what was released before it began; the longest chain of owners that release
    // the next with deleteLater is coordinator, recorder controller, window controller, window.
    constexpr int longestChain = 4;
    for (int pass = 0; pass < longestChain; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tarnvik::testing
