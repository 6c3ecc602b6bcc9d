/*
 * Changes how Qt windows behave on an X desktop over Qt's own xcb connection. Desktop placement
 * uses EWMH properties and client messages, movability uses Motif hints, input and visible shape
 * use the SHAPE extension, and there are pointer grabs and compositor detection. Writes are
 * checked requests, so a refusal surfaces as WindowSystemError. A shown window is also sent client
 * messages, as EWMH has clients change a mapped window's state by message to the root. A
 * DesktopHintsKeeper child reapplies the all-desktops hints on each show until
 * showOnCurrentDesktop deletes it.
 */
#include "Platform/X11/X11WindowSystem.h"

#include "Util/UniqueHandle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVector>
#include <QWindow>

#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/shape.h>

namespace tarnvik::platform {

namespace {

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
// The Motif window manager hints: five 32-bit fields, the first saying which of the others count.
constexpr int motifHintsLength = 5;
constexpr std::uint32_t motifHintsFunctions = 1; // the flag: the functions field counts
constexpr std::uint32_t motifFunctionAll = 1; // set: the functions listed are the ones taken away
constexpr std::uint32_t motifFunctionMove = 4;
constexpr std::uint32_t netWmStateRemove = 0;
constexpr std::uint32_t netWmStateAdd = 1;

// only_if_exists is 0, so the server creates an atom it does not know; a null reply throws.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    if (!reply)
        throw WindowSystemError(QStringLiteral("the X server did not name the atom %1").arg(name));
    return reply->atom;
}

const xcb_screen_t* rootScreen(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The screen DISPLAY names (":0.1" is screen 1); Qt connects to that one.
int screenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    // Example: ":0.1" has its dot after the colon and gives screen 1; "host.lan:0" has its dot
    // before the colon and gives 0, as does a name without a dot.
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    if (dot < 0 || dot < colon)
        return 0;
    return display.mid(dot + 1).toInt();
}

// Sends an EWMH client message about the window to the root, with the redirect and notify masks
// that a window manager selects; the window manager acts on it, not the server.
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
    std::uint32_t first, std::uint32_t second, std::uint32_t third)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    message.data.data32[2] = third;
    message.data.data32[3] = 1; // the source: a normal application
    xcb_send_event(connection, 0, rootScreen(connection)->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
}

void check(xcb_connection_t* connection, xcb_void_cookie_t cookie, const QString& what)
{
    // xcb_request_check waits for the server's answer to this request, so every checked change
    // costs a round trip.
    const util::UniqueHandle<xcb_generic_error_t, std::free> error(xcb_request_check(connection, cookie));
    if (error)
        throw WindowSystemError(
            QStringLiteral("the X server refused %1 (error %2)").arg(what).arg(error->error_code));
}

// The EWMH names of a window's desktop and of the states that keep it above others on every desktop.
struct DesktopAtoms {
    xcb_atom_t state;
    xcb_atom_t sticky;
    xcb_atom_t above;
    xcb_atom_t desktop;
};

DesktopAtoms desktopAtoms(xcb_connection_t* connection)
{
    return {internAtom(connection, "_NET_WM_STATE"), internAtom(connection, "_NET_WM_STATE_STICKY"),
        internAtom(connection, "_NET_WM_STATE_ABOVE"), internAtom(connection, "_NET_WM_DESKTOP")};
}

// Reads up to 1024 32-bit units. A missing property, an error, or a format other than 32 yields an
// empty list, so callers start from no states.
QVector<xcb_atom_t> windowStates(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state)
{
    const util::UniqueHandle<xcb_get_property_reply_t, std::free> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!current || current->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
    // The value length is in bytes, four per atom.
    return QVector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(current.get()) / 4);
}

void setWindowStates(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, const QVector<xcb_atom_t>& states)
{
    // REPLACE writes the whole list, which is why callers read, edit and write it back, keeping
    // states they did not touch.
    check(connection,
        xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
            std::uint32_t(states.size()), states.constData()),
        QStringLiteral("the window's state"));
}

