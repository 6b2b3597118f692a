#include "banks/bank_deletion.h"

#include "data/database.h"
#include "data/failure_message.h"
#include "data/query.h"
#include "duplicates/index_upkeep.h"
#include "interaction/interaction.h"

namespace {

QString bankMatch()
{
    return likeExact(QStringLiteral("mantype"));
}

// What one database lost, as the messages name it.
QString lostText(const BankRows &rows, DeletionKind kind)
{
    QString text = QStringLiteral("题目%1道").arg(rows.questions);
    if (kind == DeletionKind::BankAndQuestions)
        text += QStringLiteral("、题库%1个").arg(rows.banks);
    return text;
}

QString resultText(const QString &bank, DeletionKind kind, qint64 count)
{
    const QString done = kind == DeletionKind::BankAndQuestions
        ? QStringLiteral("】及所有题目删除成功，共")
        : QStringLiteral("】所有题目删除成功，共");
    return QStringLiteral("题库【") + bank + done + QString::number(count);
}

// What each database will lose, shown in the question before anything goes; an end unless the
// user answered Yes.
std::optional<MaintenanceEnd> confirmDeletion(const MaintenanceScope &scope, DeletionKind kind,
    MaintenanceConnections &connections, Interaction &interaction)
{
    QStringList preview;
    const auto previewOf = [&](Connection &db, const QString &name) {
        const Result<BankRows> pending = countBankRows(db, scope.bank, kind);
        if (!pending) {
            interaction.inform(failureMessage(name + QStringLiteral("统计题目"), pending.error())
                    + QStringLiteral("\n没有删除任何数据。"),
                {}, Interaction::Icon::Warning);
            return false;
        }
        preview << name + lostText(*pending, kind);
        return true;
    };
    if (!previewOf(*connections.local, kLocalName)
        || (connections.server && !previewOf(*connections.server, kServerName)))
        return MaintenanceEnd::Failed;
    const QString question = kind == DeletionKind::BankAndQuestions
        ? QStringLiteral("确定要删除题库【") + scope.bank + QStringLiteral("】吗？")
        : QStringLiteral("确定要删除题库【") + scope.bank + QStringLiteral("】的所有题目吗？");
    const QString title = kind == DeletionKind::BankAndQuestions ? QStringLiteral("是否删除题库")
                                                                 : QStringLiteral("是否删除题目");
    if (!interaction.askYesNo(
            question + QStringLiteral("\n将删除：") + preview.join(QStringLiteral("；")), title))
        return MaintenanceEnd::Declined;
    return std::nullopt;
}

// The local rows, then the server's; the questions the result names, or the failure reported.
std::optional<qint64> deleteFromBoth(const MaintenanceScope &scope, DeletionKind kind,
    MaintenanceConnections &connections, Interaction &interaction)
{
    const bool server = connections.server.has_value();
    const Result<BankRows> localDone = deleteBankRows(*connections.local, scope.bank, kind);
    if (!localDone) {
        interaction.inform(
            failureMessage(
                QStringLiteral("在") + kLocalName + QStringLiteral("删除"), localDone.error())
                + QStringLiteral("\n【本地库】已经还原，")
                + (server ? QStringLiteral("【服务器】也没有动过，") : QString())
                + QStringLiteral("没有删除任何数据。请检查后再点一次。"),
            {}, Interaction::Icon::Warning);
        return std::nullopt;
    }
    indexDeletedBank(scope.settings, kLocalOrigin, scope.bank);
    if (localDone->questions > 0)
        showCaption(scope, interaction, QStringLiteral("%1/%1").arg(localDone->questions));
    if (!server)
        return localDone->questions;
    const Result<BankRows> serverDone = deleteBankRows(*connections.server, scope.bank, kind);
    if (!serverDone) {
        interaction.inform(
            failureMessage(
                QStringLiteral("在") + kServerName + QStringLiteral("删除"), serverDone.error())
                + QStringLiteral("\n【本地库】已删除") + lostText(*localDone, kind)
                + QStringLiteral("；【服务器】已经还原，没有删除任何数据。")
                + QStringLiteral("\n再次执行可完成：检查服务器后再点一次即可。"),
            {}, Interaction::Icon::Warning);
        return std::nullopt;
    }
    indexDeletedBank(scope.settings, *scope.server, scope.bank);
    if (serverDone->questions > 0)
        showCaption(scope, interaction, QStringLiteral("%1/%1").arg(serverDone->questions));
    return serverDone->questions;
}

MaintenanceEnd deleteBank(
    const MaintenanceScope &scope, DeletionKind kind, Interaction &interaction)
{
    std::variant<MaintenanceConnections, MaintenanceEnd> started
        = startBankCommand(scope, interaction);
    if (const MaintenanceEnd *end = std::get_if<MaintenanceEnd>(&started))
        return *end;
    MaintenanceConnections &connections = std::get<MaintenanceConnections>(started);
    if (const std::optional<MaintenanceEnd> end
        = confirmDeletion(scope, kind, connections, interaction))
        return *end;
    const std::optional<qint64> reported = deleteFromBoth(scope, kind, connections, interaction);
    if (!reported)
        return MaintenanceEnd::Failed;
    const QString result = resultText(scope.bank, kind, *reported);
    showCaption(scope, interaction, result);
    interaction.inform(result);
    return MaintenanceEnd::Done;
}

} // namespace

