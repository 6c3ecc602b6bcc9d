/*
 * Checks the hosting panel and window against a test X11 server. Showing a panel must not take the
 * keyboard focus from the active window. Either kind, being frameless, must get a frame exactly
 * the content size it asked for.
 */
#include "Tarnvik/WindowKit/HostingPanel.h"

#include "Tarnvik/WindowKit/HostingWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/X11Desktop.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using tarnvik::testing::X11Desktop;

TEST(HostingPanelTest, ShowingAPanelLeavesTheKeyboardFocusWithTheWindowTheUserWorksIn)
{
    X11Desktop server;
    app::HostingWindow window;
    window.setContentSize(QSize(300, 200));
    window.show();
    window.requestActivate();
    // The window must be active before the panel appears, or the focus checks would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    app::HostingPanel panel;
    panel.setContentSize(QSize(200, 100));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // What a window manager goes by: the panel wants no input and asks not to be activated when mapped.
    EXPECT_FALSE(server.wantsInput(panel.winId()));
    EXPECT_EQ(server.property(panel.winId(), "_NET_WM_USER_TIME"), 0u);
    EXPECT_TRUE(server.wantsInput(window.winId()));
    EXPECT_TRUE(window.isActive());
    // The X server's input focus stays on the window the user works in.
    EXPECT_EQ(server.inputFocus(), window.winId());
}

TEST(HostingPanelTest, TheViewCoversTheWholeFramelessWindowSoItGetsTheSizeAskedFor)
{
    for (const bool isPanel : {true, false}) {
        SCOPED_TRACE(isPanel ? "panel" : "window");
        std::unique_ptr<app::HostingView> view;
        if (isPanel)
            view = std::make_unique<app::HostingPanel>();
        else
            view = std::make_unique<app::HostingWindow>();

        // The window system draws no title bar over a frameless window.
        EXPECT_EQ(view->titleBarHeight(), 0.0);
        // 400x300 is asked for and 400x300 is expected as the frame, since no title bar is added.
        view->setContentSize(QSize(400, 300));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_EQ(view->frameGeometry().size(), QSize(400, 300));
    }
}
