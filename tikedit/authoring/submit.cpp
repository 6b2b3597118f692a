#include "authoring/submit.h"

#include "authoring/add_question_opening.h"
#include "authoring/picture_slots.h"
#include "authoring/question_preparation.h"
#include "authoring/question_rows.h"
#include "data/database.h"
#include "data/failure_message.h"
#include "data/pair_withdrawal.h"
#include "data/server_list.h"
#include "data/server_session.h"
#include "data/settings.h"
#include "duplicates/duplicate_check.h"
#include "duplicates/duplicate_settings.h"
#include "duplicates/index_file.h"
#include "duplicates/index_upkeep.h"
#include "duplicates/match_texts.h"
#include "interaction/interaction.h"
#include "signin/bank_notice.h"
#include "signin/run_variables.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace {

const QString kDuplicateMessage = QStringLiteral("【错误】此题已经存在！【服务器】不能重复添加！");

// The question as the near-duplicate check reads it.
QuestionText checkedText(const StoredQuestion &question)
{
    QuestionText text;
    text.type
        = questionTypeFromText(question.qtype.value_or(QString())).value_or(QuestionType::None);
    text.timu = question.question;
    text.options = question.options;
    text.answer = question.answer;
    return text;
}

// A failed step: what failed, in the editor's words, and the driver's error.
struct StepFailure
{
    QString what;
    Error error;
};

// About three lines of a message box.
constexpr int kShownQuestionLength = 120;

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

