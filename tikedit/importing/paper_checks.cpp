#include "importing/paper_checks.h"

#include "authoring/question_preparation.h"

#include <QSet>

namespace {

const QStringList kOwnWarnings = { warning::kNoAnswer, warning::kAnswerWithoutOption,
    warning::kFewOptions, warning::kManyOptions, warning::kManyAnswers };

int optionCount(const PaperQuestion &question)
{
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        if (!question.options[i].isEmpty() || !question.pictures[i + 1].isNull())
            count = i + 1;
    }
    return count + int(question.extraOptions.size());
}

} // namespace

void checkQuestion(PaperQuestion &question)
{
    QStringList warnings;
    for (const QString &code : std::as_const(question.warnings)) {
        if (!kOwnWarnings.contains(code))
            warnings << code;
    }
    QStringList own;
    if (isChoiceType(question.type)) {
        const int options = optionCount(question);
        if (question.answer.isEmpty())
            own << warning::kNoAnswer;
        for (const QChar letter : std::as_const(question.answer)) {
            if (letter.unicode() - u'A' >= qMin(options, 6) || letter < u'A') {
                own << warning::kAnswerWithoutOption;
                break;
            }
        }
        if (options < 2)
            own << warning::kFewOptions;
        if (options > 6)
            own << warning::kManyOptions;
        if (question.type == QuestionType::Single && question.answer.size() > 1)
            own << warning::kManyAnswers;
    } else if (question.type == QuestionType::TrueFalse) {
        if (question.answer != u"A" && question.answer != u"B")
            own << warning::kNoAnswer;
    } else if (question.options[0].isEmpty() && question.pictures[1].isNull()) {
        own << warning::kNoAnswer;
    }
    question.warnings = own + warnings;
}

void markDuplicates(QList<PaperQuestion> &questions)
{
    // The options count too: "下列说法正确的是（　　）" answered A stands over many different
    // questions of one paper, and a cloze question has no stem at all.
    QSet<QStringList> seen;
    for (PaperQuestion &question : questions) {
        question.warnings.removeAll(warning::kDuplicate);
        QStringList key { preparedQuestion(question.timu), question.answer };
        for (const QString &option : question.options)
            key << option;
        if (seen.contains(key))
            question.warnings << warning::kDuplicate;
        else
            seen.insert(key);
    }
}
