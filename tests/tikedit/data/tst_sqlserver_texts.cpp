#include "data/query.h"
#include "data/sqlserver_texts.h"

#include <QTest>

namespace {

const QString kShort = QStringLiteral("CAST(CAST(? AS varbinary(max)) AS nvarchar(4000))");
const QString kLong = QStringLiteral("CAST(CAST(? AS varbinary(max)) AS nvarchar(max))");

QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

} // namespace

class TestSqlServerTexts : public QObject
{
    Q_OBJECT

private slots:
    void placeholdersOfTextsConvertOnTheServer_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("expected");

        QTest::newRow("text and number")
            << QStringLiteral("SELECT id FROM timu WHERE mantype = ? AND id2 = ?")
            << QVariantList { QStringLiteral("物理"), 3 }
            << QStringLiteral("SELECT id FROM timu WHERE mantype = ") + kShort
                + QStringLiteral(" AND id2 = ?");
        QTest::newRow("bytes stay bytes")
            << QStringLiteral("UPDATE timu SET QJPG = ? WHERE id = ?")
            << QVariantList { QByteArray("\x01\x02"), 1 }
            << QStringLiteral("UPDATE timu SET QJPG = ? WHERE id = ?");
        QTest::newRow("quoted question marks are no placeholders")
            << QStringLiteral("SELECT '?', [a?b], \"c?\", 'it''s ?' /* ? */ FROM t -- ?\nWHERE x "
                              "LIKE ? ESCAPE '\\'")
            << QVariantList { QStringLiteral("a") }
            << QStringLiteral(
                   "SELECT '?', [a?b], \"c?\", 'it''s ?' /* ? */ FROM t -- ?\nWHERE x LIKE ")
                + kShort + QStringLiteral(" ESCAPE '\\'");
        QTest::newRow("a long text is nvarchar(max)")
            << QStringLiteral("INSERT INTO timu (QUESTION) VALUES (?)")
            << QVariantList { QString(kShortTextUnits + 1, QLatin1Char('x')) }
            << QStringLiteral("INSERT INTO timu (QUESTION) VALUES (") + kLong + QStringLiteral(")");
        QTest::newRow("count mismatch leaves the statement alone") << QStringLiteral(
            "SELECT ?, ?") << QVariantList { QStringLiteral("a") } << QStringLiteral("SELECT ?, ?");
    }

    void placeholdersOfTextsConvertOnTheServer()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, binds);
        QFETCH(QString, expected);
        QCOMPARE(withUnicodeTexts(sql, binds).sql, expected);
    }

    void textsTravelAsUtf16Bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("abc 'x' %_[");
        QTest::newRow("GBK Chinese") << QStringLiteral("物理试题");
        QTest::newRow("outside the BMP") << QStringLiteral("𠮷测试😀");
        QTest::newRow("euro") << QStringLiteral("€");
    }

    void textsTravelAsUtf16Bytes()
    {
        QFETCH(QString, text);
        const BoundStatement statement = withUnicodeTexts(QStringLiteral("SELECT ?"), { text });
        QCOMPARE(statement.binds.size(), 1);
        QCOMPARE(statement.binds.first().metaType(), QMetaType::fromType<QByteArray>());
        QCOMPARE(statement.binds.first().toByteArray(), utf16le(text));
    }

    void nullAndEmptyTextsKeepTheirMeaning()
    {
        const BoundStatement statement = withUnicodeTexts(
            QStringLiteral("SELECT ?, ?"), { nullText(), QVariant(QStringLiteral("")) });
        // A null binds as NULL, an empty text as an empty value.
        QVERIFY(statement.binds.at(0).toByteArray().isNull());
        QVERIFY(!statement.binds.at(1).toByteArray().isNull());
        QVERIFY(statement.binds.at(1).toByteArray().isEmpty());
    }

    void storedTimesCompareAtTheCoarserPrecision_data()
    {
        QTest::addColumn<int>("firstMs");
        QTest::addColumn<int>("secondMs");
        QTest::addColumn<bool>("sqlServer");
        QTest::addColumn<bool>("same");
        // datetime stores .000, .003, .007 …: what SQLite keeps as .001 reads back as .000.
        QTest::newRow("sqlite 1 ms against datetime .000") << 1 << 0 << true << true;
        QTest::newRow("datetime .997 read back as 996") << 998 << 996 << true << true;
        QTest::newRow("datetime ticks apart") << 990 << 994 << true << false;
        QTest::newRow("milliseconds elsewhere") << 1 << 0 << false << false;
    }

    void storedTimesCompareAtTheCoarserPrecision()
    {
        QFETCH(int, firstMs);
        QFETCH(int, secondMs);
        QFETCH(bool, sqlServer);
        QFETCH(bool, same);
        const QDateTime base(QDate(2026, 5, 17), QTime(23, 59, 59));
        const Dialect other = sqlServer ? Dialect::SqlServer : Dialect::PostgreSql;
        QCOMPARE(storedTimeKey(base.addMSecs(firstMs), Dialect::Sqlite, other)
                == storedTimeKey(base.addMSecs(secondMs), Dialect::Sqlite, other),
            same);
    }
};

QTEST_GUILESS_MAIN(TestSqlServerTexts)
#include "tst_sqlserver_texts.moc"
