#include "canvas/picture_reading.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QSize kSize(120, 90);

// Diagonal stripes in white, black and red, so every part of the picture differs from grey.
int stripe(int x, int y)
{
    return (x / 8 + y / 8) % 3;
}

QImage stripes()
{
    QImage picture(kSize, QImage::Format_RGB32);
    const QRgb colours[] = { qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0) };
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            picture.setPixel(x, y, colours[stripe(x, y)]);
    return picture;
}

QByteArray encoded(const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(stripes());
    return bytes;
}

void appendLittleEndian16(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char(value >> 8));
}

// The stripes as a GIF, which Qt does not write: 128 colours, so every LZW code is one byte
// when a clear code comes before the table would outgrow 8 bits (every 100 pixels here).
QByteArray gif(bool withTrailer = true)
{
    constexpr int kClear = 128, kEnd = 129, kRun = 100;
    QByteArray bytes("GIF89a");
    appendLittleEndian16(bytes, kSize.width());
    appendLittleEndian16(bytes, kSize.height());
    bytes.append("\xf6\x00\x00", 3); // global table of 128 colours
    QByteArray palette(128 * 3, '\0');
    palette.replace(0, 9, QByteArray("\xff\xff\xff\x00\x00\x00\xff\x00\x00", 9));
    bytes.append(palette);
    bytes.append(',');
    appendLittleEndian16(bytes, 0);
    appendLittleEndian16(bytes, 0);
    appendLittleEndian16(bytes, kSize.width());
    appendLittleEndian16(bytes, kSize.height());
    bytes.append('\0');
    bytes.append(char(7)); // LZW code size: codes of 8 bits
    QByteArray codes;
    for (int i = 0; i < kSize.width() * kSize.height(); ++i) {
        if (i % kRun == 0)
            codes.append(char(kClear));
        codes.append(char(stripe(i % kSize.width(), i / kSize.width())));
    }
    codes.append(char(kEnd));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes.append(char(block.size()));
        bytes.append(block);
    }
    bytes.append('\0');
    if (withTrailer)
        bytes.append(';');
    return bytes;
}

// The refusal, or nothing for a picture read.
QString refusal(const std::variant<QImage, QString> &result)
{
    return std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString();
}

QByteArray cut(const QByteArray &bytes)
{
    return bytes.left(bytes.size() * 4 / 5);
}

} // namespace

class TestPictureReading : public QObject
{
    Q_OBJECT
private slots:
    void completePicturesOpen_data();
    void completePicturesOpen();
    void cutOffPicturesAreRefusedAlike_data();
    void cutOffPicturesAreRefusedAlike();

private:
    std::variant<QImage, QString> readBytes(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("图1"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QStringLiteral("fixture not written");
        file.close();
        return readPicture(path);
    }

    QTemporaryDir m_dir;
};

void TestPictureReading::completePicturesOpen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lossless");
    QTest::newRow("png") << encoded("PNG") << true;
    QTest::newRow("jpeg") << encoded("JPEG") << false;
    QTest::newRow("progressive jpeg") << encoded("JPEG", true) << false;
    // Cameras and editors pad JPEGs after their end marker.
    QTest::newRow("jpeg with bytes after its end")
        << encoded("JPEG") + QByteArray(500, '\0') << false;
    QTest::newRow("gif") << gif() << true;
    // The picture is whole; decoders do without the trailer too.
    QTest::newRow("gif without its trailer") << gif(false) << true;
}

void TestPictureReading::completePicturesOpen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lossless);
    const auto result = readBytes(bytes);
    QVERIFY2(std::holds_alternative<QImage>(result), qPrintable(refusal(result)));
    const QImage picture = std::get<QImage>(result).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), kSize);
    if (lossless)
        QCOMPARE(picture, stripes());
}

void TestPictureReading::cutOffPicturesAreRefusedAlike_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("png") << cut(encoded("PNG"));
    QTest::newRow("jpeg") << cut(encoded("JPEG"));
    QTest::newRow("progressive jpeg") << cut(encoded("JPEG", true));
    QTest::newRow("jpeg cut in its header") << encoded("JPEG").left(100);
    QTest::newRow("gif") << cut(gif());
    QTest::newRow("gif cut in its colours") << gif().left(100);
}

void TestPictureReading::cutOffPicturesAreRefusedAlike()
{
    QFETCH(QByteArray, bytes);
    const auto result = readBytes(bytes);
    QVERIFY2(refusal(result).startsWith(QStringLiteral("文件已损坏、不完整或不是支持的图片格式")),
        qPrintable(refusal(result)));
}

QTEST_MAIN(TestPictureReading)
#include "tst_picture_reading.moc"
