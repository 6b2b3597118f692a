#include "server_pair.h"
#include "sync/list_sync.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QString kAlltype = QStringLiteral("alltype");
const QString kBuylist = QStringLiteral("buylist");
const QDateTime kTime(QDate(2026, 11, 2), QTime(9, 0, 0, 5));

QVariantList bank(const QVariant &name, const QString &owner = QStringLiteral("甲"))
{
    return { owner, name, kTime, QStringLiteral("quelvo"), 3, QStringLiteral("close"), 88, 5 };
}

QVariantList purchase(const QString &user, const QString &bankName)
{
    return { user, bankName, kTime, 2, QStringLiteral("pw"), QStringLiteral("0") };
}

} // namespace

class TestListSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingBanksAreCreatedOnceExistingOnesKept();
    void nullAndEmptyBankNamesMatch();
    void purchaseKeyIsBankAndUser();
    void dryRunCountsAndWritesNothing();
    void rowTheTargetRefusesIsNamedAndTheOthersArrive();

private:
    ServerPair m_servers;
};

void TestListSync::init()
{
    QUELVO_REQUIRE_SERVER_PAIR(m_servers);
}

void TestListSync::missingBanksAreCreatedOnceExistingOnesKept()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const ListPass pass = bankListPass(true);
    QVERIFY(putRows(left, kAlltype, pass.columns,
        { bank(QStringLiteral("初中物理")), bank(QStringLiteral("A_")),
            bank(QStringLiteral("100%")),
            bank(QStringLiteral("高中数学"), QStringLiteral("左边的主人")) }));
    QVERIFY(putRows(right, kAlltype, pass.columns,
        { bank(QStringLiteral("AB")), bank(QStringLiteral("100分")),
            bank(QStringLiteral("高中数学"), QStringLiteral("右边的主人")) }));

    const PassOutcome first = syncList(left, right, pass, {});
    QCOMPARE(first.caption, QStringLiteral("向右同步成功，共创建新题库:3(题目记得同步)"));
    QCOMPARE(first.message, first.caption);
    QCOMPARE(rowCount(right, kAlltype), 6);
    const Result<QVariant> owner
        = selectValue(right, QStringLiteral("SELECT username FROM alltype WHERE mantype = ?"),
            { QStringLiteral("高中数学") });
    QCOMPARE(owner->toString(), QStringLiteral("右边的主人"));

    const PassOutcome second = syncList(left, right, pass, {});
    QCOMPARE(second.caption, QStringLiteral("向右同步成功，共创建新题库:0(题目记得同步)"));

    const PassOutcome back = syncList(right, left, bankListPass(false), {});
    QCOMPARE(back.caption, QStringLiteral("向左同步成功，共创建新题库:2(题目记得同步)"));
    QCOMPARE(back.message, QString()); // only the rightward bank pass shows a box
    QCOMPARE(tableRows(left, kAlltype, { QStringLiteral("mantype") }),
        tableRows(right, kAlltype, { QStringLiteral("mantype") }));
}

void TestListSync::nullAndEmptyBankNamesMatch()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const ListPass pass = bankListPass(true);
    QVERIFY(
        putRows(left, kAlltype, pass.columns, { bank(QVariant(QMetaType::fromType<QString>())) }));
    QVERIFY(putRows(right, kAlltype, pass.columns, { bank(QString(QLatin1String(""))) }));
    QCOMPARE(syncList(left, right, pass, {}).caption,
        QStringLiteral("向右同步成功，共创建新题库:0(题目记得同步)"));

    // A NULL name met for the first time is copied once, then found.
    Connection other = m_servers.openRight();
    QVERIFY(execute(other, QStringLiteral("DELETE FROM alltype")));
    QCOMPARE(syncList(left, right, pass, {}).caption,
        QStringLiteral("向右同步成功，共创建新题库:1(题目记得同步)"));
    QCOMPARE(syncList(left, right, pass, {}).caption,
        QStringLiteral("向右同步成功，共创建新题库:0(题目记得同步)"));
}

