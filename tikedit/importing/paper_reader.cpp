#include "importing/paper_reader.h"

#include "importing/answer_sheet.h"
#include "importing/paper_checks.h"
#include "importing/paper_lines.h"
#include "importing/paper_markers.h"
#include "importing/paper_pictures.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

const QString kAny = QStringLiteral("任意");
const QString kCrLf = QStringLiteral("\r\n");

constexpr int kQuestionSlot = 0;
constexpr int kExplanationSlot = 7;

// A stretch of one source line.
struct Piece
{
    int line = 0; // index into the document's lines
    qsizetype from = 0;
    qsizetype to = 0;
};
using Pieces = QList<Piece>;

// The type a section heading gives; a "选择题" heading leaves single or multiple open.
struct Section
{
    Heading::Kind kind = Heading::Other;
    QuestionType type = QuestionType::None;
    int rank = 3;
};

// Question numbers of one section: the first sets the style, later ones must count up in it.
struct Numbering
{
    std::optional<NumberStyle> style;
    int last = 0;

    bool accepts(const QuestionNumber &number) const
    {
        return !style || (number.style == *style && number.number > last);
    }
    void take(const QuestionNumber &number)
    {
        style = number.style;
        last = number.number;
    }
};

struct Draft
{
    int number = 0;
    Section section;
    Pieces stem;
    QList<Pieces> options;
    Pieces answer;
    Pieces explanation;
    int firstLine = 0;
    int lastLine = 0;
};

// One answer of a key: a sheet's letters, or a numbered entry with its lines.
struct KeyEntry
{
    int number = 0;
    QString written; // from an answer sheet line or table
    Pieces answer; // from a numbered entry of the answer section
    Pieces more; // the lines after it: the answer's rest for 填空题/应用题, else explanation
    Pieces explanation;
    bool explained = false;
    // In an answer section: its group (a run of rising numbers, or a part under one heading)
    // and the type that part's heading names.
    bool inKey = false;
    int group = 0;
    QuestionType groupType = QuestionType::None;
    // Elsewhere (a sheet among the questions): the question it follows, -1 for none, and
    // whether a heading came between, so that it answers the section that follows.
    int anchor = -1;
    bool beforeSection = false;
};

enum class Segment { Stem, Option, Answer, Explanation };

struct Text
{
    QString text;
    QList<int> pictures; // indices into the document's pictures
};

bool isBlankOrSeparator(QChar c)
{
    return c.isSpace() || c == u';' || c == u',' || c == u'；' || c == u'，';
}

class Reader
{
public:
    Reader(const PaperDocument &document, const ReadOptions &options)
        : m_document(document)
    {
        if (options.type != QuestionType::None)
            m_startSection = Section { Heading::Type, options.type, 3 };
        m_section = m_startSection;
        m_firstPicture.reserve(document.lines.size());
        int pictures = 0;
        for (const QString &line : document.lines) {
            m_firstPicture << pictures;
            pictures += int(line.count(kPicturePlace));
        }
        PaperLines normalised = normalisedLines(document.lines);
        m_lines = std::move(normalised.lines);
        m_noise = std::move(normalised.noise);
        m_folded.reserve(m_lines.size());
        for (const QString &line : std::as_const(m_lines))
            m_folded << recognisable(line);
    }

    QList<PaperQuestion> read()
    {
        for (int i = 0; i < m_folded.size(); ++i) {
            if (!m_noise[i])
                i += readLine(i);
        }
        finish();
        reconcile();
        QList<PaperQuestion> questions;
        questions.reserve(m_drafts.size());
        for (qsizetype d = 0; d < m_drafts.size(); ++d)
            questions << resolve(d);
        return questions;
    }

private:
    // The folded line, with a full-width "．" after the number that opens it made a "、": in
    // Chinese typing that is a question number ("5．1839年", "1．3.05吨"), never a decimal point.
    static QString recognisable(const QString &line)
    {
        QString folded = foldWidth(line);
        for (qsizetype at = 0; at < line.size(); ++at) {
            if (line[at] != QChar(0xFF0E) || at == 0 || !folded[at - 1].isDigit())
                continue;
            qsizetype digits = at;
            while (digits > 0 && folded[digits - 1].isDigit())
                --digits;
            // At the start, after a blank or a section's "一、": a number that opens an entry.
            if (digits == 0 || folded[digits - 1].isSpace() || folded[digits - 1] == u'、')
                folded[at] = u'、';
        }
        return folded;
    }

