#include "keyid_window.h"

#include "signin/md5.h"

#include <QDate>

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kJulianDayOfEpoch = 2440588;

// keyid of signin/keyid.h from a local time given as seconds since the epoch plus the UTC
// offset, by arithmetic instead of a time-zone conversion per second.
QString keyidOfLocalSeconds(qint64 localSeconds, const QString &checkConstant)
{
    const QDate date = QDate::fromJulianDay(kJulianDayOfEpoch + localSeconds / kSecondsPerDay);
    const qint64 secondOfDay = localSeconds % kSecondsPerDay;
    const QString seed = QString::number(date.year()) + QString::number(secondOfDay / 60 % 60)
        + QString::number(secondOfDay % 60) + checkConstant;
    return md5(seed, 32).left(31) + QString::number(date.month() % 10);
}

qint64 utcOffsetAt(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).offsetFromUtc();
}

} // namespace

KeyidWindow::KeyidWindow(const QString &checkConstant, int toleranceMinutes)
    : m_constant(checkConstant)
    , m_toleranceSeconds(qint64(toleranceMinutes) * 60)
{ }

bool KeyidWindow::accepts(const QString &sent, const QDateTime &now) const
{
    if (sent.size() != 32)
        return false;
    const qint64 seconds = now.toSecsSinceEpoch();
    const std::shared_ptr<const Table> table = tableFor(seconds - seconds % 60);
    const auto found = table->secondsByValue.constFind(sent);
    if (found == table->secondsByValue.cend())
        return false;
    for (const qint64 second : *found) {
        if (qAbs(second - seconds) <= m_toleranceSeconds)
            return true;
    }
    return false;
}

std::shared_ptr<const KeyidWindow::Table> KeyidWindow::tableFor(qint64 minuteStart) const
{
    const QMutexLocker lock(&m_mutex);
    if (!m_table || m_table->minuteStart != minuteStart)
        m_table = buildTable(minuteStart);
    return m_table;
}

std::shared_ptr<const KeyidWindow::Table> KeyidWindow::buildTable(qint64 minuteStart) const
{
    auto table = std::make_shared<Table>();
    table->minuteStart = minuteStart;
    const qint64 first = minuteStart - m_toleranceSeconds;
    const qint64 last = minuteStart + 59 + m_toleranceSeconds;
    const qint64 firstOffset = utcOffsetAt(first);
    // Daylight saving changes the offset at most once within an hour's window; only then is
    // the offset looked up second by second.
    const bool offsetChanges = utcOffsetAt(last) != firstOffset;
    table->secondsByValue.reserve(last - first + 1);
    for (qint64 second = first; second <= last; ++second) {
        const qint64 offset = offsetChanges ? utcOffsetAt(second) : firstOffset;
        table->secondsByValue[keyidOfLocalSeconds(second + offset, m_constant)].append(second);
    }
    return table;
}
