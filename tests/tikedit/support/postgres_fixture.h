#pragma once

#include "data/database.h"
#include "data/result.h"
#include "data/settings.h"

#include <QString>
#include <QTest>

// A throwaway server database for one test program, reached through ODBC as Tikedit reaches a
// server. PostgreSQL through psqlODBC comes from QUELVO_PG_HOST, QUELVO_PG_PORT, QUELVO_PG_USER
// and QUELVO_PG_PASSWORD (scripts/pg-start prints them). With QUELVO_MSSQL_TEMPLATE set
// (scripts/mssql-start prints it: an "odbc:" connection string with its address and login and
// "DATABASE={database}") every test using the fixture runs against SQL Server instead: the
// database is made with QUELVO_MSSQL_COLLATION when set, and gets the legacy ntext/image schema
// (tikedit/data/schema/sqlserver-legacy.sql) when QUELVO_MSSQL_SCHEMA=legacy. The user must be
// allowed to CREATE DATABASE. create() makes a uniquely named database and applies the schema;
// the destructor drops it (forcibly, so open connections do not keep it alive).
//
//     PostgresFixture m_pg;                        // member of the test class
//     void someTest() {
//         QUELVO_REQUIRE_POSTGRES(m_pg);            // skips, or fails in CI, when unavailable
//         Settings settings = m_pg.settings(home);  // server template and login filled in
//         Result<Connection> server = openServer(settings, m_pg.address());
//     }
class PostgresFixture
{
public:
    PostgresFixture() = default;
    ~PostgresFixture();
    Q_DISABLE_COPY(PostgresFixture)

    // True when the QUELVO_PG_* variables are set.
    static bool configured();
    // True when a missing PostgreSQL is a failure: in CI or when the variables are set.
    static bool mustRun();
    // True when the server is SQL Server (QUELVO_MSSQL_TEMPLATE set), and when it has the
    // legacy ntext/image schema.
    static bool isSqlServer();
    static bool legacySchema();

    // Creates the database with the schema on the first call; later calls repeat the outcome.
    bool create(QString *reason = nullptr);
    // create(), and when it fails a skip or (where PostgreSQL must run) a failure of the current
    // test recorded at file:line. For helpers that return a value instead of void.
    bool createOrReport(const char *file, int line);
    // True after a successful create().
    bool isReady() const { return m_tried && m_failure.isEmpty(); }

    // "host,port" of the server, as a server box would hold it.
    QString address() const;
    // The database's name.
    QString databaseName() const { return m_database; }
    // Server template for this database with {host}, {port}, {uid}, {pwd} left to fill.
    QString serverTemplate() const;
    // Settings of homeFolder with serverTemplate, serverLogin and serverPassword set for it.
    Settings settings(const QString &homeFolder) const;
    // A new connection to the database.
    Result<Connection> open() const;

private:
    QString m_database;
    QString m_failure;
    bool m_tried = false;
};

// Makes the current test (or data row) skip, or fail where PostgreSQL must be present.
#define QUELVO_REQUIRE_POSTGRES(fixture)                                                           \
    do {                                                                                           \
        if (!(fixture).createOrReport(__FILE__, __LINE__))                                         \
            return;                                                                                \
    } while (false)
