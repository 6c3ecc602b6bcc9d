/*
 * Answers a QMessageBox the way a user does, using qWaitFor's default timeout on each wait.
 */
#include "tests/support/Upload/Questions.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnvik::testing {

void answerQuestion(const QString& buttonText)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return visibleTopLevel<QMessageBox>() != nullptr; }))
        << "no question on screen";
    // QPointer becomes null when the box is deleted, which is what the last wait watches for.
    const QPointer<QMessageBox> box = visibleTopLevel<QMessageBox>();
    for (QAbstractButton* button : box->buttons()) {
        // Every button with this text is clicked, not only the first.
        if (button->text() == buttonText)
            button->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); })) << "no button " << buttonText.toStdString();
}

} // namespace tarnvik::testing
