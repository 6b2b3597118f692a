#include "signin/md5.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The code page's code of one UTF-16 unit, as a signed 16-bit value widened to 32 bits: the
// lead byte of a double-byte code is 0x81 or more, so such codes are negative and set every
// bit above their two bytes.
std::uint32_t ansiCode(QChar unit, const QString &codePage)
{
    if (unit.unicode() < 0x80)
        return unit.unicode();
    // A lone surrogate encodes to nothing; a code longer than two bytes is no ANSI code.
    const QByteArray bytes = encodeAnsi(QString(unit), codePage);
    if (bytes.isEmpty() || bytes.size() > 2)
        return '?';
    if (bytes.size() == 1)
        return static_cast<std::uint8_t>(bytes[0]);
    const auto code = static_cast<std::uint16_t>(
        (static_cast<std::uint8_t>(bytes[0]) << 8) | static_cast<std::uint8_t>(bytes[1]));
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(code)));
}

// The message as little-endian 32-bit words with padding and bit length in place; one byte
// position per character, codes ORed in at their position.
std::vector<std::uint32_t> messageWords(const QString &text, const QString &codePage)
{
    const auto length = static_cast<std::uint64_t>(text.size());
    const std::size_t wordCount = ((length + 8) / 64 + 1) * 16;
    std::vector<std::uint32_t> words(wordCount, 0);
    for (qsizetype i = 0; i < text.size(); ++i)
        words[i / 4] |= ansiCode(text[i], codePage) << (8 * (i % 4));
    words[length / 4] |= std::uint32_t(0x80) << (8 * (length % 4));
    words[wordCount - 2] = static_cast<std::uint32_t>(length << 3);
    words[wordCount - 1] = static_cast<std::uint32_t>(length >> 29);
    return words;
}

std::uint32_t rotateLeft(std::uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// clang-format off
constexpr std::array<int, 64> kShifts = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

constexpr std::array<std::uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee,
    0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
    0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039,
    0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// clang-format on

void transform(std::array<std::uint32_t, 4> &state, const std::uint32_t *block)
{
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t next = b + rotateLeft(a + f + kSines[i] + block[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

QString md5(const QString &text, int form, const QString &codePage)
{
    const std::vector<std::uint32_t> words = messageWords(text, codePage);
    std::array<std::uint32_t, 4> state = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476 };
    for (std::size_t offset = 0; offset < words.size(); offset += 16)
        transform(state, words.data() + offset);

    QByteArray bytes;
    for (std::uint32_t word : state) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>((word >> shift) & 0xff));
    }
    const QString digest = QString::fromLatin1(bytes.toHex());
    return form == 32 ? digest : digest.mid(8, 16);
}
