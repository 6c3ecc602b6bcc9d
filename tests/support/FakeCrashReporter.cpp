/*
 * Every start's options are recorded. The reporter counts as enabled only when the latest start
 * had an endpoint.
 */
#include "tests/support/FakeCrashReporter.h"

namespace tarnvik::testing {

void FakeCrashReporter::start(const platform::CrashReporterOptions& options)
{
    starts.append(options);
    enabled = !options.endpoint.isEmpty();
}

} // namespace tarnvik::testing
