#include "Platform/Gif/GifFrameQuantizer.h"

#include "Platform/Media/MediaError.h"

#include <utility>

namespace tarnvik::platform {

namespace {

// The cache of the quantiser at work on this thread: libimagequant allocates through it. None on other
// threads, libimagequant's own among them.
thread_local LargeBlockCache* t_frameBlocks = nullptr;

void* allocateBlock(std::size_t size)
{
    return LargeBlockCache::allocate(t_frameBlocks, size);
}

void releaseBlock(void* block)
{
    LargeBlockCache::release(t_frameBlocks, block);
}

// Sends libimagequant's allocations on this thread through the cache while it lives.
class FrameBlocksScope {
public:
    explicit FrameBlocksScope(LargeBlockCache& blocks) : m_previous(std::exchange(t_frameBlocks, &blocks)) { }
    ~FrameBlocksScope() { t_frameBlocks = m_previous; }
    FrameBlocksScope(const FrameBlocksScope&) = delete;
    FrameBlocksScope& operator=(const FrameBlocksScope&) = delete;

private:
    LargeBlockCache* m_previous;
};

void check(liq_error status, const char* operation)
{
    if (status != LIQ_OK)
        throw MediaError(MediaErrorKind::encodeError,
            QStringLiteral("%1 failed with libimagequant status %2")
                .arg(QString::fromUtf8(operation))
                .arg(int(status)));
}

} // namespace

GifFrameQuantizer::GifFrameQuantizer(int quality, bool fast)
    : m_attributes(liq_attr_create_with_allocator(&allocateBlock, &releaseBlock))
{
    if (!m_attributes)
        throw MediaError(MediaErrorKind::encodeError, QStringLiteral("libimagequant could not start"));
    check(liq_set_max_colors(m_attributes.get(), maxColors), "setting the colour count");
    check(liq_set_quality(m_attributes.get(), 0, quality), "setting the quality");
    // 4 is libimagequant's balance of speed and quality; 8 is about twice as fast.
    check(liq_set_speed(m_attributes.get(), fast ? 8 : 4), "setting the speed");
}

QuantizedFrame GifFrameQuantizer::quantize(
    const std::vector<std::uint8_t>& rgba, int width, int height, std::vector<std::uint8_t> indices) const
{
    // Before the image and the result, which go back to the cache when they go.
    const FrameBlocksScope blocks(m_blocks);
    util::UniqueHandle<liq_image, liq_image_destroy> image(
        liq_image_create_rgba(m_attributes.get(), rgba.data(), width, height, 0));
    if (!image)
        throw MediaError(MediaErrorKind::encodeError,
            QStringLiteral("libimagequant refused a %1x%2 frame").arg(width).arg(height));
    liq_result* rawResult = nullptr;
    // LIQ_QUALITY_TOO_LOW cannot happen with a minimum quality of 0.
    check(liq_image_quantize(image.get(), m_attributes.get(), &rawResult), "quantising a frame");
    util::UniqueHandle<liq_result, liq_result_destroy> result(rawResult);
    check(liq_set_dithering_level(result.get(), 1.0f), "setting the dithering");

    QuantizedFrame frame;
    frame.indices = std::move(indices);
    frame.indices.resize(std::size_t(width) * std::size_t(height));
    check(liq_write_remapped_image(result.get(), image.get(), frame.indices.data(), frame.indices.size()),
        "remapping a frame");
    const liq_palette* palette = liq_get_palette(result.get());
    frame.palette.reserve(palette->count * 3);
    for (unsigned i = 0; i < palette->count; ++i) {
        frame.palette.push_back(palette->entries[i].r);
        frame.palette.push_back(palette->entries[i].g);
        frame.palette.push_back(palette->entries[i].b);
    }
    return frame;
}

} // namespace tarnvik::platform
