#pragma once

#include "Util/MainThread.h"
#include "Util/SerialQueue.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace tarnvik::platform {

// For the main thread, which must not wait on another process: runs `work` as a task of `queue` and
// resumes the awaiting coroutine on the main thread with its result, or rethrows its error there. What
// the work uses must outlive it: its owner ends the queue first (an ending SerialQueue runs the tasks
// already queued), after which the coroutine no longer touches the queue.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> runOffMain(util::SerialQueue& queue, Work work)
{
    using Result = std::invoke_result_t<Work>;
    co_await util::resumeOn(queue);
    std::optional<Result> result;
    std::exception_ptr error;
    try {
        result.emplace(work());
    } catch (...) {
        error = std::current_exception();
    }
    co_await util::resumeOnMain();
    if (error)
        std::rethrow_exception(error);
    co_return std::move(*result);
}

} // namespace tarnvik::platform
