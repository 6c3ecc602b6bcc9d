#pragma once

#include "Platform/Audio/SoundServer.h"

namespace tarnvik::app {

// The sound-server modules this program loads (the loopback device) carry a property naming the program, so
// that those left behind by a run that crashed can be told from the user's own and unloaded.
namespace ownedModules {

// Outputs made of nothing: what is played into them comes out of their monitor source. Throws
// SoundServerError, also for a name that is not a plain device name.
uint32_t loadNullSink(platform::SoundServer& server, const QString& sinkName, const QString& description,
    uint32_t sampleRate, uint8_t channelCount);

bool isOwned(const platform::ModuleInfo& module);

// The program's modules now loaded, newest first (the order to unload them in).
QList<platform::ModuleInfo> list(platform::SoundServer& server);

} // namespace ownedModules

} // namespace tarnvik::app
