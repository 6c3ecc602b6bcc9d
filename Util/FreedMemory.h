#pragma once

namespace tarnvik::util {

// Gives the memory the program has freed back to the system. The allocator keeps what is freed in its
// arenas for reuse (one arena per thread that allocates at the same time as others, and a recording
// runs many such threads) and by itself returns only what lies at an arena's end; after a recording
// or a closed window's QML engine, that kept memory is most of what the program holds. The work runs
// on a thread of the application's pool, as going through every arena can take tens of milliseconds.
// Any thread.
void returnFreedMemory();

} // namespace tarnvik::util
