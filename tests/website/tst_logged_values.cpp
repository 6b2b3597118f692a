#include "escaped_text.h"
#include "secret_mask.h"

#include <QTest>

// What the site's log shows of values a client chose: one line each, never a secret.
class TestLoggedValues : public QObject
{
    Q_OBJECT

private slots:
    void namesEndAtTheFirstCharacterNoNameHolds_data();
    void namesEndAtTheFirstCharacterNoNameHolds();
    void secretsAreMasked_data();
    void secretsAreMasked();
};

void TestLoggedValues::namesEndAtTheFirstCharacterNoNameHolds_data()
{
    const QString digest = QStringLiteral("0123456789abcdef0123456789abcdef");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a name") << QStringLiteral("演示编辑") << QStringLiteral("演示编辑");
    QTest::newRow("kept characters") << QStringLiteral("A-b_9é") << QStringLiteral("A-b_9é");
    QTest::newRow("a digest smuggled after ;")
        << QStringLiteral("演示编辑;userpass=") + digest << QStringLiteral("演示编辑…");
    QTest::newRow("a second line")
        << QStringLiteral("张三\r\nlogin 李四 -> ok") << QStringLiteral("张三…");
    QTest::newRow("line separator")
        << QStringLiteral("张三") + QChar(0x2028) + QStringLiteral("x") << QStringLiteral("张三…");
    QTest::newRow("NUL") << QStringLiteral("张三") + QChar(0) + QStringLiteral("x")
                         << QStringLiteral("张三…");
    QTest::newRow("space") << QStringLiteral("张 三") << QStringLiteral("张…");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a…");
    QTest::newRow("nothing of a name") << QStringLiteral("%00") << QStringLiteral("…");
    QTest::newRow("longer than a name")
        << QString(40, QLatin1Char('x')) << QString(32, QLatin1Char('x')) + QStringLiteral("…");
    QTest::newRow("empty") << QString() << QString();
}

void TestLoggedValues::namesEndAtTheFirstCharacterNoNameHolds()
{
    QFETCH(QString, name);
    QFETCH(QString, logged);
    QCOMPARE(nameForLog(name), logged);
}

void TestLoggedValues::secretsAreMasked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::newRow("PWD=") << QStringLiteral("DRIVER={X};UID=sa;PWD=Geheim-91;DATABASE=ag2")
                          << QStringLiteral("DRIVER={X};UID=sa;PWD=***;DATABASE=ag2");
    QTest::newRow("braced, with ; and a doubled }") << QStringLiteral(
        "PWD={Ge;heim}}-91};DATABASE=ag2") << QStringLiteral("PWD=***;DATABASE=ag2");
    QTest::newRow("a key ending in PASSWORD")
        << QStringLiteral("SSLPASSWORD = Geheim-91") << QStringLiteral("SSLPASSWORD = ***");
    QTest::newRow("userpass inside a bank name") << QStringLiteral(
        "题库 -> ok x;userpass=0123abcd&keyid=K") << QStringLiteral("题库 -> ok x;userpass=***");
    QTest::newRow("UserPass in any case")
        << QStringLiteral("a UserPass=0123") << QStringLiteral("a UserPass=***");
    QTest::newRow("nothing secret")
        << QStringLiteral("张三 -> passerr") << QStringLiteral("张三 -> passerr");
}

void TestLoggedValues::secretsAreMasked()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(maskSecrets(text), masked);
}

QTEST_GUILESS_MAIN(TestLoggedValues)
#include "tst_logged_values.moc"