    // Lines a table sheet took beyond line i.
    int readLine(int i)
    {
        const QString &folded = m_folded[i];
        if (folded.trimmed().isEmpty())
            return 0;
        if (const int below = nextContent(i); below > 0 && folded.contains(u'\t')) {
            if (const auto entries = answerSheetRows(folded, m_folded[below])) {
                takeSheet(*entries);
                return below - i;
            }
        }
        if (const std::optional<Heading> heading = headingOf(folded)) {
            if (!(heading->kind == Heading::Answers && isAnswerMarkerLine(i))) {
                takeHeading(*heading);
                // "选择题：1-5 ABCDA" in a key: the part's name, then its answers.
                const qsizetype colon = folded.indexOf(u':');
                if (m_inAnswers && colon > 0) {
                    if (const auto entries
                        = answerSheetLine(QStringView(folded).sliced(colon + 1), 1))
                        takeSheet(*entries);
                }
                return 0;
            }
        }
        if (m_inAnswers) {
            readAnswerLine(i);
            return 0;
        }
        // "答案：1-5 ABCDA" is a sheet under its title.
        const qsizetype title = answerTitlePrefixLength(folded);
        if (const auto entries
            = answerSheetLine(QStringView(folded).sliced(title), title > 0 ? 1 : 2)) {
            takeSheet(*entries);
            return 0;
        }
        if (const std::optional<QuestionNumber> number = questionNumberAt(folded);
            number && m_numbering.accepts(*number)) {
            finish();
            m_numbering.take(*number);
            m_draft = Draft {};
            m_draft->number = number->number;
            m_draft->section = m_section;
            m_draft->firstLine = m_draft->lastLine = i + 1;
            m_segment = Segment::Stem;
            readContent(i, number->length, false);
            return 0;
        }
        if (m_draft)
            readContent(i, 0, true);
        return 0;
    }

    // The next line after i that is neither noise (a table's rule) nor empty; -1 when none.
    int nextContent(int i) const
    {
        for (int next = i + 1; next < m_folded.size(); ++next) {
            if (!m_noise[next] && !m_folded[next].trimmed().isEmpty())
                return next;
        }
        return -1;
    }

    void takeSheet(const QList<SheetEntry> &entries)
    {
        finish();
        for (const SheetEntry &sheet : entries) {
            KeyEntry entry;
            entry.number = sheet.number;
            entry.written = sheet.answer;
            placeEntry(entry);
            m_entries << entry;
        }
        m_entry = -1;
    }

    // Where an entry belongs: a part of the answer section, or the questions it stands among.
    void placeEntry(KeyEntry &entry)
    {
        if (m_inAnswers) {
            if (entry.number <= m_lastKeyNumber)
                ++m_keyGroup;
            m_lastKeyNumber = entry.number;
            entry.inKey = true;
            entry.group = m_keyGroup;
            entry.groupType = m_sheetType;
        } else {
            entry.anchor = int(m_drafts.size()) - 1;
            entry.beforeSection = m_headingSinceQuestion;
        }
    }

    // A bare "【答案】" or "答案：" inside a question that has no answer yet, with the answer on
    // the next line, rather than the title of an answer section (whose next line is numbered).
    bool isAnswerMarkerLine(int i) const
    {
        if (m_inAnswers || !m_draft || !m_draft->answer.isEmpty() || !m_draft->explanation.isEmpty()
            || !isBareAnswerTitle(m_folded[i]) || m_folded[i].contains(u"解析"))
            return false;
        for (int next = i + 1; next < m_folded.size(); ++next) {
            const QString &line = m_folded[next];
            if (line.trimmed().isEmpty() || m_noise[next])
                continue;
            const int below = nextContent(next);
            const bool table = below > 0 && answerSheetRows(line, m_folded[below]).has_value();
            const QStringView rest = QStringView(line).sliced(sectionPrefixAt(line));
            return !table && !questionNumberAt(rest) && !answerSheetLine(rest, 1)
                && !headingOf(line);
        }
        return false;
    }

    void takeHeading(const Heading &heading)
    {
        finish();
        if (heading.kind == Heading::Answers) {
            m_inAnswers = true;
            m_sheetType = QuestionType::None;
            newKeyGroup();
        } else if (m_inAnswers) {
            m_sheetType = heading.kind == Heading::Type ? heading.type : QuestionType::None;
            newKeyGroup();
        } else {
            // A sub-heading ("（一）政治" under "一、选择题") keeps the type of its section.
            const bool sub = heading.kind == Heading::Other && heading.rank > m_section.rank
                && m_section.kind != Heading::Other;
            if (!sub) {
                m_section = heading.kind == Heading::Other
                    ? Section { m_startSection.kind, m_startSection.type, heading.rank }
                    : Section { heading.kind, heading.type, heading.rank };
            }
            m_numbering = {};
            m_headingSinceQuestion = true;
        }
    }