// The desktop the window manager shows now; nothing where no window manager names one.
std::optional<std::uint32_t> currentDesktop(xcb_connection_t* connection)
{
    const xcb_atom_t current = internAtom(connection, "_NET_CURRENT_DESKTOP");
    const util::UniqueHandle<xcb_get_property_reply_t, std::free> reply(xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, rootScreen(connection)->root, current, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // Fewer than four bytes, or a missing reply, counts as no window manager naming a desktop.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// A window manager drops _NET_WM_STATE when a window is withdrawn, so the hints go on again each time
// the window is shown: Qt sends the show event before it maps the window, and merges what it finds.
class DesktopHintsKeeper final : public QObject {
public:
    DesktopHintsKeeper(xcb_connection_t* connection, QWindow& window)
        : QObject(&window), m_connection(connection)
    {
        // As the window's child, the keeper is destroyed with it, and the filter sees the window's
        // events before the window handles them.
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            try {
                X11WindowSystem::applyDesktopHints(m_connection, *static_cast<QWindow*>(watched));
            } catch (const WindowSystemError&) {
                // The window was set up once already; a window manager that lost it keeps it as is.
            }
        }
        // Returning false lets Qt go on to handle the show as usual.
        return false;
    }

private:
    xcb_connection_t* m_connection;
};

// Found by its type: the window's other children (a Qt Quick window's overlay, say) are plain QObjects
// to findChild, as the keeper declares no meta-object of its own.
DesktopHintsKeeper* desktopHintsKeeper(const QWindow& window)
{
    // Only direct children are searched, which is where the keeper's constructor puts it.
    for (QObject* child : window.children()) {
        if (auto* keeper = dynamic_cast<DesktopHintsKeeper*>(child))
            return keeper;
    }
    return nullptr;
}

QVector<xcb_rectangle_t> deviceRectangles(const QRegion& region, double devicePixelRatio)
{
    QVector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region) {
        // Each edge is rounded on its own and the rectangle is built from its corners, so
        // neighbours stay adjacent. At ratio 1.5, x 1 width 1 gives pixels 2..2 and x 2 width 1
        // gives 3..4.
        const QRect pixels(QPoint(qRound(rect.x() * devicePixelRatio), qRound(rect.y() * devicePixelRatio)),
            QPoint(qRound((rect.x() + rect.width()) * devicePixelRatio) - 1,
                qRound((rect.y() + rect.height()) * devicePixelRatio) - 1));
        rectangles.append({std::int16_t(pixels.x()), std::int16_t(pixels.y()), std::uint16_t(pixels.width()),
            std::uint16_t(pixels.height())});
    }
    return rectangles;
}

} // namespace

std::shared_ptr<X11WindowSystem> X11WindowSystem::make()
{
    // Null when there is no QGuiApplication or Qt does not run on xcb; callers then have no X11
    // window system.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::shared_ptr<X11WindowSystem>(new X11WindowSystem(x11->connection()));
}

void X11WindowSystem::applyDesktopHints(xcb_connection_t* connection, const QWindow& window)
{
    // winId() creates the native window if there is none yet, so the properties can be set even
    // before the first show.
    const xcb_window_t id = xcb_window_t(window.winId());
    const DesktopAtoms atoms = desktopAtoms(connection);

    // The property covers a window that is not yet mapped; a mapped one is also told by message
    // below.
    check(connection,
        xcb_change_property_checked(
            connection, XCB_PROP_MODE_REPLACE, id, atoms.desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops),
        QStringLiteral("the window's desktop"));
    // Sticky and above are merged into the states already there, without duplicates, so the other
    // states survive the REPLACE.
    QVector<xcb_atom_t> states = windowStates(connection, id, atoms.state);
    for (const xcb_atom_t wanted : {atoms.sticky, atoms.above}) {
        if (!states.contains(wanted))
            states.append(wanted);
    }
    setWindowStates(connection, id, atoms.state, states);
    if (window.isVisible()) {
        // One message adds both states: action first, then the two atoms.
        sendToWindowManager(connection, id, atoms.state, netWmStateAdd, atoms.sticky, atoms.above);
        sendToWindowManager(connection, id, atoms.desktop, allDesktops, 0, 0);
    }
    xcb_flush(connection);
}

void X11WindowSystem::removeDesktopHints(xcb_connection_t* connection, const QWindow& window)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    const DesktopAtoms atoms = desktopAtoms(connection);
    // Read first so the window can be moved back to the desktop shown now.
    const std::optional<std::uint32_t> desktop = currentDesktop(connection);

    // Without a window manager there is no current desktop to name: asking for none lets the next one
    // place the window where it places new windows, on the desktop it shows.
    check(connection,
        desktop ? xcb_change_property_checked(
            connection, XCB_PROP_MODE_REPLACE, id, atoms.desktop, XCB_ATOM_CARDINAL, 32, 1, &*desktop)
                : xcb_delete_property_checked(connection, id, atoms.desktop),
        QStringLiteral("the window's desktop"));
    QVector<xcb_atom_t> states = windowStates(connection, id, atoms.state);
    states.removeAll(atoms.sticky);
    states.removeAll(atoms.above);
    setWindowStates(connection, id, atoms.state, states);
    if (window.isVisible()) {
        sendToWindowManager(connection, id, atoms.state, netWmStateRemove, atoms.sticky, atoms.above);
        if (desktop)
            sendToWindowManager(connection, id, atoms.desktop, *desktop, 0, 0);
    }
    xcb_flush(connection);
}

void X11WindowSystem::showOnAllDesktops(QWindow& window)
{
    applyDesktopHints(m_connection, window);
    // One keeper per window: calling again reapplies the hints but installs no second filter.
    if (!desktopHintsKeeper(window))
        new DesktopHintsKeeper(m_connection, window);
}

