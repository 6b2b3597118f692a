#include "file_commands.h"

#include "canvas_size.h"
#include "file_filter.h"
#include "files/atomic_write.h"
#include "picture_reading.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

const QString kPromptTitle = QStringLiteral("微型画图程序");

} // namespace

QString pictureFileFilter()
{
    return QStringLiteral("All Files(*.*)|*.*|BMP Files(*.BMP)|*.BMP|JPG Files(*.JPG)|*.JPG");
}

std::optional<QString> writeBitmap(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return QStringLiteral("无法生成位图数据");
    QString error;
    if (!writeFileAtomically(path, bytes, &error))
        return QStringLiteral("磁盘已满或没有写入权限：%1").arg(error);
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

std::optional<QString> askPictureToOpen(Interaction &interaction)
{
    return interaction.pickFile(Interaction::FileMode::Open, qtFileFilter(pictureFileFilter()));
}

bool openPicture(Surface &canvas, Interaction &interaction, const QString &path)
{
    const std::variant<QImage, QString> read = readPicture(path);
    QString reason;
    if (const auto *picture = std::get_if<QImage>(&read)) {
        if (canvas.resize(picture->size())) {
            canvas.setPicture(*picture);
            return true;
        }
        reason = canvasTooLargeText(picture->size());
    } else {
        reason = std::get<QString>(read);
    }
    interaction.inform(
        QStringLiteral("图片没有打开：文件【%1】%2。\n画布保持不变；请换一个图片文件。")
            .arg(QFileInfo(path).fileName(), reason),
        kPromptTitle, Interaction::Icon::Warning);
    return false;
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
        // Back to the start size, which only a canvas smaller than it could fail to reach;
        // that one then stays white at its size.
        static_cast<void>(canvas.resize(kStartCanvasSize));
        outcome = NewOutcome::Cleared;
        break;
    case Interaction::Answer::Cancel:
        return NewOutcome::Nothing;
    }
    if (version == NewVersion::Toolbar)
        history.clear();
    return outcome;
}
