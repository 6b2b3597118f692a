#include "question_values.h"
#include "server_pair.h"
#include "site_process.h"
#include "sync/question_sync.h"
#include "sync/statistics_upload.h"
#include "sync/website_reply.h"

#include <QTcpServer>
#include <QTest>

namespace {

// The check constant the site was given, so it accepts the uploads' keyids.
const QString kKeyidConstant = QStringLiteral("4826");
const QStringList kBankColumns = { QStringLiteral("mantype") };

bool addBanks(Connection &db, const QStringList &names)
{
    QList<QVariantList> rows;
    for (const QString &name : names)
        rows << QVariantList { name };
    return putRows(db, QStringLiteral("alltype"), kBankColumns, rows);
}

QStringList numberedBanks(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("题库%1").arg(i);
    return names;
}

} // namespace

class TestStatisticsUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void banksGoInRequestsOfTwenty_data();
    void banksGoInRequestsOfTwenty();
    void countsAndNamesArriveIntact();
    void unsendableNamesAreSkippedAndNamed();
    void websiteDownIsCountedInTheMessage();
    void errorStatusCountsAsNotReceived();
    void longRequestsAreSplitAndEveryBankArrives();
    void dryRunSendsNothing();

private:
    WebsiteReply send(const QString &pathAndQuery);
    // The uploads the site recorded, one line each.
    QStringList recordedUploads();

    ServerPair m_servers;
    QTemporaryDir m_dir;
    QString m_ini;
    SiteProcess m_site;
    QStringList m_requests;
};

void TestStatisticsUpload::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ini = m_dir.filePath(QStringLiteral("site.ini"));
    QVERIFY(writeTextFile(m_ini,
        QStringLiteral("[database]\ntemplate=sqlite:{home}/none.sqlite\n[records]\nfile=%1\n"
                       "[keyid]\nconstant=%2\n")
            .arg(m_dir.filePath(QStringLiteral("records.jsonl")), kKeyidConstant)));
    QVERIFY2(m_site.start(m_ini), qPrintable(m_site.error()));
}

void TestStatisticsUpload::init()
{
    m_requests.clear();
    QUELVO_REQUIRE_SERVER_PAIR(m_servers);
}

WebsiteReply TestStatisticsUpload::send(const QString &pathAndQuery)
{
    m_requests << pathAndQuery;
    return fetchReply(m_site.baseUrl(), pathAndQuery, 10000);
}

