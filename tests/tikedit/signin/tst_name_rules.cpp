#include "signin/name_rules.h"

#include <QTest>

class NameRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void checks_data();
    void checks();
    void administrator_data();
    void administrator();
    void nameCharacters();
};

void NameRulesTest::filter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("hash between letters") << QStringLiteral("ab#c") << QStringLiteral("abc");
    QTest::newRow("Chinese quotation marks") << QStringLiteral("“张三”") << QStringLiteral("张三");
    QTest::newRow("every filtered character")
        << QStringLiteral("a‘’“”\",，:~!#￥$%^&*()=+\\/?？[{｛]};><《》`b") << QStringLiteral("ab");
    QTest::newRow("CR LF pair") << QStringLiteral("张\r\n三") << QStringLiteral("张三");
    QTest::newRow("CR LF pair around a removed character")
        << QStringLiteral("张\r#\n三") << QStringLiteral("张三");
    QTest::newRow("kept characters")
        << QStringLiteral("Zoë 李.四'|-_9") << QStringLiteral("Zoë 李.四'|-_9");
}

void NameRulesTest::filter()
{
    QFETCH(QString, typed);
    QTEST(filterName(typed), "kept");
    QCOMPARE(filterName(filterName(typed)), filterName(typed));
}

void NameRulesTest::checks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("registration");

    const QString ok;
    const QString illegal = QStringLiteral("【错误，名字含有非法字符，请修改登录名字....】");
    const QString tooLong = QStringLiteral("【名字不能太长】请填写登录名字，建议用真名。");
    const QString noPass = QStringLiteral("【密码不能为空值】请填写登录密码。");
    const QString pw = QStringLiteral("pw");

    QTest::newRow("plain") << QStringLiteral("张三") << pw << ok << ok;
    QTest::newRow("empty name") << QString() << pw << QStringLiteral("【用户名不能为空！】")
                                << QStringLiteral("【名字不能为空值】请填写登录名字，建议用真名。");
    QTest::newRow("empty password") << QStringLiteral("张三") << QString() << noPass << noPass;
    QTest::newRow("32 characters") << QString(32, QLatin1Char('a')) << pw << ok << ok;
    QTest::newRow("33 characters") << QString(33, QLatin1Char('a')) << pw << tooLong << tooLong;
    QTest::newRow("bar") << QStringLiteral("a|b") << pw
                         << QStringLiteral("【名字有非法字条】请重新填写登录名。") << illegal;
    QTest::newRow("reserved name") << QStringLiteral("丙丁") << pw << ok
                                   << QStringLiteral("【名字错误】系统保留文字，不能注册为账号。");
    // Registration refuses what login refuses, so nobody registers a name that cannot sign in.
    for (const QChar c : QStringLiteral(",=+()~'!:[]{}/?.<>%#^&*\\ "))
        QTest::newRow(qPrintable(QStringLiteral("both refuse '") + c + QLatin1Char('\'')))
            << QStringLiteral("a") + c + QStringLiteral("b") << pw << illegal << illegal;
    // A name the box would change as it is typed is no account name either.
    for (const QChar c : QStringLiteral(";$`\"\uFF0C\u300A"))
        QTest::newRow(qPrintable(QStringLiteral("registration refuses '") + c + QLatin1Char('\'')))
            << QStringLiteral("a") + c + QStringLiteral("b") << pw << ok << illegal;
    const struct
    {
        const char *row;
        QChar c;
    } controls[] = { { "NUL", QChar(0) }, { "tab", QChar(9) }, { "LF", QChar(10) },
        { "CR", QChar(13) }, { "DEL", QChar(0x7f) }, { "C1 control", QChar(0x85) },
        { "line separator", QChar(0x2028) }, { "paragraph separator", QChar(0x2029) } };
    for (const auto &control : controls)
        QTest::newRow(qPrintable(QStringLiteral("both refuse ") + QLatin1String(control.row)))
            << QStringLiteral("演示编辑") + control.c + QStringLiteral("evil") << pw << illegal
            << illegal;

    // An input that fails two checks gets the message of the one tested first.
    QTest::newRow("order: empty name before empty password")
        << QString() << QString() << QStringLiteral("【用户名不能为空！】")
        << QStringLiteral("【名字不能为空值】请填写登录名字，建议用真名。");
    QTest::newRow("order: login's empty password before bar, registration's length first")
        << QString(33, QLatin1Char('|')) << QString() << noPass << tooLong;
    QTest::newRow("order: login's bar before length")
        << QString(33, QLatin1Char('|')) << pw
        << QStringLiteral("【名字有非法字条】请重新填写登录名。") << tooLong;
    QTest::newRow("order: empty password before characters")
        << QStringLiteral("a b") << QString() << noPass << noPass;
    QTest::newRow("order: length before characters")
        << QString(33, QLatin1Char('.')) << pw << tooLong << tooLong;
    QTest::newRow("order: reserved name before empty password")
        << QStringLiteral("丙丁") << QString() << noPass
        << QStringLiteral("【名字错误】系统保留文字，不能注册为账号。");
}

void NameRulesTest::checks()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QTEST(loginCheckFailure(name, password).value_or(QString()), "login");
    QTEST(registrationCheckFailure(name, password).value_or(QString()), "registration");
}

void NameRulesTest::administrator_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("adminlist");
    QTest::addColumn<bool>("administrator");

    QTest::newRow("one of several")
        << QStringLiteral("李四") << QStringLiteral("张三|李四,王五") << true;
    QTest::newRow("Chinese separators and blanks")
        << QStringLiteral("王五") << QStringLiteral("张三；李四， 王五\t赵六") << true;
    QTest::newRow("first part of a longer name")
        << QStringLiteral("张") << QStringLiteral("张三|李四") << false;
    QTest::newRow("empty list") << QStringLiteral("张三") << QString() << false;
    QTest::newRow("empty name") << QString() << QStringLiteral("张三||") << false;
    QTest::newRow("case matters") << QStringLiteral("admin") << QStringLiteral("Admin") << false;
}

void NameRulesTest::administrator()
{
    QFETCH(QString, name);
    QFETCH(QString, adminlist);
    QTEST(isAdministrator(name, adminlist), "administrator");
}

void NameRulesTest::nameCharacters()
{
    // Exactly the characters of names that pass the box filter unchanged and the login check.
    QString sample = QStringLiteral("张三abcXYZ019-_é\u3000\u2018\u201C\uFF0C\uFFE5\uFF1F\u300A"
                                    "|;`$\"\t\r\n\u2028\u2029\u0085");
    sample += QChar(0);
    for (ushort code = 32; code < 127; ++code)
        sample += QChar(code);
    for (const QChar c : sample) {
        const QString name = QStringLiteral("a") + c;
        const bool passes
            = filterName(name) == name && !loginCheckFailure(name, QStringLiteral("p"));
        QVERIFY2(canBeInName(c) == passes, qPrintable(QString::number(c.unicode(), 16)));
    }
}

QTEST_GUILESS_MAIN(NameRulesTest)
#include "tst_name_rules.moc"
