#pragma once

#include "Tarnvik/CanvasWindow/CanvasDialogs.h"
#include "Tarnvik/CanvasWindow/CanvasWindowPinning.h"

#include <QStringList>

namespace tarnvik::testing {

// Dialogs the test answers: each question takes the next answer (dismissed when none is left), the
// image dialog gives `chosenImages`; every question, with the role of its second button, and every
// message is recorded.
class FakeCanvasDialogs final : public app::CanvasDialogs {
public:
    QList<app::AlertAnswer> answers;
    QList<QUrl> chosenImages;
    QStringList questions;
    QList<app::SecondButtonRole> secondRoles;
    QStringList messages;
    int imageDialogs = 0;

    QCoro::Task<app::AlertAnswer> ask(QString message, QString informativeText, QString firstButton,
        QString secondButton, app::SecondButtonRole secondRole) override;
    QCoro::Task<> tell(QString message, QString informativeText) override;
    QCoro::Task<QList<QUrl>> chooseImages() override;
};

// Counts what the window asks of the window system.
class FakeWindowPinning final : public app::CanvasWindowPinning {
public:
    int pins = 0;
    int releases = 0;
    bool isPinned = false;

    void pin() override
    {
        ++pins;
        isPinned = true;
    }
    void release() override
    {
        ++releases;
        isPinned = false;
    }
};

} // namespace tarnvik::testing
