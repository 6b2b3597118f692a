#include "authoring/picture_slots.h"

#include <QDir>

QString captureFilePath(const QString &homeFolder, const PictureSlot &slot)
{
    return QDir(homeFolder)
        .filePath(kCaptureFolderName + QLatin1Char('/') + QLatin1String(slot.file));
}

QString markerTime(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

QString pictureMarkerText(const PictureSlot &slot, const QString &boxText, int &senum,
    const QDateTime &now, PasteWindow window)
{
    switch (slot.marker) {
    case PictureMarker::Question:
        if (window == PasteWindow::EditQuestion)
            return boxText + QStringLiteral("【题目如图") + markerTime(now) + QStringLiteral("】");
        return QStringLiteral("题目如图") + markerTime(now);
    case PictureMarker::Option:
        ++senum;
        return QStringLiteral("如右图") + QString::number(senum);
    case PictureMarker::Explanation:
        return QStringLiteral("备注如图") + markerTime(now);
    }
    return boxText;
}

QString questionPicturePath(const QString &path)
{
    QString rewritten = path;
    rewritten.replace(QStringLiteral("()"), QStringLiteral("（）"));
    rewritten.replace(QStringLiteral("（）"), QStringLiteral("（   ）"));
    return rewritten;
}
