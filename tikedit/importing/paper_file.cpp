#include "importing/paper_file.h"

#include "authoring/bounded_read.h"
#include "importing/docx_reader.h"
#include "importing/text_file_decoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Pictures and all, a hundred-page paper is a few ten megabytes; a bigger file is no paper.
constexpr qint64 kMaxPaperBytes = 512LL * 1024 * 1024;
// Text alone: a paper of 2,000 questions is about a megabyte.
constexpr qint64 kMaxTextPaperBytes = 64LL * 1024 * 1024;

} // namespace

PaperDocument textDocument(const QString &text)
{
    PaperDocument document;
    document.lines = splitLines(QString(text).remove(kPicturePlace));
    return document;
}

Result<PaperDocument> loadPaperDocument(const QString &path, const QString &codePage)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto failed = [&](const QString &why) {
        return Error { kErrorUnknown, QStringLiteral("【错误】文件【%1】%2").arg(shown, why) };
    };
    const QString suffix = QFileInfo(path).suffix().toLower();
    QFile file(path);
    if (!file.exists())
        return failed(QStringLiteral("不存在，请检查路径。"));
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("打不开：%1。").arg(file.errorString()));
    // A device or a pipe reports no size: the limit holds while reading.
    const Result<QByteArray> read
        = readAtMost(file, suffix == u"docx" ? kMaxPaperBytes : kMaxTextPaperBytes, QString());
    if (!read)
        return failed(read.error().message.trimmed());
    const QByteArray &bytes = *read;

    if (suffix == u"doc" || suffix == u"wps")
        return failed(QStringLiteral(
            "是旧版的文档格式，读不了。请在 Word 或 WPS 里打开，另存为 .docx 后再导入。"));
    if (suffix == u"docx") {
        Result<PaperDocument> document = readDocx(bytes);
        if (!document)
            return failed(document.error().message);
        return document;
    }
    const Result<QString> text = decodeTextPaper(bytes, codePage);
    if (!text)
        return failed(text.error().message);
    return textDocument(*text);
}
