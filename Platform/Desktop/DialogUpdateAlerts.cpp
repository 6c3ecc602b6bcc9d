#include "Platform/Desktop/DialogUpdateAlerts.h"

#include <QCoro/QCoroSignal>
#include <QMessageBox>

namespace tarnvik::platform {

namespace {

// Shows the box and waits until it is closed; the answer is the button that closed it.
QCoro::Task<QMessageBox::StandardButton> ask(QMessageBox::Icon icon, QString text, QString detail,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // Owned here, not deleted on close: the answer arrives queued on the box, which must still exist.
    const auto box = std::make_unique<QMessageBox>(icon, QStringLiteral("Software Update"), text, buttons);
    box->setInformativeText(detail);
    box->setDefaultButton(defaultButton);
    box->open();
    box->raise();
    box->activateWindow();
    const int result = co_await qCoro(box.get(), &QMessageBox::finished);
    co_return static_cast<QMessageBox::StandardButton>(result);
}

} // namespace

QCoro::Task<UpdateChoice> DialogUpdateAlerts::showUpdateFound(AppcastItem item, QString currentDisplayVersion)
{
    const auto answer = co_await ask(QMessageBox::Information,
        QStringLiteral("Tarnvik %1 is available.").arg(item.displayVersionString),
        QStringLiteral("You have %1. Open the release page to download the new version?")
            .arg(currentDisplayVersion),
        QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Open);
    co_return answer == QMessageBox::Open ? UpdateChoice::install : UpdateChoice::later;
}

QCoro::Task<> DialogUpdateAlerts::showUpToDate(QString currentDisplayVersion)
{
    co_await ask(QMessageBox::Information, QStringLiteral("You're up to date!"),
        QStringLiteral("Tarnvik %1 is the newest version available.").arg(currentDisplayVersion),
        QMessageBox::Ok, QMessageBox::Ok);
}

QCoro::Task<> DialogUpdateAlerts::showError(QString message)
{
    co_await ask(
        QMessageBox::Warning, QStringLiteral("Update Error!"), message, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace tarnvik::platform