Result<BankRows> countBankRows(Connection &db, const QString &bank, DeletionKind kind)
{
    const QString pattern = escapeLike(bank);
    const QString questions = QStringLiteral("SELECT count(*) FROM timu WHERE ") + bankMatch();
    if (kind == DeletionKind::QuestionsOnly) {
        const Result<QVariant> count = selectValue(db, questions, { pattern });
        if (!count)
            return count.error();
        return BankRows { count->toLongLong(), 0 };
    }
    // The bank rows ride along as a subquery, so the preview stays one round trip.
    const Result<std::optional<Row>> row = selectFirstRow(db,
        QStringLiteral("SELECT count(*), (SELECT count(*) FROM alltype WHERE ") + bankMatch()
            + QStringLiteral(") FROM timu WHERE ") + bankMatch(),
        { pattern, pattern });
    if (!row)
        return row.error();
    if (!row->has_value())
        return BankRows {};
    return BankRows { (*row)->value(0).toLongLong(), (*row)->value(1).toLongLong() };
}

Result<BankRows> deleteBankRows(Connection &db, const QString &bank, DeletionKind kind)
{
    const QString pattern = escapeLike(bank);
    const QString questions = QStringLiteral("DELETE FROM timu WHERE ") + bankMatch();
    const QString banks = QStringLiteral("DELETE FROM alltype WHERE ") + bankMatch();
    if (kind == DeletionKind::QuestionsOnly) {
        // One statement is all or nothing by itself: no commit round trip.
        const Result<int> deleted = execute(db, questions, { pattern });
        if (!deleted)
            return deleted.error();
        return BankRows { qMax(0, *deleted), 0 };
    }
    // A server gets both tables in one round trip, all or nothing: PostgreSQL as one statement
    // of two data-modifying parts, SQL Server as one batch with its own transaction that rethrows
    // any error after rolling back.
    std::optional<QString> oneTrip;
    if (db.dialect() == Dialect::PostgreSql)
        oneTrip = QStringLiteral("WITH q AS (") + questions
            + QStringLiteral(" RETURNING 1), b AS (") + banks
            + QStringLiteral(" RETURNING 1) SELECT (SELECT count(*) FROM q), (SELECT count(*) "
                             "FROM b)");
    else if (db.dialect() == Dialect::SqlServer)
        oneTrip
            = QStringLiteral("DECLARE @questions int, @banks int; BEGIN TRY BEGIN TRANSACTION; ")
            + questions + QStringLiteral("; SET @questions = @@ROWCOUNT; ") + banks
            + QStringLiteral("; SET @banks = @@ROWCOUNT; COMMIT TRANSACTION; END TRY BEGIN CATCH "
                             "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION; THROW; END CATCH; "
                             "SELECT @questions, @banks;");
    if (oneTrip) {
        const Result<QList<Row>> counts = runReturningRows(db, *oneTrip, { pattern, pattern });
        if (!counts)
            return counts.error();
        if (counts->isEmpty())
            return BankRows {};
        const Row &row = counts->first();
        return BankRows { row.value(0).toLongLong(), row.value(1).toLongLong() };
    }
    // The local database is a file on this machine: a transaction costs no round trip there.
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction)
        return transaction.error();
    const Result<int> deletedQuestions = execute(db, questions, { pattern });
    if (!deletedQuestions)
        return deletedQuestions.error();
    const Result<int> deletedBanks = execute(db, banks, { pattern });
    if (!deletedBanks)
        return deletedBanks.error();
    if (Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return BankRows { qMax(0, *deletedQuestions), qMax(0, *deletedBanks) };
}

MaintenanceEnd deleteBankAndQuestions(const MaintenanceScope &scope, Interaction &interaction)
{
    return deleteBank(scope, DeletionKind::BankAndQuestions, interaction);
}

MaintenanceEnd deleteQuestionsOnly(const MaintenanceScope &scope, Interaction &interaction)
{
    return deleteBank(scope, DeletionKind::QuestionsOnly, interaction);
}
