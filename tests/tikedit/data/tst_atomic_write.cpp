#include "file_size_limit.h"
#include "files/atomic_write.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// The test binary run again with this argument writes under a file-size limit, so the limit
// and the ignored signal never touch the test process itself.
constexpr char kLimitedWriter[] = "--limited-writer";
constexpr long long kFileSizeLimit = 1024;
constexpr int kNoLimitHere = 77;

const QByteArray kOldConfig = QByteArray("账号:演示编辑\r\n密码:0123456789abcdef\r\n进度:\r\n");
const QByteArray kOldPicture = QByteArray("old picture");

// In the child: a config.txt and a BMP of a 100 × 100 picture, both past the limit, and a
// small file within it; each failure text on its own line of standard output.
int runLimitedWriter(const QString &folder)
{
    if (!limitFileSize(kFileSizeLimit))
        return kNoLimitHere;
    const QDir dir(folder);
    QTextStream out(stdout);
    int failures = 0;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QString error;
        if (!writeFileAtomically(dir.filePath(name), bytes, &error, FileAccess::OwnerOnly)) {
            out << name << '\t' << error << '\n';
            ++failures;
        }
    };
    write(QStringLiteral("config.txt"), QByteArray(2000, 'x'));
    write(QStringLiteral("picture.bmp"), QByteArray(30054, 'B'));
    write(QStringLiteral("small.txt"), QByteArray(100, 's'));
    return failures;
}

} // namespace

class TestAtomicWrite : public QObject
{
    Q_OBJECT

private slots:
    void shortWriteKeepsTheOldFileAndSaysSo()
    {
        QTemporaryDir dir;
        QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("config.txt")), kOldConfig));
        QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("picture.bmp")), kOldPicture));

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { QString::fromLatin1(kLimitedWriter), dir.path() });
        QVERIFY(child.waitForFinished(30000));
        if (child.exitCode() == kNoLimitHere)
            QSKIP("this platform has no file-size limit");
        const QStringList lines
            = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(child.exitCode(), 2);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(QStringLiteral("config.txt\t无法写入文件 ")));
        QVERIFY(lines[1].startsWith(QStringLiteral("picture.bmp\t无法写入文件 ")));
        for (const QString &line : lines)
            QVERIFY2(line.contains(QStringLiteral("磁盘已满或没有写入权限：")), qPrintable(line));

        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("config.txt"))), kOldConfig);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("picture.bmp"))), kOldPicture);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("small.txt"))), QByteArray(100, 's'));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({ "config.txt", "picture.bmp", "small.txt" }));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], kLimitedWriter) == 0)
        return runLimitedWriter(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestAtomicWrite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_atomic_write.moc"
