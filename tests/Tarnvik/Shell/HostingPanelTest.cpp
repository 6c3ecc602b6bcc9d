#include "Tarnvik/Shell/HostingPanel.h"

#include "Tarnvik/Shell/HostingWindow.h"
#include "Util/UniqueHandle.h"
#include "tests/support/QtPrinters.h"

#include <QTest>

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <xcb/xcb.h>

using namespace tarnvik;

namespace {

// The test environment's X server, as the window manager sees the program's windows.
class XServer {
public:
    XServer() : m_connection(xcb_connect(nullptr, nullptr)) { }

    // The first 32-bit value of a window's property; nothing when it has none.
    std::optional<quint32> property(WId window, const char* name, quint32 index = 0) const
    {
        const xcb_atom_t atom = intern(name);
        const util::UniqueHandle<xcb_get_property_reply_t, std::free> reply(xcb_get_property_reply(c(),
            xcb_get_property(c(), 0, xcb_window_t(window), atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 32), nullptr));
        if (!reply || reply->format != 32 || quint32(xcb_get_property_value_length(reply.get())) <= index * 4)
            return std::nullopt;
        return static_cast<const quint32*>(xcb_get_property_value(reply.get()))[index];
    }

    // Whether the window manager may give the window the keyboard focus (ICCCM WM_HINTS input).
    bool wantsInput(WId window) const
    {
        constexpr quint32 inputHint = 1;
        const std::optional<quint32> flags = property(window, "WM_HINTS");
        return !flags || !(*flags & inputHint) || property(window, "WM_HINTS", 1).value_or(1) != 0;
    }

    xcb_window_t inputFocus() const
    {
        const util::UniqueHandle<xcb_get_input_focus_reply_t, std::free> reply(
            xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
        return reply ? reply->focus : xcb_window_t(XCB_NONE);
    }

private:
    xcb_connection_t* c() const { return m_connection.get(); }
    xcb_atom_t intern(const char* name) const
    {
        const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(
            xcb_intern_atom_reply(c(), xcb_intern_atom(c(), 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    util::UniqueHandle<xcb_connection_t, xcb_disconnect> m_connection;
};

} // namespace

TEST(HostingPanelTest, ShowingAPanelLeavesTheKeyboardFocusWithTheWindowTheUserWorksIn)
{
    XServer server;
    app::HostingWindow window;
    window.setContentSize(QSize(300, 200));
    window.show();
    window.requestActivate();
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
    EXPECT_EQ(server.inputFocus(), xcb_window_t(window.winId()));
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
        view->setContentSize(QSize(400, 300));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_EQ(view->frameGeometry().size(), QSize(400, 300));
    }
}
