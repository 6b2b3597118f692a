#include "data/schema.h"

#include "data_model_columns.h"
#include "sqlite_home_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Column names of every CREATE TABLE in a schema text, by table, in written order.
QMap<QString, QStringList> tablesOf(const QString &sql)
{
    QMap<QString, QStringList> tables;
    static const QRegularExpression table(
        QStringLiteral("CREATE TABLE (?:IF NOT EXISTS )?(\\w+) \\((.*?)\\n\\);"),
        QRegularExpression::DotMatchesEverythingOption);
    auto matches = table.globalMatch(sql);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QStringList columns;
        for (const QString &line : match.captured(2).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("--")))
                columns << trimmed.section(QLatin1Char(' '), 0, 0);
        }
        tables.insert(match.captured(1), columns);
    }
    return tables;
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void statementsSplitAtLineEndSemicolons()
    {
        const QString sql = QStringLiteral("-- heading; not a statement\r\n"
                                           "CREATE TABLE a (\r\n  x TEXT\r\n);\r\n"
                                           "\r\n"
                                           "IF OBJECT_ID(N'b') IS NULL\n"
                                           "CREATE TABLE b (y int);\n"
                                           "  ;\n"
                                           "SELECT 'a;b' FROM c");
        QCOMPARE(splitSqlStatements(sql),
            QStringList({ "CREATE TABLE a (\n  x TEXT\n)",
                "IF OBJECT_ID(N'b') IS NULL\nCREATE TABLE b (y int)", "SELECT 'a;b' FROM c" }));
    }

    void everyDialectHasTheWholeDataModel_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("local");
        QTest::newRow("sqlite") << int(Dialect::Sqlite) << true;
        QTest::newRow("postgresql") << int(Dialect::PostgreSql) << false;
        QTest::newRow("sqlserver") << int(Dialect::SqlServer) << false;
    }
    void everyDialectHasTheWholeDataModel()
    {
        QFETCH(int, dialect);
        QFETCH(bool, local);
        const QMap<QString, QStringList> tables = tablesOf(schemaSql(Dialect(dialect)));
        QCOMPARE(tables.keys(), QStringList({ "alltype", "buylist", "conf", "timu", "users" }));
        QCOMPARE(tables.value("timu"), local ? kTimuColumns + QStringList { "sid" } : kTimuColumns);
        QCOMPARE(tables.value("alltype"), kAlltypeColumns);
        QCOMPARE(tables.value("users"), kUsersColumns);
        QCOMPARE(tables.value("buylist"), kBuylistColumns);
        QCOMPARE(tables.value("conf"), kConfColumns);
    }

    void sqlServerSchemaKeepsWholeValues()
    {
        const QString sql = schemaSql(Dialect::SqlServer);
        for (const char *picture :
            { "QJPG", "AJPG", "BJPG", "CJPG", "DJPG", "EJPG", "FJPG", "WJPG" })
            QVERIFY2(
                sql.contains(QLatin1String(picture) + QLatin1String(" varbinary(max)")), picture);
        for (const char *text : { "QUESTION", "SA", "SF", "answer", "why0" })
            QVERIFY2(sql.contains(QLatin1String(text) + QLatin1String(" nvarchar(max)")), text);
        QCOMPARE(sql.count(QStringLiteral("IDENTITY(1,1) PRIMARY KEY")), 2);
        // Every statement guards itself, so the script can run on a database that has the tables.
        for (const QString &statement : splitSqlStatements(sql))
            QVERIFY2(statement.startsWith(QLatin1String("IF ")), qPrintable(statement));
    }

    // The tests' legacy schema (ntext, image, a trigger) holds the same tables and columns.
    void legacySqlServerSchemaMirrorsTheCurrentOne()
    {
        QFile file(QStringLiteral(QUELVO_SOURCE_DIR "/tikedit/data/schema/sqlserver-legacy.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString legacy = QString::fromUtf8(file.readAll());
        QCOMPARE(tablesOf(legacy), tablesOf(schemaSql(Dialect::SqlServer)));
        QVERIFY(!legacy.contains(QLatin1String("nvarchar")));
        QVERIFY(!legacy.contains(QLatin1String("varbinary")));
        for (const QString &statement : splitSqlStatements(legacy))
            QVERIFY2(statement.startsWith(QLatin1String("IF ")), qPrintable(statement));
    }

    void noSchemaForOtherEngines()
    {
        QVERIFY(schemaSql(Dialect::Access).isEmpty());
        QVERIFY(schemaSql(Dialect::Unknown).isEmpty());
    }

    void failingStatementIsNamed()
    {
        SqliteHome home;
        Result<Connection> db = home.createServer(QStringLiteral("127.0.0.1,3"));
        QVERIFY(db.ok());
        const Result<void> applied = applySchema(*db,
            QStringLiteral("CREATE TABLE ok1 (a TEXT);\nCREATE TABLE broken (;\n"
                           "CREATE TABLE never (a TEXT);\n"));
        QVERIFY(!applied.ok());
        QVERIFY2(applied.error().message.contains(QStringLiteral("CREATE TABLE broken")),
            qPrintable(applied.error().message));
        QVERIFY(db->database().tables().contains(QStringLiteral("ok1")));
        QVERIFY(!db->database().tables().contains(QStringLiteral("never")));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
