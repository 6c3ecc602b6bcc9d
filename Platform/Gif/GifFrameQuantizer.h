#pragma once

#include "Platform/Gif/LargeBlockCache.h"
#include "Util/UniqueHandle.h"

#include <cstdint>
#include <libimagequant.h>
#include <vector>

namespace tarnvik::platform {

// One GIF frame's colours: its palette (red, green, blue per entry) and a palette index per pixel.
struct QuantizedFrame {
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> indices;
    std::uint16_t paletteSize() const { return std::uint16_t(palette.size() / 3); }
};

// Picks a palette for a frame and maps its pixels onto it, dithered, with libimagequant. One object
// per thread: libimagequant's settings are not shared between threads. The blocks libimagequant needs
// for a frame are kept for the next one and freed with the object.
class GifFrameQuantizer {
public:
    // At most 255 colours, so that one palette index stays free for the pixels a frame keeps from the
    // one before (transparent in the file).
    static constexpr int maxColors = 255;

    GifFrameQuantizer(int quality, bool fast);

    // `rgba`: 4 bytes a pixel, red first, opaque; `indices`: a buffer to take the indices, reused from
    // an earlier frame. Throws MediaError when libimagequant fails.
    QuantizedFrame quantize(const std::vector<std::uint8_t>& rgba, int width, int height,
        std::vector<std::uint8_t> indices) const;

private:
    // The large blocks of a frame: a frame needs about six, the largest 16 bytes a pixel.
    mutable LargeBlockCache m_blocks {8};
    util::UniqueHandle<liq_attr, liq_attr_destroy> m_attributes;
};

} // namespace tarnvik::platform
