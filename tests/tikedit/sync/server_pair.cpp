#include "server_pair.h"

#include "data/row_batches.h"
#include "data/schema.h"
#include "data/settings.h"
#include "sync/question_sync.h"

#include <QDateTime>

#include <algorithm>

bool ServerPair::prepare(const char *file, int line)
{
    if (!m_left.createOrReport(file, line) || !m_right.createOrReport(file, line))
        return false;
    for (const PostgresFixture *database : { &m_left, &m_right }) {
        Connection db = open(*database);
        for (const char *table : { "timu", "alltype", "users", "buylist", "conf" }) {
            if (!execute(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))) {
                QTest::qFail("cannot empty the test databases", file, line);
                return false;
            }
        }
        // Brings back what a test may have dropped, such as the unique index on user names.
        if (!applySchema(db)) {
            QTest::qFail("cannot restore the schema of the test databases", file, line);
            return false;
        }
    }
    return true;
}

Connection ServerPair::open(const PostgresFixture &database) const
{
    Result<Connection> connection
        = openServer(database.settings(m_home.path()), database.address(), 5);
    if (!connection)
        qFatal("cannot open the test database: %s", qPrintable(connection.error().message));
    return std::move(connection).value();
}

qint64 ServerPair::backendOf(Connection &connection)
{
    const Result<QVariant> pid = selectValue(connection, QStringLiteral("SELECT pg_backend_pid()"));
    return pid ? pid->toLongLong() : -1;
}

bool ServerPair::cutOff(qint64 backend) const
{
    Connection admin = open(m_left);
    return execute(admin, QStringLiteral("SELECT pg_terminate_backend(?)"), { backend }).ok();
}

SyncControl ServerPair::cutOffAtFirstProgress(Connection &connection, bool &cut) const
{
    const qint64 backend = backendOf(connection);
    SyncControl control;
    control.progress = [this, backend, &cut](const QString &, qint64, qint64) {
        if (!cut)
            cut = cutOff(backend);
    };
    return control;
}

QList<QVariantList> tableRows(Connection &db, const QString &table, const QStringList &columns)
{
    QList<QVariantList> rows;
    const Result<QList<Row>> read = selectRows(
        db, QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table));
    if (!read)
        qFatal("cannot read %s: %s", qPrintable(table), qPrintable(read.error().message));
    for (const Row &row : *read) {
        QVariantList values;
        for (int i = 0; i < row.count(); ++i) {
            const QVariant value = row.value(i);
            // NULL stays apart from every value; times compare to the millisecond.
            if (value.isNull())
                values << QVariant();
            else if (value.metaType().id() == QMetaType::QDateTime)
                values << value.toDateTime().toMSecsSinceEpoch();
            else
                values << value;
        }
        rows << values;
    }
    std::sort(rows.begin(), rows.end(), [](const QVariantList &a, const QVariantList &b) {
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QString x = a.at(i).isNull() ? QString() : a.at(i).toString();
            const QString y = b.at(i).isNull() ? QString() : b.at(i).toString();
            if (x != y)
                return x < y;
            if (a.at(i).isNull() != b.at(i).isNull())
                return a.at(i).isNull();
        }
        return false;
    });
    return rows;
}

bool putRows(Connection &db, const QString &table, const QStringList &columns,
    const QList<QVariantList> &rows)
{
    return insertRowBatches(db, table, columns, rows).ok();
}

qint64 rowCount(Connection &db, const QString &table)
{
    const Result<QVariant> count
        = selectValue(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return count ? count->toLongLong() : -1;
}
