#include "authoring/editing_aids.h"

#include "interaction/interaction.h"

namespace {

const QString kOptionLetters = QStringLiteral("ABCDEF");

} // namespace

QString answerAfterOptionClick(int option, const QString &answer, bool multipleChoice)
{
    const QString letter = kOptionLetters.mid(option, 1);
    if (option == 0 || !multipleChoice)
        return letter;
    return answer + letter;
}

QString answerUpToLastOption(const std::array<QString, 6> &options, const QString &answer)
{
    for (int i = int(options.size()) - 1; i >= 0; --i) {
        if (!options[i].isEmpty())
            return kOptionLetters.left(i + 1);
    }
    return answer;
}

std::optional<QString> answerOnDoubleClick(QuestionType ticked)
{
    if (ticked == QuestionType::FillIn)
        return kAnyAnswer;
    return std::nullopt;
}

QString toggledDifficulty(const QString &nandu)
{
    return nandu == kNormalDifficulty ? kHardDifficulty : kNormalDifficulty;
}

void questionTemplate(QString &timu, QString &timu0save)
{
    if (!timu.isEmpty())
        timu0save = timu;
    else
        timu = timu0save;
}

void recallExplanation(QString &why0, const QString &why0save)
{
    if (!why0save.isEmpty())
        why0 = why0save;
}

void resetBoxes(EditableBoxes &boxes, QuestionType ticked)
{
    boxes.timu.clear();
    boxes.answer.clear();
    boxes.why0 = kExplanationReset;
    boxes.nandu = kNormalDifficulty;
    for (QString &option : boxes.options)
        option.clear();
    if (ticked == QuestionType::TrueFalse) {
        boxes.options[0] = QStringLiteral("正确");
        boxes.options[1] = QStringLiteral("错误");
    }
}

bool makeBlank(EditableBoxes &boxes, const QString &selection, QuestionType ticked)
{
    if (selection.isEmpty())
        return false;
    QString selected = selection;
    selected.replace(QChar(0x2029), QStringLiteral("\r\n"));
    if (boxes.options[0].isEmpty()
        && (ticked == QuestionType::Applied || ticked == QuestionType::FillIn))
        boxes.options[0] = boxes.timu;
    boxes.timu.replace(selected, QStringLiteral("（）"));
    return true;
}

bool fillPictureOptions(
    std::array<QString, 6> &options, Interaction &interaction, PasteWindow window)
{
    if (window == PasteWindow::AddQuestion
        && !interaction.askYesNo(QStringLiteral("确定要把选项自动填写上“如图A、如图B....”?"),
            QStringLiteral("是否自动填写选项")))
        return false;
    for (int i = 0; i < 4; ++i)
        options[i] = QStringLiteral("如图") + kOptionLetters.at(i);
    return true;
}

bool fillNoneOptions(std::array<QString, 6> &options, Interaction &interaction)
{
    if (!interaction.askYesNo(
            QStringLiteral("确定要把C、D选项自动填写上“无”?"), QStringLiteral("是否自动填写选项")))
        return false;
    options[2] = QStringLiteral("无");
    options[3] = QStringLiteral("无");
    return true;
}

void clearOptionsAToD(std::array<QString, 6> &options)
{
    for (int i = 0; i < 4; ++i)
        options[i].clear();
}

QString withoutBlanks(const QString &timu)
{
    QString text = timu;
    text.remove(QLatin1Char(' '));
    return text;
}

std::optional<QString> optionFromClipboard(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return std::nullopt;
    QString text = clipboardText;
    text.replace(QLatin1Char('?'), QLatin1Char(' '));
    return text;
}

std::optional<QString> explanationFromClipboard(const QString &clipboardText)
{
    if (clipboardText.isEmpty())
        return std::nullopt;
    return clipboardText;
}
