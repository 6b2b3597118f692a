#include "authoring/flagged_pictures.h"

#include "authoring/picture_capture.h"
#include "authoring/picture_slots.h"
#include "interaction/interaction.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// A picture column holds a JPEG file, as every capture writes one: a picture file of another
// kind (a BMP saved by the drawing board is some 880 KB) is stored as the same JPEG a capture
// of it would be. JPEG files and files no picture reader knows stay byte for byte.
QByteArray storedPicture(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return bytes;
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return bytes;
    const QByteArray jpeg = captureJpeg(picture);
    return jpeg.isEmpty() ? bytes : jpeg;
}

} // namespace

FlaggedPictures readFlaggedPictures(const std::array<PictureChoice, 8> &pictures)
{
    FlaggedPictures read;
    for (int i = 0; i < int(pictures.size()); ++i) {
        const PictureChoice &choice = pictures[i];
        if (!choice.flagged || choice.path.isEmpty())
            continue;
        QFile file(choice.path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            read.missing << QString::fromUtf8(kPictureSlots[i].name) + QStringLiteral("：")
                    + QDir::toNativeSeparators(choice.path);
            continue;
        }
        read.bytes[i] = bytes.isNull() ? QByteArray("") : storedPicture(bytes);
    }
    return read;
}

bool goOnWithoutMissingPictures(
    const FlaggedPictures &pictures, const QString &choices, Interaction &interaction)
{
    return pictures.missing.isEmpty()
        || interaction.askYesNo(QStringLiteral("这些勾选了的图片文件找不到或读不出：\n")
                + pictures.missing.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + choices,
            QStringLiteral("图片文件缺失"));
}
