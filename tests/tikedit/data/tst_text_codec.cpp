#include "data/text_codec.h"
#include "files/atomic_write.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void gbkRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "abc 123" << QByteArray("abc 123");
        QTest::newRow("chinese") << QStringLiteral("账号:中文")
                                 << QByteArray::fromHex("d5cbbac53ad6d0cec4");
        QTest::newRow("full-width punctuation")
            << QStringLiteral("“，”→") << QByteArray::fromHex("a1b0a3aca1b1a1fa");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void gbkRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeAnsi(text), bytes);
        QCOMPARE(decodeAnsi(bytes), text);
    }

    void unencodableCharactersBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("korean") << QStringLiteral("a한b") << QByteArray("a?b");
        QTest::newRow("emoji is one character") << QStringLiteral("x😀") << QByteArray("x?");
        QTest::newRow("two in a row") << QStringLiteral("한한") << QByteArray("??");
    }
    void unencodableCharactersBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeAnsi(text), bytes);
    }

    void codePageIsChosenBySetting()
    {
        QVERIFY(isAnsiCodePageAvailable(QStringLiteral("GBK")));
        QCOMPARE(encodeAnsi(QStringLiteral("é"), QStringLiteral("ISO-8859-1")), QByteArray("\xe9"));
    }

    void lineHelpers()
    {
        QCOMPARE(joinCrLf({ "a", "b" }), QStringLiteral("a\r\nb\r\n"));
        QCOMPARE(joinCrLf({}), QString());
        QCOMPARE(
            splitLines(QStringLiteral("a\r\nb\nc\rd\r\n")), QStringList({ "a", "b", "c", "d" }));
        QCOMPARE(splitLines(QStringLiteral("a\r\n\r\nb")), QStringList({ "a", "", "b" }));
        QCOMPARE(splitLines(QString()), QStringList());
    }

    void atomicWriteReplacesWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.txt"));
        QVERIFY(writeFileAtomically(path, "old contents that are longer"));
        QVERIFY(writeFileAtomically(path, "new", nullptr, FileAccess::OwnerOnly));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
        QCOMPARE(file.permissions()
                & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                    | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        QVERIFY(file.permissions() & QFileDevice::ReadOwner);
        // No temporary file is left next to it.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "config.txt" });
    }

    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!writeFileAtomically(
            dir.filePath(QStringLiteral("no/such/folder/x.txt")), "x", &error));
        QVERIFY(error.contains(QStringLiteral("x.txt")));

        // A folder where the file should be: the write fails, the folder stays.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
        QVERIFY(!writeFileAtomically(dir.filePath(QStringLiteral("taken")), "x"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_text_codec.moc"
