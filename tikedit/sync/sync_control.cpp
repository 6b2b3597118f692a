#include "sync/sync_control.h"

void reportProgress(const SyncControl &control, const QString &caption, qint64 done, qint64 total)
{
    if (control.progress)
        control.progress(caption, done, total);
}

bool cancelRequested(const SyncControl &control)
{
    return control.cancelRequested && control.cancelRequested();
}

void setPreview(PassOutcome &outcome, const QString &detail)
{
    outcome.caption = QStringLiteral("预览完成（没有写入任何数据）：") + detail;
    outcome.report = QStringLiteral("仅预览：") + detail;
}

QString rerunAdvice()
{
    return QStringLiteral("已保存的每一行都是完整的；排除问题后再同步一次，会从没做完的地方补齐。");
}
