#include "banks/question_counts.h"

#include "data/database.h"
#include "data/failure_message.h"
#include "data/query.h"
#include "interaction/interaction.h"

namespace {

// The caption part of one database's count: " 本地库有题目:120", " 服务器暂无题目".
QString countPart(const QString &database, qint64 count)
{
    return count > 0 ? QStringLiteral(" %1有题目:%2").arg(database).arg(count)
                     : QStringLiteral(" %1暂无题目").arg(database);
}

} // namespace

Result<qint64> countQuestionRows(Connection &db, const QString &bank)
{
    const Result<QVariant> count = selectValue(db,
        QStringLiteral("SELECT count(*) FROM timu WHERE ") + likeExact(QStringLiteral("mantype")),
        { escapeLike(bank) });
    if (!count)
        return count.error();
    return count->toLongLong();
}

MaintenanceEnd countQuestions(const MaintenanceScope &scope, Interaction &interaction,
    const std::function<void()> &beforeResult)
{
    const QString local = QStringLiteral("本地库");
    const QString server = QStringLiteral("服务器");
    QStringList failures;
    QString caption = scope.bank;

    Result<Connection> localDb = openLocal(scope.settings);
    const Result<qint64> localCount
        = localDb ? countQuestionRows(*localDb, scope.bank) : Result<qint64>(localDb.error());
    if (localCount) {
        caption += countPart(local, *localCount);
    } else {
        caption += QStringLiteral(" 本地库题目数读取失败");
        failures << failureMessage(kLocalName + QStringLiteral("统计题目"), localCount.error());
    }
    showCaption(scope, interaction, caption);

    if (scope.server
        && interaction.askYesNo(
            QStringLiteral("是否检查[服务器]题目数量?"), QStringLiteral("是否检查服务器"))) {
        Result<Connection> serverDb = openServer(scope.settings, *scope.server);
        const Result<qint64> serverCount = serverDb ? countQuestionRows(*serverDb, scope.bank)
                                                    : Result<qint64>(serverDb.error());
        if (serverCount) {
            caption += countPart(server, *serverCount);
        } else {
            caption += QStringLiteral(" 服务器题目数读取失败");
            failures << failureMessage(
                kServerName + QStringLiteral("(") + *scope.server + QStringLiteral(")统计题目"),
                serverCount.error());
        }
        showCaption(scope, interaction, caption);
    }

    if (beforeResult)
        beforeResult();
    if (failures.isEmpty()) {
        interaction.inform(caption);
        return MaintenanceEnd::Done;
    }
    interaction.inform(caption + QStringLiteral("\n\n") + failures.join(QLatin1Char('\n')), {},
        Interaction::Icon::Warning);
    return MaintenanceEnd::Failed;
}
