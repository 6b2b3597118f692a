#include "data/schema.h"

#include "data/query.h"

#include <QFile>

// Resource initialisation must run outside any namespace; the library is static, so nothing
// would register the compiled-in schema files otherwise.
static void initSchemaResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(data_schema);
        return true;
    }();
    Q_UNUSED(done);
}

QString schemaSql(Dialect dialect)
{
    initSchemaResources();
    QString name;
    switch (dialect) {
    case Dialect::Sqlite:
        name = QStringLiteral("sqlite.sql");
        break;
    case Dialect::PostgreSql:
        name = QStringLiteral("postgresql.sql");
        break;
    case Dialect::SqlServer:
        name = QStringLiteral("sqlserver.sql");
        break;
    case Dialect::Access:
    case Dialect::Unknown:
        return {};
    }
    QFile file(QStringLiteral(":/tikedit/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList splitSqlStatements(const QString &sql)
{
    QStringList statements;
    QString current;
    const QStringList lines = sql.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            QString statement = current.trimmed();
            statement.chop(1);
            if (!statement.trimmed().isEmpty())
                statements << statement.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

Result<void> applySchema(Connection &connection, const QString &sql)
{
    for (const QString &statement : splitSqlStatements(sql)) {
        const Result<int> done = execute(connection, statement);
        if (!done)
            return Error { done.error().number,
                QStringLiteral("建表语句失败：%1\n%2")
                    .arg(done.error().message, statement.section(QLatin1Char('\n'), 0, 0)) };
    }
    return {};
}

Result<void> applySchema(Connection &connection)
{
    const QString sql = schemaSql(connection.dialect());
    if (sql.isEmpty())
        return Error { kErrorUnknown, QStringLiteral("这种数据库没有可用的建表脚本") };
    return applySchema(connection, sql);
}