    void newKeyGroup()
    {
        ++m_keyGroup;
        m_lastKeyNumber = 0;
        m_answerNumbering = {};
        m_entry = -1;
    }

    void readAnswerLine(int i)
    {
        const QString &folded = m_folded[i];
        qsizetype at = 0;
        // "一、1．11　2．7" and "二、1-5 ABCDA": a key by section, its part named by the prefix.
        if (const qsizetype prefix = sectionPrefixAt(folded); prefix > 0) {
            const QStringView rest = QStringView(folded).sliced(prefix);
            if (questionNumberAt(rest) || answerSheetLine(rest, 1)) {
                newKeyGroup();
                at = prefix;
            }
        }
        const qsizetype title = answerTitlePrefixLength(QStringView(folded).sliced(at));
        if (const auto entries = answerSheetLine(QStringView(folded).sliced(at + title), 1)) {
            QList<SheetEntry> list = *entries;
            for (const SheetEntry &sheet : list) {
                KeyEntry entry;
                entry.number = sheet.number;
                entry.written = sheet.answer;
                placeEntry(entry);
                m_entries << entry;
            }
            m_entry = -1;
            return;
        }
        if (const std::optional<QuestionNumber> number
            = questionNumberAt(QStringView(folded).sliced(at));
            number && (m_answerNumbering.accepts(*number) || number->number == 1)) {
            if (!m_answerNumbering.accepts(*number))
                m_answerNumbering = {};
            readKeyEntry(i, at + number->length, *number);
            return;
        }
        if (m_entry < 0)
            return;
        KeyEntry &entry = m_entries[m_entry];
        if (!entry.explained) {
            if (const auto marker = segmentMarkerFrom(folded, 0, SegmentKind::Answer)) {
                append(entry.more, i, 0, marker->position);
                append(entry.explanation, i, marker->position + marker->length, folded.size());
                entry.explained = true;
                return;
            }
        }
        append(entry.explained ? entry.explanation : entry.more, i, 0, folded.size());
    }

    // Where the entry of number next starts on the key line, after from: "36. necessary
    // 37. nervous", "31．人民民主　32．俄罗斯". Only the next number in turn, after a blank.
    qsizetype nextNumberOnLine(int i, qsizetype from, int next) const
    {
        const QString &folded = m_folded[i];
        const QString &line = m_lines[i];
        const QString digits = QString::number(next);
        for (qsizetype at = folded.indexOf(digits, from + 1); at > from;
             at = folded.indexOf(digits, at + 1)) {
            if (!isBlankOrSeparator(folded[at - 1])
                || (at + digits.size() < folded.size() && folded[at + digits.size()].isDigit()))
                continue;
            const qsizetype mark = at + digits.size();
            if (mark >= folded.size())
                continue;
            const QChar c = folded[mark];
            if (c != u'.' && c != u'、' && c != u':')
                continue;
            // "2. 5" is a number; a full-width "．" always ends a question number.
            if (c == u'.' && mark + 1 < folded.size() && folded[mark + 1].isDigit()
                && line[mark] != QChar(0xFF0E))
                continue;
            return at;
        }
        return -1;
    }

    void readKeyEntry(int i, qsizetype from, const QuestionNumber &number)
    {
        const QString &folded = m_folded[i];
        m_answerNumbering.take(number);
        KeyEntry entry;
        entry.number = number.number;
        placeEntry(entry);
        m_entries << entry;
        m_entry = int(m_entries.size()) - 1;
        KeyEntry &current = m_entries[m_entry];
        const qsizetype next = nextNumberOnLine(i, from, number.number + 1);
        const qsizetype end = next < 0 ? folded.size() : next;
        if (const auto marker = segmentMarkerFrom(folded, from, SegmentKind::Explanation);
            marker && marker->position == from)
            from += marker->length;
        const auto explanation = segmentMarkerFrom(folded, from, SegmentKind::Answer);
        const qsizetype answerEnd
            = explanation && explanation->position < end ? explanation->position : end;
        append(current.answer, i, from, answerEnd);
        current.explained = explanation && explanation->position < end;
        if (current.explained)
            append(current.explanation, i, answerEnd + explanation->length, end);
        if (next >= 0) {
            const std::optional<QuestionNumber> following
                = questionNumberAt(QStringView(folded).sliced(next));
            if (following)
                readKeyEntry(i, next + following->length, *following);
        }
    }

