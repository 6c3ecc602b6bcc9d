#pragma once

#include <QtGlobal>

namespace tarnvik::util {

// Milliseconds as seconds: asSeconds(20) is 0.02.
constexpr double asSeconds(qint64 milliseconds)
{
    return double(milliseconds) / 1000.0;
}

} // namespace tarnvik::util
