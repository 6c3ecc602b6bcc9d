#include "Platform/Gif/GifEncoder.h"

#include "Platform/Gif/GifFrameQuantizer.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/NewFile.h"
#include "Util/NamedThread.h"

#include <QFile>
#include <QString>

#include <cgif.h>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <libyuv/scale_argb.h>
#include <mutex>
#include <optional>
#include <vector>

namespace tarnvik::platform {

namespace {

// Two quantisers keep up with 10 frames a second of 800 × 800 on two cores.
constexpr int quantizerCount = 2;
// Frames waiting for a quantiser before adding one more waits.
constexpr std::size_t maxQueuedFrames = 6;
// Frame-sized buffers of each kind kept for later frames: one for every frame that can be under way.
constexpr std::size_t maxSpareBuffers = maxQueuedFrames + quantizerCount;
// Browsers show shorter delays as 10 cs.
constexpr int minDelayCentiseconds = 2;
constexpr int defaultDelayCentiseconds = 10;

GifEncoderStatus statusFor(const MediaError& error)
{
    switch (error.kind()) {
    case MediaErrorKind::fileExists:
        return gifEncoderFileExists;
    case MediaErrorKind::badPath:
        return gifEncoderBadPath;
    case MediaErrorKind::noSpace:
        return gifEncoderNoSpace;
    case MediaErrorKind::readOnly:
        return gifEncoderReadOnly;
    case MediaErrorKind::fileTooLarge:
        return gifEncoderFileTooLarge;
    case MediaErrorKind::encodeError:
        return gifEncoderQuantizationFailed;
    default:
        return gifEncoderWriteFailed;
    }
}

} // namespace

} // namespace tarnvik::platform

// The handle's type lives outside any detail namespace so that it matches the header's declaration.
struct tarnvik::platform::GifEncoder {
    struct Frame {
        std::uint32_t number = 0;
        double presentationTimeSeconds = 0;
        std::vector<std::uint8_t> rgba; // the frame at the GIF's size, emptied once quantised
        std::optional<QuantizedFrame> colours;
        bool isClaimed = false; // a quantiser works on it
    };

    explicit GifEncoder(const GifEncoderSettings& settings);
    ~GifEncoder();

    GifEncoderStatus setFileOutput(const char* path);
    GifEncoderStatus addFrame(std::uint32_t number, std::uint32_t width, std::uint32_t bytesPerRow,
        std::uint32_t height, const std::uint8_t* pixels, double presentationTimeSeconds);
    GifEncoderStatus finish();

private:
    // The frame at the GIF's size into `rgba`. Adding thread only.
    void toRgba(std::uint32_t width, std::uint32_t bytesPerRow, std::uint32_t height,
        const std::uint8_t* pixels, std::vector<std::uint8_t>& rgba);
    // A buffer given back earlier (`spares` is m_sparePixels or m_spareIndices), or a new one.
    std::vector<std::uint8_t> takeSpare(std::vector<std::vector<std::uint8_t>>& spares);
    void giveBack(std::vector<std::vector<std::uint8_t>>& spares, std::vector<std::uint8_t> buffer);
    void quantizeFrames(std::stop_token stop);
    void writeReadyFrames();
    void keepWholeFrames(); // after a failure
    bool hasFailed();
    void fail(GifEncoderStatus status);
    static int writeToFile(void* context, const std::uint8_t* data, std::size_t byteCount);

    const GifEncoderSettings m_settings;
    std::optional<NewFile> m_file;
    CGIF* m_gif = nullptr;
    std::optional<std::uint32_t> m_lastNumber;
    std::vector<std::uint8_t> m_scaled; // a frame scaled to the GIF's size; adding thread only

    std::mutex m_mutex; // guards m_frames, m_failure, m_isFinishing and the spare buffers
    std::condition_variable_any m_changed;
    std::deque<Frame> m_frames; // in order; the front is the next to write
    GifEncoderStatus m_failure = gifEncoderOk;
    bool m_isFinishing = false;
    // Frame-sized buffers whose frame is done with them, kept for later frames: a new one for every frame
    // would be mapped and faulted in afresh each time.
    std::vector<std::vector<std::uint8_t>> m_sparePixels;
    std::vector<std::vector<std::uint8_t>> m_spareIndices;

    std::mutex m_writeMutex; // taken before m_mutex; guards the members below and the file's order
    std::int64_t m_writtenFrameCount = 0;
    std::uint64_t m_writtenBytes = 0;
    std::uint64_t m_headerBytes = 0;
    // The file up to its last whole block (the header, or a frame): what a failed GIF keeps, and where
    // the frame before that one ended, for a file with no room left for the end mark.
    std::uint64_t m_wholeBytes = 0;
    std::uint64_t m_wholeBytesBefore = 0;
    int m_lastDelayCentiseconds = defaultDelayCentiseconds;

