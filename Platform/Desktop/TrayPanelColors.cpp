#include "Platform/Desktop/TrayPanelColors.h"

#include "Util/UniqueHandle.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace tarnvik::platform {

namespace {

xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name)
{
    const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_screen_t* defaultScreen(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// Adds to the events this program gets of the window, keeping those Qt asked for.
void addEvents(xcb_connection_t* connection, xcb_window_t window, quint32 events)
{
    const util::UniqueHandle<xcb_get_window_attributes_reply_t, std::free> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return;
    const quint32 mask = attributes->your_event_mask | events;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

} // namespace

TrayPanelColors::TrayPanelColors(QObject* parent) : QObject(parent)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    // The tray of the first screen, which is the one Qt's tray icon joins.
    m_selectionAtom = internAtom(connection, QByteArrayLiteral("_NET_SYSTEM_TRAY_S0"));
    m_colorsAtom = internAtom(connection, QByteArrayLiteral("_NET_SYSTEM_TRAY_COLORS"));
    m_managerAtom = internAtom(connection, QByteArrayLiteral("MANAGER"));
    // A new tray host announces itself with a MANAGER message to the root window's structure watchers.
    addEvents(connection, defaultScreen(connection)->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    refresh();
}

TrayPanelColors::~TrayPanelColors()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

TrayPanelColors::Scheme TrayPanelColors::schemeForForeground(const QColor& foreground)
{
    return foreground.lightnessF() >= 0.5 ? Scheme::dark : Scheme::light;
}

void TrayPanelColors::refresh()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || m_selectionAtom == XCB_ATOM_NONE)
        return;
    const util::UniqueHandle<xcb_get_selection_owner_reply_t, std::free> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_selectionAtom), nullptr));
    const xcb_window_t manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    if (manager != XCB_WINDOW_NONE)
        addEvents(connection, manager, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    m_manager = manager;

    std::optional<QColor> foreground;
    if (manager != XCB_WINDOW_NONE) {
        const util::UniqueHandle<xcb_get_property_reply_t, std::free> colors(
            xcb_get_property_reply(connection,
                xcb_get_property(connection, 0, manager, m_colorsAtom, XCB_ATOM_CARDINAL, 0, 12), nullptr));
        // Foreground, error, warning and success colours, each as 16-bit red, green and blue.
        if (colors && colors->format == 32 && xcb_get_property_value_length(colors.get()) >= 3 * 4) {
            const auto* values = static_cast<const quint32*>(xcb_get_property_value(colors.get()));
            foreground = QColor::fromRgba64(quint16(values[0]), quint16(values[1]), quint16(values[2]));
        }
    }
    m_foreground = foreground;
    const Scheme scheme = foreground ? schemeForForeground(*foreground) : Scheme::unknown;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit schemeChanged(scheme);
}

bool TrayPanelColors::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window == m_manager && notify->atom == m_colorsAtom)
            refresh();
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        // After Qt has handled it: Qt sets its own events on the new host's window.
        if (client->type == m_managerAtom && client->data.data32[1] == m_selectionAtom)
            QMetaObject::invokeMethod(this, &TrayPanelColors::refresh, Qt::QueuedConnection);
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (static_cast<const xcb_destroy_notify_event_t*>(message)->window == m_manager)
            refresh();
        break;
    default:
        break;
    }
    return false;
}

} // namespace tarnvik::platform
