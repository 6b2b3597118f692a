#include "postgres_fixture.h"

#include "data/query.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

QString variable(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

// As every PostgreSQL template of ours: bytea read as bytes, one round trip a statement, and no
// SAVEPOINT around every statement ("-1": a failed statement fails its transaction).
const QString kTemplate = QStringLiteral(
    "odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};PWD={pwd};"
    "DATABASE=%1;ByteaAsLongVarBinary=1;UseServerSidePrepare=0;Protocol=7.4-1");

bool sqlServer()
{
    return !variable("QUELVO_MSSQL_TEMPLATE").isEmpty();
}

// One attribute's value in QUELVO_MSSQL_TEMPLATE ("SERVER", "UID", "PWD").
QString sqlServerAttribute(const QString &key)
{
    const QRegularExpression attribute(QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*([^;]*)").arg(key),
        QRegularExpression::CaseInsensitiveOption);
    return attribute.match(variable("QUELVO_MSSQL_TEMPLATE")).captured(1).trimmed();
}

// QUELVO_MSSQL_TEMPLATE with its address and login turned back into placeholders, so that
// tests can point it at another address (a proxy) or another login, as with PostgreSQL.
QString sqlServerTemplate(const QString &database)
{
    QString filled = variable("QUELVO_MSSQL_TEMPLATE");
    filled.replace(QLatin1String("{database}"), database);
    const QStringList replaced[] = { { QStringLiteral("SERVER"), QStringLiteral("{host},{port}") },
        { QStringLiteral("UID"), QStringLiteral("{uid}") },
        { QStringLiteral("PWD"), QStringLiteral("{pwd}") } };
    for (const QStringList &pair : replaced) {
        const QRegularExpression attribute(
            QStringLiteral("((?:^|;)\\s*%1\\s*=)[^;]*").arg(pair.first()),
            QRegularExpression::CaseInsensitiveOption);
        filled.replace(attribute, QStringLiteral("\\1") + pair.last());
    }
    return filled;
}

QString filledTemplate(const QString &database)
{
    TemplateValues values;
    if (sqlServer()) {
        values.address = sqlServerAttribute(QStringLiteral("SERVER"));
        values.uid = sqlServerAttribute(QStringLiteral("UID"));
        values.pwd = sqlServerAttribute(QStringLiteral("PWD"));
        return fillTemplate(sqlServerTemplate(database), values);
    }
    values.address = variable("QUELVO_PG_HOST") + QLatin1Char(',') + variable("QUELVO_PG_PORT");
    values.uid = variable("QUELVO_PG_USER");
    values.pwd = qEnvironmentVariable("QUELVO_PG_PASSWORD");
    return fillTemplate(kTemplate.arg(database), values);
}

Result<Connection> openAdmin()
{
    OpenOptions options;
    options.timeoutSeconds = 5;
    return Connection::open(
        filledTemplate(sqlServer() ? QStringLiteral("master") : QStringLiteral("postgres")),
        options);
}

QString createDatabaseStatement(const QString &name)
{
    if (!sqlServer())
        return QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name);
    const QString collation = variable("QUELVO_MSSQL_COLLATION");
    static const QRegularExpression collationName(QStringLiteral("^[A-Za-z0-9_]+$"));
    return collation.isEmpty() || !collationName.match(collation).hasMatch()
        ? QStringLiteral("CREATE DATABASE %1").arg(name)
        : QStringLiteral("CREATE DATABASE %1 COLLATE %2").arg(name, collation);
}

QString dropDatabaseStatement(const QString &name)
{
    return sqlServer()
        ? QStringLiteral("IF DB_ID('%1') IS NOT NULL BEGIN ALTER DATABASE %1 SET SINGLE_USER WITH "
                         "ROLLBACK IMMEDIATE; DROP DATABASE %1 END")
              .arg(name)
        : QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name);
}