    std::vector<util::NamedThread> m_quantizers;
};

namespace tarnvik::platform {

GifEncoder::GifEncoder(const GifEncoderSettings& settings) : m_settings(settings)
{
}

GifEncoder::~GifEncoder()
{
    for (util::NamedThread& quantizer : m_quantizers)
        quantizer.requestStop();
    m_quantizers.clear();
    if (m_gif)
        cgif_close(m_gif);
}

GifEncoderStatus GifEncoder::setFileOutput(const char* path)
{
    if (!path)
        return gifEncoderInvalidArgument;
    if (m_file)
        return gifEncoderInvalidState;
    try {
        NewFile::checkCanCreate(QString::fromUtf8(path));
        m_file.emplace(NewFile::create(QString::fromUtf8(path)));
    } catch (const MediaError& error) {
        return statusFor(error);
    }
    CGIF_Config config {};
    config.attrFlags = CGIF_ATTR_IS_ANIMATED | CGIF_ATTR_NO_GLOBAL_TABLE;
    if (m_settings.repeat < 0)
        config.attrFlags |= CGIF_ATTR_NO_LOOP;
    config.numLoops = m_settings.repeat > 0 ? std::uint16_t(m_settings.repeat) : CGIF_INFINITE_LOOP;
    config.width = std::uint16_t(m_settings.width);
    config.height = std::uint16_t(m_settings.height);
    config.pWriteFn = &GifEncoder::writeToFile;
    config.pContext = this;
    m_gif = cgif_newgif(&config);
    m_headerBytes = m_wholeBytes = m_wholeBytesBefore = m_writtenBytes;
    if (!m_gif) {
        const QString filePath = m_file->path();
        m_file.reset();
        QFile::remove(filePath);
        return gifEncoderWriteFailed;
    }
    for (int i = 0; i < quantizerCount; ++i)
        m_quantizers.emplace_back("gif-quantizer", [this](std::stop_token stop) { quantizeFrames(stop); });
    return gifEncoderOk;
}

GifEncoderStatus GifEncoder::addFrame(std::uint32_t number, std::uint32_t width, std::uint32_t bytesPerRow,
    std::uint32_t height, const std::uint8_t* pixels, double presentationTimeSeconds)
{
    if (!pixels || width == 0 || height == 0 || bytesPerRow < width * 4
        || !std::isfinite(presentationTimeSeconds) || (m_lastNumber && number <= *m_lastNumber))
        return gifEncoderInvalidArgument;
    if (!m_gif)
        return gifEncoderInvalidState;
    Frame frame;
    frame.number = number;
    frame.presentationTimeSeconds = presentationTimeSeconds;
    frame.rgba = takeSpare(m_sparePixels);
    toRgba(width, bytesPerRow, height, pixels, frame.rgba);
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(
            lock, [this] { return m_frames.size() < maxQueuedFrames || m_failure != gifEncoderOk; });
        if (m_failure != gifEncoderOk)
            return m_failure;
        m_frames.push_back(std::move(frame));
    }
    m_lastNumber = number;
    m_changed.notify_all();
    // The frame before this one now knows its delay.
    writeReadyFrames();
    return gifEncoderOk;
}

GifEncoderStatus GifEncoder::finish()
{
    if (!m_gif)
        return gifEncoderInvalidState;
    {
        std::lock_guard lock(m_mutex);
        m_isFinishing = true;
    }
    m_changed.notify_all();
    writeReadyFrames();
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_frames.empty() || m_failure != gifEncoderOk; });
    }
    for (util::NamedThread& quantizer : m_quantizers)
        quantizer.requestStop();
    m_quantizers.clear();

    const int closed = cgif_close(std::exchange(m_gif, nullptr));
    const GifEncoderStatus failure = m_failure;
    GifEncoderStatus status = failure;
    if (status == gifEncoderOk && m_writtenFrameCount == 0)
        status = gifEncoderNoFrames;
    if (status == gifEncoderOk && closed != CGIF_OK)
        status = gifEncoderWriteFailed;
    if (failure != gifEncoderOk)
        keepWholeFrames();
    const QString path = m_file->path();
    try {
        m_file->syncAndClose();
    } catch (const MediaError& error) {
        if (status == gifEncoderOk)
            status = statusFor(error);
    }
    // Nothing of a recording is lost with a file without a frame.
    if (m_writtenFrameCount == 0 || (failure != gifEncoderOk && m_wholeBytes == m_headerBytes))
        QFile::remove(path);
    return status;
}

