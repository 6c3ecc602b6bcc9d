/*
 * Shows the updater's three outcomes (a newer release, no newer release, a failed check) as
 * message boxes through one helper, ask, which opens a box and suspends the calling coroutine
 * until the box is closed, so the program keeps running meanwhile. showUpdateFound turns the
 * pressed button into an UpdateChoice; the other two only wait for the box to close. showError
 * takes its words from errorText, so they can be read without opening a box.
 */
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
    const auto box = std::make_unique<QMessageBox>(icon, DialogUpdateAlerts::windowTitle(), text, buttons);
    box->setInformativeText(detail);
    box->setDefaultButton(defaultButton);
    // open() shows the box without running a nested event loop; raise and activateWindow then put
    // it in front.
    box->open();
    box->raise();
    box->activateWindow();
    const int result = co_await qCoro(box.get(), &QMessageBox::finished);
    // finished carries the clicked standard button as its int result.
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
    // Any other answer, Cancel included, means later.
    co_return answer == QMessageBox::Open ? UpdateChoice::install : UpdateChoice::later;
}

QCoro::Task<> DialogUpdateAlerts::showUpToDate(QString currentDisplayVersion)
{
    co_await ask(QMessageBox::Information, QStringLiteral("You're up to date!"),
        QStringLiteral("Tarnvik %1 is the newest version available.").arg(currentDisplayVersion),
        QMessageBox::Ok, QMessageBox::Ok);
}

QString DialogUpdateAlerts::windowTitle()
{
    return QStringLiteral("Tarnvik Software Update");
}

std::pair<QString, QString> DialogUpdateAlerts::errorText(const DesktopError& error)
{
    const QString headline = QStringLiteral("Tarnvik couldn't check for updates.");
    // Only an unreachable server gets the connection hint; every other error kind gets the
    // unreadable-answer text below.
    if (error.kind() == DesktopErrorKind::updateServerUnreachable)
        return {headline,
            QStringLiteral(
                "The update server can't be reached. Check your internet connection and try again.")};
    return {headline,
        QStringLiteral("The update server's answer couldn't be read. Try again later; if it keeps happening, "
                       "download the newest version from the Tarnvik website.")};
}

QCoro::Task<> DialogUpdateAlerts::showError(DesktopError error)
{
    const auto [headline, sentence] = errorText(error);
    co_await ask(QMessageBox::Warning, headline, sentence, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace tarnvik::platform
