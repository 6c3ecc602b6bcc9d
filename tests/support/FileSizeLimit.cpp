/*
 * Lowers the soft limit at construction and restores it at destruction. SIGXFSZ is ignored first,
 * so a write past the limit fails instead of ending the process.
 */
#include "tests/support/FileSizeLimit.h"

#include <csignal>

namespace tarnvik::testing {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // If the old limit can't be read, nothing is lowered and isSet() stays false, but the handler
    // is still put back later.
    if (::getrlimit(RLIMIT_FSIZE, &m_previous) != 0)
        return;
    rlimit limit = m_previous;
    limit.rlim_cur = rlim_t(bytes);
    m_isSet = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_isSet)
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

} // namespace tarnvik::testing
