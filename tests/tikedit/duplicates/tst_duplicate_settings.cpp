#include "duplicates/duplicate_settings.h"
#include "sqlite_home_fixture.h"

#include <QTest>

class DuplicateSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void switches_data();
    void switches();
};

void DuplicateSettingsTest::switches_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("onSubmit");
    QTest::addColumn<bool>("onImport");
    QTest::addColumn<int>("problems");
    QTest::newRow("no file or section: both on") << QString() << true << true << 0;
    QTest::newRow("off in words") << QStringLiteral(
        "[duplicates]\ncheck_on_submit=false\ncheck_on_import=no\n")
                                  << false << false << 0;
    QTest::newRow("digits and case")
        << QStringLiteral("[duplicates]\ncheck_on_submit=0\ncheck_on_import=ON\n") << false << true
        << 0;
    QTest::newRow("a bad value keeps the default and is reported")
        << QStringLiteral("[duplicates]\ncheck_on_submit=maybe\ncheck_on_import=off\n") << true
        << false << 1;
}

void DuplicateSettingsTest::switches()
{
    QFETCH(QString, ini);
    QFETCH(bool, onSubmit);
    QFETCH(bool, onImport);
    QFETCH(int, problems);
    SqliteHome home;
    if (!ini.isNull())
        home.writeIni(ini);
    QStringList reported;
    const DuplicateSettings settings = loadDuplicateSettings(home.path(), reported);
    QCOMPARE(settings.checkOnSubmit, onSubmit);
    QCOMPARE(settings.checkOnImport, onImport);
    QCOMPARE(reported.size(), problems);
    if (problems)
        QVERIFY(reported.first().contains(QStringLiteral("[duplicates] check_on_submit")));
}

QTEST_GUILESS_MAIN(DuplicateSettingsTest)
#include "tst_duplicate_settings.moc"
