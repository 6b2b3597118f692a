#include "authoring/submit.h"

#include "authoring/add_question_opening.h"
#include "authoring/picture_slots.h"
#include "authoring/question_preparation.h"
#include "authoring/question_rows.h"
#include "authoring/server_link.h"
#include "data/database.h"
#include "data/server_list.h"
#include "interaction/interaction.h"
#include "signin/bank_notice.h"
#include "signin/run_variables.h"

#include <optional>

namespace {

const QString kDuplicateMessage = QStringLiteral("【错误】此题已经存在！【服务器】不能重复添加！");

// Step numbers the messages name, as the editors' manual counts the submit.
constexpr int kConnectStep = 13;
constexpr int kServerWriteStep = 18;
constexpr int kLocalWriteStep = 35;

struct StepFailure
{
    int step = 0;
    QString what;
    Error error;
};

QString failureText(const StepFailure &failure)
{
    return QStringLiteral("【错误】第%1步%2出错，错误码:%3\n%4")
        .arg(failure.step)
        .arg(failure.what)
        .arg(failure.error.number)
        .arg(failure.error.message);
}

const QString kNothingWritten
    = QStringLiteral("\n题目没有写入，窗口里的内容都还在，可以换服务器或检查后重新提交。");

// The question picture is looked up under its rewritten path.
FlaggedPictures readPictures(const QuestionDraft &draft)
{
    std::array<PictureChoice, 8> choices = draft.pictures;
    QString &questionPath = choices[kQuestionPictureSlot].path;
    questionPath = questionPicturePath(questionPath);
    return readFlaggedPictures(choices);
}

StoredQuestion storedQuestion(
    const QuestionDraft &draft, int id2, const std::array<QByteArray, 8> &pictures)
{
    StoredQuestion question;
    question.mantype = draft.bank;
    question.question = draft.boxes.timu;
    question.answer = draft.boxes.answer;
    if (draft.type != QuestionType::None)
        question.qtype = questionTypeText(draft.type);
    question.nandu = draft.boxes.nandu;
    question.why0 = draft.boxes.why0;
    for (int i = 0; i < 6; ++i)
        question.options[i] = storedOption(draft.boxes.options[i]);
    question.adder = draft.adder;
    question.id2 = id2;
    question.pictures = pictures;
    return question;
}

// The boxes after a stored question, ready for the next one of the same bank and type.
void clearForNextQuestion(QuestionDraft &draft)
{
    for (PictureChoice &choice : draft.pictures)
        choice.flagged = false;
    draft.pictures[kExplanationPictureSlot].path.clear();
    EditableBoxes &boxes = draft.boxes;
    boxes.timu.clear();
    if (boxes.answer != kAnyAnswer) {
        boxes.answer.clear();
        boxes.why0 = kExplanationReset;
    }
    boxes.nandu = kNormalDifficulty;
    if (draft.type != QuestionType::TrueFalse) {
        boxes.options[0].clear();
        boxes.options[1].clear();
    }
    for (int i = 2; i < 6; ++i)
        boxes.options[i].clear();
    boxes.why0 = QStringLiteral("-");
}

} // namespace

QString submitSuccessText(const QString &question)
{
    return QStringLiteral("成功添加题目【") + question
        + QStringLiteral("】，记得添加结束时点下【重置题号顺序】按钮再关闭软件。");
}

