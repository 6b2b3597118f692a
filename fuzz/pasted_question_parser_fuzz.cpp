// Feeds arbitrary bytes to the pasted-question parser and checks what must hold for any paste.
//
// Layout of an input: the first byte picks the ticked type (value % 6), the window
// ((value / 6) % 2) and how the rest is read ((value / 12) % 2: UTF-8, or raw UTF-16 code
// units so that lone surrogates reach the parser). The rest is split at NUL characters into the
// pasted text and the earlier texts of timu, answer and SA … SF.

#include "authoring/pasted_question_parser.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::array kTypes { QuestionType::None, QuestionType::Single, QuestionType::Multiple,
    QuestionType::TrueFalse, QuestionType::FillIn, QuestionType::Applied };

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool isRunOfAnswerLetters(const QString &answer)
{
    char16_t previous = u'A' - 1;
    for (QChar c : answer) {
        if (c.unicode() <= previous || c.unicode() > u'F')
            return false;
        previous = c.unicode();
    }
    return true;
}

bool hasOnlyCrLfBreaks(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

void parseAndCheck(const PasteInput &input)
{
    const QuestionBoxes result = parsePastedQuestion(input);
    if (input.pasted.isEmpty()) {
        check(result == input.boxes);
        return;
    }
    // The answer box is kept, or holds the letters A–F found, each once and in order.
    if (result.answer != input.boxes.answer) {
        check(isRunOfAnswerLetters(result.answer));
        if (input.ticked == QuestionType::Single || input.ticked == QuestionType::TrueFalse
            || input.ticked == QuestionType::FillIn)
            check(result.answer.size() <= 1);
    }
    if (input.ticked == QuestionType::TrueFalse)
        check(result.options[0] == u"正确" && result.options[1] == u"错误");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t setup = data[0];
    const auto bytes = reinterpret_cast<const char *>(data + 1);
    const auto length = qsizetype(size - 1);
    QString text;
    if ((setup / 12) % 2) {
        // Copied rather than cast: the bytes need not be aligned for char16_t.
        text.resize(length / 2);
        std::memcpy(text.data(), bytes, size_t(text.size()) * sizeof(QChar));
    } else {
        text = QString::fromUtf8(bytes, length);
    }
    const QStringList fields = text.split(QChar(0));

    PasteInput input;
    input.ticked = kTypes[setup % kTypes.size()];
    input.window = (setup / 6) % 2 ? PasteWindow::EditQuestion : PasteWindow::AddQuestion;
    input.pasted = fields.value(0);
    input.boxes.timu = fields.value(1);
    input.boxes.answer = fields.value(2);
    for (int i = 0; i < 6; ++i)
        input.boxes.options[i] = fields.value(3 + i);

    // As it arrives from a file or a Linux clipboard, and after the window normalised it.
    parseAndCheck(input);
    const QString normalized = normalizeLineBreaks(input.pasted);
    check(hasOnlyCrLfBreaks(normalized));
    check(normalizeLineBreaks(normalized) == normalized);
    input.pasted = normalized;
    parseAndCheck(input);
    return 0;
}
