#include "signin/utf8_encode.h"

#include <QTest>
#include <QUrl>

class TestUtf8Encode : public QObject
{
    Q_OBJECT

private slots:
    void encodesEachUnit_data();
    void encodesEachUnit();
    void queryValueEscapesQueryCharacters_data();
    void queryValueEscapesQueryCharacters();
};

void TestUtf8Encode::encodesEachUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ASCII unchanged") << "a B&c=d|e,f+g#%"
                                     << "a B&c=d|e,f+g#%";
    QTest::newRow("U+5237") << QString(QChar(0x5237)) << "%E5%88%B7";
    QTest::newRow("U+00E9") << QString(QChar(0x00E9)) << "%C3%A9";
    QTest::newRow("U+0080") << QString(QChar(0x0080)) << "%C2%80";
    QTest::newRow("U+07FF") << QString(QChar(0x07FF)) << "%DF%BF";
    QTest::newRow("U+0800") << QString(QChar(0x0800)) << "%E0%A0%80";
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << "%EF%BF%BF";
    QTest::newRow("surrogate pair: two groups") << QString::fromUtf8("😀") << "%ED%A0%BD%ED%B8%80";
    QTest::newRow("mixed") << QString::fromUtf8("刷题→1") << "%E5%88%B7%E9%A2%98%E2%86%921";
}

void TestUtf8Encode::encodesEachUnit()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(utf8Encode(text), encoded);
}

void TestUtf8Encode::queryValueEscapesQueryCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<bool>("decodesToText");
    QTest::newRow("query characters")
        << QString::fromUtf8("C++ & 数学#1") << "C%2B%2B%20%26%20%E6%95%B0%E5%AD%A6%231" << true;
    QTest::newRow("percent and equals") << "50%=half"
                                        << "50%25%3Dhalf" << true;
    QTest::newRow("controls") << "a\r\nb\x7f"
                              << "a%0D%0Ab%7F" << true;
    QTest::newRow("kept as they are") << "|a,b-_.~'"
                                      << "|a,b-_.~'" << true;
    QTest::newRow("surrogate pair: one character")
        << QString::fromUtf8("😀") << "%F0%9F%98%80" << true;
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << "%ED%A0%BD" << false;
}

void TestUtf8Encode::queryValueEscapesQueryCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QFETCH(bool, decodesToText);
    QCOMPARE(encodeQueryValue(text), encoded);
    if (decodesToText)
        QCOMPARE(QUrl::fromPercentEncoding(encoded.toLatin1()), text);
}

QTEST_GUILESS_MAIN(TestUtf8Encode)
#include "tst_utf8_encode.moc"
