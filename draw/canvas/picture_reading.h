#pragma once

#include <QImage>
#include <QString>

#include <variant>

// Reads a picture for the canvas. Damaged, cut-off, empty and oversized files are refused with
// the reason in Chinese (and the decoder's own text after it, when it gave one), never shown as
// garbage. Pictures up to the canvas's largest side are read, past Qt's usual 128 MB limit.
std::variant<QImage, QString> readPicture(const QString &path);
