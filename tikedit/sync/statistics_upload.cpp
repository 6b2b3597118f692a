#include "sync/statistics_upload.h"

#include "data/query.h"
#include "data/question_type.h"
#include "signin/keyid.h"
#include "signin/utf8_encode.h"
#include "sync/match_key.h"

#include <QDateTime>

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

namespace {

// One bank's group of the payload.
struct BankGroup
{
    QString text; // "|name,n,n,n,n,n"
};

// Sends the statistics and keeps the log and the counts of what the website took.
class Upload
{
public:
    Upload(const std::function<WebsiteReply(const QString &)> &fetch, const QString &keyidConstant,
        const SyncControl &control, qint64 banks)
        : m_fetch(fetch)
        , m_keyidConstant(keyidConstant)
        , m_control(control)
        , m_banks(banks)
    { }

    // Sends groups as one request, or in as many as keep each within kMaxRequestBytes; a
    // request the website refuses as too long (414, 431) is sent again in halves.
    void send(const QList<BankGroup> &groups);

    QString log;
    qint64 sent = 0; // banks in requests that went out (or would, on a preview)
    int unanswered = 0; // requests without a reply or with an error status
    qint64 unansweredBanks = 0;
    bool cancelled = false;

private:
    void sendOne(const QList<BankGroup> &groups);

    const std::function<WebsiteReply(const QString &)> &m_fetch;
    const QString &m_keyidConstant;
    const SyncControl &m_control;
    qint64 m_banks;
};

QString payloadOf(const QList<BankGroup> &groups)
{
    QString payload;
    for (const BankGroup &group : groups)
        payload += group.text;
    return payload;
}

void Upload::send(const QList<BankGroup> &groups)
{
    // The keyid's length does not depend on the moment, so any one measures the request.
    const QString someKeyid = keyid(QDateTime::currentDateTime(), m_keyidConstant);
    qsizetype start = 0;
    while (start < groups.size() && !cancelled) {
        qsizetype end = start + 1;
        while (end < groups.size()
            && statisticsRequest(payloadOf(groups.mid(start, end + 1 - start)), someKeyid).size()
                <= kMaxRequestBytes)
            ++end;
        sendOne(groups.mid(start, end - start));
        start = end;
    }
}

void Upload::sendOne(const QList<BankGroup> &groups)
{
    const QString payload = payloadOf(groups);
    if (m_control.dryRun) {
        log += logEntry(payload, QString(), true);
        sent += groups.size();
    } else {
        const WebsiteReply reply = m_fetch(
            statisticsRequest(payload, keyid(QDateTime::currentDateTime(), m_keyidConstant)));
        const bool tooLong = reply.status && (*reply.status == 414 || *reply.status == 431);
        QString shown = reply.body;
        if (reply.status && !reply.accepted())
            shown
                = QStringLiteral("（网站回复了错误 HTTP %1，没有收下这批数据）").arg(*reply.status)
                + shown;
        log += logEntry(payload, shown, false);
        if (tooLong && groups.size() > 1) {
            const qsizetype half = groups.size() / 2;
            sendOne(groups.mid(0, half));
            if (!cancelled)
                sendOne(groups.mid(half));
            return;
        }
        sent += groups.size();
        if (!reply.accepted()) {
            ++unanswered;
            unansweredBanks += groups.size();
        }
    }
    reportProgress(m_control,
        QStringLiteral("正在把左边服务器题库题型统计数据发送到网站:%1/%2").arg(sent).arg(m_banks),
        sent, m_banks);
    cancelled = cancelRequested(m_control);
}

} // namespace

PassOutcome uploadStatistics(Connection &left,
    const std::function<WebsiteReply(const QString &pathAndQuery)> &fetch,
    const QString &keyidConstant, const SyncControl &control)
{
    PassState state;
    PassTexts texts;
    texts.what = QStringLiteral("统计左边服务器的题库并发送到网站");
    texts.progress = QStringLiteral("统计题库");
    texts.reached = QStringLiteral("没有发送任何数据");
    texts.advice = QStringLiteral("再发送一次会把每个题库的统计重新发送。");

    const Result<QList<Row>> banks
        = selectRows(left, QStringLiteral("SELECT mantype FROM alltype ORDER BY id"));
    if (!banks) {
        state.failure = banks.error();
        return passOutcome(state, texts);
    }
    // Every count in one statement instead of five per bank.
    // Grouped through operands a legacy ntext column accepts on SQL Server.
    const QString bankOperand = textOperand(left.dialect(), QStringLiteral("mantype"));
    const QString typeOperand = textOperand(left.dialect(), QStringLiteral("Qtype"));
    const Result<QList<Row>> counts = selectRows(left,
        QStringLiteral("SELECT %1 AS mantype, %2 AS Qtype, COUNT(*) AS n FROM timu GROUP BY %1, %2")
            .arg(bankOperand, typeOperand));
    if (!counts) {
        state.failure = counts.error();
        return passOutcome(state, texts);
    }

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

    Upload upload(fetch, keyidConstant, control, banks->size());
    QList<BankGroup> batch;
    qint64 total = 0;
    for (const Row &bank : *banks) {
        const QString name = bank.text(QStringLiteral("mantype"));
        if (name.isEmpty())
            continue;
        if (name.contains(QLatin1Char('|')) || name.contains(QLatin1Char(','))) {
            upload.log += QStringLiteral(
                "\r\n\r\n□跳过题库【%1】：名称含有“|”或“,”，网站分不清它的统计数据，请先改名。")
                              .arg(name);
            continue;
        }
        BankGroup group { QLatin1Char('|') + name };
        for (const qint64 count : byBank.value(key(name), TypeCounts {}))
            group.text += QLatin1Char(',') + QString::number(count);
        batch << group;
        ++total;
        if (batch.size() >= kBanksPerUpload) {
            upload.send(batch);
            batch.clear();
            if (upload.cancelled)
                break;
        }
    }
    if (!upload.cancelled && !batch.isEmpty())
        upload.send(batch);

    texts.report = upload.log;
    QString message
        = QStringLiteral("已把左边服务器题库题型统计数据发送%1条到网站").arg(upload.sent);
    if (upload.unanswered > 0)
        message
            += QStringLiteral("，其中 %1 批（%2 条）网站没有回复或回复了错误，网站可能没有收到："
                              "请检查网站后再发送一次。")
                   .arg(upload.unanswered)
                   .arg(upload.unansweredBanks);
    texts.reached = QStringLiteral("已发送 %1 条到网站").arg(upload.sent);
    if (upload.unanswered > 0)
        texts.reached
            += QStringLiteral("（其中 %1 条网站没有回复或回复了错误）").arg(upload.unansweredBanks);
    texts.progress = QStringLiteral("正在把左边服务器题库题型统计数据发送到网站:%1/%2")
                         .arg(upload.sent)
                         .arg(banks->size());
    state.cancelled = upload.cancelled;
    if (control.dryRun) {
        texts.done
            = QStringLiteral("预览完成（没有发送任何数据）：将把 %1 条题库题型统计数据发送到网站")
                  .arg(total);
    } else {
        texts.done = message;
        texts.doneMessage = message;
    }
    PassOutcome outcome = passOutcome(state, texts);
    outcome.warning = outcome.warning || upload.unanswered > 0;
    return outcome;
}
