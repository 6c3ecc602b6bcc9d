/*
 * Runs the window system's promises against the X11 implementation and a fake, each with its own
 * readers. The X11 readers look at window properties, the SHAPE extension, and a pointer grab
 * tried from a second connection; the fake's readers ask the fake. The fixture makes a 200 × 120
 * window at 40, 40 for each test. X11-only tests follow. Giving back a pointer that another window
 * holds must change nothing. Hints dropped while the window was hidden must come back when it is
 * shown. Going back to the current desktop must send the right messages and set the right
 * properties. A compositor is seen by its selection. A null window system throws on every setting
 * but reports compositing.
 */
#include "Platform/WindowSystem/NullWindowSystem.h"
#include "Platform/WindowSystem/WindowSystem.h"
#include "Platform/X11/X11WindowSystem.h"
#include "Util/UniqueHandle.h"
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

using namespace tarnvik;
using tarnvik::testing::FakeWindowSystem;

namespace {

// One implementation, with the way the test reads back what it did to a window.
struct WindowSystemUnderTest {
    const char* name;
    // make may return null when there is no X11 session; SetUp asserts on that.
    std::function<std::shared_ptr<platform::WindowSystem>()> make;
    std::function<bool(platform::WindowSystem&, const QWindow&)> isOnAllDesktops;
    std::function<bool(platform::WindowSystem&, const QWindow&)> isMovable;
    std::function<bool(platform::WindowSystem&, const QWindow&)> isInputTransparent;
    std::function<std::optional<QRegion>(platform::WindowSystem&, const QWindow&)> visibleRegion;
    std::function<bool(platform::WindowSystem&, const QWindow&)> hasPointer;
};

xcb_connection_t* x11Connection()
{
    // The connection Qt's own windows were created on; nativeInterface gives null under any
    // platform other than xcb.
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name)
{
    // only_if_exists is 0, so the server creates a missing atom; XCB_NONE comes back only when the
    // request fails.
    const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(xcb_intern_atom_reply(
        x11Connection(), xcb_intern_atom(x11Connection(), 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

QList<std::uint32_t> property(const QWindow& window, const char* name, xcb_atom_t type)
{
    // Reads at most 64 four-byte values from the start of the property, filtered by the given
    // type.
    const util::UniqueHandle<xcb_get_property_reply_t, std::free> reply(
        xcb_get_property_reply(x11Connection(),
            xcb_get_property(x11Connection(), 0, xcb_window_t(window.winId()), atom(name), type, 0, 64),
            nullptr));
    // A missing property replies with format 0, so it comes back as an empty list, as does any
    // property that is not 32-bit.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes; dividing by 4 gives the number of 32-bit values.
    return QList<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::optional<QRegion> shape(const QWindow& window, xcb_shape_kind_t kind)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    const util::UniqueHandle<xcb_shape_query_extents_reply_t, std::free> extents(
        xcb_shape_query_extents_reply(
            x11Connection(), xcb_shape_query_extents(x11Connection(), id), nullptr));
    // The input shape is always read. The bounding shape is read only when the window has one, so
    // an unshaped window gives nullopt rather than a region covering it.
    if (!extents || !(kind == XCB_SHAPE_SK_INPUT || extents->bounding_shaped))
        return std::nullopt;
    const util::UniqueHandle<xcb_shape_get_rectangles_reply_t, std::free> reply(
        xcb_shape_get_rectangles_reply(
            x11Connection(), xcb_shape_get_rectangles(x11Connection(), id, kind), nullptr));
    QRegion region;
    // The rectangles are relative to the window's origin, as the regions the tests compare are.
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        region += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    return region;
}

// Whether the window's Motif hints leave the window manager its move function: no functions field, a
// list of the functions offered that holds move, or "all" with a list of those taken away without it.
bool motifOffersMove(const QWindow& window)
{
    const xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
    const QList<std::uint32_t> values = property(window, "_MOTIF_WM_HINTS", hints);
    // Bit 1 of the first value says whether the functions field is set. Worked examples for the
    // functions value: 4 lists only move, so the window is movable. 1 means all functions, so it
    // is movable. 5 means all but move, so it is not. 0 offers none, so it is not.
    if (values.size() < 2 || !(values[0] & 1))
        return true;
    const bool all = values[1] & 1;
    const bool listed = values[1] & 4;
    return all != listed;
}

// Whether the pointer is held: another client of the X server cannot grab it then.
bool pointerIsHeld()
{
    // A connection of its own, opened from DISPLAY, so the grab is tried as another client.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const util::UniqueHandle<xcb_grab_pointer_reply_t, std::free> reply(xcb_grab_pointer_reply(other,
        xcb_grab_pointer(other, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
            XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    // Any other status counts as not held. A grab this connection did get is released when it
    // disconnects.
    const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    xcb_disconnect(other);
    return held;
}

const WindowSystemUnderTest x11 {"X11",
    [] { return std::shared_ptr<platform::WindowSystem>(platform::X11WindowSystem::make()); },
    [](platform::WindowSystem&, const QWindow& window) {
        const QList<std::uint32_t> states = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        // 0xFFFFFFFF is the EWMH desktop value for all desktops; sticky and above must also be in
        // the window's state.
        return property(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) == QList<std::uint32_t>({0xFFFFFFFF})
            && states.contains(atom("_NET_WM_STATE_STICKY")) && states.contains(atom("_NET_WM_STATE_ABOVE"));
    },
    [](platform::WindowSystem&, const QWindow& window) { return motifOffersMove(window); },
    [](platform::WindowSystem&, const QWindow& window) {
        const std::optional<QRegion> input = shape(window, XCB_SHAPE_SK_INPUT);
        // An input shape that is present but empty means clicks pass through the window.
        return input && input->isEmpty();
    },
    [](platform::WindowSystem&, const QWindow& window) { return shape(window, XCB_SHAPE_SK_BOUNDING); },
    [](platform::WindowSystem&, const QWindow&) { return pointerIsHeld(); }};

const WindowSystemUnderTest fake {"Fake", [] { return std::make_shared<FakeWindowSystem>(); },
    [](platform::WindowSystem& system, const QWindow& window) {
        // The cast holds because this entry's make always returns a FakeWindowSystem.
        return static_cast<FakeWindowSystem&>(system).isOnAllDesktops(window);
    },
    [](platform::WindowSystem& system, const QWindow& window) {
        return static_cast<FakeWindowSystem&>(system).isMovable(window);
    },
    [](platform::WindowSystem& system, const QWindow& window) {
        return static_cast<FakeWindowSystem&>(system).isInputTransparent(window);
    },
    [](platform::WindowSystem& system, const QWindow& window) {
        return static_cast<FakeWindowSystem&>(system).visibleRegion(window);
    },
    [](platform::WindowSystem& system, const QWindow& window) {
        return static_cast<FakeWindowSystem&>(system).hasPointer(window);
    }};

class WindowSystemConformanceTest : public ::testing::TestWithParam<const WindowSystemUnderTest*> {
protected:
    void SetUp() override
    {
        system = GetParam()->make();
        ASSERT_NE(system, nullptr) << "no X11 session";
        // Geometry is set before create, so the native window is made at that size.
        window.setGeometry(40, 40, 200, 120);
        window.create();
    }

    bool showAndWait()
    {
        window.show();
        // Returns false when the window is not exposed in time; callers assert on it.
        return QTest::qWaitForWindowExposed(&window);
    }

    std::shared_ptr<platform::WindowSystem> system;
    QWindow window;
};

} // namespace

TEST_P(WindowSystemConformanceTest, AWindowStaysAboveOthersOnEveryDesktopAlsoWhenShownAgain)
{
    system->showOnAllDesktops(window);
    ASSERT_TRUE(showAndWait());
    // Checked again after a hide and a show, since hiding a window can drop its state.
    EXPECT_TRUE(GetParam()->isOnAllDesktops(*system, window));

    window.hide();
    ASSERT_TRUE(showAndWait());
    EXPECT_TRUE(GetParam()->isOnAllDesktops(*system, window));
}

TEST_P(WindowSystemConformanceTest, AWindowOnEveryDesktopGoesBackToTheCurrentOneAlsoWhenShownAgain)
{
    system->showOnAllDesktops(window);
    ASSERT_TRUE(showAndWait());
    system->showOnCurrentDesktop(window);
    EXPECT_FALSE(GetParam()->isOnAllDesktops(*system, window));

    window.hide();
    ASSERT_TRUE(showAndWait());
    EXPECT_FALSE(GetParam()->isOnAllDesktops(*system, window));
}

TEST_P(WindowSystemConformanceTest, AWindowThatMayNotMoveAsksForNoMoveUntilItMayAgain)
{
    // A plain window and one with customised title and close button; the flags are set before each
    // show.
    for (const Qt::WindowFlags flags : {Qt::WindowFlags(Qt::Window),
             Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint}) {
        SCOPED_TRACE(flags.toInt());
        window.setFlags(flags);
        ASSERT_TRUE(showAndWait());
        EXPECT_TRUE(GetParam()->isMovable(*system, window));
        system->setMovable(window, false);
        EXPECT_FALSE(GetParam()->isMovable(*system, window));
        // Asking twice leaves the window unmovable, so a repeated call must not toggle the hint.
        system->setMovable(window, false);
        EXPECT_FALSE(GetParam()->isMovable(*system, window));
        system->setMovable(window, true);
        EXPECT_TRUE(GetParam()->isMovable(*system, window));
        window.hide();
    }
}

TEST_P(WindowSystemConformanceTest, ClicksGoThroughATransparentWindowUntilItIsMadeSolidAgain)
{
    ASSERT_TRUE(showAndWait());
    EXPECT_FALSE(GetParam()->isInputTransparent(*system, window));
    system->setInputTransparent(window, true);
    EXPECT_TRUE(GetParam()->isInputTransparent(*system, window));
    system->setInputTransparent(window, false);
    EXPECT_FALSE(GetParam()->isInputTransparent(*system, window));
}

TEST_P(WindowSystemConformanceTest, AVisibleRegionCutsTheWindowAndNothingMakesItWholeAgain)
{
    ASSERT_TRUE(showAndWait());
    EXPECT_EQ(GetParam()->visibleRegion(*system, window), std::nullopt);
    // The visible region is the 200 × 120 window with a 100 × 60 hole at 50, 30.
    const QRegion withHole = QRegion(0, 0, 200, 120) - QRegion(50, 30, 100, 60);
    system->setVisibleRegion(window, withHole);
    EXPECT_EQ(GetParam()->visibleRegion(*system, window), withHole);
    // Nullopt takes the shape away, and the reader must then report none.
    system->setVisibleRegion(window, std::nullopt);
    EXPECT_EQ(GetParam()->visibleRegion(*system, window), std::nullopt);
}

TEST_P(WindowSystemConformanceTest, ATakenPointerIsHeldUntilItIsGivenBack)
{
    ASSERT_TRUE(showAndWait());
    EXPECT_FALSE(GetParam()->hasPointer(*system, window));
    system->setPointerTaken(window, true);
    EXPECT_TRUE(GetParam()->hasPointer(*system, window));
    system->setPointerTaken(window, false);
    EXPECT_FALSE(GetParam()->hasPointer(*system, window));
}

// Giving back a pointer the window does not hold leaves the holder's grab alone (a menu's, say).
TEST(X11WindowSystemTest, GivingBackAPointerAnotherWindowHoldsChangesNothing)
{
    // make returns null without an X11 session, so the test stops there.
    const auto system = platform::X11WindowSystem::make();
    ASSERT_NE(system, nullptr);
    QWindow holder;
    QWindow other;
    for (QWindow* window : {&holder, &other}) {
        window->setGeometry(40, 40, 100, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    system->setPointerTaken(holder, true);
    // other never took the pointer, so giving it back must leave holder's grab alone.
    system->setPointerTaken(other, false);
    EXPECT_TRUE(pointerIsHeld());
    system->setPointerTaken(holder, false);
    EXPECT_FALSE(pointerIsHeld());
}

// The parameters are pointers to the two readers' structs, whose names become the test name
// suffixes.
INSTANTIATE_TEST_SUITE_P(Implementations, WindowSystemConformanceTest, ::testing::Values(&x11, &fake),
    [](const ::testing::TestParamInfo<const WindowSystemUnderTest*>& info) {
        return std::string(info.param->name);
    });

// A window manager drops a window's state when it is withdrawn; the hints go on again when it is
// shown, also on a window with children of its own (every Qt Quick window has some). (The test plays
// the window manager: the test environment runs none.)
TEST(X11WindowSystemTest, TheHintsGoOnAgainWhenAWindowManagerDroppedThemWhileTheWindowWasHidden)
{
    const auto system = platform::X11WindowSystem::make();
    ASSERT_NE(system, nullptr);
    for (const bool hasChild : {false, true}) {
        SCOPED_TRACE(hasChild ? "with a child" : "without children");
        QWindow window;
        // The window owns this QObject and deletes it when the window is destroyed.
        if (hasChild)
            new QObject(&window);
        window.setGeometry(40, 40, 100, 100);
        window.create();
        system->showOnAllDesktops(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.hide();
        // Removes the state and desktop properties while the window is hidden, as a window manager
        // does when it withdraws a window.
        xcb_delete_property(x11Connection(), xcb_window_t(window.winId()), atom("_NET_WM_STATE"));
        xcb_delete_property(x11Connection(), xcb_window_t(window.winId()), atom("_NET_WM_DESKTOP"));
        // Flushed so the deletions reach the server before the window is shown again.
        xcb_flush(x11Connection());

        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Reads the window with the X11 reader directly, since this test is not parameterised.
        EXPECT_TRUE(x11.isOnAllDesktops(*system, window));
    }
}

// What a window manager hears on the root window: the client messages sent to it about one window.
class WindowManagerEar {
public:
    WindowManagerEar() : m_connection(xcb_connect(nullptr, nullptr))
    {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // Selecting substructure notify on the root lets this connection receive client messages
        // that are sent to the root with that mask.
        xcb_change_window_attributes(m_connection, root(), XCB_CW_EVENT_MASK, &mask);
        // Waits for the server, so the selection is in effect before any message is sent.
        roundTrip(m_connection);
    }
    ~WindowManagerEar() { xcb_disconnect(m_connection); }

    // Each message as its type's name followed by its first three values.
    QList<QList<std::uint32_t>> messages(const QWindow& window)
    {
        // The round trip on Qt's connection gets its requests processed. The one on this
        // connection reads the events they caused into its queue, which is all
        // xcb_poll_for_queued_event looks at.
        roundTrip(x11Connection());
        roundTrip(m_connection);
        QList<QList<std::uint32_t>> heard;
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // Masking with 0x7F drops the bit set on events sent by another client, so sent client
            // messages are matched too.
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message->window == window.winId())
                heard.append({message->type, message->data.data32[0], message->data.data32[1],
                    message->data.data32[2]});
            std::free(event);
        }
        return heard;
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

private:
    static void roundTrip(xcb_connection_t* connection)
    {
        // GetInputFocus is a request with a reply, so waiting on it means every earlier request
        // has been processed.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    xcb_connection_t* m_connection;
};

// The test environment runs no window manager, so the test names the current desktop on the root
// window as one would, and takes the name away again.
class CurrentDesktop {
public:
    // With no desktop, nothing is set; the destructor deletes the property in either case.
    CurrentDesktop(xcb_window_t root, std::optional<std::uint32_t> desktop) : m_root(root)
    {
        // One 32-bit value naming the current desktop.
        if (desktop)
            xcb_change_property(x11Connection(), XCB_PROP_MODE_REPLACE, root, atom("_NET_CURRENT_DESKTOP"),
                XCB_ATOM_CARDINAL, 32, 1, &*desktop);
        xcb_flush(x11Connection());
    }
    ~CurrentDesktop()
    {
        xcb_delete_property(x11Connection(), m_root, atom("_NET_CURRENT_DESKTOP"));
        xcb_flush(x11Connection());
    }

private:
    xcb_window_t m_root;
};

// A managed window is moved by asking the window manager; an unmanaged one by its properties, which
// a window manager reads when it takes the window on.
TEST(X11WindowSystemTest, BackOnTheCurrentDesktopTheWindowAsksForItAndDropsStickyAndAbove)
{
    const auto system = platform::X11WindowSystem::make();
    ASSERT_NE(system, nullptr);
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t desktop = atom("_NET_WM_DESKTOP");
    const std::uint32_t sticky = atom("_NET_WM_STATE_STICKY");
    const std::uint32_t above = atom("_NET_WM_STATE_ABOVE");
    // In the first row, the window asks to drop sticky and above (action 0 removes) and to move to
    // desktop 2, and its desktop property becomes 2. In the second row, no current desktop is
    // named, so only the state message is sent and no desktop property is set.
    const struct {
        const char* name;
        std::optional<std::uint32_t> currentDesktop;
        QList<std::uint32_t> desktopProperty;
        QList<QList<std::uint32_t>> messages;
    } cases[] {
        {"desktop 2 current", 2, {2}, {{state, 0, sticky, above}, {desktop, 2, 0, 0}}},
        // Nothing to name: no desktop is asked for, and the window manager placing it later chooses.
        {"no window manager", std::nullopt, {}, {{state, 0, sticky, above}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WindowManagerEar ear;
        // The ear is made first, so it hears every message about the window that follows.
        const CurrentDesktop current(ear.root(), row.currentDesktop);
        QWindow window;
        window.setGeometry(40, 40, 100, 100);
        system->showOnAllDesktops(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Drains what showOnAllDesktops sent, so only the messages of showOnCurrentDesktop are
        // compared.
        ear.messages(window);

        system->showOnCurrentDesktop(window);

        EXPECT_EQ(ear.messages(window), row.messages);
        EXPECT_EQ(property(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), row.desktopProperty);
        const QList<std::uint32_t> states = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        EXPECT_FALSE(states.contains(sticky));
        EXPECT_FALSE(states.contains(above));
    }
}

// Translucent windows blend only where a compositing manager owns the screen's _NET_WM_CM_S selection.
TEST(X11WindowSystemTest, ACompositorIsSeenByItsSelectionOwner)
{
    const auto system = platform::X11WindowSystem::make();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->isCompositing()) << "the test's X server runs no compositor";

    QWindow owner;
    owner.create();
    // Owning _NET_WM_CM_S0, the selection for screen 0, is what marks a compositor.
    xcb_set_selection_owner(
        x11Connection(), xcb_window_t(owner.winId()), atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_flush(x11Connection());
    EXPECT_TRUE(system->isCompositing());
    // An owner of XCB_NONE gives up the selection, so compositing must read as off again.
    xcb_set_selection_owner(x11Connection(), XCB_NONE, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_flush(x11Connection());
    EXPECT_FALSE(system->isCompositing());
}

TEST(NullWindowSystemTest, EverySettingSaysWhyItIsUnavailableAndTranslucencyIsLeftToTheWindowSystem)
{
    platform::NullWindowSystem system(QStringLiteral("window hints need an X11 session"));
    QWindow window;
    // Each setting is a std::function, so the six lambdas share one element type.
    for (const std::function<void()>& setting : std::initializer_list<std::function<void()>> {
             [&] { system.showOnAllDesktops(window); }, [&] { system.showOnCurrentDesktop(window); },
             [&] { system.setMovable(window, false); }, [&] { system.setInputTransparent(window, true); },
             [&] { system.setVisibleRegion(window, QRegion(0, 0, 10, 10)); },
             [&] { system.setPointerTaken(window, true); }}) {
        try {
            setting();
            ADD_FAILURE() << "no error";
        } catch (const platform::WindowSystemError& error) {
            EXPECT_EQ(error.message(), "unavailable: window hints need an X11 session");
        }
    }
    // A null window system reports compositing, which leaves translucency to the window system.
    EXPECT_TRUE(system.isCompositing());
}
