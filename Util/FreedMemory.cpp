#include "Util/FreedMemory.h"

#include <QThreadPool>

#include <malloc.h>

namespace tarnvik::util {

void returnFreedMemory()
{
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
}

} // namespace tarnvik::util