// The schema the test database gets: the engine's own, or on SQL Server with
// QUELVO_MSSQL_SCHEMA=legacy the ntext/image schema of installations older than us.
Result<void> applyTestSchema(Connection &db)
{
    if (!PostgresFixture::legacySchema())
        return applySchema(db);
    QFile legacy(QStringLiteral(QUELVO_SOURCE_DIR "/tikedit/data/schema/sqlserver-legacy.sql"));
    if (!legacy.open(QIODevice::ReadOnly))
        return Error { kErrorUnknown, QStringLiteral("cannot read ") + legacy.fileName() };
    return applySchema(db, QString::fromUtf8(legacy.readAll()));
}

} // namespace

PostgresFixture::~PostgresFixture()
{
    if (m_database.isEmpty())
        return;
    Result<Connection> admin = openAdmin();
    const Result<int> dropped
        = admin ? execute(*admin, dropDatabaseStatement(m_database)) : Result<int>(admin.error());
    // Past the test's end nothing can fail it; the warning tells who must clean the server.
    if (!dropped)
        qWarning("test database %s is left on the server: %s", qPrintable(m_database),
            qPrintable(dropped.error().message));
}

bool PostgresFixture::configured()
{
    if (sqlServer())
        return true;
    return !variable("QUELVO_PG_HOST").isEmpty() && !variable("QUELVO_PG_PORT").isEmpty()
        && !variable("QUELVO_PG_USER").isEmpty();
}

bool PostgresFixture::mustRun()
{
    return qEnvironmentVariable("CI") == QLatin1String("true") || configured();
}

bool PostgresFixture::isSqlServer()
{
    return sqlServer();
}

bool PostgresFixture::legacySchema()
{
    return sqlServer() && variable("QUELVO_MSSQL_SCHEMA") == QLatin1String("legacy");
}

bool PostgresFixture::create(QString *reason)
{
    if (!m_tried) {
        m_tried = true;
        if (!configured()) {
            m_failure = QStringLiteral("PostgreSQL not configured (QUELVO_PG_HOST, "
                                       "QUELVO_PG_PORT, QUELVO_PG_USER, QUELVO_PG_PASSWORD)");
        } else if (Result<Connection> admin = openAdmin(); !admin) {
            m_failure = QStringLiteral("cannot reach the server: ") + admin.error().message;
        } else {
            // Unquoted and lower case, so the name needs no quoting anywhere.
            const QString name
                = QStringLiteral("quelvo_test_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            if (Result<int> made = execute(*admin, createDatabaseStatement(name)); !made) {
                m_failure = QStringLiteral("CREATE DATABASE failed: ") + made.error().message;
            } else {
                m_database = name;
                Result<Connection> db = open();
                Result<void> schema = db ? applyTestSchema(*db) : Result<void>(db.error());
                if (!schema) {
                    m_failure = QStringLiteral("schema failed: ") + schema.error().message;
                }
            }
        }
    }
    if (reason)
        *reason = m_failure;
    return m_failure.isEmpty();
}

QString PostgresFixture::address() const
{
    // SQL Server: SERVER=host,port of the template, as a server box would hold it.
    if (sqlServer())
        return sqlServerAttribute(QStringLiteral("SERVER"));
    return variable("QUELVO_PG_HOST") + QLatin1Char(',') + variable("QUELVO_PG_PORT");
}

QString PostgresFixture::serverTemplate() const
{
    return sqlServer() ? sqlServerTemplate(m_database) : kTemplate.arg(m_database);
}

Settings PostgresFixture::settings(const QString &homeFolder) const
{
    Settings settings = loadSettings(homeFolder);
    settings.serverTemplate = serverTemplate();
    settings.serverLogin
        = sqlServer() ? sqlServerAttribute(QStringLiteral("UID")) : variable("QUELVO_PG_USER");
    settings.serverPassword = sqlServer() ? sqlServerAttribute(QStringLiteral("PWD"))
                                          : qEnvironmentVariable("QUELVO_PG_PASSWORD");
    return settings;
}

Result<Connection> PostgresFixture::open() const
{
    OpenOptions options;
    options.timeoutSeconds = 5;
    return Connection::open(filledTemplate(m_database), options);
}

bool PostgresFixture::createOrReport(const char *file, int line)
{
    QString reason;
    if (create(&reason))
        return true;
    if (mustRun())
        QTest::qFail(qPrintable(reason), file, line);
    else
        QTest::qSkip(qPrintable(reason), file, line);
    return false;
}
