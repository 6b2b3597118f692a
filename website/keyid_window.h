#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

// The keyid values the site accepts around now: those of every second within the tolerance
// either way. The values are computed once per minute into a table, so checking a received
// value is one look-up whatever the tolerance; junk costs no more than a good value.
// Safe to use from several threads.
class KeyidWindow
{
public:
    KeyidWindow(const QString &checkConstant, int toleranceMinutes);
    Q_DISABLE_COPY(KeyidWindow)

    bool accepts(const QString &sent, const QDateTime &now) const;

private:
    // The values of the seconds from the start of a minute minus the tolerance to its end plus
    // the tolerance, each with the seconds (since the epoch) that give it: the seed joins minute
    // and second without a separator ("2"+"13" and "21"+"3"), so seconds can share a value.
    struct Table
    {
        qint64 minuteStart = 0;
        QHash<QString, QList<qint64>> secondsByValue;
    };

    std::shared_ptr<const Table> tableFor(qint64 minuteStart) const;
    std::shared_ptr<const Table> buildTable(qint64 minuteStart) const;

    QString m_constant;
    qint64 m_toleranceSeconds;
    mutable QMutex m_mutex;
    mutable std::shared_ptr<const Table> m_table;
};
