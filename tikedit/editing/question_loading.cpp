#include "editing/question_loading.h"

#include "authoring/picture_slots.h"
#include "data/database.h"
#include "data/failure_message.h"
#include "data/query.h"
#include "files/atomic_write.h"
#include "interaction/interaction.h"
#include "signin/name_rules.h"
#include "signin/run_variables.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

std::optional<QuestionType> storedType(const QString &qtype)
{
    if (qtype.isEmpty())
        return QuestionType::Single;
    return questionTypeFromText(qtype);
}

// The marker a slot's box must carry for its stored picture to be shown.
bool carriesMarker(const PictureSlot &slot, const EditableBoxes &boxes, int option)
{
    switch (slot.marker) {
    case PictureMarker::Question:
        return boxes.timu.contains(QStringLiteral("题目如图"));
    case PictureMarker::Option:
        return boxes.options[option].contains(QStringLiteral("如右图"));
    case PictureMarker::Explanation:
        return boxes.why0.contains(QStringLiteral("备注如图"));
    }
    return false;
}

bool anyMarker(const EditableBoxes &boxes)
{
    if (boxes.why0.contains(QStringLiteral("如图"))
        || boxes.timu.contains(QStringLiteral("题目如图")))
        return true;
    for (const QString &option : boxes.options) {
        if (option.contains(QStringLiteral("如右图")))
            return true;
    }
    return false;
}

} // namespace

EditOpening editWindowOpening(const RunVariables &run, const QString &sid, const QTime &now)
{
    EditOpening opening;
    opening.why0save = QStringLiteral("【案例分析题】");
    opening.senum = now.second();
    opening.databaseIndicator = QStringLiteral("当前数据库：→【本地库】");
    opening.administrator = isAdministrator(run.username, run.adminlist);
    // The two later fields name run values that nothing ever fills; the caption keeps its form.
    opening.caption = QStringLiteral("编辑题目:sid:") + sid
        + QStringLiteral("/本地库id:/顺序号id2:（题目序号）");
    return opening;
}

std::optional<qint64> editedQuestionId(const QString &sid)
{
    bool ok = false;
    const qint64 id = sid.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

QString invalidSidMessage(const QString &sid)
{
    if (sid.trimmed().isEmpty())
        return QStringLiteral("【错误】这次运行还没有提交过题目，没有可以编辑的上一题。"
                              "请先提交一道题目，再点【编辑上题】。");
    return QStringLiteral("【错误】上一题的编号【%1】不是数字，找不到要编辑的题目。"
                          "请重新提交这道题目后再点【编辑上题】。")
        .arg(sid);
}

std::optional<LoadedQuestion> loadQuestion(
    const Settings &settings, const QString &sid, Interaction &interaction)
{
    const std::optional<qint64> id = editedQuestionId(sid);
    if (!id) {
        interaction.inform(invalidSidMessage(sid));
        return std::nullopt;
    }
    const auto failed = [&](const QString &what, const Error &error) {
        interaction.inform(failureMessage(what, error)
            + QStringLiteral("\n窗口里是空白的题目，请关闭窗口，检查本地库后再点【编辑上题】。"));
        return std::nullopt;
    };
    Result<Connection> local = openLocal(settings);
    if (!local)
        return failed(QStringLiteral("打开【本地库】"), local.error());
    const Result<std::optional<Row>> found
        = selectFirstRow(*local, QStringLiteral("SELECT * FROM timu WHERE id = ?"), { *id });
    if (!found)
        return failed(QStringLiteral("读取【本地库】的题目"), found.error());
    if (!found->has_value())
        return std::nullopt;
    const Row &row = **found;

    LoadedQuestion question;
    question.type = storedType(row.text(QStringLiteral("Qtype")));
    question.boxes.timu = row.text(QStringLiteral("QUESTION"));
    question.boxes.answer = row.text(QStringLiteral("answer"));
    question.boxes.nandu = row.text(QStringLiteral("nandu"));
    question.boxes.why0 = row.text(QStringLiteral("why0"));
    for (int i = 0; i < 6; ++i)
        question.boxes.options[i] = row.text(QLatin1String(kOptionColumns[i]));
    for (int i = 0; i < int(kPictureSlots.size()); ++i)
        question.pictures[i] = row.bytes(QLatin1String(kPictureSlots[i].column));
    question.serverTwin = editedQuestionId(row.text(QStringLiteral("sid")));
    question.bank = row.text(QStringLiteral("mantype"));
    question.adder = row.text(QStringLiteral("adder"));
    return question;
}

QList<ShownPicture> writeLoadedPictures(
    const QString &homeFolder, const LoadedQuestion &question, Interaction &interaction)
{
    QList<ShownPicture> shown;
    if (!anyMarker(question.boxes))
        return shown;
    QStringList failures;
    // The explanation's picture comes first, as the pictures were always handled.
    static constexpr int kOrder[] = { kExplanationPictureSlot, 0, 1, 2, 3, 4, 5, 6 };
    for (const int slot : kOrder) {
        const PictureSlot &names = kPictureSlots[slot];
        const QByteArray &bytes = question.pictures[slot];
        if (bytes.isNull() || !carriesMarker(names, question.boxes, slot - 1))
            continue;
        const QString path = captureFilePath(homeFolder, names);
        const QString folder = QFileInfo(path).absolutePath();
        QString error;
        if (!QDir().mkpath(folder)) {
            failures << QStringLiteral("%1：无法建立文件夹 %2")
                            .arg(QLatin1String(names.column), QDir::toNativeSeparators(folder));
            continue;
        }
        if (!writeFileAtomically(path, bytes, &error)) {
            failures << QLatin1String(names.column) + QStringLiteral("：") + error;
            continue;
        }
        QImage picture;
        if (!picture.loadFromData(bytes)) {
            failures << QStringLiteral("%1：%2 已写好，但不是能显示的图片")
                            .arg(QLatin1String(names.column), QDir::toNativeSeparators(path));
            continue;
        }
        shown.append({ slot, picture });
    }
    if (!failures.isEmpty())
        interaction.inform(QStringLiteral("【错误】这些图片没能显示：\n")
            + failures.join(QLatin1Char('\n'))
            + QStringLiteral("\n题目的文字都已读出；数据库里的图片没有改动。"));
    return shown;
}
