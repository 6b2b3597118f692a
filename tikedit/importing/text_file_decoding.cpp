#include "importing/text_file_decoding.h"

#include <QStringDecoder>

#include <optional>

namespace {

Error undecodable(const QString &why)
{
    return { kErrorUnknown,
        QStringLiteral("文字无法识别：%1。请把文件另存为 UTF-8 或 GBK 编码的文本后再导入。")
            .arg(why) };
}

// The decoder would make the unpaired last byte a replacement character without a word.
const QString kOddUtf16
    = QStringLiteral("文件是 UTF-16 编码，字节数却是奇数（最后一个字节不成对），文件可能不完整");

std::optional<QString> strictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // The UTF-16 decoder lets a surrogate without its partner through.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::nullopt;
    }
    return text;
}

// Text in UTF-8 or GBK has no NUL byte; UTF-16 has one in every line end, digit and option
// letter, on the high side of the character. Chinese characters such as 一 (U+4E00) and the
// ideographic space have one on the low side, but far fewer.
std::optional<QStringConverter::Encoding> unmarkedUtf16(const QByteArray &bytes)
{
    if (bytes.size() < 2 || !bytes.contains('\0'))
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes.at(i) == 0;
        oddZeros += bytes.at(i + 1) == 0;
    }
    return oddZeros >= evenZeros ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

// Text has no NUL and few control characters besides tab and line ends.
bool looksLikeText(const QString &text)
{
    qsizetype controls = 0;
    for (const QChar c : text) {
        if (c.unicode() == 0)
            return false;
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f')
            ++controls;
    }
    return controls * 100 <= text.size();
}

} // namespace

Result<QString> decodeTextPaper(const QByteArray &bytes, const QString &codePage)
{
    std::optional<QString> text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = strictly(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
        if (!text)
            return undecodable(QStringLiteral("文件标明是 UTF-8，内容却不是有效的 UTF-8"));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        if (bytes.size() % 2 != 0)
            return undecodable(kOddUtf16);
        const auto encoding
            = bytes.at(0) == '\xFF' ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        text = strictly(encoding, QByteArrayView(bytes).sliced(2));
        if (!text)
            return undecodable(QStringLiteral("文件标明是 UTF-16，内容却不是有效的 UTF-16"));
    } else if (const auto utf16 = unmarkedUtf16(bytes)) {
        if (bytes.size() % 2 != 0)
            return undecodable(kOddUtf16);
        text = strictly(*utf16, bytes);
        if (!text)
            return undecodable(QStringLiteral("文件里有空字节，却不是有效的 UTF-16"));
    }
    if (!text)
        text = strictly(QStringConverter::Utf8, bytes);
    if (!text) {
        // The converter puts U+FFFD where a byte sequence is not GBK; valid UTF-8 (which could
        // hold a real U+FFFD) never gets here.
        const QString ansi = decodeAnsi(bytes, codePage);
        if (ansi.contains(QChar::ReplacementCharacter))
            return undecodable(QStringLiteral("既不是 UTF-8、UTF-16，也不是 %1").arg(codePage));
        text = ansi;
    }
    if (!looksLikeText(*text))
        return undecodable(QStringLiteral("文件里有控制字符，不像是文本文件"));
    return *text;
}
