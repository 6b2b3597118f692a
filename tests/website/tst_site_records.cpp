#include "data/website_client.h"
#include "signin/keyid.h"
#include "signin/md5.h"
#include "signin/utf8_encode.h"
#include "site_process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kConstant = QStringLiteral("5064");
const QString kUser = QStringLiteral("张三");
const QString kPassword = QStringLiteral("题库secret");
const int kTimeout = 10000;

QString notice(const QString &name, const QString &bank)
{
    return QStringLiteral("/ag2/addmantype.asp?username=") + encodeQueryValue(name)
        + QStringLiteral("&userpass=") + md5(kPassword, 32) + QStringLiteral("&keyid=")
        + keyid(QDateTime::currentDateTime(), kConstant) + QStringLiteral("&mantype=")
        + encodeQueryValue(bank);
}

QStringList listLines(const QString &ini)
{
    const SiteCommand list = runSiteCommand(
        { QStringLiteral("list"), QStringLiteral("notices"), QStringLiteral("--config"), ini });
    return list.exitCode == 0 ? list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                              : QStringList { list.err };
}

} // namespace

// What the site writes down: the record file with its cap and rotation, and the log and list
// output, which must stay one line per entry whatever a request holds.
class TestSiteRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void recordFileIsRotatedAtItsCap();
    void controlCharactersAreEscapedInTheLogAndTheList();

private:
    QString writeIni(const QString &name, const QString &records);

    QTemporaryDir m_dir;
};

QString TestSiteRecords::writeIni(const QString &name, const QString &records)
{
    const QString path = m_dir.filePath(name);
    const QString text = QStringLiteral("[database]\n"
                                        "template=sqlite:{home}/servers/ag2.sqlite\n"
                                        "[keyid]\n"
                                        "constant=5064\n"
                                        "[records]\n")
        + records;
    return writeTextFile(path, text) ? path : QString();
}

void TestSiteRecords::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString ini = writeIni(QStringLiteral("setup.ini"), {});
    QCOMPARE(
        runSiteCommand({ QStringLiteral("init-db"), QStringLiteral("--config"), ini }).exitCode, 0);
    QCOMPARE(runSiteCommand(
                 { QStringLiteral("add-user"), kUser, kPassword, QStringLiteral("--config"), ini })
                 .exitCode,
        0);
}

void TestSiteRecords::recordFileIsRotatedAtItsCap()
{
    const QString ini = writeIni(QStringLiteral("rotate.ini"),
        QStringLiteral("file=rotate/records.jsonl\nmax_kilobytes=1\nkeep=2\n"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("rotate")));
    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    const int sent = 30;
    for (int i = 1; i <= sent; ++i)
        QCOMPARE(fetch(site.baseUrl(), notice(kUser, QStringLiteral("题库%1").arg(i)), kTimeout),
            QStringLiteral("已记录题库通知【题库%1】").arg(i));

    const QString base = m_dir.filePath(QStringLiteral("rotate/records.jsonl"));
    for (const QString &path : { base, base + QStringLiteral(".1"), base + QStringLiteral(".2") }) {
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QVERIFY2(QFileInfo(path).size() <= 1024, qPrintable(path));
    }
    QVERIFY(!QFileInfo::exists(base + QStringLiteral(".3")));

    // The newest records survive, oldest first; the oldest were dropped with the third file.
    const QStringList lines = listLines(ini);
    QVERIFY2(lines.size() > 3 && lines.size() < sent, qPrintable(lines.join(QLatin1Char('\n'))));
    const int first = sent - int(lines.size()) + 1;
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines[i].contains(QStringLiteral("\tmantype=题库%1\t").arg(first + i)),
            qPrintable(lines[i]));
}

void TestSiteRecords::controlCharactersAreEscapedInTheLogAndTheList()
{
    const QString ini
        = writeIni(QStringLiteral("escape.ini"), QStringLiteral("file=escape/records.jsonl\n"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("escape")));
    SiteProcess site;
    QVERIFY2(site.start(ini), qPrintable(site.error()));
    const QString forgedName = kUser + QStringLiteral("\r\nlogin 王五 -> ok");
    const QString bank = QStringLiteral("库\n伪造\t行\\x");
    QVERIFY(fetch(site.baseUrl(),
        QStringLiteral("/ag2/login.asp?username=") + encodeQueryValue(forgedName)
            + QStringLiteral("&userpass=x&keyid=") + keyid(QDateTime::currentDateTime(), kConstant),
        kTimeout)
                .startsWith(QStringLiteral("loginerr-")));
    QVERIFY(!fetch(site.baseUrl(), notice(kUser, bank), kTimeout).isEmpty());
    const QString log = site.stopAndReadLog();

    // A name ends where no name can go on; the rest is not shown at all.
    QVERIFY2(log.contains(QStringLiteral("login 张三… -> needreg\n")), qPrintable(log));
    QVERIFY2(
        log.contains(QStringLiteral("addmantype 库\\n伪造\\t行\\\\x -> ok\n")), qPrintable(log));
    for (const QString &line : log.split(QLatin1Char('\n')))
        QVERIFY2(!line.startsWith(QStringLiteral("login 王五"))
                && !line.startsWith(QStringLiteral("伪造")),
            qPrintable(line));

    const QStringList lines = listLines(ini);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(
        lines[0].contains(QStringLiteral("\tmantype=库\\n伪造\\t行\\\\x\t")), qPrintable(lines[0]));
}

QTEST_GUILESS_MAIN(TestSiteRecords)
#include "tst_site_records.moc"
