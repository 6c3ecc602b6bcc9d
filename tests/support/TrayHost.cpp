/*
 * Starts trayer as a child of the test and waits until it owns the X tray selection of screen 0,
 * so tray tests find a working host. The wait runs on its own short-lived xcb connection and wakes
 * on root-window events, checking the selection owner each time. The child is told by the kernel
 * to end when this process dies, and endProcess ends it with the object.
 */
#include "tests/support/TrayHost.h"

#include "Util/UniqueHandle.h"
#include "tests/support/EndProcess.h"

#include <QDeadlineTimer>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <xcb/xcb.h>

namespace tarnvik::testing {

namespace {

using Connection = util::UniqueHandle<xcb_connection_t, xcb_disconnect>;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool hasOwner(xcb_connection_t* c, xcb_atom_t selection)
{
    const util::UniqueHandle<xcb_get_selection_owner_reply_t, std::free> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_NONE;
}

// Waits until a client owns the first screen's tray selection. A host that takes it announces that to
// the root window (MANAGER), so the wait wakes on the root's events rather than on a clock.
bool waitForTrayOwner(std::chrono::milliseconds timeout)
{
    const Connection connection(xcb_connect(nullptr, nullptr));
    xcb_connection_t* c = connection.get();
    if (!c || xcb_connection_has_error(c))
        return false;
    // Only the first screen is watched, matching the _S0 selection below.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // A tray manager announces itself to the root window with the StructureNotify mask, so
    // selecting that mask is what lets poll() wake.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t selection = internAtom(c, "_NET_SYSTEM_TRAY_S0");
    const QDeadlineTimer deadline(timeout);
    // The owner is checked before any waiting, so a host that is already running returns at once.
    while (!hasOwner(c, selection)) {
        pollfd readable {xcb_get_file_descriptor(c), POLLIN, 0};
        // A poll timeout, a poll error or an expired deadline all end the wait with false.
        if (deadline.hasExpired() || ::poll(&readable, 1, int(deadline.remainingTime())) <= 0)
            return false;
        // The events themselves are not needed, only the wake-up, so they are drained and freed
        // before the owner is checked again.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
            std::free(event);
        if (xcb_connection_has_error(c))
            return false;
    }
    return true;
}

} // namespace

TrayHost::TrayHost()
{
    // The kernel sends trayer SIGTERM when its parent dies, which covers a test that crashes.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--width"), QStringLiteral("10"), QStringLiteral("--height"), QStringLiteral("24"),
            QStringLiteral("--transparent"), QStringLiteral("false")});
    // The process gets up to 10 seconds to start, then up to 20 seconds to take the tray.
    m_managesTray = m_process.waitForStarted(10'000) && waitForTrayOwner(std::chrono::seconds(20));
}

TrayHost::~TrayHost()
{
    endProcess(m_process);
}

} // namespace tarnvik::testing
