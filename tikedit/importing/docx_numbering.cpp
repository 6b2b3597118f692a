#include "importing/docx_numbering.h"

#include <QXmlStreamReader>

namespace {

const QString kWordNs
    = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

int intValue(const QXmlStreamReader &xml, const char *name = "val")
{
    return xml.attributes().value(kWordNs, QLatin1String(name)).toInt();
}

QString stringValue(const QXmlStreamReader &xml)
{
    return xml.attributes().value(kWordNs, QLatin1String("val")).toString();
}

QString letters(int n, bool upper)
{
    // a … z, then aa, bb … as Word counts on.
    if (n <= 0)
        return QString::number(n);
    const QChar letter(char16_t((upper ? u'A' : u'a') + (n - 1) % 26));
    return QString((n - 1) / 26 + 1, letter);
}

QString roman(int n, bool upper)
{
    static const std::pair<int, const char *> table[] = { { 1000, "m" }, { 900, "cm" },
        { 500, "d" }, { 400, "cd" }, { 100, "c" }, { 90, "xc" }, { 50, "l" }, { 40, "xl" },
        { 10, "x" }, { 9, "ix" }, { 5, "v" }, { 4, "iv" }, { 1, "i" } };
    QString out;
    for (const auto &[value, text] : table) {
        while (n >= value) {
            out += QLatin1String(text);
            n -= value;
        }
    }
    return upper ? out.toUpper() : out;
}

QString chinese(int n)
{
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    if (n < 0 || n >= 100)
        return QString::number(n);
    if (n < 10)
        return digits[n];
    const int tens = n / 10;
    const int ones = n % 10;
    return (tens > 1 ? QString(digits[tens]) : QString()) + u'十'
        + (ones ? QString(digits[ones]) : QString());
}

QString formatted(int n, const QString &format)
{
    if (format == u"upperLetter")
        return letters(n, true);
    if (format == u"lowerLetter")
        return letters(n, false);
    if (format == u"upperRoman")
        return roman(n, true);
    if (format == u"lowerRoman")
        return roman(n, false);
    if (format.startsWith(u"chineseCounting") || format == u"ideographDigital"
        || format == u"japaneseCounting" || format == u"taiwaneseCounting")
        return chinese(n);
    if (format == u"ideographTraditional") {
        static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
        return n >= 1 && n <= 10 ? QString(stems[n - 1]) : QString::number(n);
    }
    if (format == u"decimalEnclosedCircle" || format == u"decimalEnclosedCircleChinese")
        return n >= 1 && n <= 20 ? QString(QChar(char16_t(0x2460 + n - 1))) : QString::number(n);
    if (format == u"decimalFullWidth" || format == u"decimalFullWidth2") {
        QString out = QString::number(n);
        for (QChar &c : out)
            c = QChar(char16_t(c.unicode() - u'0' + 0xFF10));
        return out;
    }
    if (format == u"decimalZero")
        return n < 10 ? u'0' + QString::number(n) : QString::number(n);
    return QString::number(n);
}

} // namespace

DocxNumbering::DocxNumbering(const QByteArray &numberingXml, const QByteArray &stylesXml)
{
    QXmlStreamReader xml(numberingXml);
    int abstractId = -1;
    int numId = -1;
    int levelIndex = -1;
    bool inOverride = false;
    Level *current = nullptr;
    while (!numberingXml.isEmpty() && !xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == u"abstractNum")
                abstractId = -1;
            else if (xml.name() == u"num")
                numId = -1;
            else if (xml.name() == u"lvl")
                current = nullptr;
            else if (xml.name() == u"lvlOverride")
                inOverride = false;
            continue;
        }
        if (!xml.isStartElement() || xml.namespaceUri() != kWordNs)
            continue;
        const QStringView name = xml.name();
        if (name == u"abstractNum") {
            abstractId = intValue(xml, "abstractNumId");
        } else if (name == u"num") {
            numId = intValue(xml, "numId");
            m_instances[numId] = {};
        } else if (name == u"abstractNumId" && numId >= 0) {
            m_instances[numId].abstractId = intValue(xml);
        } else if (name == u"lvlOverride" && numId >= 0) {
            inOverride = true;
            levelIndex = intValue(xml, "ilvl");
        } else if (name == u"startOverride" && inOverride) {
            m_instances[numId].startOverrides[levelIndex] = intValue(xml);
        } else if (name == u"lvl") {
            levelIndex = intValue(xml, "ilvl");
            if (abstractId >= 0)
                current = &m_abstract[abstractId][levelIndex];
            else if (inOverride)
                current = &m_instances[numId].levelOverrides[levelIndex];
        } else if (current && name == u"start") {
            current->start = intValue(xml);
        } else if (current && name == u"numFmt") {
            current->format = stringValue(xml);
        } else if (current && name == u"lvlText") {
            current->text = stringValue(xml);
        }
    }

    QXmlStreamReader styles(stylesXml);
    QString styleId;
    while (!stylesXml.isEmpty() && !styles.atEnd()) {
        styles.readNext();
        if (!styles.isStartElement() || styles.namespaceUri() != kWordNs)
            continue;
        if (styles.name() == u"style")
            styleId = styles.attributes().value(kWordNs, QLatin1String("styleId")).toString();
        else if (styles.name() == u"ilvl" && !styleId.isEmpty())
            m_styles[styleId].second = intValue(styles);
        else if (styles.name() == u"numId" && !styleId.isEmpty())
            m_styles[styleId].first = intValue(styles);
    }
}

const DocxNumbering::Level *DocxNumbering::level(int numId, int index) const
{
    const auto instance = m_instances.constFind(numId);
    if (instance == m_instances.constEnd())
        return nullptr;
    if (const auto own = instance->levelOverrides.constFind(index);
        own != instance->levelOverrides.constEnd())
        return &*own;
    const auto abstract = m_abstract.constFind(instance->abstractId);
    if (abstract == m_abstract.constEnd())
        return nullptr;
    const auto found = abstract->constFind(index);
    return found == abstract->constEnd() ? nullptr : &*found;
}

QString DocxNumbering::next(int numId, int index)
{
    const Level *own = level(numId, index);
    if (!own || own->format == u"bullet" || own->format == u"none")
        return {};
    const Instance &instance = m_instances[numId];
    QHash<int, int> &counts = m_counts[instance.abstractId];
    if (!m_started.value(numId)) {
        m_started[numId] = true;
        for (auto it = instance.startOverrides.cbegin(); it != instance.startOverrides.cend(); ++it)
            counts[it.key()] = it.value() - 1;
    }
    counts[index] = counts.contains(index) ? counts[index] + 1 : own->start;
    for (auto it = counts.begin(); it != counts.end();) {
        it = it.key() > index ? counts.erase(it) : std::next(it);
    }
    QString text = own->text;
    for (int l = 0; l <= index && l < 9; ++l) {
        const QString place = QStringLiteral("%%1").arg(l + 1);
        if (!text.contains(place))
            continue;
        const Level *shown = level(numId, l);
        const int count = counts.contains(l) ? counts[l] : (shown ? shown->start : 1);
        text.replace(place, formatted(count, shown ? shown->format : QStringLiteral("decimal")));
    }
    return text + u' ';
}

std::pair<int, int> DocxNumbering::ofStyle(const QString &styleId) const
{
    return m_styles.value(styleId, { 0, 0 });
}
