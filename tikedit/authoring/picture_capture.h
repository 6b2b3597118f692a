#pragma once

#include "authoring/picture_slots.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG quality of every capture.
inline constexpr int kCaptureJpegQuality = 75;

// The picture as a JPEG file's bytes: transparent parts become white (the JPEG writer would make
// them black). Empty when the picture cannot be encoded.
QByteArray captureJpeg(const QImage &picture, int quality = kCaptureJpegQuality);

// What a capture button did.
struct CaptureOutcome
{
    bool saved = false; // the file holds the new picture; set the preview, path box and flag
    QString path; // the slot's capture file
    QImage picture; // the picture saved, for the preview
    QString message; // why nothing changed (no picture, failed save); empty when saved
};

// Saves the clipboard's picture as the slot's capture file under homeFolder/sysimg (made when
// missing). The file is replaced only when the whole new file was written, so a failed save
// keeps the old picture. A null clipboardPicture (no picture on the clipboard) changes nothing.
CaptureOutcome capturePicture(
    const QImage &clipboardPicture, const QString &homeFolder, const PictureSlot &slot);