    // The rest of a question line from from on, split at option, answer and explanation markers.
    void readContent(int i, qsizetype from, bool lineStart)
    {
        const QString &folded = m_folded[i];
        Draft &draft = *m_draft;
        qsizetype at = from;
        // A cloze question is its options alone: "1. A. lying  B. standing".
        const bool optionsFirst = !lineStart && draft.options.isEmpty()
            && optionMarkerAtStart(QStringView(folded).sliced(from)).has_value();
        if ((lineStart || optionsFirst) && m_segment != Segment::Explanation) {
            if (auto marker = optionMarkerAtStart(QStringView(folded).sliced(from));
                marker && marker->letter == draft.options.size()) {
                marker->position += from;
                draft.options << Pieces {};
                m_segment = Segment::Option;
                at = marker->position + marker->length;
                draft.lastLine = i + 1;
            }
        }
        for (;;) {
            std::optional<SegmentKind> skip;
            if (m_segment == Segment::Answer || !draft.answer.isEmpty())
                skip = SegmentKind::Answer;
            else if (m_segment == Segment::Explanation)
                skip = SegmentKind::Explanation;
            std::optional<SegmentMarker> segment = segmentMarkerFrom(folded, at, skip);
            if (m_segment == Segment::Explanation && segment
                && segment->kind == SegmentKind::Explanation)
                segment.reset();
            std::optional<OptionMarker> option;
            if (m_segment == Segment::Option)
                option = optionMarkerFrom(folded, int(draft.options.size()), at);
            const bool optionFirst = option && (!segment || option->position < segment->position);
            const qsizetype end = optionFirst ? option->position
                : segment                     ? segment->position
                                              : folded.size();
            append(current(), i, at, end);
            if (optionFirst) {
                draft.options << Pieces {};
                at = option->position + option->length;
            } else if (segment) {
                m_segment
                    = segment->kind == SegmentKind::Answer ? Segment::Answer : Segment::Explanation;
                at = segment->position + segment->length;
            } else {
                break;
            }
        }
        draft.lastLine = i + 1;
    }

    Pieces &current()
    {
        Draft &draft = *m_draft;
        switch (m_segment) {
        case Segment::Option:
            return draft.options.last();
        case Segment::Answer:
            return draft.answer;
        case Segment::Explanation:
            return draft.explanation;
        case Segment::Stem:
            break;
        }
        return draft.stem;
    }

    void append(Pieces &pieces, int line, qsizetype from, qsizetype to)
    {
        if (from < to && !QStringView(m_folded[line]).sliced(from, to - from).trimmed().isEmpty())
            pieces << Piece { line, from, to };
    }

    void finish()
    {
        if (m_draft) {
            m_drafts << *m_draft;
            m_headingSinceQuestion = false;
        }
        m_draft.reset();
    }

    // Each key entry to its question by number: by number alone when the paper's numbers are
    // all different; else part by part of the key (a heading's type finds its section, the
    // others go in order), so a missing number never shifts the answers after it.
    void reconcile();

    Text textOf(const Pieces &pieces) const
    {
        Text result;
        QStringList lines;
        QList<bool> whole; // the piece is a whole line, whose indentation may mean something
        for (const Piece &piece : pieces) {
            const QString &line = m_lines[piece.line];
            int picture = m_firstPicture[piece.line]
                + int(QStringView(line).first(piece.from).count(kPicturePlace));
            QString part = line.mid(piece.from, piece.to - piece.from);
            for (const QChar c : std::as_const(part)) {
                if (c == kPicturePlace)
                    result.pictures << picture++;
            }
            part.remove(kPicturePlace);
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            const bool lineStart = piece.from == 0;
            if (!lineStart)
                part = part.trimmed();
            if (!part.trimmed().isEmpty()) {
                lines << part;
                whole << lineStart;
            }
        }
        result.text = dedented(lines, whole).join(kCrLf);
        return result;
    }

