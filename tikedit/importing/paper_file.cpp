#include "importing/paper_file.h"

#include "importing/docx_reader.h"
#include "importing/text_file_decoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Pictures and all, a hundred-page paper is a few ten megabytes; a bigger file is no paper.
constexpr qint64 kMaxPaperBytes = 512LL * 1024 * 1024;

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
    QFile file(path);
    if (!file.exists())
        return failed(QStringLiteral("不存在，请检查路径。"));
    if (file.size() > kMaxPaperBytes)
        return failed(QStringLiteral("太大（超过 512 MB），不像是一份试卷。"));
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("打不开：%1。").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(QStringLiteral("读取出错：%1。").arg(file.errorString()));

    const QString suffix = QFileInfo(path).suffix().toLower();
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
