#pragma once

#include "Tarnvik/WindowKit/Alert.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

namespace tarnvik::app {

class HostingWindowController;

// The questions the canvas window asks, each over the window and answered without blocking. Main
// thread only.
class CanvasDialogs {
public:
    virtual ~CanvasDialogs() = default;

    // Which button the user chose; the first is the default. `dismissed` when they chose none (Escape),
    // also when the window is not on screen.
    virtual QCoro::Task<AlertAnswer> ask(QString message, QString informativeText, QString firstButton,
        QString secondButton, SecondButtonRole secondRole) = 0;
    // Tells the user something went wrong; completes when they have read it.
    virtual QCoro::Task<> tell(QString message, QString informativeText) = 0;
    // The pictures the user chose, in the order the dialog gives them; none when cancelled.
    virtual QCoro::Task<QList<QUrl>> chooseImages() = 0;
};

// The canvas window's own dialogs: window-modal message boxes and file dialog.
class WindowCanvasDialogs final : public CanvasDialogs {
public:
    explicit WindowCanvasDialogs(HostingWindowController& controller) : m_controller(controller) { }

    QCoro::Task<AlertAnswer> ask(QString message, QString informativeText, QString firstButton,
        QString secondButton, SecondButtonRole secondRole) override;
    QCoro::Task<> tell(QString message, QString informativeText) override;
    QCoro::Task<QList<QUrl>> chooseImages() override;

    // The name filter of the image dialog: PNG, JPEG and GIF, and HEIC where this machine can read it.
    static QString imageNameFilter();

private:
    HostingWindowController& m_controller;
};

} // namespace tarnvik::app