    // Whole lines lose the indentation they all share (a copy from a PDF indents every line)
    // and keep what is their own: a program's blocks.
    static QStringList dedented(QStringList lines, const QList<bool> &whole)
    {
        const auto indentation = [](const QString &line) {
            qsizetype blanks = 0;
            while (blanks < line.size() && line[blanks].isSpace())
                ++blanks;
            return blanks;
        };
        qsizetype common = -1;
        for (qsizetype l = 0; l < lines.size(); ++l) {
            if (whole[l])
                common = common < 0 ? indentation(lines[l]) : qMin(common, indentation(lines[l]));
        }
        for (qsizetype l = 0; l < lines.size(); ++l) {
            if (!whole[l])
                continue;
            lines[l].remove(0, qMax<qsizetype>(common, 0));
            // A full-width blank never indents a program: it pads Chinese text.
            if (QStringView(lines[l]).first(indentation(lines[l])).contains(QChar(0x3000)))
                lines[l] = lines[l].trimmed();
        }
        // The text's outer blanks go: its first line starts at its first character.
        if (!lines.isEmpty())
            lines.first() = lines.first().trimmed();
        return lines;
    }

    PaperQuestion resolve(qsizetype at) const;

    const PaperDocument &m_document;
    QList<int> m_firstPicture;
    QStringList m_lines; // as normalised, one for one with the document's
    QList<bool> m_noise;
    QStringList m_folded;
    Section m_startSection;
    Section m_section;
    Numbering m_numbering;
    std::optional<Draft> m_draft;
    Segment m_segment = Segment::Stem;
    QList<Draft> m_drafts;
    bool m_headingSinceQuestion = false;

    bool m_inAnswers = false;
    QuestionType m_sheetType = QuestionType::None;
    Numbering m_answerNumbering;
    int m_keyGroup = 0;
    int m_lastKeyNumber = 0;
    QList<KeyEntry> m_entries;
    int m_entry = -1;
    // Per draft, the key entry that answers it (-1: none); the notes of reconciling.
    QList<int> m_answerOf;
    QList<QStringList> m_notes;
    QList<bool> m_strayAnswer;
};

void Reader::reconcile()
{
    const qsizetype count = m_drafts.size();
    m_answerOf = QList<int>(count, -1);
    m_notes = QList<QStringList>(count);
    m_strayAnswer = QList<bool>(count, false);
    if (m_entries.isEmpty())
        return;

    // The questions' own groups: a new one wherever the numbers start again.
    QList<int> groupOf(count, 0);
    QList<QuestionType> groupType;
    QMultiHash<int, int> byNumber;
    for (qsizetype d = 0; d < count; ++d) {
        const int group = d == 0                           ? 0
            : m_drafts[d].number <= m_drafts[d - 1].number ? groupOf[d - 1] + 1
                                                           : groupOf[d - 1];
        groupOf[d] = group;
        if (group >= groupType.size())
            groupType << m_drafts[d].section.type;
        byNumber.insert(m_drafts[d].number, int(d));
    }
    const bool unique = groupType.size() <= 1;
    const auto inGroup = [&](int number, int group) {
        for (auto it = byNumber.constFind(number); it != byNumber.constEnd() && it.key() == number;
             ++it) {
            if (groupOf[*it] == group)
                return *it;
        }
        return -1;
    };

    // The key's parts in order, each to one group of questions.
    QHash<int, int> groupForKeyPart;
    QList<bool> groupTaken(groupType.size(), false);
    int nextGroup = 0;
    const auto partGroup = [&](const KeyEntry &entry) {
        if (const auto known = groupForKeyPart.constFind(entry.group);
            known != groupForKeyPart.constEnd())
            return *known;
        int group = -1;
        if (entry.groupType != QuestionType::None) {
            for (int g = 0; g < groupType.size() && group < 0; ++g) {
                if (!groupTaken[g] && groupType[g] == entry.groupType)
                    group = g;
            }
        }
        while (group < 0 && nextGroup < groupType.size()) {
            if (!groupTaken[nextGroup])
                group = nextGroup;
            ++nextGroup;
        }
        if (group >= 0) {
            groupTaken[group] = true;
            nextGroup = qMax(nextGroup, group + 1);
        }
        groupForKeyPart.insert(entry.group, group);
        return group;
    };

    for (int e = 0; e < m_entries.size(); ++e) {
        const KeyEntry &entry = m_entries[e];
        int target = -1;
        if (unique) {
            target = byNumber.value(entry.number, -1);
        } else if (entry.inKey) {
            target = inGroup(entry.number, partGroup(entry));
        } else {
            // A sheet among the questions answers the section it follows, or the one it opens.
            int group = entry.anchor < 0 ? 0 : groupOf[entry.anchor];
            if (entry.beforeSection && entry.anchor >= 0)
                ++group;
            target = inGroup(entry.number, group);
            if (target < 0)
                target = byNumber.value(entry.number, -1);
        }
        if (target >= 0) {
            m_answerOf[target] = e;
            continue;
        }
        // A number without its question: said on the question before the gap.
        int before = -1;
        for (qsizetype d = 0; d < count; ++d) {
            if (m_drafts[d].number < entry.number)
                before = int(d);
        }
        if (before < 0)
            before = 0;
        m_strayAnswer[before] = true;
        m_notes[before] << QStringLiteral("答案里的第 %1 题找不到对应的题目").arg(entry.number);
    }
}