void X11WindowSystem::showOnCurrentDesktop(QWindow& window)
{
    // With the keeper gone, a later show no longer puts the hints back; deleting null does nothing
    // when there is no keeper.
    delete desktopHintsKeeper(window);
    removeDesktopHints(m_connection, window);
}

void X11WindowSystem::setMovable(QWindow& window, bool movable)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_atom_t hintsAtom = internAtom(m_connection, "_MOTIF_WM_HINTS");
    std::array<std::uint32_t, motifHintsLength> hints {};
    const util::UniqueHandle<xcb_get_property_reply_t, std::free> current(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, id, hintsAtom, hintsAtom, 0, motifHintsLength), nullptr));
    // Existing hints are kept only when they are exactly five 32-bit values; otherwise every field
    // starts at zero.
    if (current && current->format == 32
        && xcb_get_property_value_length(current.get()) == int(motifHintsLength * sizeof(std::uint32_t)))
        std::memcpy(hints.data(), xcb_get_property_value(current.get()), sizeof(hints));
    std::uint32_t& functions = hints[1];
    // Without the flag, the functions field did not count, so it starts as "all" with nothing
    // listed, which still allows every function.
    if (!(hints[0] & motifHintsFunctions)) {
        hints[0] |= motifHintsFunctions;
        functions = motifFunctionAll;
    }
    // With "all" the listed functions are taken away; without, the listed ones are offered.
    const bool listMove = (functions & motifFunctionAll) ? !movable : movable;
    // Example: functions 1 (all) and movable false: listMove is true and functions becomes 1 | 4 =
    // 5, taking move away; movable true clears 4, back to 1.
    functions = listMove ? functions | motifFunctionMove : functions & ~motifFunctionMove;
    check(m_connection,
        xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, id, hintsAtom, hintsAtom, 32,
            motifHintsLength, hints.data()),
        QStringLiteral("the window's window manager hints"));
    xcb_flush(m_connection);
}

void X11WindowSystem::requireShape() const
{
    // xcb caches extension data per connection and sends the query only on the first call.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(m_connection, &xcb_shape_id);
    if (!shape || !shape->present)
        throw WindowSystemError::unavailable(QStringLiteral("the X server has no SHAPE extension"));
}

void X11WindowSystem::setInputTransparent(QWindow& window, bool transparent)
{
    requireShape();
    const xcb_window_t id = xcb_window_t(window.winId());
    // An empty input rectangle list lets every click pass through the window; a NONE mask restores
    // the default input shape.
    const xcb_void_cookie_t cookie = transparent
        ? xcb_shape_rectangles_checked(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
            XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0, nullptr)
        : xcb_shape_mask_checked(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    check(m_connection, cookie, QStringLiteral("the window's input shape"));
}

void X11WindowSystem::setVisibleRegion(QWindow& window, const std::optional<QRegion>& region)
{
    requireShape();
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_void_cookie_t cookie;
    if (region) {
        // The region is in logical pixels, scaled by the window's own pixel ratio.
        const QVector<xcb_rectangle_t> rectangles = deviceRectangles(*region, window.devicePixelRatio());
        cookie = xcb_shape_rectangles_checked(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
            XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, std::uint32_t(rectangles.size()), rectangles.constData());
    } else {
        cookie =
            xcb_shape_mask_checked(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
    }
    check(m_connection, cookie, QStringLiteral("the window's shape"));
}

void X11WindowSystem::setPointerTaken(QWindow& window, bool taken)
{
    const xcb_window_t id = xcb_window_t(window.winId());
    if (!taken) {
        // The pointer is ungrabbed only when this window holds the grab, so releasing any other
        // window does nothing.
        if (m_pointerHolder == id) {
            xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
            xcb_flush(m_connection);
            m_pointerHolder = XCB_NONE;
        }
        return;
    }
    constexpr std::uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
        | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_MOTION | XCB_EVENT_MASK_ENTER_WINDOW
        | XCB_EVENT_MASK_LEAVE_WINDOW;
    // owner_events is 1: events over this client's own windows go to them as usual, and all other
    // pointer events come to the grabbing window with the listed mask.
    const util::UniqueHandle<xcb_grab_pointer_reply_t, std::free> reply(xcb_grab_pointer_reply(m_connection,
        xcb_grab_pointer(m_connection, 1, id, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
            XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    // On failure m_pointerHolder stays as it was; -1 in the message stands for a missing reply.
    if (!reply || reply->status != XCB_GRAB_STATUS_SUCCESS)
        throw WindowSystemError(QStringLiteral("the X server did not hand over the pointer (status %1)")
                                    .arg(reply ? reply->status : -1));
    m_pointerHolder = id;
}

bool X11WindowSystem::isCompositing() const
{
    // Example: DISPLAY ":0.1" asks about _NET_WM_CM_S1, a selection that a compositing manager
    // owns while it runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber());
    const xcb_atom_t selection = internAtom(m_connection, name.constData());
    const util::UniqueHandle<xcb_get_selection_owner_reply_t, std::free> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

} // namespace tarnvik::platform
