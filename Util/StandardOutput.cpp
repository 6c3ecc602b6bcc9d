/*
 * Routes printed lines either to standard output or into the newest StandardOutputCapture, under
 * one lock that also guards the capture chain and each capture's lines.
 */
#include "Util/StandardOutput.h"

#include "Util/Guarded.h"

#include <cstdio>

namespace tarnvik::util {

namespace {

struct Printing {
    StandardOutputCapture* capture = nullptr;
};

Guarded<Printing>& printing()
{
    static Guarded<Printing> shared;
    return shared;
}

} // namespace

void printLine(const QString& line)
{
    auto locked = printing().lock();
    if (locked->capture) {
        locked->capture->m_lines.append(line);
        return;
    }
    // The line and its flush are written while the lock is held, so lines from two threads never
    // interleave.
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

StandardOutputCapture::StandardOutputCapture()
{
    // The new capture remembers the one before and its destructor restores it, so captures must
    // end in reverse order of their making.
    m_previous = std::exchange(printing().lock()->capture, this);
}

StandardOutputCapture::~StandardOutputCapture()
{
    printing().lock()->capture = m_previous;
}

QStringList StandardOutputCapture::lines() const
{
    const auto locked = printing().lock();
    return m_lines;
}

} // namespace tarnvik::util