// The answer in a bracket that ends the stem ("（ B ）", "(√)"): where it is in the text.
struct BracketAnswer
{
    AnswerToken token;
    qsizetype from = 0;
    qsizetype to = 0;
};

bool isClosingPunctuation(QChar c)
{
    static const QString marks = QStringLiteral(".?!:;。？！：；…\"”'’");
    return c.isSpace() || marks.contains(c);
}

std::optional<BracketAnswer> bracketAnswer(const QString &stem)
{
    const QString folded = foldWidth(stem);
    qsizetype end = folded.size();
    while (end > 0 && isClosingPunctuation(folded[end - 1]))
        --end;
    if (end == 0 || folded[end - 1] != u')')
        return std::nullopt;
    const qsizetype open = folded.lastIndexOf(u'(', end - 1);
    if (open < 0)
        return std::nullopt;
    const QStringView inside = QStringView(folded).sliced(open + 1, end - 2 - open).trimmed();
    if (inside.isEmpty())
        return std::nullopt;
    const std::optional<AnswerToken> token = answerTokenAt(inside);
    if (!token || token->length != inside.size())
        return std::nullopt;
    return BracketAnswer { *token, open, end };
}

// A place to write in: "____", "＿＿", or brackets holding nothing but blanks ("（　　）", "( )").
bool hasBlank(const QString &stem)
{
    static const QRegularExpression blank(QStringLiteral(R"(__|＿＿|[（(][\s\x{3000}]*[）)])"));
    return blank.match(stem).hasMatch();
}

// "A．正确 B．错误" (or 对/错, √/×): a true/false question written as a choice.
bool isTrueFalsePair(const QList<Text> &options)
{
    if (options.size() != 2)
        return false;
    const QStringList truths { QStringLiteral("正确"), QStringLiteral("对"), QStringLiteral("√") };
    const QStringList falsities { QStringLiteral("错误"), QStringLiteral("错"),
        QStringLiteral("×") };
    return truths.contains(options[0].text) && falsities.contains(options[1].text);
}

QString sortedLetters(const QString &letters)
{
    QString sorted;
    for (char16_t c = u'A'; c <= u'H'; ++c) {
        if (letters.contains(QChar(c)))
            sorted += QChar(c);
    }
    return sorted;
}

// A letter answer of a true/false question: by the option's words when it has them.
std::optional<bool> truthOfLetter(const QString &letters, const QStringList &options)
{
    if (letters.size() != 1)
        return std::nullopt;
    const int index = letters[0].unicode() - u'A';
    if (index < options.size()) {
        const QString &option = options[index];
        if (option.contains(u'错') || option.contains(u'×') || option.contains(u"不正确"))
            return false;
        if (option.contains(u'对') || option.contains(u"正确") || option.contains(u'√'))
            return true;
    }
    if (index == 0 || index == 1)
        return index == 0;
    return std::nullopt;
}

QString joined(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + kCrLf + second;
}

// "故选：B。" "故选BD．" "所以答案为 C": an explanation that ends in its choice names the answer
// a paper gives nowhere else.
std::optional<AnswerToken> concludedAnswer(const QString &explanation)
{
    const QString folded = foldWidth(explanation);
    for (const QStringView word :
        { u"故选", u"所以选", u"因此选", u"故答案为", u"故答案选", u"答案为" }) {
        const qsizetype at = folded.lastIndexOf(word);
        if (at < 0)
            continue;
        qsizetype from = at + word.size();
        while (from < folded.size() && (folded[from] == u':' || folded[from].isSpace()))
            ++from;
        const std::optional<AnswerToken> token = answerTokenAt(QStringView(folded).sliced(from));
        if (!token || token->letters.isEmpty() || token->truth)
            continue;
        // Nothing but an end mark after the letters, on their line.
        QStringView after = QStringView(folded).sliced(from + token->length);
        if (const qsizetype end = after.indexOf(u'\r'); end >= 0)
            after = after.first(end);
        after = after.trimmed();
        if (after.isEmpty() || after == u"." || after == u"。")
            return token;
    }
    return std::nullopt;
}

bool isCircledNumber(QChar c)
{
    return c.unicode() >= 0x2460 && c.unicode() <= 0x2469; // ① … ⑩
}

