#pragma once

#include "Util/Scheduler.h"

#include <QObject>

#include <functional>

namespace tarnvik::platform {

// How the application presents itself: an accessory lives in the tray only; a regular application
// also has its windows up front; prohibited is the short step between the two.
enum class ActivationPolicy {
    regular = 1,
    accessory,
    prohibited,
};

QString describe(ActivationPolicy policy);

// The application's activation policy, and bringing its windows to the front.
class Activation : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual ActivationPolicy policy() const = 0;
    virtual void setPolicy(ActivationPolicy policy) = 0;
    // Raises and activates the application's visible windows, ignoring other applications.
    virtual void activate() = 0;
};

// Brings the application forward before one of its windows opens, then runs `then`. A regular
// application is activated at once. Otherwise the policy goes to prohibited at once and, 0.1 s later,
// to regular, and only then is the application activated and `then` run.
void activateApp(Activation& activation, util::Scheduler& scheduler, std::function<void()> then);

} // namespace tarnvik::platform