QStringList TestStatisticsUpload::recordedUploads()
{
    const SiteCommand list = runSiteCommand(
        { QStringLiteral("--config"), m_ini, QStringLiteral("list"), QStringLiteral("uploads") });
    return list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestStatisticsUpload::banksGoInRequestsOfTwenty_data()
{
    QTest::addColumn<int>("banks");
    QTest::addColumn<int>("requests");
    QTest::newRow("45 banks") << 45 << 3;
    QTest::newRow("20 banks") << 20 << 1;
    QTest::newRow("no banks") << 0 << 0;
}

void TestStatisticsUpload::banksGoInRequestsOfTwenty()
{
    QFETCH(int, banks);
    QFETCH(int, requests);
    Connection left = m_servers.openLeft();
    QVERIFY(addBanks(left, numberedBanks(banks) + QStringList { QString(QLatin1String("")) }));

    const PassOutcome outcome = uploadStatistics(
        left, [this](const QString &request) { return send(request); }, kKeyidConstant, {});
    QCOMPARE(m_requests.size(), requests);
    QCOMPARE(
        outcome.message, QStringLiteral("已把左边服务器题库题型统计数据发送%1条到网站").arg(banks));
    QCOMPARE(outcome.report.count(QStringLiteral("□发送数据:↓↓↓")), requests);
    if (banks == 0)
        QCOMPARE(outcome.report, QString());
    if (banks == 45) {
        QVERIFY(outcome.report.contains(QStringLiteral("|题库41,0,0,0,0,0|题库42")));
        QVERIFY(outcome.report.endsWith(QStringLiteral("已收到5个题库的统计数据。")));
    }
}

void TestStatisticsUpload::countsAndNamesArriveIntact()
{
    Connection left = m_servers.openLeft();
    const QString name = QStringLiteral("C++ & 数学#1");
    QVERIFY(addBanks(left, { name, QStringLiteral("空库") }));
    QVERIFY(putRows(left, QStringLiteral("timu"), kQuestionColumns,
        { questionValues(name, QStringLiteral("一"), QStringLiteral("单选题")),
            questionValues(name, QStringLiteral("二"), QStringLiteral("单选题")),
            questionValues(name, QStringLiteral("三"), QStringLiteral("判断题")),
            questionValues(name, QStringLiteral("四"), QStringLiteral("应用题")),
            questionValues(name, QStringLiteral("五"), QStringLiteral("其他")),
            questionValues(
                QStringLiteral("C++ & 数学#"), QStringLiteral("六"), QStringLiteral("单选题")) }));

    const PassOutcome outcome = uploadStatistics(
        left, [this](const QString &request) { return send(request); }, kKeyidConstant, {});
    const QString payload = QStringLiteral("|C++ & 数学#1,2,0,1,0,1|空库,0,0,0,0,0");
    QVERIFY2(outcome.report.startsWith(QStringLiteral("\r\n\r\n□发送数据:↓↓↓\r\n") + payload
                 + QStringLiteral("\r\n△服务器返回结果:\r\n")),
        qPrintable(outcome.report));
    const SiteCommand list = runSiteCommand(
        { QStringLiteral("--config"), m_ini, QStringLiteral("list"), QStringLiteral("uploads") });
    QVERIFY2(
        list.out.contains(QStringLiteral("alltxt=") + payload), qPrintable(list.out + list.err));
}

void TestStatisticsUpload::unsendableNamesAreSkippedAndNamed()
{
    Connection left = m_servers.openLeft();
    QVERIFY(addBanks(
        left, { QStringLiteral("甲|乙"), QStringLiteral("一,二"), QStringLiteral("好名字") }));
    const PassOutcome outcome = uploadStatistics(
        left, [this](const QString &request) { return send(request); }, kKeyidConstant, {});
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(outcome.message, QStringLiteral("已把左边服务器题库题型统计数据发送1条到网站"));
    QVERIFY(outcome.report.contains(QStringLiteral("【甲|乙】")));
    QVERIFY(outcome.report.contains(QStringLiteral("【一,二】")));
    QVERIFY(outcome.report.contains(QStringLiteral("\r\n|好名字,0,0,0,0,0\r\n")));
}

void TestStatisticsUpload::websiteDownIsCountedInTheMessage()
{
    Connection left = m_servers.openLeft();
    QVERIFY(addBanks(left, numberedBanks(45)));
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    const PassOutcome outcome = uploadStatistics(left,
        [&closed](const QString &request) { return fetchReply(closed, request, 5000); },
        kKeyidConstant, {});
    QCOMPARE(outcome.message,
        QStringLiteral(
            "已把左边服务器题库题型统计数据发送45条到网站，其中 3 批（45 条）网站没有回复"
            "或回复了错误，网站可能没有收到：请检查网站后再发送一次。"));
    QVERIFY(outcome.warning);
    QVERIFY(outcome.report.endsWith(QStringLiteral("|题库45,0,0,0,0,0\r\n△服务器返回结果:\r\n")));
}

void TestStatisticsUpload::errorStatusCountsAsNotReceived()
{
    Connection left = m_servers.openLeft();
    QVERIFY(addBanks(left, numberedBanks(25)));
    // A website address with a wrong folder: the site answers every upload with 404.
    const QString wrongFolder = m_site.baseUrl() + QStringLiteral("/old");
    const PassOutcome outcome = uploadStatistics(left,
        [&wrongFolder](const QString &request) { return fetchReply(wrongFolder, request, 5000); },
        kKeyidConstant, {});
    QCOMPARE(outcome.message,
        QStringLiteral(
            "已把左边服务器题库题型统计数据发送25条到网站，其中 2 批（25 条）网站没有回复"
            "或回复了错误，网站可能没有收到：请检查网站后再发送一次。"));
    QVERIFY(outcome.warning);
    QCOMPARE(outcome.report.count(QStringLiteral("网站回复了错误 HTTP 404")), 2);
}

void TestStatisticsUpload::longRequestsAreSplitAndEveryBankArrives()
{
    Connection left = m_servers.openLeft();
    // Twenty names of 300 Chinese characters: 2,700 bytes each once encoded, 54 KB together.
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("题库%1").arg(i) + QString(300, QChar(0x7269));
    QVERIFY(addBanks(left, names));
    // A website that takes shorter requests than we plan for refuses longer ones with 414.
    const auto strict = [this](const QString &request) {
        if (request.size() > 4000) {
            m_requests << request;
            return WebsiteReply { 414, QString() };
        }
        return send(request);
    };
    const PassOutcome outcome = uploadStatistics(left, strict, kKeyidConstant, {});
    QCOMPARE(outcome.message, QStringLiteral("已把左边服务器题库题型统计数据发送20条到网站"));
    QVERIFY(!outcome.warning);
    for (const QString &request : std::as_const(m_requests))
        QVERIFY2(request.size() <= kMaxRequestBytes, qPrintable(QString::number(request.size())));
    QVERIFY(m_requests.size() > 10);
    const QString recorded = recordedUploads().join(QLatin1Char('\n'));
    for (const QString &name : std::as_const(names))
        QVERIFY2(recorded.contains(QLatin1Char('|') + name + QStringLiteral(",0,0,0,0,0")),
            qPrintable(name.left(4)));
}

void TestStatisticsUpload::dryRunSendsNothing()
{
    Connection left = m_servers.openLeft();
    QVERIFY(addBanks(left, numberedBanks(3)));
    SyncControl control;
    control.dryRun = true;
    const PassOutcome outcome = uploadStatistics(
        left, [this](const QString &request) { return send(request); }, kKeyidConstant, control);
    QVERIFY(m_requests.isEmpty());
    QCOMPARE(outcome.message, QString());
    QVERIFY(outcome.report.contains(QStringLiteral("|题库1,0,0,0,0,0|题库2")));
}

QTEST_GUILESS_MAIN(TestStatisticsUpload)
#include "tst_statistics_upload.moc"
