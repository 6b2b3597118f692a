#include "editing/question_saving.h"

#include "authoring/picture_slots.h"
#include "authoring/question_preparation.h"
#include "authoring/question_rows.h"
#include "data/database.h"
#include "data/query.h"
#include "editing/edit_window_variables.h"
#include "editing/question_loading.h"
#include "interaction/interaction.h"

namespace {

// A null QString binds as NULL; every text column of an edited question holds text.
QString asText(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// The first check that fails, as its message.
std::optional<QString> checkFailure(const EditDraft &draft)
{
    const EditableBoxes &boxes = draft.boxes;
    if (draft.bank.isEmpty())
        return QStringLiteral("题库不能为空");
    if (boxes.timu.isEmpty())
        return QStringLiteral("题目不能为空");
    if (boxes.answer.isEmpty())
        return QStringLiteral("答案不能为空");
    if (boxes.options[0].isEmpty())
        return QStringLiteral("选项A不能为空");
    if (draft.type != QuestionType::FillIn && draft.type != QuestionType::Applied
        && boxes.options[1].isEmpty())
        return QStringLiteral("选项B不能为空");
    return std::nullopt;
}

// The edited columns: the texts as tidied, the type when one is ticked, the pictures read.
QList<Field> editedFields(const EditDraft &draft, const std::array<QByteArray, 8> &pictures)
{
    const EditableBoxes &boxes = draft.boxes;
    QList<Field> fields = {
        { QStringLiteral("QUESTION"), asText(boxes.timu) },
        { QStringLiteral("answer"), asText(boxes.answer) },
    };
    if (draft.type != QuestionType::None)
        fields << Field { QStringLiteral("Qtype"), questionTypeText(draft.type) };
    fields << Field { QStringLiteral("nandu"), asText(boxes.nandu) };
    fields << Field { QStringLiteral("why0"), asText(boxes.why0) };
    for (int i = 0; i < 6; ++i)
        fields << Field { QLatin1String(kOptionColumns[i]), asText(boxes.options[i]) };
    for (int i = 0; i < int(kPictureSlots.size()); ++i) {
        if (!pictures[i].isNull())
            fields << Field { QLatin1String(kPictureSlots[i].column), pictures[i] };
    }
    return fields;
}

QString failureText(const QString &what, const Error &error)
{
    return QStringLiteral("【错误】%1出错，错误码:%2\n%3")
        .arg(what)
        .arg(error.number)
        .arg(error.message);
}

const QString kNothingSaved
    = QStringLiteral("\n题目没有保存，窗口里的修改都还在，可以检查后再点【保存编辑】。");

void remember(EditWindowVariables &variables, const EditableBoxes &boxes)
{
    variables.timubak = boxes.timu;
    variables.optionbak = boxes.options;
    variables.why0bak = boxes.why0;
}

} // namespace

EditSaveOutcome saveEditedQuestion(EditDraft &draft, EditWindowVariables &variables,
    const EditSaveContext &context, Interaction &interaction)
{
    EditSaveOutcome outcome;
    const auto end = [&outcome](EditSaveEnd how) {
        outcome.end = how;
        return outcome;
    };
    EditableBoxes &boxes = draft.boxes;

    if (!boxes.why0.isEmpty() && boxes.why0 != kExplanationReset)
        variables.why0save = boxes.why0;
    if (const std::optional<QString> failure = checkFailure(draft)) {
        interaction.inform(*failure);
        return end(EditSaveEnd::Invalid);
    }
    const std::optional<qint64> id = editedQuestionId(draft.sid);
    if (!id) {
        interaction.inform(invalidSidMessage(draft.sid));
        return end(EditSaveEnd::Invalid);
    }
    const FlaggedPictures pictures
        = draft.deleteQuestion ? FlaggedPictures() : readFlaggedPictures(draft.pictures);
    if (!goOnWithoutMissingPictures(pictures,
            QStringLiteral(
                "选【是】不带这些图片继续保存（数据库里原来的图片不变）；选【否】不保存，"
                "可以重新截屏或改好路径后再保存。"),
            interaction))
        return end(EditSaveEnd::Invalid);

    if (context.disableSave)
        context.disableSave();
    outcome.saveDisabled = true;
    Result<Connection> local = openLocal(context.settings);
    if (!local) {
        interaction.inform(
            failureText(QStringLiteral("打开【本地库】"), local.error()) + kNothingSaved);
        return end(EditSaveEnd::Failed);
    }
    boxes.timu = preparedQuestion(boxes.timu);
    for (QString &option : boxes.options)
        option = storedOption(option);

    const bool toServer = draft.alsoServer && draft.serverTwin && !draft.deleteQuestion;
    const QString caption = QStringLiteral("成功保存题目【") + boxes.timu + QStringLiteral("】");
    QString message = caption;
    if (draft.deleteQuestion) {
        const Result<void> deleted = deleteQuestion(*local, *id);
        if (!deleted) {
            interaction.inform(failureText(QStringLiteral("删除【本地库】的题目"), deleted.error())
                + kNothingSaved);
            return end(EditSaveEnd::Failed);
        }
        remember(variables, boxes);
        if (draft.alsoServer && draft.serverTwin)
            message
                += QStringLiteral("\n删题只删除了【本地库】里的这道题，【服务器】上的没有改动。");
    } else {
        const QList<Field> fields = editedFields(draft, pictures.bytes);
        const Result<int> updated
            = updateRows(*local, QStringLiteral("timu"), fields, QStringLiteral("id = ?"), { *id });
        if (!updated) {
            interaction.inform(
                failureText(QStringLiteral("保存到【本地库】"), updated.error()) + kNothingSaved);
            return end(EditSaveEnd::Failed);
        }
        if (*updated == 0) {
            interaction.inform(
                QStringLiteral("【错误】【本地库】里已经没有编号为 %1 的题目（可能已经删除），"
                               "什么也没有保存。\n窗口里的修改都还在：可以复制下来，关闭窗口后"
                               "作为新题目提交。")
                    .arg(*id));
            return end(EditSaveEnd::Failed);
        }
        remember(variables, boxes);
        if (toServer) {
            const auto serverFailed = [&](const QString &why) {
                interaction.inform(QStringLiteral("题目【") + boxes.timu
                    + QStringLiteral("】已保存到【本地库】，但【服务器】没有改动：") + why
                    + QStringLiteral("\n可以再点【保存编辑】重试（本地库会再写一次同样的内容），"
                                     "或去掉【同时修改服务器】的勾后关闭窗口。"));
                return end(EditSaveEnd::ServerFailed);
            };
            Result<Connection> server = openServer(context.settings, draft.serverAddress);
            if (!server)
                return serverFailed(failureText(QStringLiteral("连接【服务器】"), server.error()));
            const Result<int> twin = updateRows(*server, QStringLiteral("timu"), fields,
                QStringLiteral("id = ?"), { *draft.serverTwin });
            if (!twin)
                return serverFailed(failureText(QStringLiteral("保存到【服务器】"), twin.error()));
            if (*twin == 0)
                return serverFailed(QStringLiteral("【服务器】%1 上没有编号为 %2 的题目。")
                                        .arg(draft.serverAddress)
                                        .arg(*draft.serverTwin));
            message += QStringLiteral("\n【本地库】和【服务器】都已修改。");
        }
    }
    interaction.caption(caption);
    interaction.inform(message);
    return end(EditSaveEnd::Saved);
}

bool restoreRememberedTexts(
    EditableBoxes &boxes, const EditWindowVariables &variables, Interaction &interaction)
{
    if (!interaction.askYesNo(QStringLiteral("是否要还原上道题目的文字来添加这道题?"),
            QStringLiteral("是否还原上道题目的文字？")))
        return false;
    boxes.timu = variables.timubak;
    boxes.options = variables.optionbak;
    boxes.why0 = variables.why0bak;
    return true;
}
