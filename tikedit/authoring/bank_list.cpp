#include "authoring/bank_list.h"

#include "data/database.h"
#include "data/query.h"

Result<QStringList> loadBankList(const Settings &settings, const BankSource &source)
{
    Result<Connection> connection
        = source.fromServer ? openServer(settings, source.address) : openLocal(settings);
    if (!connection)
        return connection.error();
    QStringList banks;
    const auto read
        = forEachRow(*connection, QStringLiteral("select mantype from alltype order by id desc"),
            {}, [&banks](const Row &row) {
                const QString bank = row.text(QStringLiteral("mantype"));
                if (!bank.isEmpty())
                    banks.append(bank);
                return true;
            });
    if (!read)
        return read.error();
    return banks;
}

QString bankListFailureMessage(const BankSource &source, const Error &error)
{
    const QString where = source.fromServer
        ? QStringLiteral("服务器【") + source.address + QStringLiteral("】")
        : QStringLiteral("本地数据库");
    return QStringLiteral("【错误】无法从") + where + QStringLiteral("读取题库列表(")
        + QString::number(error.number) + QStringLiteral(")：") + error.message
        + QStringLiteral("。题库列表暂时为空，请检查数据库后重新打开软件。");
}
