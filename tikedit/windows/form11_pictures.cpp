// Form11: the eight picture slots (flag, path box, 截屏, preview).

#include "form11.h"

#include "authoring/outside_programs.h"
#include "authoring/picture_capture.h"
#include "authoring/picture_slots.h"
#include "interaction/interaction.h"
#include "data/settings.h"
#include "plain_text_boxes.h"
#include "ui_form11.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>

QCheckBox *Form11::pictureFlag(int slot) const
{
    return findChild<QCheckBox *>(QLatin1String(kPictureSlots[slot].flag));
}

QLineEdit *Form11::picturePath(int slot) const
{
    return findChild<QLineEdit *>(QLatin1String(kPictureSlots[slot].pathBox));
}

QLabel *Form11::picturePreview(int slot) const
{
    return findChild<QLabel *>(QLatin1String(kPictureSlots[slot].preview));
}

void Form11::connectPictureSlots()
{
    for (int slot = 0; slot < int(kPictureSlots.size()); ++slot) {
        const PictureSlot &names = kPictureSlots[slot];
        connect(findChild<QPushButton *>(QLatin1String(names.button)), &QPushButton::clicked, this,
            [this, slot] { capture(slot); });
        connect(pictureFlag(slot), &QCheckBox::clicked, this, [this, slot](bool checked) {
            if (checked)
                writeMarker(slot);
        });
        if (names.marker == PictureMarker::Option) {
            onDoubleClick(picturePath(slot), [this] {
                startCopyFilePathTool(QCoreApplication::applicationDirPath(), *m_interaction);
            });
        }
    }
}

void Form11::writeMarker(int slot)
{
    auto *box = findChild<QPlainTextEdit *>(QLatin1String(kPictureSlots[slot].textBox));
    setBoxText(box,
        pictureMarkerText(
            kPictureSlots[slot], boxText(box), m_variables.senum, QDateTime::currentDateTime()));
}

void Form11::capture(int slot)
{
    const CaptureOutcome outcome = capturePicture(
        QGuiApplication::clipboard()->image(), m_settings.homeFolder, kPictureSlots[slot]);
    if (!outcome.saved) {
        m_interaction->inform(outcome.message);
        return;
    }
    picturePreview(slot)->setPixmap(QPixmap::fromImage(outcome.picture));
    picturePath(slot)->setText(outcome.path);
    QCheckBox *flag = pictureFlag(slot);
    if (!flag->isChecked()) {
        flag->setChecked(true);
        writeMarker(slot);
    }
}
