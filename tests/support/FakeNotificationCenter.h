#pragma once

#include "Platform/Desktop/NotificationCenter.h"

#include <QList>

#include <optional>

namespace tarnvik::testing {

// A notification centre that keeps the requests it showed; the test answers for the user. It counts as
// in front of nothing until the test says otherwise (isApplicationInFront).
class FakeNotificationCenter final : public platform::NotificationCenter {
    Q_OBJECT

public:
    explicit FakeNotificationCenter(QObject* parent = nullptr);

    QCoro::Task<bool> requestAuthorization() override;

    // The user clicks the notification, or closes it.
    void click(const QString& identifier);
    void dismiss(const QString& identifier);

    // What was shown, and how.
    QList<platform::NotificationRequest> requests;
    QList<platform::PresentationOptions> presentationOptions;
    bool authorized = true;
    // When set, add() throws a DesktopError with this message.
    std::optional<QString> failure;

protected:
    QCoro::Task<> show(platform::NotificationRequest request, platform::PresentationOptions options) override;

private:
    void respond(const QString& identifier, const QString& action);
};

} // namespace tarnvik::testing
