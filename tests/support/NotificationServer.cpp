/*
 * Runs dunstctl and returns its trimmed output, or nothing on failure, and reads the count of
 * displayed notifications from that output.
 */
#include "tests/support/NotificationServer.h"

#include <QProcess>

namespace tarnvik::testing {

std::optional<QString> dunstctl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("dunstctl"), arguments);
    if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

int shownNotificationCount()
{
    // A failed call reads as 0, since an empty string converts to 0.
    return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).value_or(QString()).toInt();
}

} // namespace tarnvik::testing
