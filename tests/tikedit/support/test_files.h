#pragma once

#include <QByteArray>
#include <QString>
#include <Qt>

// A file's whole contents; empty when it cannot be read.
QByteArray fileBytes(const QString &path);

// Writes bytes as the whole file; true when all of them went in.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);

// A small valid picture as a JPEG file's bytes, of the given size and colour.
QByteArray jpegBytes(int width, int height, Qt::GlobalColor colour);
