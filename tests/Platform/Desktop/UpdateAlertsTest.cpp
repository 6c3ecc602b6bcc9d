/*
 * Checks that a failed update check is shown as a modal message box with a fixed title and
 * headline. The informative sentence is chosen by the error kind, and the raw error text with the
 * feed's address never appears. Each case starts the showError coroutine, finds the box as the
 * active modal widget, checks its texts and saves a picture of it. It then answers with Return so
 * the coroutine can go on.
 */
#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/DialogUpdateAlerts.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using platform::DesktopError;
using platform::DesktopErrorKind;

TEST(UpdateAlertsTest, AFailedCheckIsToldWithAFullTitleAndASentenceNotTheFeedsAddress)
{
    struct Case {
        DesktopErrorKind kind;
        QString sentence;
    };
    const Case cases[] = {
        {DesktopErrorKind::updateServerUnreachable,
            "The update server can't be reached. Check your internet connection and try again."},
        {DesktopErrorKind::updateCheckFailed,
            "The update server's answer couldn't be read. Try again later; if it keeps happening, download "
            "the newest version from the Tarnvik website."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(int(testCase.kind));
        platform::DialogUpdateAlerts alerts;
        bool answered = false;
        // answered becomes true only when showError resumes, that is, after the box has been
        // answered.
        const auto showing = [&]() -> QCoro::Task<> {
            co_await alerts.showError(DesktopError(testCase.kind,
                QStringLiteral(
                    "cannot fetch the update feed https://updates.tarnvik.com/release/appcast.xml: "
                    "Host updates.tarnvik.com not found")));
            answered = true;
        };
        // The task is kept in a variable for as long as the case waits on the box.
        QCoro::Task<> task = showing();

        // The box waits for its answer as a modal one.
        const auto openBox = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return openBox() != nullptr; }));
        QMessageBox* box = openBox();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Tarnvik Software Update"));
        EXPECT_EQ(box->text(), QStringLiteral("Tarnvik couldn't check for updates."));
        EXPECT_EQ(box->informativeText(), testCase.sentence);
        // Both cases write the same file name, so only the last case's picture remains.
        box->grab().save(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("update-error.png")));

        // The default button answers Return.
        QTest::keyClick(box, Qt::Key_Return);
        // Return must both close the box and let the coroutine complete.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
    }
}
