#include "data/home_folder.h"
#include "error_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestHomeFolder : public QObject
{
    Q_OBJECT

private slots:
    void commandLineFormsAreRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("home");
        QTest::newRow("separate value") << QStringList { "tikedit", "--home", "/a b" } << "/a b";
        QTest::newRow("joined value") << QStringList { "tikedit", "--home=/x" } << "/x";
        QTest::newRow("missing value") << QStringList { "tikedit", "--home" } << QString();
        QTest::newRow("program name is not an option")
            << QStringList { "--home=/not-me" } << QString();
        QTest::newRow("none") << QStringList { "tikedit", "other" } << QString();
    }
    void commandLineFormsAreRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, home);
        QCOMPARE(homeFolderSources(arguments).commandLine, home);
    }

    void environmentIsRead()
    {
        qputenv("TIKEDIT_HOME", "/from/env");
        const HomeFolderSources sources = homeFolderSources({ "tikedit" });
        qunsetenv("TIKEDIT_HOME");
        QCOMPARE(sources.environment, QStringLiteral("/from/env"));
        QVERIFY(!sources.perUserFolder.isEmpty());
    }

    void resolutionOrder()
    {
        QTemporaryDir writable;
        QTemporaryDir readOnlyParent;
        const QString readOnly = readOnlyParent.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(readOnly));
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        HomeFolderSources sources { "/cmd", "/env", writable.path(), "/per-user" };
        QCOMPARE(chooseHomeFolder(sources), QStringLiteral("/cmd"));
        sources.commandLine.clear();
        QCOMPARE(chooseHomeFolder(sources), QStringLiteral("/env"));
        sources.environment.clear();
        QCOMPARE(chooseHomeFolder(sources), writable.path());
        // The probe file is removed again.
        QCOMPARE(
            QDir(writable.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
        sources.executableFolder = readOnly;
        // root writes anywhere, so only check the fallback where permissions hold.
        if (!QFile(readOnly + QStringLiteral("/x")).open(QIODevice::WriteOnly))
            QCOMPARE(chooseHomeFolder(sources), QStringLiteral("/per-user"));
        sources.executableFolder = writable.filePath(QStringLiteral("missing"));
        QCOMPARE(chooseHomeFolder(sources), QStringLiteral("/per-user"));
        QFile::setPermissions(
            readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void prepareCreatesMissingFolder()
    {
        QTemporaryDir base;
        const QString wanted = base.filePath(QStringLiteral("a/../家/home"));
        const Result<QString> home = prepareHomeFolder({ wanted, {}, {}, {} });
        QVERIFY2(home.ok(), qPrintable(errorText(home)));
        QCOMPARE(*home, QDir::cleanPath(base.filePath(QStringLiteral("家/home"))));
        QVERIFY(QDir(*home).exists());
    }

    void prepareReportsUncreatableFolder()
    {
        QTemporaryDir base;
        QFile blocker(base.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Result<QString> home = prepareHomeFolder({ blocker.fileName() + "/sub", {}, {}, {} });
        QVERIFY(!home.ok());
        QVERIFY(home.error().message.contains(QStringLiteral("--home")));
    }
};

QTEST_GUILESS_MAIN(TestHomeFolder)
#include "tst_home_folder.moc"
