/*
 * Implements the canvas window's dialogs on Qt widgets as coroutines. Each one builds a message
 * box or file dialog, makes it window-modal over the controller's window when that window is
 * visible, opens it without blocking and resumes on its finished signal. ask passes the window to
 * askQuestion. tell and chooseImages hold their dialog in a unique_ptr that lives across the
 * await.
 */
#include "Tarnvik/CanvasWindow/CanvasDialogs.h"

#include "Tarnvik/WindowKit/HostingWindowController.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QQuickView>

#include <memory>

namespace tarnvik::app {

QCoro::Task<AlertAnswer> WindowCanvasDialogs::ask(QString message, QString informativeText,
    QString firstButton, QString secondButton, SecondButtonRole secondRole)
{
    co_return co_await askQuestion(m_controller.window(), std::move(message), std::move(informativeText),
        std::move(firstButton), std::move(secondButton), secondRole);
}

QCoro::Task<> WindowCanvasDialogs::tell(QString message, QString informativeText)
{
    // Owned here, not deleted on close: the answer arrives queued on the box, which must still exist.
    const auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::Warning);
    box->setText(message);
    box->setInformativeText(informativeText);
    box->addButton(QMessageBox::Ok);
    if (m_controller.window().isVisible()) {
        box->setWindowModality(Qt::WindowModal);
        // winId creates the native window, so windowHandle is not null when the transient parent
        // is set. While the canvas window is hidden, the box opens on its own.
        box->winId();
        box->windowHandle()->setTransientParent(&m_controller.window());
    }
    box->open();
    co_await qCoro(box.get(), &QMessageBox::finished);
}

QString WindowCanvasDialogs::imageNameFilter()
{
    QStringList patterns {
        QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.gif")};
    // HEIC is offered only where an image plugin on this machine reports the format.
    if (QImageReader::supportedImageFormats().contains("heic"))
        patterns << QStringLiteral("*.heic");
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

QCoro::Task<QList<QUrl>> WindowCanvasDialogs::chooseImages()
{
    const auto dialog = std::make_unique<QFileDialog>();
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(imageNameFilter());
    dialog->setWindowTitle(QStringLiteral("Select image"));
    if (m_controller.window().isVisible()) {
        dialog->setWindowModality(Qt::WindowModal);
        dialog->winId();
        dialog->windowHandle()->setTransientParent(&m_controller.window());
    }
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QFileDialog::finished);
    // Cancel or Escape gives an empty list, not an error.
    if (result != QDialog::Accepted)
        co_return {};
    co_return dialog->selectedUrls();
}

} // namespace tarnvik::app
