/*
 * Saves PULSE_SERVER, points it at a socket path that does not exist, and on destruction restores
 * the saved value, or unsets the variable if it was not set.
 */
#include "tests/support/Audio/NoSoundServer.h"

#include <QtGlobal>

namespace tarnvik::testing {

NoSoundServer::NoSoundServer() : m_previous(qgetenv("PULSE_SERVER"))
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/tarnvik-test/native");
}

NoSoundServer::~NoSoundServer()
{
    // A null array means the variable was unset, as opposed to set to empty.
    if (m_previous.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_previous);
}

} // namespace tarnvik::testing
