#pragma once

#include "data/query.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Connection;

// Inserts a timu row holding exactly these columns (everything else NULL); its id, or -1.
qint64 addQuestionRow(Connection &db, const QList<Field> &fields);

// The row with that id, or an empty Row when there is none.
Row questionRow(Connection &db, qint64 id);
