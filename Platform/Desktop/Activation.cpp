#include "Platform/Desktop/Activation.h"

namespace tarnvik::platform {

QString describe(ActivationPolicy policy)
{
    switch (policy) {
    case ActivationPolicy::regular:
        return QStringLiteral("regular");
    case ActivationPolicy::accessory:
        return QStringLiteral("accessory");
    case ActivationPolicy::prohibited:
        return QStringLiteral("prohibited");
    }
    Q_UNREACHABLE();
}

void activateApp(Activation& activation, util::Scheduler& scheduler, std::function<void()> then)
{
    if (activation.policy() == ActivationPolicy::regular) {
        activation.activate();
        if (then)
            then();
        return;
    }
    activation.setPolicy(ActivationPolicy::prohibited);
    // The activation service lives for the whole run, so the step always completes; callers guard
    // what `then` touches.
    scheduler.schedule(std::chrono::milliseconds(100), &activation, [&activation, then = std::move(then)] {
        activation.setPolicy(ActivationPolicy::regular);
        activation.activate();
        if (then)
            then();
    });
}

} // namespace tarnvik::platform
