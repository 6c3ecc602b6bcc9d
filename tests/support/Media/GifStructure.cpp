/*
 * Reads the whole file and walks its blocks with a byte cursor `at`. need() checks each length
 * before the bytes are read, so a truncated file throws instead of reading past the end. A Graphic
 * Control Extension's delay is held until the next image, which records it along with the offset
 * where that image ends.
 */
#include "tests/support/Media/GifStructure.h"

#include <QFile>

#include <stdexcept>

namespace tarnvik::testing {

GifStructure GifStructure::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString());
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    const auto need = [&](qsizetype count) {
        if (at + count > size)
            throw std::runtime_error("the GIF ends early");
    };
    // Reads a little-endian 16-bit value: the bytes 0x0A 0x00 give 10.
    const auto word = [&](qsizetype offset) { return int(data[offset]) | int(data[offset + 1]) << 8; };
    // Data sub-blocks are a length byte followed by that many bytes, and a zero length ends the
    // run.
    const auto skipSubBlocks = [&] {
        while (true) {
            need(1);
            const int length = data[at++];
            if (length == 0)
                return;
            need(length);
            at += length;
        }
    };

    GifStructure gif;
    need(13);
    if (bytes.left(6) != "GIF89a" && bytes.left(6) != "GIF87a")
        throw std::runtime_error("not a GIF");
    gif.canvasSize = QSize(word(6), word(8));
    const int screenFlags = data[10];
    at = 13;
    // Bit 7 flags a global colour table of 2^(n+1) three-byte entries, where n is the low three
    // bits. For example, flags 0xF7 give 256 entries, which is 768 bytes to skip.
    if (screenFlags & 0x80)
        at += 3 * (1 << ((screenFlags & 7) + 1));
    int pendingDelay = 0; // of the Graphic Control Extension before the next image
    while (at < size) {
        // The header ends at the first image descriptor or Graphic Control Extension. Application
        // extensions before that, such as the loop one, count as header.
        if (gif.headerBytes == 0
            && (data[at] == 0x2C || (data[at] == 0x21 && at + 1 < size && data[at + 1] == 0xF9)))
            gif.headerBytes = at;
        const int introducer = data[at++];
        if (introducer == 0x3B) {
            gif.hasTrailer = true;
            break;
        }
        if (introducer == 0x21) {
            need(1);
            const int label = data[at++];
            if (label == 0xF9) {
                need(6);
                // Of the extension's six bytes (size, flags, delay, transparent index,
                // terminator), the delay sits at offset 2.
                pendingDelay = word(at + 2);
                at += 6;
            } else if (label == 0xFF) {
                need(12);
                const QByteArray application = bytes.mid(at + 1, 11);
                at += 12;
                if (application == "NETSCAPE2.0") {
                    need(5);
                    // The cursor now sits on the sub-block's length byte. After it come the
                    // sub-block id, then the loop count, hence offset 2.
                    gif.loopCount = word(at + 2);
                }
                skipSubBlocks();
            } else {
                skipSubBlocks();
            }
        } else if (introducer == 0x2C) {
            need(9);
            const int imageFlags = data[at + 8];
            at += 9;
            // A local colour table is sized by the same rule as the global one.
            if (imageFlags & 0x80)
                at += 3 * (1 << ((imageFlags & 7) + 1));
            need(1);
            ++at; // LZW minimum code size
            skipSubBlocks();
            gif.delaysCentiseconds.push_back(pendingDelay);
            gif.imageEnds.push_back(at);
            pendingDelay = 0;
            ++gif.imageCount;
        } else {
            throw std::runtime_error("an unknown block in the GIF");
        }
    }
    return gif;
}

} // namespace tarnvik::testing
