#include "importing/paper_lines.h"

#include "importing/paper_markers.h"

#include <QRegularExpression>

namespace {

// "# 标题" … "###### 标题" of Markdown.
QString withoutMarkdownHeading(const QString &line)
{
    qsizetype at = 0;
    while (at < line.size() && at < 6 && line[at] == u'#')
        ++at;
    if (at == 0 || at >= line.size() || line[at] != u' ')
        return line;
    return line.mid(at + 1);
}

// "**一、单选题**": bold around the whole line, or around its start ("**1.** 题"). Only at the
// start: "2**3" inside a line is a program's power.
QString withoutBold(const QString &line)
{
    if (!line.startsWith(QStringLiteral("**")))
        return line;
    const qsizetype end = line.indexOf(QStringLiteral("**"), 2);
    if (end < 0)
        return line;
    return line.mid(2, end - 2) + line.mid(end + 2);
}

bool isTableRule(QStringView trimmed)
{
    // "|---|:---:|"
    if (!trimmed.startsWith(u'|') && !trimmed.startsWith(u'-') && !trimmed.startsWith(u':'))
        return false;
    bool dash = false;
    for (const QChar c : trimmed) {
        if (c == u'-')
            dash = true;
        else if (c != u'|' && c != u':' && c != u' ')
            return false;
    }
    return dash;
}

// "| 题号 | 1 | 2 |" as the tab-joined cells of a table row.
std::optional<QString> tableRow(const QString &trimmed)
{
    if (!trimmed.startsWith(u'|') || !trimmed.endsWith(u'|') || trimmed.size() < 3)
        return std::nullopt;
    QStringList cells = trimmed.mid(1, trimmed.size() - 2).split(u'|');
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells.join(u'\t');
}

bool isPageFurniture(const QString &folded)
{
    static const QRegularExpression page(
        QStringLiteral(
            R"(^[^\d]{0,20}第\s*\d+\s*页\s*[,，/]?\s*[(（]?\s*共\s*\d+\s*页\s*[)）]?\s*$|^[^\d]{0,20}共\s*\d+\s*页\s*[,，/]?\s*第\s*\d+\s*页\s*$|^[-—–\s]*\d+\s*[-—–]+\s*$|^\s*(第\s*\d+\s*页|page\s*\d+(\s*of\s*\d+)?|\d+\s*/\s*\d+)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return page.match(folded).hasMatch();
}

bool isBindingLine(const QString &folded)
{
    // "……装……订……线……", "密 封 线 内 不 要 答 题", "○ 装 ○ 订 ○ 线 ○".
    QString letters;
    for (const QChar c : folded) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            letters += c;
    }
    if (letters.contains(QStringLiteral("密封线")) && letters.size() <= 16)
        return true;
    return (letters.startsWith(QStringLiteral("装订线")) && letters.size() <= 12)
        || (letters.contains(u'装') && letters.contains(u'订') && letters.contains(u'线')
            && letters.size() <= 12 && folded.size() >= letters.size() * 2);
}

bool isScoreBox(const QString &folded)
{
    QString squeezed = folded;
    squeezed.remove(QRegularExpression(QStringLiteral(R"([\s|｜_])")));
    static const QStringList boxes = { QStringLiteral("评卷人得分"), QStringLiteral("得分评卷人"),
        QStringLiteral("得分"), QStringLiteral("评卷人"), QStringLiteral("阅卷人得分"),
        QStringLiteral("得分阅卷人"), QStringLiteral("评分人得分"), QStringLiteral("复核人") };
    if (boxes.contains(squeezed))
        return true;
    // "题号 一 二 三 总分" and the row of blanks under it.
    return squeezed.contains(QStringLiteral("总分"))
        && (squeezed.startsWith(QStringLiteral("题号"))
            || squeezed.startsWith(QStringLiteral("得分")));
}

bool isCandidateLine(const QString &folded)
{
    // "姓名：________ 班级：______ 考号：______": labels with blanks to fill and nothing else.
    static const QRegularExpression label(QStringLiteral(
        R"((姓\s*名|班\s*级|考\s*号|学\s*号|学\s*校|座\s*位\s*号|准考证号|考\s*场|年\s*级)\s*[:：]?\s*[_＿\s]*)"));
    QString rest = folded;
    const qsizetype before = rest.size();
    rest.remove(label);
    if (rest.size() == before)
        return false;
    rest.remove(QRegularExpression(QStringLiteral(R"([\s_＿…·.()（）\[\]]+)")));
    return rest.isEmpty();
}

bool isInstructionsTitle(const QString &folded)
{
    const QString line = folded.trimmed();
    return line.startsWith(QStringLiteral("注意事项"))
        || line.startsWith(QStringLiteral("考生须知"))
        || line.startsWith(QStringLiteral("考生注意"))
        || line.startsWith(QStringLiteral("答题要求"));
}

// Words of the instructions to candidates, which no numbered question of a paper speaks of in
// the same way.
bool isInstructionItem(const QString &folded)
{
    static const QStringList words = { QStringLiteral("答卷前"), QStringLiteral("答题前"),
        QStringLiteral("考生"), QStringLiteral("答题卡"), QStringLiteral("答题纸"),
        QStringLiteral("本试卷"), QStringLiteral("本卷"), QStringLiteral("考试时间"),
        QStringLiteral("考试结束"), QStringLiteral("签字笔"), QStringLiteral("铅笔"),
        QStringLiteral("作答"), QStringLiteral("条形码"), QStringLiteral("试题卷"),
        QStringLiteral("满分"), QStringLiteral("草稿纸") };
    for (const QString &word : words) {
        if (folded.contains(word))
            return true;
    }
    return false;
}

} // namespace

PaperLines normalisedLines(const QStringList &lines)
{
    PaperLines result;
    result.lines.reserve(lines.size());
    result.noise.reserve(lines.size());
    bool instructions = false;
    for (const QString &original : lines) {
        QString line = original;
        bool noise = false;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'#') || trimmed.startsWith(u'|') || trimmed.startsWith(u"**")) {
            if (isTableRule(trimmed)) {
                noise = true;
            } else if (const auto row = tableRow(trimmed)) {
                line = *row;
            } else {
                // "# 计算" is a program's comment unless what follows is a heading.
                const QString heading = withoutBold(withoutMarkdownHeading(trimmed));
                if (heading.size() + 2 <= trimmed.size()
                    && (trimmed.startsWith(u"**") || headingOf(foldWidth(heading))))
                    line = heading;
            }
        }
        if (trimmed.startsWith(u'>') && trimmed.size() > 1 && trimmed[1] == u' ')
            line = trimmed.mid(2);
        const QString folded = foldWidth(line);
        if (!noise) {
            noise = isPageFurniture(folded) || isBindingLine(folded) || isScoreBox(folded)
                || isCandidateLine(folded);
        }
        if (!noise) {
            if (isInstructionsTitle(folded)) {
                instructions = true;
                noise = true;
            } else if (instructions) {
                // The instructions run over their numbered items and end with the first line
                // that is none of them.
                if (questionNumberAt(folded) && isInstructionItem(folded))
                    noise = true;
                else if (!folded.trimmed().isEmpty() && !questionNumberAt(folded)
                    && isInstructionItem(folded))
                    noise = true; // an item's second line
                else if (!folded.trimmed().isEmpty())
                    instructions = false;
            }
        }
        result.lines << line;
        result.noise << noise;
    }
    return result;
}
