#include "data/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

QByteArray encodeAnsi(const QString &text, const QString &codePage)
{
    // Qt's ICU converter puts one "?" in place of each character the code page lacks, as the
    // system conversion of existing installations does.
    QStringEncoder encoder(codePage.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) {
        // Qt builds without ICU know no GBK; the system code page is what a Chinese Windows uses.
        QStringEncoder system(QStringConverter::System, QStringConverter::Flag::Stateless);
        return system.encode(text);
    }
    return encoder.encode(text);
}

QString decodeAnsi(const QByteArray &bytes, const QString &codePage)
{
    QStringDecoder decoder(codePage.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        QStringDecoder system(QStringConverter::System, QStringConverter::Flag::Stateless);
        return system.decode(bytes);
    }
    return decoder.decode(bytes);
}

bool isAnsiCodePageAvailable(const QString &codePage)
{
    return QStringEncoder(codePage.toLatin1().constData()).isValid();
}

bool isAnsiCodePageUsable(const QString &codePage)
{
    return isAnsiCodePageAvailable(codePage)
        || codePage.compare(QLatin1String(kDefaultAnsiCodePage), Qt::CaseInsensitive) == 0;
}

QString unknownCodePageMessage(const QString &codePage)
{
    return QStringLiteral("tikedit.ini 的设置 [service] ansi_code_page 的代码页“%1”无法识别，"
                          "config.txt 不会读取也不会保存。请改正该设置（例如 GBK）后重新打开软件。")
        .arg(codePage);
}

namespace {

DecodedText decodeWith(QStringDecoder &decoder, const QByteArray &bytes, bool privateUseIsInvalid)
{
    DecodedText decoded { decoder.decode(bytes), QString::fromLatin1(decoder.name()), false };
    decoded.ok = !decoder.hasError() && !decoded.text.contains(QChar::ReplacementCharacter);
    if (decoded.ok && privateUseIsInvalid) {
        for (const QChar c : std::as_const(decoded.text)) {
            if (c.category() == QChar::Other_PrivateUse) {
                decoded.ok = false;
                break;
            }
        }
    }
    return decoded;
}

} // namespace

DecodedText decodeTextFile(
    const QByteArray &bytes, const QString &ansiCodePage, const QString &forcedEncoding)
{
    if (!forcedEncoding.isEmpty()) {
        QStringDecoder forced(forcedEncoding.toLatin1().constData());
        return decodeWith(forced, bytes, false);
    }
    // The decoders drop the byte-order mark itself.
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decodeWith(decoder, bytes, false);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    DecodedText decoded = decodeWith(utf8, bytes, false);
    if (decoded.ok)
        return decoded;
    QStringDecoder ansi(ansiCodePage.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!ansi.isValid())
        return { {}, ansiCodePage, false };
    return decodeWith(ansi, bytes, true);
}

bool isKnownEncoding(const QString &name)
{
    return QStringDecoder(name.toLatin1().constData()).isValid();
}

QString joinCrLf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

QStringList splitLines(const QString &text)
{
    QString normalised = text;
    normalised.replace(kCrLf, QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.endsWith(QLatin1Char('\n')))
        normalised.chop(1);
    if (normalised.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList { QString() };
    return normalised.split(QLatin1Char('\n'));
}
