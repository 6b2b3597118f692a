#include "signin/keyid.h"
#include "signin/md5.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

class TestMd5 : public QObject
{
    Q_OBJECT

private slots:
    void matchesIndependentDigests_data();
    void matchesIndependentDigests();
    void asciiTextIsStandardMd5_data();
    void asciiTextIsStandardMd5();
    void form16IsTheMiddleOfForm32();
    void unencodableCharactersCountAsQuestionMarks();
    void keyidFollowsTheClock_data();
    void keyidFollowsTheClock();
};

void TestMd5::matchesIndependentDigests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QFile file(QStringLiteral(QUELVO_FIXTURES_DIR "/ansi_md5.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    int row = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        QVERIFY(tab >= 0);
        QTest::addRow("%d: %s", ++row, qPrintable(line.left(qMin<qsizetype>(tab, 12))))
            << line.left(tab) << line.mid(tab + 1);
    }
    QVERIFY(row > 0);
}

void TestMd5::matchesIndependentDigests()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(md5(text, 32), digest);
}

void TestMd5::asciiTextIsStandardMd5_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("55 bytes: padding fits one block") << QByteArray(55, 'x');
    QTest::newRow("56 bytes: padding needs a second block") << QByteArray(56, 'x');
    QTest::newRow("64 bytes") << QByteArray(64, 'y');
    QTest::newRow("high ASCII range of the code page") << QByteArray("~\x7f!");
    QTest::newRow("several blocks") << QByteArray(1000, 'z');
}

void TestMd5::asciiTextIsStandardMd5()
{
    QFETCH(QByteArray, text);
    const QByteArray expected = QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
    QCOMPARE(md5(QString::fromLatin1(text), 32), QString::fromLatin1(expected));
}

void TestMd5::form16IsTheMiddleOfForm32()
{
    const QString text = QStringLiteral("刷题abc");
    QCOMPARE(md5(text, 16), md5(text, 32).mid(8, 16));
    QCOMPARE(md5(text, 0).size(), 16);
}

void TestMd5::unencodableCharactersCountAsQuestionMarks()
{
    // U+0080 has no GBK code; a lone surrogate and a character outside the plane have none
    // either (and the pair counts as two characters).
    QCOMPARE(md5(QString(QChar(0x80)) + QStringLiteral("a"), 32), md5(QStringLiteral("?a"), 32));
    QCOMPARE(md5(QString(QChar(0xD83D)), 32), md5(QStringLiteral("?"), 32));
    QCOMPARE(md5(QString::fromUtf8("x😀"), 32), md5(QStringLiteral("x??"), 32));
}

void TestMd5::keyidFollowsTheClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("lastDigit");
    QTest::newRow("december ends in 2")
        << QDateTime(QDate(2026, 12, 24), QTime(1, 5, 9)) << "202659"
        << "2";
    QTest::newRow("october ends in 0") << QDateTime(QDate(2027, 10, 1), QTime(23, 0, 0)) << "202700"
                                       << "0";
    QTest::newRow("no leading zeros, hour and day unused")
        << QDateTime(QDate(2026, 3, 9), QTime(7, 45, 30)) << "20264530"
        << "3";
}

void TestMd5::keyidFollowsTheClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, seed);
    QFETCH(QString, lastDigit);
    const QString check = QStringLiteral("4821");
    const QString value = keyid(now, check);
    QCOMPARE(value.size(), 32);
    QCOMPARE(value, md5(seed + check, 32).left(31) + lastDigit);
    QVERIFY(keyid(now, QStringLiteral("4822")) != value);
    QCOMPARE(keyid(now.addSecs(3600).addDays(1), check), value);
}

QTEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"
