#pragma once

#include <cstdint>

namespace tarnvik::platform {

// An animated-GIF encoder with a small C-style interface: create it with the GIF's size and quality,
// give it its file, hand it frames with their presentation times, finish. Frames may be larger than
// the GIF; they are scaled down. Each frame gets a palette of its own (libimagequant) and the file is
// written by cgif as frames come in, in order, with delays from the presentation times in
// centiseconds. Quantising runs on the encoder's own threads, so adding a frame costs little more
// than scaling it.
//
// A handle is used by one thread at a time. Every call but create answers with a status: 0 is
// success, anything else a failure that gifEncoderStatusText() names.

struct GifEncoder;

struct GifEncoderSettings {
    std::uint32_t width; // pixels, 1 to 65535
    std::uint32_t height;
    std::uint8_t quality; // 0 to 100: the palette's target quality
    bool fast; // quicker quantising at some cost in colours
    std::int16_t repeat; // 0: loop forever; n > 0: loop n more times; negative: play once
};

using GifEncoderStatus = std::uint32_t;

enum : GifEncoderStatus {
    gifEncoderOk = 0,
    gifEncoderInvalidArgument = 1, // a null handle, a bad size or pointer, frames out of order
    gifEncoderInvalidState, // no file yet, a second file, a frame after a failure
    gifEncoderFileExists, // recordings never replace a file
    gifEncoderBadPath, // the folder is missing
    gifEncoderNoSpace, // the disk is full, or too nearly full to begin
    gifEncoderWriteFailed,
    gifEncoderQuantizationFailed,
    gifEncoderNoFrames, // finished without a frame: nothing was kept
    gifEncoderReadOnly, // the folder cannot be written
    gifEncoderFileTooLarge, // the file reached the largest size the system allows
};

// Null when the settings are unusable.
GifEncoder* gifEncoderCreate(const GifEncoderSettings* settings);
// Makes the file (never replacing one) and writes the GIF's header. Called once, before any frame.
// Refuses a folder whose disk is nearly full (NewFile::checkCanCreate()).
GifEncoderStatus gifEncoderSetFileOutput(GifEncoder* encoder, const char* utf8Path);
// Takes a frame of 32-bit pixels, each a native-endian 0xXXRRGGBB word (bytes blue, green, red and
// one that is ignored: what the screen capture delivers), to be shown from `presentationTimeSeconds`.
// Frame numbers must increase. The pixels are read before the call returns. Only
// gifEncoderInvalidArgument refuses this one frame; after any other failure (the file could not be
// written, colours could not be chosen) every later frame fails alike, and finish keeps the frames
// written before.
GifEncoderStatus gifEncoderAddArgbFrame(GifEncoder* encoder, std::uint32_t frameNumber, std::uint32_t width,
    std::uint32_t bytesPerRow, std::uint32_t height, const std::uint8_t* pixels,
    double presentationTimeSeconds);
// Writes the frames still being quantised and the GIF's end, and releases the handle, whatever the
// status. A file without any frame is removed.
GifEncoderStatus gifEncoderFinish(GifEncoder* encoder);

const char* gifEncoderStatusText(GifEncoderStatus status);

} // namespace tarnvik::platform
