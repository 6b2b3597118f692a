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

void reportWaiting(const SyncControl &control, const QString &caption)
{
    if (control.waiting)
        control.waiting(caption + QStringLiteral(" - 正在写入，等待服务器答复..."));
}
