/*
 * Opens an XCB connection of its own and finds the tray host's window, the owner of this screen's
 * _NET_SYSTEM_TRAY_Sn selection. It reads _NET_SYSTEM_TRAY_COLORS from that window and derives a
 * Scheme from the stated foreground. readEvents runs on a socket notifier for the connection and
 * calls refresh again when the property changes, a MANAGER announcement arrives or the host window
 * is destroyed. refresh selects events on whatever host it finds and emits schemeChanged only when
 * the scheme differs. Off X11, or if the connection fails, there is no notifier and the scheme
 * stays unknown.
 */
#include "Platform/Desktop/TrayPanelColors.h"

#include "Util/UniqueHandle.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <xcb/xcb.h>

namespace tarnvik::platform {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name)
{
    // A blocking round trip; a failed request yields a null reply, and so XCB_ATOM_NONE.
    const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void selectEvents(xcb_connection_t* connection, xcb_window_t window, quint32 events)
{
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &events);
}

} // namespace

TrayPanelColors::TrayPanelColors(QObject* parent) : QObject(parent)
{
    if (QGuiApplication::platformName() != u"xcb")
        return;
    int screenNumber = 0;
    // The display comes from the environment, and screenNumber receives its default screen.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(std::exchange(m_connection, nullptr));
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps to the default screen but never past the last one, so `data` stays valid.
    for (int index = 0; index < screenNumber && screens.rem > 1; ++index)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    // Screen 0 gives "_NET_SYSTEM_TRAY_S0".
    m_selectionAtom = internAtom(m_connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
    m_colorsAtom = internAtom(m_connection, QByteArrayLiteral("_NET_SYSTEM_TRAY_COLORS"));
    m_managerAtom = internAtom(m_connection, QByteArrayLiteral("MANAGER"));
    // A new tray host announces itself with a MANAGER message to the root window's structure watchers.
    selectEvents(m_connection, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    m_notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TrayPanelColors::readEvents);
    // A scheme found here is emitted before any receiver can be connected, so callers read
    // scheme() after construction.
    refresh();
}

TrayPanelColors::~TrayPanelColors()
{
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

TrayPanelColors::Scheme TrayPanelColors::schemeForForeground(const QColor& foreground)
{
    // White (lightness 1.0) gives dark, and black (0.0) gives light; exactly 0.5 counts as light
    // and so gives dark.
    return foreground.lightnessF() >= 0.5 ? Scheme::dark : Scheme::light;
}

void TrayPanelColors::refresh()
{
    const util::UniqueHandle<xcb_get_selection_owner_reply_t, std::free> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_selectionAtom), nullptr));
    // No selection owner means no tray host, and then the scheme is unknown.
    m_manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);

    std::optional<QColor> foreground;
    if (m_manager != XCB_WINDOW_NONE) {
        // Events are selected again on every refresh because the owner may be a new window.
        selectEvents(
            m_connection, m_manager, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        const util::UniqueHandle<xcb_get_property_reply_t, std::free> colors(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_manager, m_colorsAtom, XCB_ATOM_CARDINAL, 0, 12), nullptr));
        // Foreground, error, warning and success colours, each as 16-bit red, green and blue.
        if (colors && colors->format == 32 && xcb_get_property_value_length(colors.get()) >= 3 * 4) {
            const auto* values = static_cast<const quint32*>(xcb_get_property_value(colors.get()));
            // Each 32-bit slot holds a 16-bit component, and alpha defaults to opaque. For
            // example, 0xffff for all three gives white, and so a dark scheme.
            foreground = QColor::fromRgba64(quint16(values[0]), quint16(values[1]), quint16(values[2]));
        }
    }
    // Nothing here waits for a reply after the event-mask change, so it is flushed explicitly.
    xcb_flush(m_connection);
    const Scheme scheme = foreground ? schemeForForeground(*foreground) : Scheme::unknown;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit schemeChanged(scheme);
}

void TrayPanelColors::readEvents()
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // Clearing the top bit lets events delivered through SendEvent, such as MANAGER messages,
        // match their type.
        switch (event->response_type & ~0x80) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            changed |= notify->window == m_manager && notify->atom == m_colorsAtom;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // The message's second 32-bit value is compared with this screen's selection atom, so
            // announcements for other screens are ignored.
            changed |= message->type == m_managerAtom && message->data.data32[1] == m_selectionAtom;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            changed |= reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_manager;
            break;
        default:
            break;
        }
        // xcb_poll_for_event returns malloc'd events, which the caller must free.
        std::free(event);
    }
    // The X server went away: nothing more will come.
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        return;
    }
    // Any number of relevant events in one batch lead to a single refresh.
    if (changed)
        refresh();
}

} // namespace tarnvik::platform
