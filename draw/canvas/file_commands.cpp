#include "file_commands.h"

#include "file_filter.h"

#include <QImageReader>
#include <QSaveFile>

namespace {

const QString kPromptTitle = QStringLiteral("微型画图程序");

} // namespace

QString pictureFileFilter()
{
    return QStringLiteral("All Files(*.*)|*.*|BMP Files(*.BMP)|*.BMP|JPG Files(*.JPG)|*.JPG");
}

std::optional<QString> writeBitmap(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!image.save(&file, "BMP"))
        return QStringLiteral("无法生成位图数据");
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

bool savePicture(const Surface &canvas, Interaction &interaction)
{
    const auto path
        = interaction.pickFile(Interaction::FileMode::Save, qtFileFilter(pictureFileFilter()));
    if (!path)
        return false;
    if (const auto error = writeBitmap(canvas.image(), *path)) {
        interaction.inform(
            QStringLiteral(
                "图片没有保存：无法写入文件【%1】（%2）。\n请换一个文件夹或文件名后重新保存。")
                .arg(*path, *error),
            kPromptTitle, Interaction::Icon::Warning);
        return false;
    }
    return true;
}

bool openPicture(Surface &canvas, Interaction &interaction)
{
    const auto path
        = interaction.pickFile(Interaction::FileMode::Open, qtFileFilter(pictureFileFilter()));
    if (!path)
        return false;
    QImageReader reader(*path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    canvas.resize(picture.size());
    canvas.setPicture(picture);
    return true;
}

NewOutcome newPicture(
    Surface &canvas, UndoHistory &history, Interaction &interaction, NewVersion version)
{
    NewOutcome outcome = NewOutcome::Nothing;
    switch (interaction.askYesNoCancel(QStringLiteral("是否保存文件？"), kPromptTitle)) {
    case Interaction::Answer::Yes:
        if (!savePicture(canvas, interaction))
            return NewOutcome::Nothing;
        outcome = NewOutcome::Saved;
        break;
    case Interaction::Answer::No:
        canvas.removePicture();
        canvas.resize(kStartCanvasSize);
        outcome = NewOutcome::Cleared;
        break;
    case Interaction::Answer::Cancel:
        return NewOutcome::Nothing;
    }
    if (version == NewVersion::Toolbar)
        history.clear();
    return outcome;
}
