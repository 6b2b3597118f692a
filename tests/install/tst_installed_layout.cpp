#include "authoring/outside_programs.h"
#include "data/settings.h"
#include "widgets/chinese_translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

// Installs this build with `cmake --install` into a temporary prefix and runs the installed
// programs from there, as a user of the package does: what works in the build folder must
// work from bin/ too (draw beside tikedit, Qt's Chinese texts where the loader looks).
class TestInstalledLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programsAnswerWithoutADisplay_data();
    void programsAnswerWithoutADisplay();
    void tikeditParsesFromTheInstalledFolder();
    void tikeditFindsDrawBesideIt();
    void qtChineseTextsSitWhereTheLoaderLooks();
    void desktopEntriesAreValidAndComplete();
    void exampleSettingsShowTheDefaults();

private:
    QString installed(const QString &program) const;

    QTemporaryDir m_prefix;
    QString m_version;
};

namespace {

// The build folder the programs were built in: the folder above them holding CMakeCache.txt.
QString buildFolder()
{
    QDir dir = QFileInfo(QStringLiteral(QUELVO_TIKEDIT_PATH)).dir();
    while (!dir.exists(QStringLiteral("CMakeCache.txt")) && dir.cdUp()) { }
    return dir.exists(QStringLiteral("CMakeCache.txt")) ? dir.absolutePath() : QString();
}

// The value of one entry of the build's CMakeCache.txt ("NAME:TYPE=value").
QString cacheValue(const QString &build, const QString &name)
{
    QFile cache(QDir(build).filePath(QStringLiteral("CMakeCache.txt")));
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QRegularExpression entry(
        QStringLiteral("^%1:[A-Z]+=(.*)$").arg(QRegularExpression::escape(name)));
    while (!cache.atEnd()) {
        const QRegularExpressionMatch match
            = entry.match(QString::fromUtf8(cache.readLine()).trimmed());
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

struct Run
{
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end with no display at all: no platform plugin is named and no X11
// or Wayland display is reachable, so a program that needs a window fails here.
Run runWithoutDisplay(const QString &program, const QStringList &arguments,
    const QByteArray &input = {}, int timeoutMs = 60000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(timeoutMs))
        return run;
    process.write(input);
    process.closeWriteChannel();
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished)
        process.kill();
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

QString TestInstalledLayout::installed(const QString &program) const
{
    return programPath(m_prefix.filePath(QStringLiteral("bin")), program);
}

void TestInstalledLayout::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // cmake --install copies the programs: naming them here makes this test wait for their builds.
    for (const char *program : { QUELVO_TIKEDIT_PATH, QUELVO_DRAW_PATH, QUELVO_SITE_PATH })
        QVERIFY2(QFileInfo::exists(QString::fromUtf8(program)), program);
    const QString build = buildFolder();
    QVERIFY2(!build.isEmpty(), "no CMakeCache.txt above " QUELVO_TIKEDIT_PATH);
    m_version = cacheValue(build, QStringLiteral("CMAKE_PROJECT_VERSION"));
    QVERIFY(!m_version.isEmpty());

    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(cacheValue(build, QStringLiteral("CMAKE_COMMAND")),
        { QStringLiteral("--install"), build, QStringLiteral("--prefix"), m_prefix.path() });
    QVERIFY(install.waitForFinished(300000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
        install.readAll().constData());
}

void TestInstalledLayout::programsAnswerWithoutADisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // a pattern the whole output matches; %1 the version

    for (const char *program : { "tikedit", "draw", "quelvo-site" }) {
        const QString name = QString::fromLatin1(program);
        QTest::addRow("%s --version", program)
            << name << QStringList { QStringLiteral("--version") } << "^" + name + " %1\\n$";
    }
    QTest::newRow("tikedit -v") << "tikedit" << QStringList { QStringLiteral("-v") }
                                << "^tikedit %1\\n$";
    QTest::newRow("tikedit --help names its options and ends with the version")
        << "tikedit" << QStringList { QStringLiteral("--help") }
        << "^用法：tikedit \\[--home 文件夹\\].*--home 文件夹.*-v, --version.*\\n\\ntikedit %1\\n$";
    QTest::newRow("draw -h") << "draw" << QStringList { QStringLiteral("-h") }
                             << "^用法：draw \\[图片文件\\]\\n.*-h, --help.*\\n\\ndraw %1\\n$";
    // Only a first argument is a question for the program; the commands keep their own help.
    QTest::newRow("tikedit parse --help is the parse command's")
        << "tikedit" << QStringList { QStringLiteral("parse"), QStringLiteral("--help") }
        << "^用法：tikedit parse (?!.*tikedit %1).*$";
}

void TestInstalledLayout::programsAnswerWithoutADisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const Run run = runWithoutDisplay(installed(program), arguments);
    QVERIFY2(run.finished, qPrintable(run.err));
    QCOMPARE(run.status, 0);
    const QRegularExpression pattern(expected.arg(QRegularExpression::escape(m_version)),
        QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(pattern.match(run.out).hasMatch(), qPrintable(run.out));
}

void TestInstalledLayout::tikeditParsesFromTheInstalledFolder()
{
    const Run run = runWithoutDisplay(installed(QStringLiteral("tikedit")),
        { QStringLiteral("parse"), QStringLiteral("--type"), QStringLiteral("单选题") },
        QStringLiteral("下列哪个是质数？\nA．4 B．7\n答案：B\n").toUtf8());
    QVERIFY2(run.finished, qPrintable(run.err));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("\"timu\":\"下列哪个是质数？\""))
            && run.out.contains(QStringLiteral("\"SB\":\"7\""))
            && run.out.contains(QStringLiteral("\"answer\":\"B\"")),
        qPrintable(run.out));
}