// A choice question of primary school whose options are numbered ① ② ③ on the stem's last
// line, answered by their numbers: the options become A, B, C and the answer their letters.
void circledOptions(Text &stem, QList<Text> &options, QString &answer)
{
    const qsizetype lineStart = stem.text.lastIndexOf(kCrLf);
    const qsizetype from = lineStart < 0 ? 0 : lineStart + 2;
    const QString last = stem.text.mid(from);
    if (last.isEmpty() || last[0] != QChar(0x2460) || !last.contains(QChar(0x2461)))
        return;
    QString letters;
    for (const QChar c : answer) {
        if (isCircledNumber(c))
            letters += QChar(char16_t(u'A' + c.unicode() - 0x2460));
        else if (!c.isSpace() && c != u'、' && c != u',' && c != u'，')
            return; // an answer in words: the numbers are statements, not options
    }
    if (letters.isEmpty())
        return;
    int expected = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= last.size(); ++i) {
        const bool next = i < last.size() && last[i].unicode() == 0x2460 + expected;
        if (!next && i < last.size())
            continue;
        if (start >= 0)
            options << Text { last.mid(start, i - start).trimmed(), {} };
        start = i + 1;
        ++expected;
    }
    stem.text = stem.text.left(lineStart < 0 ? 0 : lineStart);
    answer = letters;
}

QString slotName(int slot)
{
    if (slot == kQuestionSlot)
        return QStringLiteral("题目");
    if (slot == kExplanationSlot)
        return QStringLiteral("解析");
    return QStringLiteral("选项") + QChar(char16_t(u'A' + slot - 1));
}

