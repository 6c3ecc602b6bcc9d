/*
 * Shown notifications are kept in two parallel lists whose indexes must stay aligned. click and
 * dismiss stand in for the user: each removes the matching entry from both lists and emits
 * didReceive with its action. Authorization answers whatever authorized holds.
 */
#include "tests/support/FakeNotificationCenter.h"

#include "Platform/Desktop/DesktopError.h"

namespace tarnvik::testing {

FakeNotificationCenter::FakeNotificationCenter(QObject* parent) : NotificationCenter(parent)
{
    // Defaults to never in front; a test replaces the function to change that.
    isApplicationInFront = [] { return false; };
}

QCoro::Task<bool> FakeNotificationCenter::requestAuthorization()
{
    const bool answer = authorized;
    co_return answer;
}

QCoro::Task<> FakeNotificationCenter::show(
    platform::NotificationRequest request, platform::PresentationOptions options)
{
    // On failure nothing is stored, so click and dismiss cannot find this notification later.
    if (failure)
        throw platform::DesktopError(platform::DesktopErrorKind::notificationFailed, *failure);
    requests.append(std::move(request));
    presentationOptions.append(options);
    co_return;
}

void FakeNotificationCenter::click(const QString& identifier)
{
    respond(identifier, platform::NotificationResponse::defaultActionIdentifier);
}

void FakeNotificationCenter::dismiss(const QString& identifier)
{
    respond(identifier, platform::NotificationResponse::dismissActionIdentifier);
}

void FakeNotificationCenter::respond(const QString& identifier, const QString& action)
{
    // Only the first request with this identifier is answered. An unknown identifier emits
    // nothing.
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (requests[i].identifier == identifier) {
            const platform::NotificationRequest request = requests.takeAt(i);
            presentationOptions.removeAt(i);
            emit didReceive({request.identifier, action, request.userInfo});
            return;
        }
    }
}

} // namespace tarnvik::testing
