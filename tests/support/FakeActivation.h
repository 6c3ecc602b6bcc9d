#pragma once

#include "Platform/Desktop/Activation.h"

#include <QStringList>

namespace tarnvik::testing {

// An activation service that records every policy change and activation, in order, as
// "policy regular", "activate".
class FakeActivation final : public platform::Activation {
    Q_OBJECT

public:
    using Activation::Activation;

    platform::ActivationPolicy policy() const override { return m_policy; }
    void setPolicy(platform::ActivationPolicy policy) override;
    void activate() override { events.append(QStringLiteral("activate")); }

    QStringList events;

private:
    platform::ActivationPolicy m_policy = platform::ActivationPolicy::accessory;
};

} // namespace tarnvik::testing
