/*
 * Lists an X server's displays through RandR. Each connected output that drives a CRTC of nonzero
 * size becomes a Display with its output id, name, pixel frame on the root, primary flag, and Qt's
 * device pixel ratio for the QScreen of the same name. displays() uses the connection it was
 * given, or opens one for the call alone. It falls back to a single display covering the root
 * window when RandR is absent, older than 1.3, or yields no output.
 */
#include "Platform/X11/X11DisplayList.h"

#include "Platform/X11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/randr.h>

namespace tarnvik::platform {

namespace {

double devicePixelRatio(const QString& outputName)
{
    // Without a QGuiApplication there are no QScreens to ask, so pixels count as points.
    if (!qGuiApp)
        return 1;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name() == outputName)
            return screen->devicePixelRatio();
    return 1;
}

QList<Display> randrDisplays(const X11Connection& x11)
{
    xcb_connection_t* connection = x11.get();
    // Screen resources "current" and the primary output are RandR 1.3.
    const auto version = X11Connection::ReplyHandle<xcb_randr_query_version_reply_t>(
        xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 3), nullptr));
    // A server below 1.3 lacks the calls used below; the empty list makes displays() fall back to
    // the whole screen.
    if (!version || (version->major_version == 1 && version->minor_version < 3))
        return {};
    const auto resources = X11Connection::ReplyHandle<xcb_randr_get_screen_resources_current_reply_t>(
        xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, x11.root()), nullptr));
    if (!resources)
        return {};
    const auto primary =
        X11Connection::ReplyHandle<xcb_randr_get_output_primary_reply_t>(xcb_randr_get_output_primary_reply(
            connection, xcb_randr_get_output_primary(connection, x11.root()), nullptr));
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    QList<Display> displays;
    for (int i = 0; i < count; ++i) {
        const auto output = X11Connection::ReplyHandle<xcb_randr_get_output_info_reply_t>(
            xcb_randr_get_output_info_reply(connection,
                xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp), nullptr));
        // Disconnected outputs, and connected ones driving no CRTC, show nothing and are skipped.
        if (!output || output->crtc == XCB_NONE || output->connection != XCB_RANDR_CONNECTION_CONNECTED)
            continue;
        const auto crtc = X11Connection::ReplyHandle<xcb_randr_get_crtc_info_reply_t>(
            xcb_randr_get_crtc_info_reply(connection,
                xcb_randr_get_crtc_info(connection, output->crtc, resources->config_timestamp), nullptr));
        // A CRTC with a zero-sized mode covers no pixels, so it gets no display.
        if (!crtc || crtc->width == 0 || crtc->height == 0)
            continue;
        Display display;
        display.id = outputs[i];
        display.name =
            QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
                xcb_randr_get_output_info_name_length(output.get()));
        display.pixelFrame = QRect(crtc->x, crtc->y, crtc->width, crtc->height);
        display.devicePixelRatio = devicePixelRatio(display.name);
        // Without a primary reply, no display is main.
        display.isMain = primary && primary->output == outputs[i];
        displays.append(display);
    }
    return displays;
}

} // namespace

X11DisplayList::X11DisplayList(QString xDisplayName) : m_xDisplayName(std::move(xDisplayName))
{
}

X11DisplayList::X11DisplayList(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
}

QList<Display> X11DisplayList::displays() const
{
    // A connection opened here is released when x11 goes out of scope at the end of the call.
    const auto x11 = m_connection ? m_connection : X11Connection::open(m_xDisplayName);
    QList<Display> displays;
    if (x11->hasExtension("RANDR"))
        displays = randrDisplays(*x11);
    // Example: a server without RandR and with a 1920x1080 root yields one main display named
    // "screen", with id the root window and frame (0, 0, 1920x1080).
    if (displays.isEmpty()) {
        Display whole;
        whole.id = x11->root();
        whole.name = QStringLiteral("screen");
        whole.pixelFrame = QRect(0, 0, x11->screen().width_in_pixels, x11->screen().height_in_pixels);
        whole.isMain = true;
        displays.append(whole);
    }
    return displays;
}

} // namespace tarnvik::platform
