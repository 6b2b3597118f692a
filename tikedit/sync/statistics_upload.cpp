#include "sync/statistics_upload.h"

#include "data/query.h"
#include "data/question_type.h"
#include "signin/keyid.h"
#include "signin/utf8_encode.h"
#include "sync/match_key.h"

#include <QHash>

#include <array>

namespace {

using TypeCounts = std::array<qint64, kQuestionTypes.size()>;

QString logEntry(const QString &payload, const QString &reply, bool dryRun)
{
    if (dryRun)
        return QStringLiteral("\r\n\r\n□将发送数据(仅预览，未发送):↓↓↓\r\n") + payload;
    return QStringLiteral("\r\n\r\n□发送数据:↓↓↓\r\n") + payload
        + QStringLiteral("\r\n△服务器返回结果:\r\n") + reply;
}

} // namespace

QString statisticsRequest(const QString &payload, const QString &keyidValue)
{
    return QStringLiteral("/ag2/save2alltypeq12345.asp?alltxt=") + encodeQueryValue(payload)
        + QStringLiteral("&keyid=") + keyidValue;
}

PassOutcome uploadStatistics(Connection &left,
    const std::function<QString(const QString &pathAndQuery)> &fetch, const QString &keyidConstant,
    const SyncControl &control)
{
    PassOutcome outcome;
    const auto fail = [&](const QString &stage, const Error &error, qint64 sent) {
        outcome.end = PassEnd::Failed;
        outcome.caption = QStringLiteral("统计题库出错，已停止");
        outcome.message = QStringLiteral("%1时出错：%2\r\n到此为止已发送 %3 条到网站。")
                              .arg(stage, error.message)
                              .arg(sent);
        return outcome;
    };

    const Result<QList<Row>> banks
        = selectRows(left, QStringLiteral("SELECT mantype FROM alltype ORDER BY id"));
    if (!banks)
        return fail(QStringLiteral("读取题库列表"), banks.error(), 0);
    // Every count in one statement instead of five per bank.
    const Result<QList<Row>> counts = selectRows(left,
        QStringLiteral("SELECT mantype, Qtype, COUNT(*) AS n FROM timu GROUP BY mantype, Qtype"));
    if (!counts)
        return fail(QStringLiteral("统计题目数量"), counts.error(), 0);

    const auto key = [&left](const QVariant &value) {
        return matchKey(value, left.dialect(), KeyCompare::Equals);
    };
    QHash<QString, TypeCounts> byBank;
    for (const Row &row : *counts) {
        const qsizetype type = questionTypeTexts().indexOf(row.text(QStringLiteral("Qtype")));
        if (type < 0)
            continue;
        TypeCounts &bank = byBank[key(row.value(QStringLiteral("mantype")))];
        bank[type] += row.integer(QStringLiteral("n"));
    }

    QString log;
    QString payload;
    qint64 total = 0;
    int inPayload = 0;
    int unanswered = 0;
    qint64 unansweredBanks = 0;
    bool cancelled = false;
    const auto send = [&] {
        const QString reply = control.dryRun
            ? QString()
            : fetch(statisticsRequest(payload, keyid(QDateTime::currentDateTime(), keyidConstant)));
        if (!control.dryRun && reply.isEmpty()) {
            ++unanswered;
            unansweredBanks += inPayload;
        }
        log += logEntry(payload, reply, control.dryRun);
        payload.clear();
        inPayload = 0;
        reportProgress(control,
            QStringLiteral("正在把左边服务器题库题型统计数据发送到网站:%1/%2")
                .arg(total)
                .arg(banks->size()),
            total, banks->size());
        cancelled = cancelRequested(control);
    };
    for (const Row &bank : *banks) {
        const QString name = bank.text(QStringLiteral("mantype"));
        if (name.isEmpty())
            continue;
        if (name.contains(QLatin1Char('|')) || name.contains(QLatin1Char(','))) {
            log += QStringLiteral(
                "\r\n\r\n□跳过题库【%1】：名称含有“|”或“,”，网站分不清它的统计数据，请先改名。")
                       .arg(name);
            continue;
        }
        const TypeCounts typeCounts = byBank.value(key(name), TypeCounts {});
        payload += QLatin1Char('|') + name;
        for (const qint64 count : typeCounts)
            payload += QLatin1Char(',') + QString::number(count);
        ++total;
        if (++inPayload >= kBanksPerUpload) {
            send();
            if (cancelled)
                break;
        }
    }
    if (!cancelled && !payload.isEmpty())
        send();

    outcome.report = log;
    if (control.dryRun) {
        outcome.caption
            = QStringLiteral("预览完成（没有发送任何数据）：将把 %1 条题库题型统计数据发送到网站")
                  .arg(total);
        return outcome;
    }
    QString message = QStringLiteral("已把左边服务器题库题型统计数据发送%1条到网站").arg(total);
    if (unanswered > 0)
        message += QStringLiteral(
            "，其中 %1 批（%2 条）没有收到网站的回复，网站可能没有收到：请检查网站后再发送一次。")
                       .arg(unanswered)
                       .arg(unansweredBanks);
    if (cancelled) {
        outcome.end = PassEnd::Cancelled;
        message = QStringLiteral("已取消发送：") + message;
    }
    outcome.caption = message;
    outcome.message = message;
    return outcome;
}