void GifEncoder::keepWholeFrames()
{
    // A frame cut short by the failure goes; the end mark follows. A file that ended at a frame's end
    // has no room for the mark: that frame goes too, so that what is kept ends as a GIF should.
    for (const std::uint64_t end : {m_wholeBytes, m_wholeBytesBefore}) {
        if (end == m_headerBytes)
            break;
        try {
            m_file->truncate(end);
            m_file->write(";", 1);
            m_wholeBytes = end;
            return;
        } catch (const MediaError&) {
            // Tried again a frame earlier.
        }
    }
    try {
        m_file->truncate(m_wholeBytes);
    } catch (const MediaError&) {
        // The frame cut short stays behind the whole ones; readers stop at it, and the whole frames play.
    }
}

void GifEncoder::toRgba(std::uint32_t width, std::uint32_t bytesPerRow, std::uint32_t height,
    const std::uint8_t* pixels, std::vector<std::uint8_t>& rgba)
{
    const std::uint32_t outWidth = m_settings.width;
    const std::uint32_t outHeight = m_settings.height;
    const std::uint8_t* source = pixels;
    std::uint32_t sourceStride = bytesPerRow;
    if (width != outWidth || height != outHeight) {
        m_scaled.resize(std::size_t(outWidth) * outHeight * 4);
        libyuv::ARGBScale(pixels, int(bytesPerRow), int(width), int(height), m_scaled.data(),
            int(outWidth * 4), int(outWidth), int(outHeight), libyuv::kFilterBox);
        source = m_scaled.data();
        sourceStride = outWidth * 4;
    }
    // Blue, green, red, unused → red, green, blue, opaque.
    rgba.resize(std::size_t(outWidth) * outHeight * 4);
    for (std::uint32_t y = 0; y < outHeight; ++y) {
        const std::uint8_t* in = source + std::size_t(y) * sourceStride;
        std::uint8_t* out = rgba.data() + std::size_t(y) * outWidth * 4;
        for (std::uint32_t x = 0; x < outWidth; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
}

std::vector<std::uint8_t> GifEncoder::takeSpare(std::vector<std::vector<std::uint8_t>>& spares)
{
    std::lock_guard lock(m_mutex);
    if (spares.empty())
        return {};
    std::vector<std::uint8_t> buffer = std::move(spares.back());
    spares.pop_back();
    return buffer;
}

void GifEncoder::giveBack(std::vector<std::vector<std::uint8_t>>& spares, std::vector<std::uint8_t> buffer)
{
    std::lock_guard lock(m_mutex);
    if (spares.size() < maxSpareBuffers)
        spares.push_back(std::move(buffer));
}

void GifEncoder::quantizeFrames(std::stop_token stop)
{
    std::optional<GifFrameQuantizer> quantizer;
    while (true) {
        std::vector<std::uint8_t> rgba;
        std::uint32_t number = 0;
        {
            std::unique_lock lock(m_mutex);
            const auto unclaimed = [this] {
                return std::find_if(
                    m_frames.begin(), m_frames.end(), [](const Frame& frame) { return !frame.isClaimed; });
            };
            if (!m_changed.wait(
                    lock, stop, [&] { return unclaimed() != m_frames.end() && m_failure == gifEncoderOk; }))
                return;
            Frame& frame = *unclaimed();
            frame.isClaimed = true;
            number = frame.number;
            rgba = std::move(frame.rgba);
        }
        try {
            if (!quantizer)
                quantizer.emplace(m_settings.quality, m_settings.fast);
            QuantizedFrame colours = quantizer->quantize(
                rgba, int(m_settings.width), int(m_settings.height), takeSpare(m_spareIndices));
            giveBack(m_sparePixels, std::move(rgba));
            {
                std::lock_guard lock(m_mutex);
                for (Frame& frame : m_frames)
                    if (frame.number == number)
                        frame.colours = std::move(colours);
            }
        } catch (const MediaError&) {
            fail(gifEncoderQuantizationFailed);
        }
        m_changed.notify_all();
        writeReadyFrames();
    }
}

void GifEncoder::writeReadyFrames()
{
    std::lock_guard writeLock(m_writeMutex);
    while (true) {
        Frame frame;
        std::optional<double> nextPresentationTime;
        {
            std::lock_guard lock(m_mutex);
            if (m_frames.empty() || !m_frames.front().colours || m_failure != gifEncoderOk)
                return;
            // A frame's delay needs the next frame's time; the last one waits for the finish.
            if (m_frames.size() > 1)
                nextPresentationTime = m_frames[1].presentationTimeSeconds;
            else if (!m_isFinishing)
                return;
            frame = std::move(m_frames.front());
            m_frames.pop_front();
        }
        m_changed.notify_all();

        int delay = m_lastDelayCentiseconds;
        if (nextPresentationTime) {
            // Rounded on the time line, not per frame, so that rounding never adds up.
            delay = int(std::llround(*nextPresentationTime * 100)
                - std::llround(frame.presentationTimeSeconds * 100));
            delay = std::max(delay, minDelayCentiseconds);
        }
        CGIF_FrameConfig config {};
        config.attrFlags = CGIF_FRAME_ATTR_USE_LOCAL_TABLE;
        config.genFlags = CGIF_FRAME_GEN_USE_TRANSPARENCY | CGIF_FRAME_GEN_USE_DIFF_WINDOW;
        config.pLocalPalette = frame.colours->palette.data();
        config.numLocalPaletteEntries = frame.colours->paletteSize();
        config.pImageData = frame.colours->indices.data();
        config.delay = std::uint16_t(std::min(delay, 65535));
        if (cgif_addframe(m_gif, &config) != CGIF_OK) {
            fail(gifEncoderWriteFailed);
            return;
        }
        m_wholeBytesBefore = std::exchange(m_wholeBytes, m_writtenBytes);
        giveBack(m_spareIndices, std::move(frame.colours->indices));
        m_lastDelayCentiseconds = delay;
        ++m_writtenFrameCount;
    }
}

bool GifEncoder::hasFailed()
{
    std::lock_guard lock(m_mutex);
    return m_failure != gifEncoderOk;
}

void GifEncoder::fail(GifEncoderStatus status)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_failure == gifEncoderOk)
            m_failure = status;
    }
    m_changed.notify_all();
}

