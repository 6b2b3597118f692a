#include "canvas/stamp_geometry.h"
#include "figures/component_symbols.h"
#include "figures/stamp_preview.h"

#include <QFile>
#include <QtTest>

namespace {

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool isInk(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

class ComponentSymbolsTest : public QObject
{
    Q_OBJECT

private slots:
    void bitmapsHaveTheirSizesAndOneBit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const struct
        {
            const char *name;
            int w, h;
        } table[] = { { "R", 95, 24 }, { "C", 36, 35 }, { "H", 95, 31 }, { "D", 95, 31 },
            { "PNP", 74, 68 }, { "NPN", 74, 69 }, { "V", 69, 57 }, { "I", 73, 55 },
            { "GND", 41, 33 } };
        for (const auto &row : table) {
            QTest::newRow(row.name) << QString(row.name) << QSize(row.w, row.h);
            QTest::newRow(qPrintable(QString(row.name) + "V"))
                << QString(row.name) + "V" << QSize(row.h, row.w);
        }
    }
    void bitmapsHaveTheirSizesAndOneBit()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image = symbolBitmap(name);
        QCOMPARE(image.size(), size);
        QFile file(":/symbols/" + name + ".bmp");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(30);
        QVERIFY(header.startsWith("BM"));
        QCOMPARE(int(header[28]), 1); // bits per pixel
        QVERIFY(!inkBounds(image).isEmpty());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(
                    image.pixel(x, y) == qRgb(0, 0, 0) || image.pixel(x, y) == qRgb(255, 255, 255));
    }

    void verticalIsTheHorizontalTurnedAQuarter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("clockwise");
        for (const char *name : { "R", "H", "D", "PNP", "NPN", "GND" })
            QTest::newRow(name) << QString(name) << true;
        for (const char *name : { "C", "V", "I" })
            QTest::newRow(name) << QString(name) << false;
    }
    void verticalIsTheHorizontalTurnedAQuarter()
    {
        QFETCH(QString, name);
        QFETCH(bool, clockwise);
        const QImage turned
            = rgb(symbolBitmap(name)).transformed(QTransform().rotate(clockwise ? 90 : -90));
        QCOMPARE(rgb(symbolBitmap(name + "V")), turned);
    }

    void lookupIgnoresCase()
    {
        QCOMPARE(rgb(symbolBitmap("r")), rgb(symbolBitmap("R")));
        QCOMPARE(rgb(symbolBitmap("pNpV")), rgb(symbolBitmap("PNPV")));
        QVERIFY(symbolBitmap("x").isNull());
        QVERIFY(symbolBitmap("").isNull());
        QCOMPARE(components().size(), 9);
        QCOMPARE(components().at(6).text, QString("电压源"));
        QCOMPARE(componentBitmap(6, true).size(), QSize(57, 69));
    }

    // The places the symbols are described by: leads, ink extents, the ground bar.
    void symbolsSitWhereTheyAreDescribed()
    {
        QCOMPARE(inkBounds(symbolBitmap("R")).left(), 12);
        QCOMPARE(inkBounds(symbolBitmap("R")).right(), 78);
        const QImage diode = symbolBitmap("D");
        QCOMPARE(inkBounds(diode).left(), 12);
        QCOMPARE(inkBounds(diode).right(), 78);
        QVERIFY(isInk(diode, 12, 14) && isInk(diode, 78, 14));
        for (const char *name : { "C", "H" }) {
            const QImage image = symbolBitmap(name);
            QVERIFY2(isInk(image, inkBounds(image).left(), 17), name);
            QVERIFY2(isInk(image, inkBounds(image).right(), 17), name);
        }
        for (const char *name : { "V", "I" }) {
            const QImage image = symbolBitmap(name);
            QVERIFY2(isInk(image, inkBounds(image).left(), 29), name);
            QVERIFY2(isInk(image, inkBounds(image).right(), 29), name);
        }
        const QImage ground = symbolBitmap("GND");
        const QRect bar = inkBounds(ground.copy(0, ground.height() - 8, ground.width(), 8));
        QCOMPARE(bar.width(), 23);
        QVERIFY(bar.height() >= 3); // thick
        // Capacitor plates 4 pixels apart: the lead row has a gap of exactly four white pixels.
        const QImage capacitor = symbolBitmap("C");
        int gap = 0;
        for (int x = 0; x < capacitor.width(); ++x)
            gap += isInk(capacitor, x, 17) ? 0 : 1;
        QCOMPARE(gap - (capacitor.width() - 1 - inkBounds(capacitor).right())
                - inkBounds(capacitor).left(),
            4);
    }

    void previewStartsWithTheLyingResistor()
    {
        const StampPreview preview;
        QCOMPARE(preview.image().size(), kStampSize);
        QCOMPARE(preview.image(), inStampBox(symbolBitmap("R")));
        QCOMPARE(preview.image().pixel(94, 94), qRgb(255, 255, 255));
    }

    void uprightOptionThenListShowsTheVerticalBitmap()
    {
        StampPreview preview;
        preview.chooseComponent(3);
        preview.selectOption(StampPreview::Option::Upright);
        QCOMPARE(preview.image(), inStampBox(symbolBitmap("DV")));
        preview.chooseComponent(0);
        QCOMPARE(preview.image(), inStampBox(symbolBitmap("RV")));
        preview.selectOption(StampPreview::Option::Restore);
        QCOMPARE(preview.image(), inStampBox(symbolBitmap("R")));
    }

    void mirrorsTurnTheWholeBoxAndAListClickUndoesThem()
    {
        StampPreview preview;
        preview.chooseComponent(6);
        const QImage lying = inStampBox(symbolBitmap("V"));
        preview.selectOption(StampPreview::Option::MirrorLeftRight);
        QCOMPARE(preview.image(), lying.mirrored(true, false));
        // Selecting it again does not act again.
        preview.selectOption(StampPreview::Option::MirrorLeftRight);
        QCOMPARE(preview.image(), lying.mirrored(true, false));
        // Both mirrors are a half turn.
        preview.selectOption(StampPreview::Option::MirrorTopBottom);
        QCOMPARE(preview.image(), lying.mirrored(true, true));
        // With "水平" or "垂直" selected, another entry is shown unmirrored.
        preview.chooseComponent(8);
        QCOMPARE(preview.image(), inStampBox(symbolBitmap("GND")));
        QCOMPARE(preview.option(), StampPreview::Option::MirrorTopBottom);

        preview.reset();
        QCOMPARE(preview.position(), 0);
        QCOMPARE(preview.option(), StampPreview::Option::None);
        QCOMPARE(preview.image(), inStampBox(symbolBitmap("R")));
    }
};

QTEST_GUILESS_MAIN(ComponentSymbolsTest)
#include "tst_component_symbols.moc"
