#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

namespace tarnvik::testing {

// The first visible top-level widget of this type (a message box, a file dialog), or null.
template <typename Widget>
Widget* visibleTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Waits for a question on screen, presses its button with this text and waits until the answer has
// been taken (the box is let go then). A failure of the test when any of it does not happen.
void answerQuestion(const QString& buttonText);

} // namespace tarnvik::testing
