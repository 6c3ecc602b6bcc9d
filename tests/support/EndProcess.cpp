/*
 * A QProcess is stopped with terminate first and kill only as a fallback, waiting up to ten
 * seconds after each.
 */
#include "tests/support/EndProcess.h"

#include <QProcess>

namespace tarnvik::testing {

void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10'000)) {
        process.kill();
        process.waitForFinished(10'000);
    }
}

} // namespace tarnvik::testing
