#include "authoring/flagged_pictures.h"
#include "authoring/picture_capture.h"
#include "authoring/picture_slots.h"
#include "authoring/question_preparation.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Picture slots, markers and captures; the question text and number a submit stores.
class QuestionPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void slotTableNamesEveryControlOnce();
    void optionMarkersCount();
    void questionAndExplanationMarkers();
    void questionPicturePathRewrite();
    void captureSavesWhiteBackedJpeg();
    void captureWithoutPictureChangesNothing();
    void failedCaptureKeepsTheOldFile();
    void typedPathsAreStoredAsJpeg_data();
    void typedPathsAreStoredAsJpeg();
    void preparedQuestion_data();
    void preparedQuestion();
    void nextSequenceNumber_data();
    void nextSequenceNumber();
};

void QuestionPicturesTest::slotTableNamesEveryControlOnce()
{
    QSet<QString> names;
    for (const PictureSlot &slot : kPictureSlots) {
        for (const char *name : { slot.flag, slot.pathBox, slot.button, slot.file })
            names.insert(QLatin1String(name));
    }
    QCOMPARE(names.size(), 4 * int(kPictureSlots.size()));
    QCOMPARE(QLatin1String(kPictureSlots[kQuestionPictureSlot].column), QLatin1String("QJPG"));
    QCOMPARE(QLatin1String(kPictureSlots[kExplanationPictureSlot].flag), QLatin1String("why1"));
}

void QuestionPicturesTest::optionMarkersCount()
{
    const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9));
    int senum = 17;
    QCOMPARE(pictureMarkerText(kPictureSlots[1], QStringLiteral("旧"), senum, now),
        QStringLiteral("如右图18"));
    QCOMPARE(
        pictureMarkerText(kPictureSlots[2], QString(), senum, now), QStringLiteral("如右图19"));
    QCOMPARE(senum, 19);

    // A long run goes past the 16-bit limit without wrapping.
    senum = 32767;
    QCOMPARE(
        pictureMarkerText(kPictureSlots[6], QString(), senum, now), QStringLiteral("如右图32768"));
    QCOMPARE(senum, 32768);
}

void QuestionPicturesTest::questionAndExplanationMarkers()
{
    const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9));
    int senum = 3;
    QCOMPARE(
        pictureMarkerText(kPictureSlots[kQuestionPictureSlot], QStringLiteral("旧题"), senum, now),
        QStringLiteral("题目如图2026/3/5 14:07:09"));
    QCOMPARE(pictureMarkerText(kPictureSlots[kQuestionPictureSlot], QStringLiteral("旧题"), senum,
                 now, PasteWindow::EditQuestion),
        QStringLiteral("旧题【题目如图2026/3/5 14:07:09】"));
    QCOMPARE(
        pictureMarkerText(kPictureSlots[kExplanationPictureSlot], QStringLiteral("--"), senum, now),
        QStringLiteral("备注如图2026/3/5 14:07:09"));
    QCOMPARE(senum, 3);
}

void QuestionPicturesTest::questionPicturePathRewrite()
{
    QCOMPARE(
        questionPicturePath(QStringLiteral("/p/图()1.jpg")), QStringLiteral("/p/图（   ）1.jpg"));
    QCOMPARE(
        questionPicturePath(QStringLiteral("/p/图（）1.jpg")), QStringLiteral("/p/图（   ）1.jpg"));
    const QString once = questionPicturePath(QStringLiteral("a()b"));
    QCOMPARE(questionPicturePath(once), once);
}

void QuestionPicturesTest::captureSavesWhiteBackedJpeg()
{
    QTemporaryDir home;
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 30; ++y)
            picture.setPixelColor(x, y, Qt::blue);

    const CaptureOutcome outcome = capturePicture(picture, home.path(), kPictureSlots[1]);
    QVERIFY2(outcome.saved, qPrintable(outcome.message));
    QCOMPARE(
        outcome.path, QDir::toNativeSeparators(home.filePath(QStringLiteral("sysimg/ajpg.jpg"))));
    QImage saved;
    QVERIFY(saved.load(outcome.path, "JPEG"));
    QCOMPARE(saved.size(), picture.size());
    QVERIFY(qGray(saved.pixel(35, 15)) > 240); // transparent became white, not black
    QVERIFY(qBlue(saved.pixel(2, 15)) > 200 && qRed(saved.pixel(2, 15)) < 60);

    // The next capture of the slot replaces the file.
    QImage second(8, 8, QImage::Format_RGB32);
    second.fill(Qt::red);
    QVERIFY(capturePicture(second, home.path(), kPictureSlots[1]).saved);
    QVERIFY(saved.load(outcome.path, "JPEG"));
    QCOMPARE(saved.size(), QSize(8, 8));
}

