#pragma once

namespace tarnvik::testing {

// Deletes what was released with deleteLater, and what those deletions release in turn (a coordinator
// its window controllers, a controller its window), so that nothing a test let go of outlives it.
void flushReleasedObjects();

} // namespace tarnvik::testing
