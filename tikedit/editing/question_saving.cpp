#include "editing/question_saving.h"

#include "authoring/picture_slots.h"
#include "authoring/question_preparation.h"
#include "authoring/question_rows.h"
#include "data/database.h"
#include "data/failure_message.h"
#include "data/query.h"
#include "data/server_session.h"
#include "duplicates/index_upkeep.h"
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

const QString kNothingSaved
    = QStringLiteral("\n题目没有保存，窗口里的修改都还在，可以检查后再点【保存编辑】。");

void remember(EditWindowVariables &variables, const EditableBoxes &boxes)
{
    variables.timubak = boxes.timu;
    variables.optionbak = boxes.options;
    variables.why0bak = boxes.why0;
}

// The server row is this question when it carries its bank and adder, or its text as it stood
// before the edit: a row of the same id on another server is some other editor's question.
bool isTheQuestion(const Row &row, const LoadedQuestion &loaded)
{
    return (row.text(QStringLiteral("mantype")) == loaded.bank
               && row.text(QStringLiteral("adder")) == loaded.adder)
        || row.text(QStringLiteral("QUESTION")) == loaded.boxes.timu;
}

// Every picture the question has after the save: the ones read now, else the ones loaded. An
// earlier save may have stored a picture locally only; the server gets them all.
std::array<QByteArray, 8> questionPictures(
    const LoadedQuestion &loaded, const std::array<QByteArray, 8> &read)
{
    std::array<QByteArray, 8> pictures = loaded.pictures;
    for (int i = 0; i < int(read.size()); ++i) {
        if (!read[i].isNull())
            pictures[i] = read[i];
    }
    return pictures;
}

// The texts the near-duplicate index keeps of the saved question.
QuestionText editedText(const EditDraft &draft)
{
    return { draft.type, draft.boxes.timu, draft.boxes.options, draft.boxes.answer };
}

// One save after its checks: the phases share the databases.
class EditSave
{
public:
    EditSave(EditDraft &draft, const Settings &settings, Interaction &interaction)
        : m_draft(draft)
        , m_settings(settings)
        , m_interaction(interaction)
        , m_toServer(
              draft.alsoServer && !draft.deleteQuestion && draft.loaded && draft.loaded->serverTwin)
    { }

    bool refusedServer();
    bool connect();
    bool writeLocal(qint64 id, const FlaggedPictures &pictures, EditWindowVariables &variables);
    EditSaveEnd writeServer(const FlaggedPictures &pictures);
    void report();

private:
    bool failed(const QString &what, const Error &error)
    {
        m_interaction.inform(failureMessage(what, error) + kNothingSaved);
        return false;
    }
    EditSaveEnd serverFailed(const QString &why);

    EditDraft &m_draft;
    const Settings &m_settings;
    Interaction &m_interaction;
    const bool m_toServer;
    std::optional<Connection> m_local;
    ServerSession m_server;
    QString m_message;
};

// The server correction goes only where the question was stored; after a restart that server
// is unknown, and guessing could overwrite another editor's question of the same id.
bool EditSave::refusedServer()
{
    if (!m_toServer)
        return false;
    const std::optional<ServerTwin> &on = m_draft.storedOn;
    if (on && on->id == *m_draft.loaded->serverTwin)
        return false;
    m_interaction.inform(QStringLiteral(
        "【错误】不知道这道题存在哪台【服务器】上（它不是本次运行提交的，或程序重启过），为免改错别"
        "人的题目，没有保存。\n请去掉【同时修改服务器】的勾只保存【本地库】，服务器上的题目请让"
        "管理员核对后修改。"));
    return true;
}

// The local database, then the server row, checked to be this question before anything is
// written.
bool EditSave::connect()
{
    Result<Connection> local = openLocal(m_settings);
    if (!local)
        return failed(QStringLiteral("打开【本地库】"), local.error());
    m_local.emplace(std::move(local).value());
    if (!m_toServer)
        return true;
    const ServerTwin &on = *m_draft.storedOn;
    if (const Result<ServerSession::Use> use = m_server.open(m_settings, on.address); !use)
        return failed(QStringLiteral("连接【服务器】%1").arg(on.address), use.error());
    const Result<std::optional<Row>> row
        = m_server.write<std::optional<Row>>(m_settings, on.address, [&on](Connection &server) {
              return selectFirstRow(server,
                  QStringLiteral("SELECT mantype, adder, QUESTION FROM timu WHERE id = ?"),
                  { on.id });
          });
    if (!row)
        return failed(QStringLiteral("在【服务器】%1 读取这道题").arg(on.address), row.error());
    if (!row->has_value() || !isTheQuestion(**row, *m_draft.loaded)) {
        m_interaction.inform(
            QStringLiteral("【错误】【服务器】%1 上编号为 %2 的%3，为免改错别人的题目，没有保存。"
                           "\n请去掉【同时修改服务器】的勾只保存【本地库】。")
                .arg(on.address)
                .arg(on.id)
                .arg(row->has_value() ? QStringLiteral("题目不是这道题（题库、录入人和题目文字都"
                                                       "对不上）")
                                      : QStringLiteral("题目已经不在了")));
        return false;
    }
    return true;
}