void TestListSync::purchaseKeyIsBankAndUser()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const ListPass pass = purchaseListPass(true);
    QVERIFY(putRows(left, kBuylist, pass.columns,
        { purchase(QStringLiteral("甲"), QStringLiteral("初中物理")),
            purchase(QStringLiteral("乙"), QStringLiteral("初中物理")),
            purchase(QStringLiteral("a_b"), QStringLiteral("初中物理")) }));
    QVERIFY(putRows(right, kBuylist, pass.columns,
        { purchase(QStringLiteral("甲"), QStringLiteral("初中物理")),
            purchase(QStringLiteral("axb"), QStringLiteral("初中物理")) }));

    const PassOutcome outcome = syncList(left, right, pass, {});
    QCOMPARE(outcome.caption, QStringLiteral("向右同步成功，共创建新购买题库记录:2"));
    QCOMPARE(outcome.message, QString());
    QCOMPARE(rowCount(right, kBuylist), 4);
    QCOMPARE(syncList(right, left, purchaseListPass(false), {}).caption,
        QStringLiteral("向左同步成功，共创建新购买题库记录:1"));
    QCOMPARE(tableRows(left, kBuylist, pass.columns), tableRows(right, kBuylist, pass.columns));
}

void TestListSync::dryRunCountsAndWritesNothing()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    const ListPass pass = bankListPass(true);
    QVERIFY(putRows(left, kAlltype, pass.columns,
        { bank(QStringLiteral("一")), bank(QStringLiteral("二")), bank(QStringLiteral("一")) }));
    SyncControl control;
    control.dryRun = true;
    const PassOutcome outcome = syncList(left, right, pass, control);
    QCOMPARE(outcome.caption,
        QStringLiteral("预览完成（没有写入任何数据）：向右同步题库列表，比对 3 行，将创建 2 行"));
    QCOMPARE(outcome.message, QString());
    QCOMPARE(rowCount(right, kAlltype), 0);
}

void TestListSync::rowTheTargetRefusesIsNamedAndTheOthersArrive()
{
    Connection left = m_servers.openLeft();
    Connection right = m_servers.openRight();
    // An older left server without the index holds a bank name that the right one's index
    // cannot take: random characters, so compression does not bring it under the entry limit.
    QVERIFY(execute(left, QStringLiteral("DROP INDEX alltype_mantype")));
    QString huge = QStringLiteral("超长");
    QRandomGenerator random(7);
    while (huge.size() < 20000)
        huge += QChar(char16_t(0x4E00 + random.bounded(0x5000)));
    const ListPass pass = bankListPass(true);
    QVERIFY(putRows(left, kAlltype, pass.columns,
        { bank(QStringLiteral("甲库")), bank(QStringLiteral("乙库")), bank(huge),
            bank(QStringLiteral("丙库")) }));

    for (int run = 0; run < 2; ++run) {
        const PassOutcome outcome = syncList(left, right, pass, {});
        QCOMPARE(outcome.end, PassEnd::Failed);
        QVERIFY(outcome.warning);
        QCOMPARE(outcome.caption,
            QStringLiteral("%1/4)正在向右同步题库名称列表alltype.. - 有 1 行没有写入")
                .arg(run == 0 ? 3 : 0));
        QVERIFY2(outcome.message.contains(QStringLiteral("创建 %1 行").arg(run == 0 ? 3 : 0))
                && outcome.message.contains(
                    QStringLiteral("【%1…（共 20000 字）】").arg(huge.left(40)))
                && outcome.message.contains(QStringLiteral("index row")),
            qPrintable(outcome.message));
        QCOMPARE(rowCount(right, kAlltype), 3);
    }
}

QTEST_GUILESS_MAIN(TestListSync)
#include "tst_list_sync.moc"
