#include "authoring/picture_capture.h"

#include "files/atomic_write.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

QByteArray captureJpeg(const QImage &picture, int quality)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(flat))
        return {};
    return bytes;
}

CaptureOutcome capturePicture(
    const QImage &clipboardPicture, const QString &homeFolder, const PictureSlot &slot)
{
    CaptureOutcome outcome;
    outcome.path = QDir::toNativeSeparators(captureFilePath(homeFolder, slot));
    if (clipboardPicture.isNull()) {
        outcome.message = QStringLiteral("剪贴板里没有图片，【截屏】什么也没有改。请先复制一张图片"
                                         "（例如在画图板里选中后复制），再点【截屏】。");
        return outcome;
    }
    const QByteArray jpeg = captureJpeg(clipboardPicture);
    if (jpeg.isEmpty()) {
        outcome.message
            = QStringLiteral("【错误】剪贴板里的图片无法转成 JPEG，原来的图片没有改动。");
        return outcome;
    }
    const QString folder = QFileInfo(captureFilePath(homeFolder, slot)).absolutePath();
    QString error;
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(folder));
    } else if (!writeFileAtomically(captureFilePath(homeFolder, slot), jpeg, &error)) {
        if (error.isEmpty())
            error = QStringLiteral("写入失败");
    } else {
        outcome.saved = true;
        outcome.picture = clipboardPicture;
        return outcome;
    }
    outcome.message = QStringLiteral(
        "【错误】图片没能保存到 "
        "%1：%2。\n原来的图片文件、路径和勾选都没有改动，请检查磁盘后再点【截屏】。")
                          .arg(outcome.path, error);
    return outcome;
}
