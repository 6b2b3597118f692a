#include "sync/split_writes.h"

namespace {

bool isRowFault(const Error &error)
{
    return error.number != kErrorNetwork && error.number != kErrorCannotConnect;
}

void writeRange(SplitWrite &result, qsizetype refusalsLeft, qsizetype start, qsizetype end,
    const std::function<Result<int>(qsizetype, qsizetype)> &write,
    const std::function<QString(qsizetype)> &keyOf)
{
    if (result.failure || start >= end)
        return;
    const Result<int> done = write(start, end);
    if (done) {
        result.written += qMax(0, done.value());
        return;
    }
    if (!isRowFault(done.error())) {
        result.failure = done.error();
        return;
    }
    if (end - start == 1) {
        if (result.refused.size() >= refusalsLeft) {
            result.failure = Error { done.error().number,
                QStringLiteral("目标服务器拒绝了一行又一行，已停止：【%1】：%2")
                    .arg(keyOf(start), done.error().message) };
            return;
        }
        result.refused << start;
        result.refusals << QStringLiteral("【%1】：%2").arg(keyOf(start), done.error().message);
        return;
    }
    const qsizetype middle = start + (end - start) / 2;
    writeRange(result, refusalsLeft, start, middle, write, keyOf);
    writeRange(result, refusalsLeft, middle, end, write, keyOf);
}

} // namespace

QString shownKey(const QStringList &values)
{
    constexpr qsizetype kShown = 40;
    QStringList shown;
    for (const QString &value : values) {
        if (value.size() <= kShown)
            shown << value;
        else
            shown << value.left(kShown) + QStringLiteral("…（共 %1 字）").arg(value.size());
    }
    return shown.join(QStringLiteral("，"));
}

SplitWrite writeSplitting(qsizetype count, qsizetype refusalsLeft,
    const std::function<Result<int>(qsizetype start, qsizetype end)> &write,
    const std::function<QString(qsizetype position)> &keyOf)
{
    SplitWrite result;
    writeRange(result, refusalsLeft, 0, count, write, keyOf);
    return result;
}
