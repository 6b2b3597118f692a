#include "data/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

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