void TestInstalledLayout::tikeditFindsDrawBesideIt()
{
    // Tikedit looks for draw in its own folder, by the same function as here.
    const QString folder = QFileInfo(installed(QStringLiteral("tikedit"))).absolutePath();
    const QFileInfo draw(programPath(folder, kDrawProgram));
    QVERIFY2(draw.isFile() && draw.isExecutable(), qPrintable(draw.filePath()));
    const Run run = runWithoutDisplay(draw.filePath(), { QStringLiteral("--version") });
    QVERIFY(run.finished);
    QCOMPARE(run.out, QStringLiteral("draw %1\n").arg(m_version));
}

void TestInstalledLayout::qtChineseTextsSitWhereTheLoaderLooks()
{
    // The first of the loader's own folders that holds the texts, seen from the installed
    // programs' folder, is the one this platform's layout installs them to.
    const QDir programs = QFileInfo(installed(QStringLiteral("draw"))).dir();
#ifdef Q_OS_WIN
    const QString expected = QStringLiteral("translations");
#else
    const QString expected = QStringLiteral("../share/quelvo/translations");
#endif
    QString found;
    QTranslator translator;
    for (const char *folder : kOwnTranslationFolders) {
        if (translator.load(
                QStringLiteral("qtbase_zh_CN"), programs.filePath(QLatin1String(folder)))) {
            found = QLatin1String(folder);
            break;
        }
    }
    QCOMPARE(found, expected);
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

void TestInstalledLayout::desktopEntriesAreValidAndComplete()
{
#ifndef Q_OS_LINUX
    QSKIP("desktop entries are installed on Linux only");
#endif
    const QString validator
        = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("desktop-file-validate is missing (scripts/install-deps installs it)");
        QSKIP("desktop-file-validate is missing (scripts/install-deps installs it)");
    }
    const QDir share(m_prefix.filePath(QStringLiteral("share")));
    const QStringList entries
        = { QStringLiteral("cn.quelvo.tikedit"), QStringLiteral("cn.quelvo.draw") };
    for (const QString &entry : entries) {
        const QString path = share.filePath(QStringLiteral("applications/%1.desktop").arg(entry));
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, { path });
        QVERIFY(validate.waitForFinished(60000));
        const QByteArray said = validate.readAll();
        // Hints are advice; errors and warnings make menus drop or misfile the entry.
        QVERIFY2(validate.exitCode() == 0 && !said.contains("error:") && !said.contains("warning:"),
            said.constData());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch exec = QRegularExpression(
            QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption)
                                                 .match(text);
        QVERIFY2(exec.hasMatch(), qPrintable(path));
        QVERIFY2(
            QFileInfo(installed(exec.captured(1))).isExecutable(), qPrintable(exec.captured(1)));
        QVERIFY(text.contains(QStringLiteral("\nIcon=%1\n").arg(entry)));
        for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
            const QString icon = share.filePath(
                QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(entry));
            QCOMPARE(QImage(icon).size(), QSize(size, size));
        }
    }
}

void TestInstalledLayout::exampleSettingsShowTheDefaults()
{
    // Each key's first line taken off its comment must change nothing: the example shows the
    // compiled defaults, in a form QSettings reads back whole.
    QFile example(m_prefix.filePath(QStringLiteral("share/quelvo/examples/tikedit.example.ini")));
    QVERIFY(example.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(example.readAll()).split(u'\n');
    const QRegularExpression commentedKey(QStringLiteral("^;([a-z_0-9]+)="));
    QStringList keys;
    QString section;
    for (QString &line : lines) {
        if (line.startsWith(u'['))
            section = line.mid(1, line.indexOf(u']') - 1);
        const QRegularExpressionMatch match = commentedKey.match(line);
        const QString key = section + u'/' + match.captured(1);
        if (match.hasMatch() && !keys.contains(key)) {
            keys << key;
            line.remove(0, 1);
        }
    }
    QTemporaryDir home;
    QFile ini(home.filePath(QLatin1String(kSettingsFileName)));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Text));
    ini.write(lines.join(u'\n').toUtf8());
    ini.close();
    QCOMPARE(QSettings(ini.fileName(), QSettings::IniFormat).allKeys().size(), keys.size());

    const Settings read = loadSettings(home.path());
    const Settings defaults;
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.mainAddress(), defaults.mainAddress());
    QCOMPARE(read.backupAddress(), defaults.backupAddress());
    QCOMPARE(read.serverLogin, defaults.serverLogin);
    QCOMPARE(read.serverPassword, defaults.serverPassword);
    QCOMPARE(read.localTemplate, defaults.localTemplate);
    QCOMPARE(read.serverTemplate, defaults.serverTemplate);
    QCOMPARE(read.statementTimeoutSeconds, defaults.statementTimeoutSeconds);
    QCOMPARE(read.websiteUrl, defaults.websiteUrl);
    QCOMPARE(read.websiteHost, defaults.websiteHost);
    QCOMPARE(read.keyidConstant, defaults.keyidConstant);
    QCOMPARE(read.httpTimeoutSeconds, defaults.httpTimeoutSeconds);
}

QTEST_GUILESS_MAIN(TestInstalledLayout)
#include "tst_installed_layout.moc"
