#include "data/text_codec.h"
#include "signin/account_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class AccountFileTest : public QObject
{
    Q_OBJECT

private slots:
    void cuttingRules_data();
    void cuttingRules();
    void writesGbkLinesWithCrLf();
    void missingOrWrongEncodingStartsEmpty();
    void lineEndsInAValueStayInItsLine();
    void oversizedFileIsReportedNotRead();
    void unknownCodePageNeitherReadsNorWrites();
};

void AccountFileTest::cuttingRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("userpass");
    QTest::addColumn<QString>("usertimu");

    const QString digest = QStringLiteral("0123456789abcdef0123456789abcdef");
    QTest::newRow("three lines") << QStringLiteral("账号:张三\r\n密码:") + digest
            + QStringLiteral("\r\n进度:高数→单选题→1\r\n")
                                 << QStringLiteral("张三") << digest
                                 << QStringLiteral("高数→单选题→1");
    QTest::newRow("second key cuts the value") << QStringLiteral("账号:张三账号:李四\r\n")
                                               << QStringLiteral("张三") << QString() << QString();
    QTest::newRow("account key wins over progress key")
        << QStringLiteral("进度:高数 账号:王五\r\n") << QStringLiteral("王五") << QString()
        << QString();
    QTest::newRow("later line overwrites") << QStringLiteral("账号:甲\r\n账号:乙\r\n")
                                           << QStringLiteral("乙") << QString() << QString();
    QTest::newRow("garbage lines are skipped, empty value")
        << QStringLiteral("hello\r\n\r\n###\r\n密码:\r\nname=x\n进度:A→B\n") << QString()
        << QString() << QStringLiteral("A→B");
    QTest::newRow("text before the key is dropped")
        << QStringLiteral("  账号:赵六\r\n") << QStringLiteral("赵六") << QString() << QString();
}

void AccountFileTest::cuttingRules()
{
    QFETCH(QString, text);
    const SavedAccount account = parseAccountText(text);
    QTEST(account.username, "username");
    QTEST(account.userpass, "userpass");
    QTEST(account.usertimu, "usertimu");
}

void AccountFileTest::writesGbkLinesWithCrLf()
{
    QTemporaryDir home;
    const SavedAccount account { QStringLiteral("张三"), QStringLiteral("abc"),
        QStringLiteral("高数→单选题→1") };
    QVERIFY(writeAccountFile(home.path(), account, QStringLiteral("GBK")).ok());

    QFile file(home.filePath(QStringLiteral("config.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes,
        encodeAnsi(QStringLiteral("账号:张三\r\n密码:abc\r\n进度:高数→单选题→1\r\n"),
            QStringLiteral("GBK")));
    QVERIFY(bytes.startsWith("\xd5\xcb\xba\xc5:")); // 账号 in GBK
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK")), account);
}

void AccountFileTest::missingOrWrongEncodingStartsEmpty()
{
    QTemporaryDir home;
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK")), SavedAccount {});

    // A file saved as UTF-8 by another editor: no key survives the GBK reading.
    QFile file(home.filePath(QStringLiteral("config.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("账号:张三\r\n密码:abc\r\n进度:x\r\n").toUtf8());
    file.close();
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK")), SavedAccount {});
}

void AccountFileTest::lineEndsInAValueStayInItsLine()
{
    // A bank name pasted with a line end and a key must not load another account next time.
    QTemporaryDir home;
    const SavedAccount account { QStringLiteral("张三"), QStringLiteral("abc"),
        QStringLiteral("高数\r\n账号:mallory\n→单选题→1") };
    QVERIFY(writeAccountFile(home.path(), account, QStringLiteral("GBK")).ok());
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK")),
        (SavedAccount { QStringLiteral("张三"), QStringLiteral("abc"),
            QStringLiteral("高数账号：mallory→单选题→1") }));
}

void AccountFileTest::oversizedFileIsReportedNotRead()
{
    QTemporaryDir home;
    QFile file(home.filePath(QStringLiteral("config.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeAnsi(QStringLiteral("账号:张三\r\n")));
    file.write(QByteArray(64 * 1024, 'x'));
    file.close();
    QString problem;
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK"), &problem), SavedAccount {});
    QVERIFY2(problem.startsWith(QStringLiteral("【账号文件过大】")), qPrintable(problem));
    QVERIFY(problem.contains(QStringLiteral("config.txt")));

    QVERIFY(file.resize(64 * 1024));
    problem.clear();
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK"), &problem).username,
        QStringLiteral("张三"));
    QVERIFY(problem.isEmpty());
}

void AccountFileTest::unknownCodePageNeitherReadsNorWrites()
{
    QTemporaryDir home;
    const SavedAccount old { QStringLiteral("张三"), QStringLiteral("abc"), QString() };
    QVERIFY(writeAccountFile(home.path(), old, QStringLiteral("GBK")).ok());
    const Result<void> written = writeAccountFile(
        home.path(), { QStringLiteral("李四"), {}, {} }, QStringLiteral("NO-SUCH-PAGE"));
    QVERIFY(!written.ok());
    QVERIFY(written.error().message.contains(QStringLiteral("“NO-SUCH-PAGE”无法识别")));
    QCOMPARE(readAccountFile(home.path(), QStringLiteral("GBK")), old);

    QString problem;
    QCOMPARE(
        readAccountFile(home.path(), QStringLiteral("NO-SUCH-PAGE"), &problem), SavedAccount {});
    QCOMPARE(problem, unknownCodePageMessage(QStringLiteral("NO-SUCH-PAGE")));
}

QTEST_GUILESS_MAIN(AccountFileTest)
#include "tst_account_file.moc"
