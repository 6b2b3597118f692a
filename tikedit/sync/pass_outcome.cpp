#include "sync/pass_outcome.h"

PassOutcome passOutcome(const PassState &state, const PassTexts &texts)
{
    PassOutcome outcome;
    outcome.report = texts.report;
    const QString advice = texts.advice.isEmpty() ? rerunAdvice() : texts.advice;
    if (state.failure) {
        outcome.end = PassEnd::Failed;
        outcome.warning = true;
        outcome.caption = texts.progress + QStringLiteral(" - 出错，已停止");
        outcome.message = QStringLiteral("%1时出错：%2\r\n到此为止%3。")
                              .arg(texts.what, state.failure->message, texts.reached)
            + advice;
    } else if (state.cancelled) {
        outcome.end = PassEnd::Cancelled;
        outcome.caption = texts.progress + QStringLiteral(" - 已取消");
        outcome.message
            = QStringLiteral("已取消%1，到此为止%2。").arg(texts.what, texts.reached) + advice;
    } else if (!state.refusals.isEmpty()) {
        outcome.end = PassEnd::Failed;
        outcome.warning = true;
        outcome.caption
            = texts.progress + QStringLiteral(" - 有 %1 行没有写入").arg(state.refusals.size());
        outcome.message = QStringLiteral("%1已做完，到此为止%2。").arg(texts.what, texts.reached);
    } else {
        outcome.end = state.stopped ? PassEnd::Stopped : PassEnd::Finished;
        outcome.caption = texts.done;
        outcome.message = texts.doneMessage;
    }
    if (!state.refusals.isEmpty())
        outcome.message += QStringLiteral("\r\n目标服务器拒绝了 %1 行，它们没有写入：\r\n%2\r\n"
                                          "改正这些行后再同步一次，会补齐它们。")
                               .arg(state.refusals.size())
                               .arg(state.refusals.join(QStringLiteral("\r\n")));
    return outcome;
}

QString previewCaption(const QString &detail)
{
    return QStringLiteral("预览完成（没有写入任何数据）：") + detail;
}

QString previewReport(const QString &detail)
{
    return QStringLiteral("仅预览：") + detail;
}

QString rerunAdvice()
{
    return QStringLiteral("已保存的每一行都是完整的；排除问题后再同步一次，会从没做完的地方补齐。");
}
