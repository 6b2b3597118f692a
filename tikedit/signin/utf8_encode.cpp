#include "signin/utf8_encode.h"

namespace {

void appendEscape(QString &out, uint byte)
{
    out += QLatin1Char('%');
    out += QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

void appendUnit(QString &out, char16_t c)
{
    if (c < 0x80) {
        out += QChar(c);
    } else if (c < 0x800) {
        appendEscape(out, 0xC0 | (c >> 6));
        appendEscape(out, 0x80 | (c & 63));
    } else {
        appendEscape(out, 0xE0 | (c >> 12));
        appendEscape(out, 0x80 | ((c >> 6) & 63));
        appendEscape(out, 0x80 | (c & 63));
    }
}

bool changesQuery(char16_t c)
{
    return c < 0x20 || c == 0x7F || c == u'%' || c == u'&' || c == u'=' || c == u'+' || c == u'#'
        || c == u' ';
}

} // namespace

QString utf8Encode(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (QChar unit : text)
        appendUnit(out, unit.unicode());
    return out;
}

QString encodeQueryValue(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            appendEscape(out, 0xF0 | (code >> 18));
            appendEscape(out, 0x80 | ((code >> 12) & 63));
            appendEscape(out, 0x80 | ((code >> 6) & 63));
            appendEscape(out, 0x80 | (code & 63));
            ++i;
        } else if (changesQuery(c)) {
            appendEscape(out, c);
        } else {
            appendUnit(out, c);
        }
    }
    return out;
}
