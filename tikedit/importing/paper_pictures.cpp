#include "importing/paper_pictures.h"

#include "authoring/picture_capture.h"

#include <QPainter>

namespace {

constexpr int kGap = 8; // pixels between stacked pictures

} // namespace

QByteArray stackedJpeg(const QList<QImage> &pictures)
{
    if (pictures.isEmpty())
        return {};
    if (pictures.size() == 1)
        return captureJpeg(pictures.first());
    int width = 0;
    int height = -kGap;
    for (const QImage &picture : pictures) {
        width = qMax(width, picture.width());
        height += picture.height() + kGap;
    }
    QImage stacked(width, height, QImage::Format_RGB32);
    if (stacked.isNull())
        return {}; // the allocation failed
    stacked.fill(Qt::white);
    QPainter painter(&stacked);
    int top = 0;
    for (const QImage &picture : pictures) {
        painter.drawImage(0, top, picture);
        top += picture.height() + kGap;
    }
    painter.end();
    return captureJpeg(stacked);
}
