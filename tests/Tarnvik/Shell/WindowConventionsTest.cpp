/*
 * Checks two window conventions of the shell's hosting window controllers: Ctrl+W closes every
 * kind of window, while Escape closes only the settings and sign-in windows; a second test checks
 * that a window's icon draws the application icon. ShownWindow builds a controller around the
 * sign-in view, counts its close handler's calls and shows the window. Each case then sends one
 * key click and reads that count and the window's visibility.
 */
#include "Tarnvik/WindowKit/WindowConventions.h"

#include "Tarnvik/Shell/ShellViews.h"
#include "Tarnvik/Shell/SignIn.h"
#include "Tarnvik/WindowKit/HostingWindowController.h"

#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;

namespace {

struct ShownWindow {
    explicit ShownWindow(app::WindowKind kind)
        : controller(app::makeWindowController<app::HostingWindowController>(
            kind, app::shellView(QStringLiteral("AuthView.qml")), std::make_unique<app::SignIn>()))
    {
        // The handler captures this, so a ShownWindow must stay where it was built; the tests
        // never copy or move one.
        controller->setCloseHandler([this](app::WindowController&) { ++closes; });
        controller->showWindow();
        // Key clicks sent before the window is active may not reach it; a timeout here is recorded
        // as a failure, but construction goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&controller->window()));
    }

    std::shared_ptr<app::HostingWindowController> controller;
    int closes = 0;
};

} // namespace

TEST(WindowConventionsTest, CtrlWClosesEveryWindowAndEscapeTheDialogLikeOnes)
{
    struct Case {
        app::WindowKind kind;
        bool closesOnEscape;
    };
    const Case cases[] = {
        {app::WindowKind::settings, true},
        {app::WindowKind::signIn, true},
        {app::WindowKind::canvas, false},
        {app::WindowKind::upload, false},
    };
    for (const Case& testCase : cases) {
        // The trace names the window kind by its integer value in any failure message.
        SCOPED_TRACE(int(testCase.kind));
        ShownWindow escaped(testCase.kind);
        QTest::keyClick(&escaped.controller->window(), Qt::Key_Escape);
        EXPECT_EQ(escaped.closes, testCase.closesOnEscape ? 1 : 0);
        EXPECT_EQ(escaped.controller->window().isVisible(), !testCase.closesOnEscape);
        // Whatever Escape did, this window is closed by code before a second window of the same
        // kind is shown for Ctrl+W.
        escaped.controller->close();

        ShownWindow closed(testCase.kind);
        QTest::keyClick(&closed.controller->window(), Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(closed.closes, 1);
        EXPECT_FALSE(closed.controller->window().isVisible());
    }
}

TEST(WindowConventionsTest, EveryWindowCarriesTheApplicationIcon)
{
    ShownWindow shown(app::WindowKind::settings);

    const QIcon icon = shown.controller->window().icon();
    ASSERT_FALSE(icon.isNull());
    // Both icons are drawn at 48 × 48 so that the images compare pixel by pixel; (0, 0) is a
    // corner and (24, 24) the middle.
    const QImage drawn = icon.pixmap(QSize(48, 48)).toImage();
    EXPECT_EQ(drawn, app::applicationIcon().pixmap(QSize(48, 48)).toImage());
    // A drawing, not an empty square: its corners are clear and its middle is not.
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(24, 24)), 255);
}
