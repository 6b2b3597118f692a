#include "picture_reading.h"

#include "canvas_size.h"
#include "picture_completeness.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

// The bytes a Windows bitmap's header says its pixels need, or 0 when the header does not say
// (compressed data, or not a bitmap at all).
qint64 bitmapBytesNeeded(const QByteArray &head)
{
    // BITMAPFILEHEADER (14 bytes) and the start of BITMAPINFOHEADER.
    if (head.size() < 34 || !head.startsWith("BM"))
        return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    const quint32 pixelsAt = qFromLittleEndian<quint32>(bytes + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + 14);
    if (infoSize < 40)
        return 0;
    const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22)));
    const int bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
    const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
    // Only uncompressed rows (BI_RGB, BI_BITFIELDS) have a size known from the header.
    if (compression != 0 && compression != 3)
        return 0;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return qint64(pixelsAt) + rowBytes * height;
}

const QString kDamaged = QStringLiteral("文件已损坏、不完整或不是支持的图片格式");

QString refused(const QString &reason, const QString &decoderText = {})
{
    return decoderText.isEmpty() ? reason : QStringLiteral("%1（%2）").arg(reason, decoderText);
}

} // namespace

std::variant<QImage, QString> readPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            QStringLiteral("文件无法打开，可能已被移走或没有读取权限"), file.errorString());
    if (file.size() == 0)
        return refused(QStringLiteral("文件是空的（0 字节），不是图片"));
    const qint64 needed = bitmapBytesNeeded(file.peek(34));
    if (needed > file.size())
        return refused(QStringLiteral("位图文件不完整：应有 %1 字节，只有 %2 字节")
                           .arg(needed)
                           .arg(file.size()));
    // A cut-off JPEG or GIF decodes without an error, its missing part grey or black.
    if (endsBeforeThePicture(file))
        return refused(kDamaged);

    // The canvas's largest picture, in RGB32, is what the decoder may allocate.
    const qint64 largestMiB
        = qint64(kLargestCanvasSide) * kLargestCanvasSide * 4 / (1024 * 1024) + 1;
    QImageReader::setAllocationLimit(int(largestMiB));
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.width() > kLargestCanvasSide || size.height() > kLargestCanvasSide)
        return refused(QStringLiteral("图片有 %1 × %2 像素，超过画布最大的 %3 × %3 像素")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(kLargestCanvasSide));
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return refused(kDamaged, reader.errorString());
    return picture;
}
