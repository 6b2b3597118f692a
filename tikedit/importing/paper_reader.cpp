#include "importing/paper_reader.h"

#include "importing/answer_sheet.h"
#include "importing/paper_checks.h"
#include "importing/paper_markers.h"
#include "importing/paper_pictures.h"

#include <QHash>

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

struct SheetAnswer
{
    QString written; // from an answer sheet line or table
    Pieces answer; // from a numbered entry of the answer section
    Pieces more; // the lines after it: the answer's rest for 填空题/应用题, else explanation
    Pieces explanation;
};

enum class Segment { Stem, Option, Answer, Explanation };

struct Text
{
    QString text;
    QList<int> pictures; // indices into the document's pictures
};

class Reader
{
public:
    Reader(const PaperDocument &document, const ReadOptions &options)
        : m_document(document)
    {
        if (options.type != QuestionType::None)
            m_startSection = Section { Heading::Type, options.type };
        m_section = m_startSection;
        m_firstPicture.reserve(document.lines.size());
        int pictures = 0;
        for (const QString &line : document.lines) {
            m_firstPicture << pictures;
            pictures += int(line.count(kPicturePlace));
        }
        m_folded.reserve(document.lines.size());
        for (const QString &line : document.lines)
            m_folded << foldWidth(line);
    }

    QList<PaperQuestion> read()
    {
        m_tableSheet = findTableSheets();
        for (int i = 0; i < m_folded.size(); ++i) {
            if (!m_tableSheet[i])
                readLine(i);
        }
        finish();
        QList<PaperQuestion> questions;
        questions.reserve(m_drafts.size());
        for (const Draft &draft : std::as_const(m_drafts))
            questions << resolve(draft);
        return questions;
    }

private:
    // Table rows of numbers over rows of answers; their answers are taken here.
    QList<bool> findTableSheets()
    {
        QList<bool> consumed(m_folded.size(), false);
        for (int i = 0; i + 1 < m_folded.size(); ++i) {
            if (!m_folded[i].contains(u'\t') || !m_folded[i + 1].contains(u'\t'))
                continue;
            if (const auto entries = answerSheetRows(m_folded[i], m_folded[i + 1])) {
                for (const SheetEntry &entry : *entries)
                    m_sheet[{ QuestionType::None, entry.number }].written = entry.answer;
                consumed[i] = consumed[i + 1] = true;
                ++i;
            }
        }
        return consumed;
    }

