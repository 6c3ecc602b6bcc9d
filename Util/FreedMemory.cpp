#include "Util/FreedMemory.h"

#include <QThreadPool>

#include <malloc.h>

namespace tarnvik::util {

void returnLargeBlocksWhenFreed()
{
    // The allocator's own starting threshold; setting it keeps it there. A value this small is always
    // accepted.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void returnFreedMemory()
{
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
}

} // namespace tarnvik::util
