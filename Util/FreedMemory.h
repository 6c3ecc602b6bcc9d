#pragma once

namespace tarnvik::util {

// Makes every large block (128 KiB and more: frames, encoder and decoder buffers, render targets) a
// mapping of its own, given back to the system as soon as it is freed. By default the allocator raises
// that threshold to the size of the largest such block freed so far (up to 32 MiB): after the first
// recording or full-screen window, blocks of several megabytes come from its arenas instead and, once
// freed, stay with the program, scattered and mostly unusable for what it allocates next. Call once,
// at the start of the program, before its threads.
void returnLargeBlocksWhenFreed();

// Gives the memory the program has freed back to the system. The allocator keeps what is freed in its
// arenas for reuse (one arena per thread that allocates at the same time as others, and a recording
// runs many such threads) and by itself returns only what lies at an arena's end; after a recording
// or a closed window's QML engine, that kept memory is most of what the program holds. The work runs
// on a thread of the application's pool, as going through every arena can take tens of milliseconds.
// Any thread.
void returnFreedMemory();

} // namespace tarnvik::util
