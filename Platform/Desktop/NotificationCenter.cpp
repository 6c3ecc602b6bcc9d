/*
 * Decides how an added notification shows and passes it to the subclass's show, and formats
 * requests and responses for logs.
 */
#include "Platform/Desktop/NotificationCenter.h"

#include <QGuiApplication>

namespace tarnvik::platform {

QString NotificationRequest::description() const
{
    return QStringLiteral("<NotificationRequest identifier: %1, title: %2>").arg(identifier, title);
}

NotificationCenterDelegate::~NotificationCenterDelegate() = default;

NotificationCenter::NotificationCenter(QObject* parent)
    : QObject(parent), isApplicationInFront([] {
          // Without a QGuiApplication, such as in a console process, the application never counts
          // as in front.
          return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
              && QGuiApplication::applicationState() == Qt::ApplicationActive;
      })
{
}

QCoro::Task<> NotificationCenter::add(NotificationRequest request)
{
    PresentationOptions options {PresentationOption::banner, PresentationOption::sound};
    // The delegate is asked only while in front; otherwise banner and sound stand.
    if (m_delegate && isApplicationInFront())
        options = m_delegate->willPresent(request);
    // Without banner, show is never called and add simply finishes.
    if (options.testFlag(PresentationOption::banner))
        co_await show(std::move(request), options);
}

QString NotificationResponse::description() const
{
    return QStringLiteral("<NotificationResponse identifier: %1, action: %2>")
        .arg(requestIdentifier, actionIdentifier);
}

} // namespace tarnvik::platform
