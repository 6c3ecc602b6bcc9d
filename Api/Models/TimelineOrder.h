#pragma once

#include "Api/Models/CommentThread.h"
#include "Api/Models/Highlight.h"

#include <QList>

namespace tarnvik::api {

// The order in which a video holds its threads and highlights: ascending by the start of their span (a
// thread's comment's), compared alone; a stable sort, so equal starts keep their order.
void sortByStart(QList<CommentThread>& threads);
void sortByStart(QList<Highlight>& highlights);

} // namespace tarnvik::api