int GifEncoder::writeToFile(void* context, const std::uint8_t* data, std::size_t byteCount)
{
    auto* self = static_cast<GifEncoder*>(context);
    // After a failure the file keeps its whole frames only (keepWholeFrames()).
    if (self->hasFailed())
        return -1;
    try {
        self->m_file->write(data, byteCount);
        self->m_writtenBytes += byteCount;
        return 0;
    } catch (const MediaError& error) {
        self->fail(statusFor(error));
        return -1;
    }
}

GifEncoder* gifEncoderCreate(const GifEncoderSettings* settings)
{
    if (!settings || settings->width == 0 || settings->height == 0 || settings->width > 65535
        || settings->height > 65535 || settings->quality > 100)
        return nullptr;
    return new GifEncoder(*settings);
}

GifEncoderStatus gifEncoderSetFileOutput(GifEncoder* encoder, const char* utf8Path)
{
    return encoder ? encoder->setFileOutput(utf8Path) : gifEncoderInvalidArgument;
}

GifEncoderStatus gifEncoderAddArgbFrame(GifEncoder* encoder, std::uint32_t frameNumber, std::uint32_t width,
    std::uint32_t bytesPerRow, std::uint32_t height, const std::uint8_t* pixels,
    double presentationTimeSeconds)
{
    return encoder
        ? encoder->addFrame(frameNumber, width, bytesPerRow, height, pixels, presentationTimeSeconds)
        : gifEncoderInvalidArgument;
}

GifEncoderStatus gifEncoderFinish(GifEncoder* encoder)
{
    if (!encoder)
        return gifEncoderInvalidArgument;
    const GifEncoderStatus status = encoder->finish();
    delete encoder;
    return status;
}

const char* gifEncoderStatusText(GifEncoderStatus status)
{
    switch (status) {
    case gifEncoderOk:
        return "ok";
    case gifEncoderInvalidArgument:
        return "invalid argument";
    case gifEncoderInvalidState:
        return "invalid state";
    case gifEncoderFileExists:
        return "the file exists already";
    case gifEncoderBadPath:
        return "the folder is missing";
    case gifEncoderNoSpace:
        return "the disk is full";
    case gifEncoderWriteFailed:
        return "writing the file failed";
    case gifEncoderQuantizationFailed:
        return "choosing a frame's colours failed";
    case gifEncoderNoFrames:
        return "no frame was added";
    case gifEncoderReadOnly:
        return "the folder cannot be written";
    case gifEncoderFileTooLarge:
        return "the file is larger than the system allows";
    }
    return "unknown status";
}

} // namespace tarnvik::platform
