#include "picture_completeness.h"

#include <QByteArray>
#include <QIODevice>

namespace {

int byteAt(const QByteArray &bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes.at(at));
}

int bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

// The segments before the first scan have their lengths; inside the scans a 0xFF byte is
// always followed by 0x00, a restart marker or a marker of the next segment, so the end
// marker (FF D9) cannot appear there by chance.
bool jpegEndsEarly(const QByteArray &bytes)
{
    qsizetype at = 2;
    for (;;) {
        while (at < bytes.size() && byteAt(bytes, at) != 0xff)
            ++at; // bytes between segments, which decoders skip too
        while (at < bytes.size() && byteAt(bytes, at) == 0xff)
            ++at;
        if (at >= bytes.size())
            return true;
        const int marker = byteAt(bytes, at++);
        if (marker == 0xd9)
            return false; // an end before any scan: nothing is cut off
        const bool standalone = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
        if (standalone)
            continue;
        if (at + 2 > bytes.size())
            return true;
        const qsizetype end = at + bigEndian16(bytes, at);
        if (end > bytes.size())
            return true;
        at = end;
        if (marker == 0xda)
            return !bytes.sliced(at).contains(QByteArrayView("\xff\xd9", 2));
    }
}

// Skips data sub-blocks (a length byte, then that many bytes) up to the empty one; the
// position after it, or -1 when the file ends first.
qsizetype skipSubBlocks(const QByteArray &bytes, qsizetype at)
{
    while (at < bytes.size()) {
        const int length = byteAt(bytes, at);
        at += 1 + length;
        if (length == 0)
            return at <= bytes.size() ? at : -1;
    }
    return -1;
}

qsizetype colourTableBytes(int packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(2) << (packed & 0x07)) : 0;
}

bool gifEndsEarly(const QByteArray &bytes)
{
    constexpr qsizetype kScreenDescriptorEnd = 13;
    if (bytes.size() < kScreenDescriptorEnd)
        return true;
    qsizetype at = kScreenDescriptorEnd + colourTableBytes(byteAt(bytes, 10));
    while (at < bytes.size()) {
        const int block = byteAt(bytes, at);
        if (block == 0x3b)
            return false; // the trailer before any image: nothing to show, nothing cut off
        if (block == 0x21) {
            at = skipSubBlocks(bytes, at + 2);
        } else if (block == 0x2c) {
            // Image descriptor (10 bytes), its colour table, the LZW code size, the data.
            if (at + 10 > bytes.size())
                return true;
            at += 10 + colourTableBytes(byteAt(bytes, at + 9)) + 1;
            return skipSubBlocks(bytes, at) < 0;
        } else {
            return false; // not a block a GIF has: left to the decoder, which refuses it
        }
        if (at < 0)
            return true;
    }
    return true;
}

} // namespace

bool endsBeforeThePicture(QIODevice &file)
{
    const QByteArray head = file.peek(6);
    if (head.startsWith("\xff\xd8"))
        return jpegEndsEarly(file.peek(file.size()));
    if (head == "GIF87a" || head == "GIF89a")
        return gifEndsEarly(file.peek(file.size()));
    return false;
}