PaperQuestion Reader::resolve(qsizetype at) const
{
    const Draft &draft = m_drafts[at];
    PaperQuestion question;
    question.firstLine = draft.firstLine;
    question.lastLine = draft.lastLine;
    question.number = QString::number(draft.number);
    QStringList source;
    for (int line = draft.firstLine; line <= draft.lastLine; ++line)
        source
            << QString(m_document.lines[line - 1]).replace(kPicturePlace, QStringLiteral("[图片]"));
    question.source = source.join(kCrLf);

    std::array<QList<int>, 8> places;
    Text stem = textOf(draft.stem);
    places[kQuestionSlot] = stem.pictures;
    QList<Text> options;
    for (const Pieces &option : draft.options)
        options << textOf(option);
    Text answer = textOf(draft.answer);
    Text answerMore; // a sheet answer's following lines
    Text explanation = textOf(draft.explanation);

    // Answers of a sheet count where the question gives none of its own.
    const std::optional<BracketAnswer> bracket = bracketAnswer(stem.text);
    bool keyHasFormula = false;
    if (answer.text.isEmpty() && answer.pictures.isEmpty() && m_answerOf[at] >= 0) {
        const KeyEntry &entry = m_entries[m_answerOf[at]];
        answer = textOf(entry.answer);
        if (!entry.written.isEmpty())
            answer.text = entry.written;
        answerMore = textOf(entry.more);
        const Text sheetExplanation = textOf(entry.explanation);
        explanation.text = joined(explanation.text, sheetExplanation.text);
        explanation.pictures << sheetExplanation.pictures;
        for (const Pieces *pieces : { &entry.answer, &entry.more, &entry.explanation }) {
            for (const Piece &piece : *pieces)
                keyHasFormula = keyHasFormula || m_document.formulaLines.contains(piece.line);
        }
    }
    const bool choiceSection = draft.section.kind == Heading::Choice
        || (draft.section.kind == Heading::Type && isChoiceType(draft.section.type));
    if (choiceSection && options.isEmpty())
        circledOptions(stem, options, answer.text);
    const QString answerOwn = answer.text;
    const QList<int> answerPictures = answer.pictures + answerMore.pictures;

    const QString foldedAnswer = foldWidth(answerOwn);
    const std::optional<AnswerToken> token = answerTokenAt(foldedAnswer);
    const QString answerRest = token ? answerOwn.mid(token->length).trimmed() : answerOwn;
    const bool tokenAlone = token && answerRest.isEmpty();

    // The answer line's token, else the stem's bracket, else the explanation's conclusion.
    const std::optional<AnswerToken> concluded
        = token || bracket || options.size() < 2 ? std::nullopt : concludedAnswer(explanation.text);
    const AnswerToken *given = token ? &*token
        : bracket                    ? &bracket->token
        : concluded                  ? &*concluded
                                     : nullptr;
    const QString letters = given ? given->letters : QString();
    const bool truthWord = given && given->truth
        && (given->letters.isEmpty() || given->letters == u"F") && (!token || tokenAlone);

    QuestionType type;
    if (draft.section.kind == Heading::Type)
        type = draft.section.type;
    else if (isTrueFalsePair(options))
        type = QuestionType::TrueFalse;
    else if (options.size() >= 2 || draft.section.kind == Heading::Choice)
        type = sortedLetters(letters).size() > 1 ? QuestionType::Multiple : QuestionType::Single;
    else if (truthWord && options.isEmpty())
        type = QuestionType::TrueFalse;
    else if (options.size() == 1)
        type = QuestionType::Single;
    else
        type = hasBlank(stem.text) ? QuestionType::FillIn : QuestionType::Applied;
    question.type = type;

    const bool choice = isChoiceType(type);
    const bool written = type == QuestionType::FillIn || type == QuestionType::Applied;
    if (bracket && !written) {
        stem.text
            = stem.text.left(bracket->from) + QStringLiteral("（  ）") + stem.text.mid(bracket->to);
    }
    question.timu = stem.text;

    if (choice) {
        for (int k = 0; k < options.size(); ++k) {
            if (k < 6) {
                question.options[k] = options[k].text;
                places[k + 1] = options[k].pictures;
            } else {
                question.extraOptions << options[k].text;
            }
        }
        question.answer = sortedLetters(letters);
    } else if (type == QuestionType::TrueFalse) {
        QStringList optionTexts;
        for (const Text &option : std::as_const(options))
            optionTexts << option.text;
        std::optional<bool> truth;
        if (given)
            truth = given->truth ? given->truth : truthOfLetter(letters, optionTexts);
        question.options[0] = QStringLiteral("正确");
        question.options[1] = QStringLiteral("错误");
        if (truth)
            question.answer = *truth ? QStringLiteral("A") : QStringLiteral("B");
    } else {
        question.answer = kAny;
        question.options[0] = joined(answerOwn, answerMore.text);
        places[1] = answerPictures;
    }

    QString why0 = explanation.text;
    places[kExplanationSlot] = explanation.pictures;
    if (!written) {
        // What follows the letters of an answer line explains it.
        why0 = joined(joined(answerRest, answerMore.text), why0);
        places[kExplanationSlot] = answerPictures + places[kExplanationSlot];
    }
    question.why0 = why0;

    const auto warn = [&](const QString &code) {
        if (!question.warnings.contains(code))
            question.warnings << code;
    };
    for (int slot = 0; slot < 8; ++slot) {
        QList<QImage> pictures;
        for (const int index : std::as_const(places[slot])) {
            const QImage &picture = m_document.pictures.value(index);
            if (picture.isNull()) {
                const QString fault = m_document.pictureFaults.value(index);
                warn(fault.isEmpty() ? warning::kBadPicture : fault);
                const QString name = m_document.pictureNames.value(index);
                if (!name.isEmpty())
                    question.notes << QStringLiteral("%1：%2").arg(
                        name, warningText(fault.isEmpty() ? warning::kBadPicture : fault));
                continue;
            }
            pictures << picture;
        }
        QByteArray jpeg = stackedJpeg(pictures);
        if (!pictures.isEmpty() && jpeg.isEmpty()) {
            // Too big to stack or encode in the memory left: said, never an empty picture.
            warn(warning::kBadPicture);
            question.notes << QStringLiteral("%1的 %2 张图片合起来太大，无法保存")
                                  .arg(slotName(slot))
                                  .arg(pictures.size());
            continue;
        }
        question.pictureCount += int(pictures.size());
        question.pictures[slot] = std::move(jpeg);
    }
    for (const int line : m_document.formulaLines) {
        if (line + 1 >= draft.firstLine && line + 1 <= draft.lastLine) {
            keyHasFormula = true;
            break;
        }
    }
    if (keyHasFormula)
        warn(warning::kFormula);
    if (m_strayAnswer[at])
        warn(warning::kAnswerWithoutQuestion);
    question.notes << m_notes[at];
    if (!m_entries.isEmpty() && m_answerOf[at] < 0 && answerOwn.isEmpty() && !bracket)
        question.notes << QStringLiteral("答案里没有第 %1 题的答案").arg(draft.number);
    checkQuestion(question);
    return question;
}

} // namespace

QList<PaperQuestion> readPaper(const PaperDocument &document, const ReadOptions &options)
{
    QList<PaperQuestion> questions = Reader(document, options).read();
    markDuplicates(questions);
    return questions;
}