void QuestionPicturesTest::captureWithoutPictureChangesNothing()
{
    QTemporaryDir home;
    const CaptureOutcome outcome = capturePicture(QImage(), home.path(), kPictureSlots[0]);
    QVERIFY(!outcome.saved);
    QVERIFY(outcome.message.startsWith(QStringLiteral("剪贴板里没有图片")));
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("sysimg"))));
}

void QuestionPicturesTest::failedCaptureKeepsTheOldFile()
{
    QTemporaryDir home;
    // A file where the folder belongs: the capture cannot write and must say so.
    QFile blocker(home.filePath(QStringLiteral("sysimg")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("old");
    blocker.close();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const CaptureOutcome outcome = capturePicture(picture, home.path(), kPictureSlots[7]);
    QVERIFY(!outcome.saved);
    QVERIFY2(outcome.message.startsWith(QStringLiteral("【错误】图片没能保存到")),
        qPrintable(outcome.message));
    QVERIFY(blocker.open(QIODevice::ReadOnly));
    QCOMPARE(blocker.readAll(), QByteArray("old"));
}

namespace {

QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

} // namespace

void QuestionPicturesTest::typedPathsAreStoredAsJpeg_data()
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("converted");
    // What the drawing board saves, and what a snipping tool saves.
    QTest::newRow("bmp") << encoded(picture, "BMP") << true;
    QTest::newRow("png") << encoded(picture, "PNG") << true;
    QTest::newRow("jpeg stays byte for byte") << encoded(picture, "JPEG") << false;
    QTest::newRow("not a picture stays byte for byte") << QByteArray("%PDF-1.4 notes") << false;
}

void QuestionPicturesTest::typedPathsAreStoredAsJpeg()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, converted);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("typed"));
    QFile typed(path);
    QVERIFY(typed.open(QIODevice::WriteOnly) && typed.write(file) == file.size());
    typed.close();
    std::array<PictureChoice, 8> choices;
    choices[2] = { true, path };
    const QByteArray stored = readFlaggedPictures(choices).bytes[2];
    if (!converted) {
        QCOMPARE(stored, file);
        return;
    }
    QVERIFY(stored.startsWith("\xFF\xD8\xFF"));
    QVERIFY(stored.size() < file.size() || file.startsWith("\x89PNG"));
    QImage back;
    QVERIFY(back.loadFromData(stored, "JPEG"));
    QCOMPARE(back.size(), QSize(60, 40));
}

void QuestionPicturesTest::preparedQuestion_data()
{
    QTest::addColumn<QString>("timu");
    QTest::addColumn<QString>("prepared");
    QTest::newRow("apostrophe") << QStringLiteral("It's") << QStringLiteral("It‘s");
    QTest::newRow("markers A–D lose their dot, E. stays")
        << QStringLiteral("A.甲B.乙C.丙D.丁E.戊F.己") << QStringLiteral("A甲B乙C丙D丁E.戊F.己");
    QTest::newRow("only E. stays as it is") << QStringLiteral("见E.1") << QStringLiteral("见E.1");
    QTest::newRow("line break as two blanks")
        << QStringLiteral("甲\r\n乙") << QStringLiteral("甲  乙");
    QTest::newRow("lone LF") << QStringLiteral("甲\n乙") << QStringLiteral("甲 乙");
}

void QuestionPicturesTest::preparedQuestion()
{
    QFETCH(QString, timu);
    QFETCH(QString, prepared);
    QCOMPARE(::preparedQuestion(timu), prepared);
    QCOMPARE(::preparedQuestion(prepared), prepared);
}

void QuestionPicturesTest::nextSequenceNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("next"); // -99999: refused
    QTest::newRow("7") << QStringLiteral("7") << 8;
    QTest::newRow("7.9") << QStringLiteral("7.9") << 8;
    QTest::newRow("blanks") << QStringLiteral(" 7 ") << 8;
    QTest::newRow("not numeric") << QStringLiteral("7a") << 0;
    QTest::newRow("negative fraction rounds down") << QStringLiteral("-2.5") << -2;
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1001;
    QTest::newRow("32766") << QStringLiteral("32766") << 32767;
    QTest::newRow("32767 refused") << QStringLiteral("32767") << -99999;
    QTest::newRow("-32769") << QStringLiteral("-32769") << -32768;
    QTest::newRow("-32770 refused") << QStringLiteral("-32770") << -99999;
    QTest::newRow("huge refused") << QStringLiteral("1e400") << -99999;
}

void QuestionPicturesTest::nextSequenceNumber()
{
    QFETCH(QString, box);
    QFETCH(int, next);
    const std::optional<int> number = ::nextSequenceNumber(box);
    QCOMPARE(number.value_or(-99999), next);
}

QTEST_MAIN(QuestionPicturesTest)
#include "tst_question_pictures.moc"
