#pragma once

#include "Platform/Desktop/NotificationCenter.h"

#include <QList>

#include <optional>

namespace tarnvik::testing {

// A notification centre that keeps the requests it was given; the test answers for the user.
class FakeNotificationCenter final : public platform::NotificationCenter {
    Q_OBJECT

public:
    using NotificationCenter::NotificationCenter;

    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<> add(platform::NotificationRequest request) override;

    // The user clicks the notification, or closes it.
    void click(const QString& identifier);
    void dismiss(const QString& identifier);

    QList<platform::NotificationRequest> requests;
    bool authorized = true;
    // When set, add() throws a DesktopError with this message.
    std::optional<QString> failure;

private:
    void respond(const QString& identifier, const QString& action);
};

} // namespace tarnvik::testing