SubmitOutcome submitQuestion(QuestionDraft &draft, AddQuestionVariables &variables,
    const RunVariables &run, const SubmitContext &context, Interaction &interaction)
{
    SubmitOutcome outcome;
    const auto caption = [&](const QString &text) {
        interaction.caption(text);
        if (context.settle)
            context.settle();
    };
    const auto end = [&outcome](SubmitEnd how) {
        outcome.end = how;
        return outcome;
    };
    EditableBoxes &boxes = draft.boxes;

    variables.download = chooseServer(draft.serverBox, run.servers);
    if (!boxes.why0.isEmpty() && boxes.why0 != kExplanationReset)
        variables.why0save = boxes.why0;
    caption(QStringLiteral("上传数据......1"));

    if (draft.bank.isEmpty()) {
        interaction.inform(QStringLiteral("【错误】题库不能为空"));
        return end(SubmitEnd::Invalid);
    }
    if (boxes.timu.isEmpty()) {
        interaction.inform(QStringLiteral("【错误】题目不能为空"));
        return end(SubmitEnd::Invalid);
    }
    if (boxes.answer.isEmpty()) {
        interaction.inform(QStringLiteral("【错误】答案不能为空"));
        return end(SubmitEnd::Invalid);
    }
    if (boxes.options[0].isEmpty()) {
        if (!interaction.askYesNo(
                QStringLiteral(
                    "【错误】选项A不能为空，是否全部设置成“如图..”的样子？不清楚就默认点【是】"),
                QStringLiteral("选项为空值，是否自动设置成如图..")))
            return end(SubmitEnd::Stopped);
        fillPictureOptions(boxes.options, interaction, PasteWindow::AddQuestion);
    }
    if (draft.type != QuestionType::FillIn && draft.type != QuestionType::Applied
        && boxes.options[1].isEmpty()) {
        interaction.inform(QStringLiteral("【错误】选项B不能为空"));
        return end(SubmitEnd::Invalid);
    }
    const std::optional<int> id2 = nextSequenceNumber(draft.id2);
    if (!id2) {
        interaction.inform(sequenceNumberRangeMessage(draft.id2));
        return end(SubmitEnd::Invalid);
    }
    const FlaggedPictures pictures = readPictures(draft);
    if (!goOnWithoutMissingPictures(pictures,
            QStringLiteral("选【是】不带这些图片继续提交；选【否】不提交，可以重新截屏或改好路径后"
                           "再提交。"),
            interaction))
        return end(SubmitEnd::Stopped);

    if (context.disableButtons)
        context.disableButtons();
    outcome.buttonsDisabled = true;
    sendBankNotice(context.settings, run, draft.bank);

    // The local database opens first: without it no server row may be written.
    Result<Connection> local = openLocal(context.settings);
    if (!local) {
        interaction.inform(QStringLiteral("【错误】【本地库】打不开，错误码:%1\n%2")
                               .arg(local.error().number)
                               .arg(local.error().message)
            + kNothingWritten);
        return end(SubmitEnd::Failed);
    }
    std::optional<StepFailure> failure;
    std::optional<Connection> ownServer;
    Connection *server = nullptr;
    bool reused = false;
    const auto connect = [&]() {
        if (context.serverLink) {
            Result<ServerLink::Use> use
                = context.serverLink->open(context.settings, variables.download);
            if (!use)
                return Result<void>(use.error());
            server = use->connection;
            reused = use->reused;
            return Result<void>();
        }
        Result<Connection> opened = openServer(context.settings, variables.download);
        if (!opened)
            return Result<void>(opened.error());
        ownServer.emplace(std::move(opened).value());
        server = &*ownServer;
        return Result<void>();
    };
    if (!run.localOnly) {
        if (Result<void> connected = connect(); !connected) {
            failure
                = StepFailure { kConnectStep, QStringLiteral("连接【服务器】"), connected.error() };
            if (!draft.ignoreErrors) {
                interaction.inform(failureText(*failure) + kNothingWritten);
                return end(SubmitEnd::Failed);
            }
        }
    }
    caption(QStringLiteral("上传数据......2"));

    boxes.timu = preparedQuestion(boxes.timu);
    const StoredQuestion question = storedQuestion(draft, *id2, pictures.bytes);

    std::optional<qint64> serverId;
    if (server) {
        Result<std::optional<qint64>> written = insertUnlessDuplicate(*server, question);
        // A kept link the server has closed in the meantime fails before the statement runs:
        // one fresh connection, then the same statement.
        if (!written && reused && written.error().number == kErrorNetwork) {
            context.serverLink->drop();
            server = nullptr;
            if (Result<void> connected = connect(); !connected)
                written = connected.error();
            else
                written = insertUnlessDuplicate(*server, question);
        }
        if (!written) {
            if (context.serverLink)
                context.serverLink->drop();
            failure = StepFailure { kServerWriteStep, QStringLiteral("查重并写入【服务器】"),
                written.error() };
            if (!draft.ignoreErrors) {
                interaction.inform(failureText(*failure) + kNothingWritten);
                return end(SubmitEnd::Failed);
            }
        } else if (!written->has_value()) {
            interaction.inform(kDuplicateMessage);
            resetBoxes(boxes, draft.type);
            return end(SubmitEnd::Duplicate);
        } else {
            serverId = **written;
        }
    }
    caption(QStringLiteral("上传数据......3"));

    if (failure
        && interaction.askYesNo(QStringLiteral("【错误】服务器连接出错，错误码:")
                + QString::number(failure->error.number)
                + QStringLiteral("，建议更换服务器重试..."
                                 "是否中止操作？可以换服务器重新提交，选【否】强制继续提交数据，但"
                                 "可能会出错卡死。"),
            QStringLiteral("是否更换服务器再重试?")))
        return end(SubmitEnd::Stopped);

    caption(QStringLiteral("上传数据......4"));
    PictureChoice &questionPicture = draft.pictures[kQuestionPictureSlot];
    if (questionPicture.flagged && !questionPicture.path.isEmpty())
        questionPicture.path = questionPicturePath(questionPicture.path);

    const Result<qint64> localId = insertLocalQuestion(*local, question, serverId);
    if (!localId) {
        const StepFailure localFailure { kLocalWriteStep, QStringLiteral("写入【本地库】"),
            localId.error() };
        QString text = failureText(localFailure);
        if (serverId) {
            const Result<void> withdrawn = deleteQuestion(*server, *serverId);
            if (withdrawn)
                text += QStringLiteral("\n刚写入【服务器】的这道题已经撤回，两边都没有这道题。");
            else
                text += QStringLiteral("\n撤回【服务器】上刚写入的题目也失败了（错误码:%1，%"
                                       "2）。请让管理员删除服务器 timu 表中编号(id)为 %3 的题目。")
                            .arg(withdrawn.error().number)
                            .arg(withdrawn.error().message)
                            .arg(*serverId);
        }
        interaction.inform(text + kNothingWritten);
        return end(SubmitEnd::Failed);
    }
    caption(QStringLiteral("上传数据......5"));
    caption(QStringLiteral("上传数据......6"));
    caption(QStringLiteral("上传数据......7"));
    interaction.beep();

    QString text;
    if (serverId)
        text = submitSuccessText(question.question);
    else if (run.localOnly)
        text = QStringLiteral("成功添加题目【") + question.question
            + QStringLiteral("】到【本地库】（本次登录只用本地库，不连服务器），记得添加结束时点下"
                             "【重置题号顺序】按钮再关闭软件。");
    else
        text = QStringLiteral("题目【") + question.question
            + QStringLiteral("】只写入了【本地库】，【服务器】上没有这道题（错误码:%"
                             "1）。换好服务器后请把这道题在服务器上补上。")
                  .arg(failure->error.number);
    caption(text);
    outcome.sid = QString::number(*localId);
    draft.id2 = QString::number(*id2);
    clearForNextQuestion(draft);
    if (context.stored)
        context.stored();
    interaction.inform(text);
    return end(serverId || run.localOnly ? SubmitEnd::Stored : SubmitEnd::StoredLocally);
}