bool EditSave::writeLocal(
    qint64 id, const FlaggedPictures &pictures, EditWindowVariables &variables)
{
    EditableBoxes &boxes = m_draft.boxes;
    if (m_draft.deleteQuestion) {
        if (const Result<void> deleted = deleteQuestion(*m_local, id); !deleted)
            return failed(QStringLiteral("删除【本地库】的题目"), deleted.error());
        indexDeletedQuestions(m_settings, kLocalOrigin, { id });
        remember(variables, boxes);
        if (m_draft.alsoServer && m_draft.loaded && m_draft.loaded->serverTwin)
            m_message
                = QStringLiteral("\n删题只删除了【本地库】里的这道题，【服务器】上的没有改动。");
        return true;
    }
    const Result<int> updated = updateRows(*m_local, QStringLiteral("timu"),
        editedFields(m_draft, pictures.bytes), QStringLiteral("id = ?"), { id });
    if (!updated)
        return failed(QStringLiteral("保存到【本地库】"), updated.error());
    if (*updated == 0) {
        m_interaction.inform(
            QStringLiteral("【错误】【本地库】里已经没有编号为 %1 的题目（可能已经删除），"
                           "什么也没有保存。\n窗口里的修改都还在：可以复制下来，关闭窗口后"
                           "作为新题目提交。")
                .arg(id));
        return false;
    }
    indexEditedQuestion(m_settings, kLocalOrigin, id, editedText(m_draft));
    remember(variables, boxes);
    return true;
}

EditSaveEnd EditSave::serverFailed(const QString &why)
{
    m_interaction.inform(QStringLiteral("题目【") + m_draft.boxes.timu
        + QStringLiteral("】已保存到【本地库】，但【服务器】没有改动：") + why
        + QStringLiteral("\n可以再点【保存编辑】重试（本地库会再写一次同样的内容），"
                         "或去掉【同时修改服务器】的勾后关闭窗口。"));
    return EditSaveEnd::ServerFailed;
}

EditSaveEnd EditSave::writeServer(const FlaggedPictures &pictures)
{
    if (!m_toServer)
        return EditSaveEnd::Saved;
    const ServerTwin &on = *m_draft.storedOn;
    const QList<Field> fields
        = editedFields(m_draft, questionPictures(*m_draft.loaded, pictures.bytes));
    const Result<int> twin
        = m_server.write<int>(m_settings, on.address, [&fields, &on](Connection &server) {
              return updateRows(
                  server, QStringLiteral("timu"), fields, QStringLiteral("id = ?"), { on.id });
          });
    if (!twin)
        return serverFailed(failureMessage(QStringLiteral("保存到【服务器】"), twin.error()));
    if (*twin == 0)
        return serverFailed(
            QStringLiteral("【服务器】%1 上没有编号为 %2 的题目。").arg(on.address).arg(on.id));
    indexEditedQuestion(m_settings, on.address, on.id, editedText(m_draft));
    m_message = QStringLiteral("\n【本地库】和【服务器】都已修改。");
    return EditSaveEnd::Saved;
}

void EditSave::report()
{
    const QString caption
        = QStringLiteral("成功保存题目【") + m_draft.boxes.timu + QStringLiteral("】");
    m_interaction.caption(caption);
    m_interaction.inform(caption + m_message);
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
    EditSave save(draft, context.settings, interaction);
    if (save.refusedServer())
        return end(EditSaveEnd::Invalid);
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
    if (!save.connect())
        return end(EditSaveEnd::Failed);
    boxes.timu = preparedQuestion(boxes.timu);
    for (QString &option : boxes.options)
        option = storedOption(option);
    if (!save.writeLocal(*id, pictures, variables))
        return end(EditSaveEnd::Failed);
    if (const EditSaveEnd server = save.writeServer(pictures); server != EditSaveEnd::Saved)
        return end(server);
    save.report();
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
