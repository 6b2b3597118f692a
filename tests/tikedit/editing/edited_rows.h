#pragma once

#include "data/query.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Connection;

// A small valid picture as a JPEG file's bytes, of the given size and colour.
QByteArray jpegBytes(int width, int height, Qt::GlobalColor colour);

// Inserts a timu row holding exactly these columns (everything else NULL); its id, or -1.
qint64 addQuestionRow(Connection &db, const QList<Field> &fields);

// The row with that id, or an empty Row when there is none.
Row questionRow(Connection &db, qint64 id);