    void readLine(int i)
    {
        const QString &folded = m_folded[i];
        if (folded.trimmed().isEmpty())
            return;
        if (const std::optional<Heading> heading = headingOf(folded)) {
            if (!(heading->kind == Heading::Answers && isAnswerMarkerLine(i))) {
                takeHeading(*heading);
                return;
            }
        }
        // "答案：1-5 ABCDA" is a sheet under its title.
        const qsizetype title = answerTitlePrefixLength(folded);
        if (const auto entries = answerSheetLine(
                QStringView(folded).sliced(title), m_inAnswers || title > 0 ? 1 : 2)) {
            finish();
            for (const SheetEntry &entry : *entries)
                m_sheet[{ m_sheetType, entry.number }].written = entry.answer;
            m_entry = nullptr;
            return;
        }
        if (m_inAnswers) {
            readAnswerLine(i);
            return;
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
            return;
        }
        if (m_draft)
            readContent(i, 0, true);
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
            if (line.trimmed().isEmpty())
                continue;
            return !m_tableSheet[next] && !questionNumberAt(line) && !answerSheetLine(line, 1)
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
            m_answerNumbering = {};
            m_entry = nullptr;
        } else if (m_inAnswers) {
            m_sheetType = heading.kind == Heading::Type ? heading.type : QuestionType::None;
            m_answerNumbering = {};
            m_entry = nullptr;
        } else {
            m_section = heading.kind == Heading::Other ? m_startSection
                                                       : Section { heading.kind, heading.type };
            m_numbering = {};
        }
    }

    void readAnswerLine(int i)
    {
        const QString &folded = m_folded[i];
        if (const std::optional<QuestionNumber> number = questionNumberAt(folded);
            number && m_answerNumbering.accepts(*number)) {
            m_answerNumbering.take(*number);
            m_entry = &m_sheet[{ m_sheetType, number->number }];
            *m_entry = SheetAnswer {};
            qsizetype from = number->length;
            if (const auto marker = segmentMarkerFrom(folded, from, SegmentKind::Explanation);
                marker && marker->position == from)
                from += marker->length;
            const auto explanation = segmentMarkerFrom(folded, from, SegmentKind::Answer);
            const qsizetype end = explanation ? explanation->position : folded.size();
            append(m_entry->answer, i, from, end);
            m_entryExplained = explanation.has_value();
            if (explanation)
                append(m_entry->explanation, i, end + explanation->length, folded.size());
            return;
        }
        if (!m_entry)
            return;
        if (!m_entryExplained) {
            if (const auto marker = segmentMarkerFrom(folded, 0, SegmentKind::Answer)) {
                append(m_entry->more, i, 0, marker->position);
                append(m_entry->explanation, i, marker->position + marker->length, folded.size());
                m_entryExplained = true;
                return;
            }
        }
        append(m_entryExplained ? m_entry->explanation : m_entry->more, i, 0, folded.size());
    }

    // The rest of a question line from from on, split at option, answer and explanation markers.
    void readContent(int i, qsizetype from, bool lineStart)
    {
        const QString &folded = m_folded[i];
        Draft &draft = *m_draft;
        qsizetype at = from;
        if (lineStart && m_segment != Segment::Explanation) {
            if (const auto marker = optionMarkerAtStart(folded);
                marker && marker->letter == draft.options.size()) {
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
        if (m_draft)
            m_drafts << *m_draft;
        m_draft.reset();
    }

    Text textOf(const Pieces &pieces) const
    {
        Text result;
        QStringList lines;
        for (const Piece &piece : pieces) {
            const QString &line = m_document.lines[piece.line];
            int picture = m_firstPicture[piece.line]
                + int(QStringView(line).first(piece.from).count(kPicturePlace));
            QString part = line.mid(piece.from, piece.to - piece.from);
            for (const QChar c : std::as_const(part)) {
                if (c == kPicturePlace)
                    result.pictures << picture++;
            }
            part.remove(kPicturePlace);
            part = part.trimmed();
            if (!part.isEmpty())
                lines << part;
        }
        result.text = lines.join(kCrLf);
        return result;
    }

    PaperQuestion resolve(const Draft &draft) const;

    const PaperDocument &m_document;
    QList<int> m_firstPicture;
    QStringList m_folded;
    QList<bool> m_tableSheet; // lines of answer-sheet tables, read before the rest
    Section m_startSection;
    Section m_section;
    Numbering m_numbering;
    std::optional<Draft> m_draft;
    Segment m_segment = Segment::Stem;
    QList<Draft> m_drafts;

    bool m_inAnswers = false;
    QuestionType m_sheetType = QuestionType::None;
    Numbering m_answerNumbering;
    QHash<std::pair<QuestionType, int>, SheetAnswer> m_sheet;
    SheetAnswer *m_entry = nullptr;
    bool m_entryExplained = false;
};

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

bool hasBlank(const QString &stem)
{
    static const QStringList blanks = { QStringLiteral("__"), QStringLiteral("（  ）"),
        QStringLiteral("（）"), QStringLiteral("(  )"), QStringLiteral("( )"), QStringLiteral("()"),
        QStringLiteral("（ ）"), QStringLiteral("（   ）") };
    return std::any_of(
        blanks.cbegin(), blanks.cend(), [&](const QString &b) { return stem.contains(b); });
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

QString slotName(int slot)
{
    if (slot == kQuestionSlot)
        return QStringLiteral("题目");
    if (slot == kExplanationSlot)
        return QStringLiteral("解析");
    return QStringLiteral("选项") + QChar(char16_t(u'A' + slot - 1));
}

PaperQuestion Reader::resolve(const Draft &draft) const
{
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
    if (answer.text.isEmpty() && answer.pictures.isEmpty()) {
        for (const QuestionType type : { draft.section.type, QuestionType::None }) {
            const auto entry = m_sheet.constFind({ type, draft.number });
            if (entry == m_sheet.constEnd())
                continue;
            answer = textOf(entry->answer);
            if (!entry->written.isEmpty())
                answer.text = entry->written;
            answerMore = textOf(entry->more);
            const Text sheetExplanation = textOf(entry->explanation);
            explanation.text = joined(explanation.text, sheetExplanation.text);
            explanation.pictures << sheetExplanation.pictures;
            break;
        }
    }
    const QString answerOwn = answer.text;
    const QList<int> answerPictures = answer.pictures + answerMore.pictures;

    const QString foldedAnswer = foldWidth(answerOwn);
    const std::optional<AnswerToken> token = answerTokenAt(foldedAnswer);
    const QString answerRest = token ? answerOwn.mid(token->length).trimmed() : answerOwn;
    const bool tokenAlone = token && answerRest.isEmpty();

    // The answer line's token, else the stem's bracket.
    const AnswerToken *given = token ? &*token : bracket ? &bracket->token : nullptr;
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
            warn(warning::kFormula);
            break;
        }
    }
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
