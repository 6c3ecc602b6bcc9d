/*
 * Records the calls for the test: each alert appends one line to `shown`, and the found alert
 * answers with `choice`. The updater only keeps the delegate it was given.
 */
#include "tests/support/FakeUpdater.h"

namespace tarnvik::testing {

FakeUpdater::FakeUpdater(platform::UpdaterDelegate& delegate, QObject* parent)
    : Updater(parent), delegate(delegate)
{
}

QCoro::Task<platform::UpdateChoice> FakeUpdateAlerts::showUpdateFound(platform::AppcastItem item, QString)
{
    shown.append(QStringLiteral("found ") + item.displayVersionString);
    // Copied into a local before co_return, so the task yields the value `choice` held when this
    // line ran.
    const platform::UpdateChoice answer = choice;
    co_return answer;
}

QCoro::Task<> FakeUpdateAlerts::showUpToDate(QString currentDisplayVersion)
{
    shown.append(QStringLiteral("up to date ") + currentDisplayVersion);
    co_return;
}

QCoro::Task<> FakeUpdateAlerts::showError(platform::DesktopError error)
{
    shown.append(QStringLiteral("error ") + error.message());
    co_return;
}

} // namespace tarnvik::testing
