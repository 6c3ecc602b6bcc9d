// A libFuzzer target over the two decoders that read outside input: the canvas draft and the clipboard
// payload. Besides not crashing, whatever decodes must survive writing and reading back unchanged.

#include "Recorder/Canvas/CanvasObject.h"
#include "Recorder/Canvas/SlideshowWriter.h"
#include "Util/DecodingError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "canvas decoder fuzz target: %s\n", what);
    std::abort();
}

void checkDraftDecoder(const QByteArray& bytes)
{
    using tarnvik::recorder::SlideshowWriter;
    QList<tarnvik::recorder::Slide> slides;
    try {
        slides = SlideshowWriter::decode(bytes);
    } catch (const tarnvik::util::DecodingError&) {
        return;
    }
    if (SlideshowWriter::decode(SlideshowWriter::encode(slides)) != slides)
        fail("a decoded draft changed when written and read back");
}

void checkClipboardDecoder(const QByteArray& bytes)
{
    using tarnvik::recorder::CanvasObject;
    for (const CanvasObject& object : CanvasObject::decodeClipboardData(bytes)) {
        if (CanvasObject::fromData(object.asData()) != object)
            fail("a pasted object changed when written and read back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDraftDecoder(bytes);
    checkClipboardDecoder(bytes);
    return 0;
}
