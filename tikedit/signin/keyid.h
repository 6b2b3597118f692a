#pragma once

#include <QDateTime>
#include <QString>

// The proof sent with login, bank notices and submits that a request comes from Tikedit: the
// website recomputes it from its own clock and the same check constant. Built from the year,
// minute and second of the local time (no leading zeros) and the check constant; the last of
// its 32 characters is the last digit of the month.
QString keyid(const QDateTime &now, const QString &checkConstant);
