#pragma once

#include <functional>

struct AVPacket;

namespace tarnvik::platform {

// Receives an encoder's packets, each with its time_base set; the callee may move the packet's data.
using EncodedPacketSink = std::function<void(AVPacket* packet)>;

} // namespace tarnvik::platform