// The question as the success message shows it: a long one by its start and its counts, so the
// message box keeps its OK button on the screen.
QString shownQuestion(const StoredQuestion &question)
{
    const QString &text = question.question;
    if (text.size() <= kShownQuestionLength)
        return text;
    const int pictures = int(std::count_if(question.pictures.cbegin(), question.pictures.cend(),
        [](const QByteArray &picture) { return !picture.isNull(); }));
    QString counts = QStringLiteral("……（全题共 %1 字").arg(text.size());
    if (pictures > 0)
        counts += QStringLiteral("，%1 张图片").arg(pictures);
    return text.left(kShownQuestionLength) + counts + QStringLiteral("）");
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

// The draft after the checks: its new number and the pictures read from their files.
struct CheckedDraft
{
    int id2 = 0;
    FlaggedPictures pictures;
};

// The checks before anything is sent, in the order the window asks them; an end when the
// submit stops here.
std::variant<CheckedDraft, SubmitEnd> checkDraft(QuestionDraft &draft, Interaction &interaction)
{
    EditableBoxes &boxes = draft.boxes;
    const auto refuse = [&interaction](const QString &text) {
        interaction.inform(text);
        return SubmitEnd::Invalid;
    };
    if (draft.bank.isEmpty())
        return refuse(QStringLiteral("【错误】题库不能为空"));
    if (boxes.timu.isEmpty())
        return refuse(QStringLiteral("【错误】题目不能为空"));
    if (boxes.answer.isEmpty())
        return refuse(QStringLiteral("【错误】答案不能为空"));
    if (boxes.options[0].isEmpty()) {
        if (!interaction.askYesNo(
                QStringLiteral(
                    "【错误】选项A不能为空，是否全部设置成“如图..”的样子？不清楚就默认点【是】"),
                QStringLiteral("选项为空值，是否自动设置成如图..")))
            return SubmitEnd::Stopped;
        fillPictureOptions(boxes.options, interaction, PasteWindow::AddQuestion);
    }
    if (draft.type != QuestionType::FillIn && draft.type != QuestionType::Applied
        && boxes.options[1].isEmpty())
        return refuse(QStringLiteral("【错误】选项B不能为空"));
    const std::optional<int> id2 = nextSequenceNumber(draft.id2);
    if (!id2)
        return refuse(sequenceNumberRangeMessage(draft.id2));
    CheckedDraft checked { *id2, readPictures(draft) };
    if (!goOnWithoutMissingPictures(checked.pictures,
            QStringLiteral("选【是】不带这些图片继续提交；选【否】不提交，可以重新截屏或改好路径后"
                           "再提交。"),
            interaction))
        return SubmitEnd::Stopped;
    return checked;
}

// One submit after its checks: the phases share the databases and what went wrong so far.
class PairWrite
{
public:
    PairWrite(QuestionDraft &draft, const RunVariables &run, const SubmitContext &context,
        ServerSession &session, Interaction &interaction)
        : m_draft(draft)
        , m_run(run)
        , m_context(context)
        , m_session(session)
        , m_interaction(interaction)
    { }

    std::optional<SubmitEnd> connect(const QString &address);
    std::optional<SubmitEnd> checkNearDuplicates(
        const StoredQuestion &question, SubmitOutcome &outcome);
    std::optional<SubmitEnd> writeServerRow(const StoredQuestion &question);
    std::optional<SubmitEnd> writeLocalRow(const StoredQuestion &question);
    void indexStored(const StoredQuestion &question);
    SubmitEnd report(const StoredQuestion &question, SubmitOutcome &outcome);
    void caption(const QString &text);

private:
    SubmitEnd fail(const StepFailure &failure, const QString &more = {});

    QuestionDraft &m_draft;
    const RunVariables &m_run;
    const SubmitContext &m_context;
    ServerSession &m_session;
    Interaction &m_interaction;
    std::optional<Connection> m_local;
    QString m_address;
    bool m_connected = false;
    std::optional<StepFailure> m_failure; // a server failure the user chose to go on after
    std::optional<qint64> m_serverId;
    qint64 m_localId = 0;
};

void PairWrite::caption(const QString &text)
{
    m_interaction.caption(text);
    if (m_context.settle)
        m_context.settle();
}

SubmitEnd PairWrite::fail(const StepFailure &failure, const QString &more)
{
    m_interaction.inform(failureMessage(failure.what, failure.error) + more + kNothingWritten);
    return SubmitEnd::Failed;
}

// The local database opens first: without it no server row may be written.
std::optional<SubmitEnd> PairWrite::connect(const QString &address)
{
    Result<Connection> local = openLocal(m_context.settings);
    if (!local) {
        return fail({ QStringLiteral("打开【本地库】"), local.error() });
    }
    m_local.emplace(std::move(local).value());
    if (m_run.localOnly)
        return std::nullopt;
    m_address = address;
    const Result<ServerSession::Use> use = m_session.open(m_context.settings, address);
    m_connected = use.ok();
    if (!use) {
        m_failure = StepFailure { QStringLiteral("连接【服务器】"), use.error() };
        if (!m_draft.ignoreErrors)
            return fail(*m_failure);
    }
    return std::nullopt;
}

// A copy or an answer conflict is asked about before anything is written; a similar question
// is named for the line under the question. The check only helps: when it cannot be made, the
// submit goes on to the server's exact check.
std::optional<SubmitEnd> PairWrite::checkNearDuplicates(
    const StoredQuestion &question, SubmitOutcome &outcome)
{
    QStringList problems;
    if (!loadDuplicateSettings(m_context.settings.homeFolder, problems).checkOnSubmit)
        return std::nullopt;
    using Found = QList<QList<DuplicateMatch>>;
    const QString file = duplicateIndexFile(m_context.settings);
    const QList<QuestionText> texts { checkedText(question) };
    const Result<Found> found = m_connected
        ? m_session.write<Found>(m_context.settings, m_address,
            [&](Connection &server) {
                return findDuplicates(file, { &*m_local, &server, m_address }, texts);
            })
        : findDuplicates(file, { &*m_local, nullptr, {} }, texts);
    if (!found)
        return std::nullopt;
    for (const DuplicateMatch &match : found->first()) {
        // The very same text and answer the server turns away itself, with its own message.
        if (m_connected && match.origin == m_address && match.question == question.question
            && match.answer == question.answer)
            continue;
        if (match.kind == MatchKind::Similar) {
            if (outcome.similarNote.isEmpty())
                outcome.similarNote = similarLine(match);
            continue;
        }
        if (!m_interaction.askYesNo(submitQuestionText(match), kSubmitQuestionTitle))
            return SubmitEnd::Stopped;
        break;
    }
    return std::nullopt;
}

std::optional<SubmitEnd> PairWrite::writeServerRow(const StoredQuestion &question)
{
    if (!m_connected)
        return std::nullopt;
    const Result<std::optional<qint64>> written
        = m_session.write<std::optional<qint64>>(m_context.settings, m_address,
            [&question](Connection &server) { return insertUnlessDuplicate(server, question); });
    if (!written) {
        m_failure = StepFailure { QStringLiteral("在【服务器】查重并写入题目"), written.error() };
        if (!m_draft.ignoreErrors)
            return fail(*m_failure);
        return std::nullopt;
    }
    if (!written->has_value()) {
        m_interaction.inform(kDuplicateMessage);
        resetBoxes(m_draft.boxes, m_draft.type);
        return SubmitEnd::Duplicate;
    }
    m_serverId = **written;
    return std::nullopt;
}

std::optional<SubmitEnd> PairWrite::writeLocalRow(const StoredQuestion &question)
{
    if (m_failure
        && m_interaction.askYesNo(QStringLiteral("【错误】服务器连接出错，错误码:")
                + QString::number(m_failure->error.number)
                + QStringLiteral("，建议更换服务器重试..."
                                 "是否中止操作？可以换服务器重新提交，选【否】强制继续提交数据，但"
                                 "可能会出错卡死。"),
            QStringLiteral("是否更换服务器再重试?")))
        return SubmitEnd::Stopped;
    caption(QStringLiteral("上传数据......4"));
    PictureChoice &questionPicture = m_draft.pictures[kQuestionPictureSlot];
    if (questionPicture.flagged && !questionPicture.path.isEmpty())
        questionPicture.path = questionPicturePath(questionPicture.path);

    const Result<qint64> localId = insertLocalQuestion(*m_local, question, m_serverId);
    if (!localId) {
        const StepFailure failure { QStringLiteral("写入【本地库】"), localId.error() };
        if (!m_serverId)
            return fail(failure);
        const QString withdrawal = withdrawServerRows(m_session, m_context.settings, m_address,
            { QStringLiteral("timu"), { *m_serverId }, QStringLiteral("这道题") });
        return fail(failure, QLatin1Char('\n') + withdrawal);
    }
    m_localId = *localId;
    return std::nullopt;
}

void PairWrite::indexStored(const StoredQuestion &question)
{
    QList<IndexedQuestion> rows { { kLocalOrigin, m_localId, m_serverId.value_or(0),
        question.mantype, question.id2, checkedText(question) } };
    if (m_serverId)
        rows << IndexedQuestion { m_address, *m_serverId, 0, question.mantype, question.id2,
            checkedText(question) };
    indexWrittenQuestions(m_context.settings, rows);
}

SubmitEnd PairWrite::report(const StoredQuestion &question, SubmitOutcome &outcome)
{
    caption(QStringLiteral("上传数据......5"));
    caption(QStringLiteral("上传数据......6"));
    caption(QStringLiteral("上传数据......7"));
    m_interaction.beep();

    const QString shown = shownQuestion(question);
    QString text;
    if (m_serverId)
        text = submitSuccessText(shown);
    else if (m_run.localOnly)
        text = QStringLiteral("成功添加题目【") + shown
            + QStringLiteral("】到【本地库】（本次登录只用本地库，不连服务器），记得添加结束时点下"
                             "【重置题号顺序】按钮再关闭软件。");
    else
        text = QStringLiteral("题目【") + shown
            + QStringLiteral("】只写入了【本地库】，【服务器】上没有这道题（%1时出错，错误码:%2）。"
                             "换好服务器后请把这道题在服务器上补上。")
                  .arg(m_failure->what, errorNumberText(m_failure->error.number));
    caption(text);
    if (m_failure && !m_failure->error.message.trimmed().isEmpty())
        text += QStringLiteral("\n详细信息：") + m_failure->error.message.trimmed();
    outcome.sid = QString::number(m_localId);
    if (m_serverId)
        outcome.storedOn = ServerTwin { m_address, *m_serverId };
    m_draft.id2 = QString::number(question.id2);
    clearForNextQuestion(m_draft);
    if (m_context.stored)
        m_context.stored();
    m_interaction.inform(text);
    return m_serverId || m_run.localOnly ? SubmitEnd::Stored : SubmitEnd::StoredLocally;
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
    ServerSession oneShot;
    ServerSession &session = context.serverSession ? *context.serverSession : oneShot;
    PairWrite pair(draft, run, context, session, interaction);
    const auto ended = [&outcome](SubmitEnd how) {
        outcome.end = how;
        return outcome;
    };

    variables.download = chooseServer(draft.serverBox, run.servers);
    if (!draft.boxes.why0.isEmpty() && draft.boxes.why0 != kExplanationReset)
        variables.why0save = draft.boxes.why0;
    pair.caption(QStringLiteral("上传数据......1"));
    const std::variant<CheckedDraft, SubmitEnd> checked = checkDraft(draft, interaction);
    if (const SubmitEnd *end = std::get_if<SubmitEnd>(&checked))
        return ended(*end);
    const CheckedDraft &ready = std::get<CheckedDraft>(checked);

    if (context.disableButtons)
        context.disableButtons();
    outcome.buttonsDisabled = true;
    sendBankNotice(context.settings, run, draft.bank);
    if (const std::optional<SubmitEnd> end = pair.connect(variables.download))
        return ended(*end);
    pair.caption(QStringLiteral("上传数据......2"));

    draft.boxes.timu = preparedQuestion(draft.boxes.timu);
    const StoredQuestion question = storedQuestion(draft, ready.id2, ready.pictures.bytes);
    if (const std::optional<SubmitEnd> end = pair.checkNearDuplicates(question, outcome))
        return ended(*end);
    if (const std::optional<SubmitEnd> end = pair.writeServerRow(question))
        return ended(*end);
    pair.caption(QStringLiteral("上传数据......3"));
    if (const std::optional<SubmitEnd> end = pair.writeLocalRow(question))
        return ended(*end);
    pair.indexStored(question);
    return ended(pair.report(question, outcome));
}
