#include "postgres_fixture.h"

#include "data/query.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

QString variable(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

// As every PostgreSQL template of ours: bytea read as bytes, and one round trip a statement.
const QString kTemplate = QStringLiteral(
    "odbc:DRIVER={PostgreSQL Unicode};SERVER={host};PORT={port};UID={uid};PWD={pwd};"
    "DATABASE=%1;ByteaAsLongVarBinary=1;UseServerSidePrepare=0");

QString filledTemplate(const QString &database)
{
    TemplateValues values;
    values.address = variable("QUELVO_PG_HOST") + QLatin1Char(',') + variable("QUELVO_PG_PORT");
    values.uid = variable("QUELVO_PG_USER");
    values.pwd = qEnvironmentVariable("QUELVO_PG_PASSWORD");
    return fillTemplate(kTemplate.arg(database), values);
}

Result<Connection> openAdmin()
{
    OpenOptions options;
    options.timeoutSeconds = 5;
    return Connection::open(filledTemplate(QStringLiteral("postgres")), options);
}

} // namespace

PostgresFixture::~PostgresFixture()
{
    if (m_database.isEmpty())
        return;
    Result<Connection> admin = openAdmin();
    const Result<int> dropped = admin
        ? execute(*admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database))
        : Result<int>(admin.error());
    // Past the test's end nothing can fail it; the warning tells who must clean the server.
    if (!dropped)
        qWarning("test database %s is left on the server: %s", qPrintable(m_database),
            qPrintable(dropped.error().message));
}

bool PostgresFixture::configured()
{
    return !variable("QUELVO_PG_HOST").isEmpty() && !variable("QUELVO_PG_PORT").isEmpty()
        && !variable("QUELVO_PG_USER").isEmpty();
}

bool PostgresFixture::mustRun()
{
    return qEnvironmentVariable("CI") == QLatin1String("true") || configured();
}

bool PostgresFixture::create(QString *reason)
{
    if (!m_tried) {
        m_tried = true;
        if (!configured()) {
            m_failure = QStringLiteral("PostgreSQL not configured (QUELVO_PG_HOST, "
                                       "QUELVO_PG_PORT, QUELVO_PG_USER, QUELVO_PG_PASSWORD)");
        } else if (Result<Connection> admin = openAdmin(); !admin) {
            m_failure = QStringLiteral("cannot reach PostgreSQL: ") + admin.error().message;
        } else {
            // Unquoted and lower case, so the name needs no quoting anywhere.
            const QString name
                = QStringLiteral("quelvo_test_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            if (Result<int> made = execute(*admin,
                    QStringLiteral("CREATE DATABASE %1 ENCODING "
                                   "'UTF8' TEMPLATE template0")
                        .arg(name));
                !made) {
                m_failure = QStringLiteral("CREATE DATABASE failed: ") + made.error().message;
            } else {
                m_database = name;
                Result<Connection> db = open();
                Result<void> schema = db ? applySchema(*db) : Result<void>(db.error());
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
    return variable("QUELVO_PG_HOST") + QLatin1Char(',') + variable("QUELVO_PG_PORT");
}

QString PostgresFixture::serverTemplate() const
{
    return kTemplate.arg(m_database);
}

Settings PostgresFixture::settings(const QString &homeFolder) const
{
    Settings settings = loadSettings(homeFolder);
    settings.serverTemplate = serverTemplate();
    settings.serverLogin = variable("QUELVO_PG_USER");
    settings.serverPassword = qEnvironmentVariable("QUELVO_PG_PASSWORD");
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
