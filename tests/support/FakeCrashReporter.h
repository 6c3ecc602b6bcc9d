/*
 * This crash reporter for tests keeps the options of each start() in order. It reports itself
 * enabled while the latest start had a non-empty endpoint.
 */
#pragma once

#include "Platform/Desktop/CrashReporter.h"

#include <QList>

namespace tarnvik::testing {

class FakeCrashReporter final : public platform::CrashReporter {
public:
    void start(const platform::CrashReporterOptions& options) override;
    bool isEnabled() const override { return enabled; }

    QList<platform::CrashReporterOptions> starts;
    bool enabled = false;
};

} // namespace tarnvik::testing
