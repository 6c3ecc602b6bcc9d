#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnvik::testing {

// The test environment's notification server (dunst), driven and read as a user would through dunstctl.
// Tests that use it take the "notification-server" resource lock.

// Runs dunstctl with the arguments: what it printed, trimmed; nothing when it failed.
std::optional<QString> dunstctl(const QStringList& arguments);

// How many notifications the server shows now.
int shownNotificationCount();

} // namespace tarnvik::testing
