/*
 * Tests WindowFrameAutosave, which ties a window's frame to a name in the user defaults. Built on
 * a window, it moves the window to the frame saved under that name, provided the frame is
 * readable, non-empty and on a screen. It keeps the window's frame both when the window closes and
 * when the block holding both ends with the window still open. The fixture points the native
 * settings at a temporary folder of its own and starts every window at startFrame, so a window
 * still at startFrame shows that nothing was restored.
 */
#include "Tarnvik/WindowKit/WindowFrameAutosave.h"

#include "Tarnvik/AppServices/UserDefaults.h"
#include "tests/support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::WindowFrameAutosave;

namespace {

// User defaults in a folder of the test's own, and windows that start at one place.
class WindowFrameAutosaveTest : public ::testing::Test {
protected:
    WindowFrameAutosaveTest()
    {
        // The folder is a member, so it exists before this body runs; user-scope settings then
        // live in it and not with the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    static void newWindow(QWindow& window) { window.setGeometry(startFrame); }

    static inline const QRect startFrame {10, 20, 300, 200};
    QTemporaryDir folder;
};

} // namespace

TEST_F(WindowFrameAutosaveTest, TheNextWindowOfTheNameComesBackWhereTheLastOneWasLeft)
{
    // The frame is saved when the window closes, and when the program ends with it still open.
    for (const bool closesFirst : {true, false}) {
        SCOPED_TRACE(closesFirst ? "closed" : "open when the program ends");
        // The x differs between the passes (71 when closed, 70 when left open), so the second pass
        // cannot succeed on the frame saved by the first.
        const QRect movedFrame(70 + int(closesFirst), 60, 420, 310);
        {
            QWindow window;
            newWindow(window);
            WindowFrameAutosave autosave(window, QStringLiteral("Canvas"));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.setGeometry(movedFrame);
            if (closesFirst)
                window.close();
        }
        // Built after the block has ended, when the first window and its autosave are both gone.
        QWindow next;
        newWindow(next);
        WindowFrameAutosave autosave(next, QStringLiteral("Canvas"));
        EXPECT_EQ(next.geometry(), movedFrame);

        QWindow other;
        newWindow(other);
        WindowFrameAutosave otherAutosave(other, QStringLiteral("Upload"));
        EXPECT_EQ(other.geometry(), startFrame) << "another name keeps its own frame";
    }
}

TEST_F(WindowFrameAutosaveTest, AFrameOnNoScreenOrUnreadableIsNotRestored)
{
    // The union of every screen's geometry; the off-screen cases lie 100 right of its right edge
    // or 1000 above its top.
    QRect screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens |= screen->geometry();
    const struct {
        const char* name;
        QVariant saved;
    } cases[] {
        {"right of every screen", QRect(screens.right() + 100, 40, 400, 300)},
        {"above every screen", QRect(40, screens.top() - 1000, 400, 300)},
        {"empty", QRect(40, 40, 0, 0)},
        {"not a frame", QStringLiteral("somewhere")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Writes straight to the key the autosave reads for "Canvas", including a value that is
        // not a rectangle at all.
        app::standardUserDefaults()->setValue(WindowFrameAutosave::key(QStringLiteral("Canvas")), row.saved);
        QWindow window;
        newWindow(window);
        WindowFrameAutosave autosave(window, QStringLiteral("Canvas"));
        EXPECT_EQ(window.geometry(), startFrame);
    }
}
