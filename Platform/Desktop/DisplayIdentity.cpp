/*
 * Finds the X11 RandR output whose name equals the Qt screen's name and returns that output's id;
 * any step that cannot be done yields nothing.
 */
#include "Platform/Desktop/DisplayIdentity.h"

#include "Util/UniqueHandle.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace tarnvik::platform {

std::optional<quint32> displayId(const QScreen& screen)
{
    // No application yet, or a platform other than X11, gives no X11 interface and so no
    // connection.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root)
        return std::nullopt;

    // Replies come back allocated by xcb and are released with std::free by the handle; a failed
    // request gives null.
    const util::UniqueHandle<xcb_randr_get_screen_resources_current_reply_t, std::free> resources(
        xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, root->root), nullptr));
    if (!resources)
        return std::nullopt;
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    const QByteArray name = screen.name().toUtf8();
    for (int i = 0; i < count; ++i) {
        // Asking with the resources' config timestamp reads each output as of the same
        // configuration.
        const util::UniqueHandle<xcb_randr_get_output_info_reply_t, std::free> info(
            xcb_randr_get_output_info_reply(connection,
                xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp), nullptr));
        if (!info)
            continue;
        // The output name is not NUL-terminated, so its length is passed; a screen named "HDMI-1"
        // matches only an output named exactly "HDMI-1".
        const QByteArray outputName(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
            xcb_randr_get_output_info_name_length(info.get()));
        if (outputName == name)
            return outputs[i];
    }
    return std::nullopt;
}

} // namespace tarnvik::platform
