#include "keyid_window.h"
#include "signin/keyid.h"

#include <QTest>

namespace {

const QString kConstant = QStringLiteral("5064");

// A fixed moment, so every row sees the same clock; a few seconds before a minute (and an hour)
// ends, so the window reaches into the next minute's table.
QDateTime moment()
{
    return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 57));
}

// Whether some second within toleranceSeconds of now gives value.
bool sharedWithin(const QString &value, const QDateTime &now, int toleranceSeconds)
{
    for (int k = -toleranceSeconds; k <= toleranceSeconds; ++k) {
        if (keyid(now.addSecs(k), kConstant) == value)
            return true;
    }
    return false;
}

} // namespace

// The keyid values the site accepts around its clock, against keyid() as Tikedit builds them.
class TestKeyidWindow : public QObject
{
    Q_OBJECT

private slots:
    void acceptsTheClientsClockWithinTheTolerance_data();
    void acceptsTheClientsClockWithinTheTolerance();
    void junkAndOtherConstantsAreRefused();
    void zeroToleranceAcceptsOnlyTheSameSecond();
    void aLaterMinuteStillAcceptsItsOwnValues();
};

void TestKeyidWindow::acceptsTheClientsClockWithinTheTolerance_data()
{
    QTest::addColumn<int>("offsetSeconds");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same second") << 0 << true;
    QTest::newRow("next year's first seconds") << 4 << true;
    QTest::newRow("5 minutes behind") << -300 << true;
    QTest::newRow("5 minutes ahead") << 300 << true;
    QTest::newRow("5 minutes and 1 s behind") << -301 << false;
    QTest::newRow("5 minutes and 1 s ahead") << 301 << false;
    QTest::newRow("20 minutes behind") << -1200 << false;
}

void TestKeyidWindow::acceptsTheClientsClockWithinTheTolerance()
{
    QFETCH(int, offsetSeconds);
    QFETCH(bool, accepted);
    const KeyidWindow window(kConstant, 5);
    const QString sent = keyid(moment().addSecs(offsetSeconds), kConstant);
    // Minute and second are joined without a separator ("2"+"13" and "21"+"3"), so a value
    // from outside may equal one inside: then it is accepted, and rightly so.
    QCOMPARE(window.accepts(sent, moment()), accepted || sharedWithin(sent, moment(), 300));
}

void TestKeyidWindow::junkAndOtherConstantsAreRefused()
{
    const KeyidWindow window(kConstant, 5);
    const QString good = keyid(moment(), kConstant);
    QVERIFY(window.accepts(good, moment()));
    QVERIFY(!window.accepts(keyid(moment(), QStringLiteral("7391")), moment()));
    QVERIFY(!window.accepts(QString(), moment()));
    QVERIFY(!window.accepts(good.left(31), moment()));
    QVERIFY(!window.accepts(good + QLatin1Char('0'), moment()));
    QVERIFY(!window.accepts(good.toUpper(), moment()));
    QVERIFY(!window.accepts(QString(32, QLatin1Char('0')), moment()));
}

void TestKeyidWindow::zeroToleranceAcceptsOnlyTheSameSecond()
{
    const KeyidWindow window(kConstant, 0);
    QVERIFY(window.accepts(keyid(moment(), kConstant), moment()));
    const QString nextSecond = keyid(moment().addSecs(1), kConstant);
    QCOMPARE(window.accepts(nextSecond, moment()), sharedWithin(nextSecond, moment(), 0));
}

void TestKeyidWindow::aLaterMinuteStillAcceptsItsOwnValues()
{
    // The table of one minute must not be used for the next.
    const KeyidWindow window(kConstant, 1);
    const QDateTime later = moment().addSecs(3600 + 125);
    QVERIFY(window.accepts(keyid(moment(), kConstant), moment()));
    QVERIFY(window.accepts(keyid(later, kConstant), later));
    const QString stale = keyid(moment(), kConstant);
    QCOMPARE(window.accepts(stale, later), sharedWithin(stale, later, 60));
    QVERIFY(window.accepts(keyid(moment(), kConstant), moment()));
}

QTEST_GUILESS_MAIN(TestKeyidWindow)
#include "tst_keyid_window.moc"
