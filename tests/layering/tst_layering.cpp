#include "include_layers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The checker itself runs on small trees of files, so a rule it stopped enforcing shows here
// and not as a silent pass over the real sources.
class TestLayering : public QObject
{
    Q_OBJECT

private slots:
    void findsIncludesAgainstTheLayers_data();
    void findsIncludesAgainstTheLayers();
    void sourcesKeepTheLayering();
};

namespace {

// The layers the configure wrote from the libraries' links.
QList<FolderLayer> builtLayers()
{
    return readFolderLayers(QStringLiteral(QUELVO_LAYERS_FILE));
}

bool writeFile(const QDir &root, const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(root.filePath(path)).path());
    QFile file(root.filePath(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

void TestLayering::findsIncludesAgainstTheLayers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("violation"); // what the one report names; empty: none

    QTest::newRow("a higher folder includes a lower one")
        << "tikedit/windows/form.cpp" << QByteArray("#include \"data/query.h\"\n") << QString();
    QTest::newRow("a file includes its own folder's header by file name")
        << "tikedit/data/query.cpp" << QByteArray("#include \"query.h\"\n") << QString();
    QTest::newRow("Qt, system and generated headers are not ours")
        << "tikedit/windows/form.cpp"
        << QByteArray("#include <QString>\n#include <vector>\n#include \"ui_form.h\"\n")
        << QString();
    QTest::newRow("a lower folder includes a higher one")
        << "tikedit/data/query.cpp"
        << QByteArray("// the query\n#include \"query.h\"\n#include \"windows/form.h\"\n")
        << "tikedit/data/query.cpp:3: includes tikedit/windows/form.h";
    QTest::newRow("one folder of a level includes its sibling")
        << "tikedit/banks/renumber.cpp" << QByteArray("#include \"sync/pass.h\"\n")
        << "includes tikedit/sync/pass.h";
    QTest::newRow("draw reaches Tikedit by a relative path")
        << "draw/canvas/surface.cpp" << QByteArray("#include \"../../tikedit/data/query.h\"\n")
        << "includes tikedit/data/query.h";
    QTest::newRow("draw reaches Tikedit through an include folder of its own")
        << "draw/figures/wave.cpp" << QByteArray("# include <signin/md5.h>\n")
        << "includes tikedit/signin/md5.h";
    QTest::newRow("logic takes a widget")
        << "draw/canvas/surface.cpp" << QByteArray("#include \"widgets/label.h\"\n")
        << "includes common/widgets/label.h";
    QTest::newRow("the website takes Tikedit's windows")
        << "website/routes.cpp" << QByteArray("#include \"windows/form.h\"\n")
        << "includes tikedit/windows/form.h";
    QTest::newRow("the website's subfolder takes Tikedit's data")
        << "website/http/server.cpp" << QByteArray("#include \"data/query.h\"\n") << QString();
    QTest::newRow("a subfolder is held to its folder's layer")
        << "tikedit/data/rows/row.cpp" << QByteArray("#include \"windows/form.h\"\n")
        << "tikedit/data/rows/row.cpp:1: includes tikedit/windows/form.h";
    QTest::newRow("a subfolder includes its folder")
        << "draw/canvas/tools/pen.cpp" << QByteArray("#include \"../surface.h\"\n") << QString();
    QTest::newRow("a form's custom widget comes from a higher folder")
        << "tikedit/authoring/box.ui" << QByteArray("<header>windows/form.h</header>\n")
        << "tikedit/authoring/box.ui:1: includes tikedit/windows/form.h";
    QTest::newRow("a folder the layering does not place")
        << "tikedit/printing/page.cpp" << QByteArray("#include \"data/query.h\"\n")
        << "folder tikedit/printing has no place in the layering";
}

void TestLayering::findsIncludesAgainstTheLayers()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, text);
    QFETCH(QString, violation);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    for (const char *header :
        { "tikedit/data/query.h", "tikedit/signin/md5.h", "draw/canvas/surface.h",
            "tikedit/sync/pass.h", "tikedit/windows/form.h", "common/widgets/label.h" })
        QVERIFY(writeFile(root, QString::fromLatin1(header), "#pragma once\n"));
    QVERIFY(writeFile(root, path, text));

    const QList<FolderLayer> layers = builtLayers();
    QVERIFY(!layers.isEmpty());
    const QStringList violations = layeringViolations(root.path(), layers);
    if (violation.isEmpty()) {
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(violations.size(), 1);
        QVERIFY2(violations.first().contains(violation), qPrintable(violations.first()));
    }
}

void TestLayering::sourcesKeepTheLayering()
{
    const QList<FolderLayer> layers = builtLayers();
    QVERIFY(!layers.isEmpty());
    const QStringList violations = layeringViolations(QStringLiteral(QUELVO_SOURCE_DIR), layers);
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
