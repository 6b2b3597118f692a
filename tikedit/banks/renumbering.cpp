#include "banks/renumbering.h"

#include "data/database.h"
#include "data/failure_message.h"
#include "data/query.h"
#include "interaction/interaction.h"

#include <array>

namespace {

const QString kLetters = QStringLiteral("ABCDEF");

// The pieces of SQL text where the engines differ. SQL Server compares by the column's
// collation, usually case- and width-insensitive ("ａ" would count as "A"), and legacy
// servers keep ntext columns, which take neither CHARINDEX, "=" nor "+": there every text is
// cast to nvarchar(max) and compared under a binary collation.
class Flavour
{
public:
    explicit Flavour(Dialect dialect)
        : m_sqlServer(dialect == Dialect::SqlServer)
        , m_postgres(dialect == Dialect::PostgreSql)
    { }

    QString text(const QString &column) const
    {
        return m_sqlServer ? QStringLiteral("CAST(%1 AS nvarchar(max))").arg(column) : column;
    }

    QString literal(const QString &ascii) const
    {
        return (m_sqlServer ? QStringLiteral("N'") : QStringLiteral("'")) + ascii
            + QLatin1Char('\'');
    }

    QString concat(const QStringList &parts) const
    {
        return QLatin1Char('(')
            + parts.join(m_sqlServer ? QStringLiteral(" + ") : QStringLiteral(" || "))
            + QLatin1Char(')');
    }

    // Whether the column holds the ASCII letter in either case: the upper-cased answer holds
    // it exactly then, since no other character upper-cases to A-F.
    QString hasLetter(const QString &column, QChar letter) const
    {
        const auto one = [&](QChar c) {
            const QString lit = literal(QString(c));
            if (m_sqlServer)
                return QStringLiteral("CHARINDEX(%1, %2 COLLATE Latin1_General_BIN2) > 0")
                    .arg(lit, text(column));
            if (m_postgres)
                return QStringLiteral("strpos(%1, %2) > 0").arg(column, lit);
            return QStringLiteral("instr(%1, %2) > 0").arg(column, lit);
        };
        return QStringLiteral("(%1 OR %2)").arg(one(letter), one(letter.toLower()));
    }

    // The tidied answer as an expression; never NULL.
    QString tidy(const QString &column) const
    {
        QStringList parts;
        for (const QChar letter : kLetters)
            parts << QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                         .arg(hasLetter(column, letter), literal(QString(letter)), literal({}));
        return concat(parts);
    }

    // Exact text equality; NULL when a side is NULL. SQL Server's "=" ignores trailing
    // blanks, so the lengths are compared too.
    QString same(const QString &column, const QString &expression) const
    {
        if (m_sqlServer)
            return QStringLiteral("(%1 COLLATE Latin1_General_BIN2 = %2 AND "
                                  "DATALENGTH(%1) = DATALENGTH(%2))")
                .arg(text(column), expression);
        return QStringLiteral("(%1 = %2)").arg(column, expression);
    }

private:
    bool m_sqlServer = false;
    bool m_postgres = false;
};

// The type of a row as 0 ... 4 (NULL for any other Qtype); its "?" take the type patterns.
QString typeIndex()
{
    QStringList whens;
    for (int i = 0; i < questionTypeTexts().size(); ++i)
        whens << QStringLiteral("WHEN %1 THEN %2").arg(likeExact(QStringLiteral("Qtype"))).arg(i);
    return QStringLiteral("CASE ") + whens.join(QLatin1Char(' ')) + QStringLiteral(" END");
}

// The bank's rows of the five types with their type t and new number seq; extra columns are
// carried through. Bound: the five type patterns, then the bank pattern.
QString numberedRows(const QString &extra)
{
    return QStringLiteral("SELECT id%1, t, row_number() OVER (PARTITION BY t ORDER BY id) AS seq "
                          "FROM (SELECT id%1, %2 AS t FROM timu WHERE %3) AS s "
                          "WHERE t IS NOT NULL")
        .arg(extra, typeIndex(), likeExact(QStringLiteral("mantype")));
}

QVariantList numberedBinds(const QString &bank)
{
    QVariantList binds;
    for (const QString &type : questionTypeTexts())
        binds << escapeLike(type);
    binds << escapeLike(bank);
    return binds;
}

QString planStatement(const Flavour &sql)
{
    return QStringLiteral("SELECT n.t, count(*), "
                          "sum(CASE WHEN n.id2 = n.seq THEN 0 ELSE 1 END), "
                          "sum(CASE WHEN n.t >= %1 OR %2 THEN 0 ELSE 1 END) "
                          "FROM (%3) AS n GROUP BY n.t ORDER BY n.t")
        .arg(kTidiedTypeCount)
        .arg(sql.same(QStringLiteral("n.answer"), sql.tidy(QStringLiteral("n.answer"))),
            numberedRows(QStringLiteral(", id2, answer")));
}

QString renumberStatement(const Flavour &sql)
{
    return QStringLiteral("UPDATE timu SET id2 = n.seq, "
                          "answer = CASE WHEN n.t < %1 THEN %2 ELSE %3 END, "
                          "why0 = %4 "
                          "FROM (%5) AS n WHERE timu.id = n.id")
        .arg(kTidiedTypeCount)
        .arg(sql.tidy(QStringLiteral("timu.answer")), sql.text(QStringLiteral("timu.answer")),
            sql.concat({ QStringLiteral("COALESCE(%1, %2)")
                             .arg(sql.text(QStringLiteral("timu.why0")), sql.literal({})),
                sql.literal(QStringLiteral(" ")) }),
            numberedRows({}));
}

// A question as the row-by-row method reads it (no pictures).
struct VisitedRow
{
    qint64 id = 0;
    int type = 0;
    qint64 seq = 0;
    QVariant id2;
    Row row;
};

Result<QList<VisitedRow>> readRows(Connection &db, const QString &bank)
{
    const Result<QList<Row>> rows = selectRows(db,
        QStringLiteral("SELECT id, id2, Qtype, answer, why0 FROM timu WHERE ")
            + likeExact(QStringLiteral("mantype")) + QStringLiteral(" ORDER BY id"),
        { escapeLike(bank) });
    if (!rows)
        return rows.error();
    std::array<qint64, 5> counters {};
    QList<VisitedRow> visited;
    for (const Row &row : *rows) {
        const int type = int(questionTypeTexts().indexOf(row.text(QStringLiteral("Qtype"))));
        if (type < 0)
            continue;
        visited << VisitedRow { row.integer(QStringLiteral("id")), type, ++counters[type],
            row.value(QStringLiteral("id2")), row };
    }
    return visited;
}

QList<TypeGroup> groupsOf(const QList<VisitedRow> &rows)
{
    std::array<TypeGroup, 5> groups {};
    for (const VisitedRow &visited : rows) {
        TypeGroup &group = groups[visited.type];
        group.type = visited.type;
        ++group.rows;
        bool numeric = false;
        if (visited.id2.toLongLong(&numeric) != visited.seq || !numeric || visited.id2.isNull())
            ++group.id2Changes;
        if (visited.type < kTidiedTypeCount) {
            const QString answer = visited.row.text(QStringLiteral("answer"));
            if (visited.row.isNull(QStringLiteral("answer")) || tidyAnswer(answer) != answer)
                ++group.answerChanges;
        }
    }
    QList<TypeGroup> present;
    for (const TypeGroup &group : groups) {
        if (group.rows > 0)
            present << group;
    }
    return present;
}

Result<qint64> renumberRowByRow(Connection &db, const QString &bank)
{
    const Result<QList<VisitedRow>> rows = readRows(db, bank);
    if (!rows)
        return rows.error();
    for (const VisitedRow &visited : *rows) {
        const QString why0 = visited.row.isNull(QStringLiteral("why0"))
            ? QStringLiteral(" ")
            : visited.row.text(QStringLiteral("why0")) + QLatin1Char(' ');
        QList<Field> fields { { QStringLiteral("id2"), visited.seq } };
        if (visited.type < kTidiedTypeCount)
            fields << Field { QStringLiteral("answer"),
                tidyAnswer(visited.row.text(QStringLiteral("answer"))) };
        fields << Field { QStringLiteral("why0"), why0 };
        const Result<int> written = updateRows(
            db, QStringLiteral("timu"), fields, QStringLiteral("id = ?"), { visited.id });
        if (!written)
            return written.error();
    }
    return qint64(rows->size());
}

QString typeCaptionPart(int type)
{
    return QLatin1Char(' ') + questionTypeTexts().at(type) + QLatin1Char(':');
}

QString previewText(const QString &database, const QList<TypeGroup> &groups)
{
    TypeGroup sum;
    for (const TypeGroup &group : groups) {
        sum.rows += group.rows;
        sum.id2Changes += group.id2Changes;
        sum.answerChanges += group.answerChanges;
    }
    return database
        + QStringLiteral("题目%1道，序号变动%2个，答案整理%3个")
              .arg(sum.rows)
              .arg(sum.id2Changes)
              .arg(sum.answerChanges);
}

// A database's groups whose numbers would pass the 16-bit id2, as message lines.
QStringList oversizedGroups(const QString &database, const QList<TypeGroup> &groups)
{
    QStringList lines;
    for (const TypeGroup &group : groups) {
        if (group.rows > kHighestSequenceNumber)
            lines << database + questionTypeTexts().at(group.type)
                    + QStringLiteral("有%1道题").arg(group.rows);
    }
    return lines;
}

struct Pass
{
    QString database; // kServerName or kLocalName
    Connection *connection = nullptr;
    QList<TypeGroup> groups;
};

} // namespace

QString tidyAnswer(const QString &answer)
{
    // Letter by letter in both cases rather than through toUpper(), whose full case mapping
    // turns ligatures such as "ﬀ" into ASCII letters the databases' own tests do not find.
    QString tidied = QStringLiteral("");
    for (const QChar letter : kLetters) {
        if (answer.contains(letter) || answer.contains(letter.toLower()))
            tidied += letter;
    }
    return tidied;
}

RenumberMethod renumberMethodFor(Dialect dialect)
{
    switch (dialect) {
    case Dialect::Sqlite:
    case Dialect::PostgreSql:
    case Dialect::SqlServer:
        return RenumberMethod::SetBased;
    case Dialect::Access:
    case Dialect::Unknown:
        break;
    }
    return RenumberMethod::RowByRow;
}

Result<QList<TypeGroup>> planRenumbering(Connection &db, const QString &bank, RenumberMethod method)
{
    if (method == RenumberMethod::RowByRow) {
        const Result<QList<VisitedRow>> rows = readRows(db, bank);
        if (!rows)
            return rows.error();
        return groupsOf(*rows);
    }
    const Result<QList<Row>> rows
        = selectRows(db, planStatement(Flavour(db.dialect())), numberedBinds(bank));
    if (!rows)
        return rows.error();
    QList<TypeGroup> groups;
    for (const Row &row : *rows) {
        groups << TypeGroup { int(row.value(0).toLongLong()), row.value(1).toLongLong(),
            row.value(2).toLongLong(), row.value(3).toLongLong() };
    }
    return groups;
}

Result<qint64> renumberBankRows(Connection &db, const QString &bank, RenumberMethod method)
{
    if (method == RenumberMethod::SetBased) {
        // One statement is all or nothing by itself; a transaction around it would only cost
        // the round trip of its commit.
        const Result<int> rows
            = execute(db, renumberStatement(Flavour(db.dialect())), numberedBinds(bank));
        if (!rows)
            return rows.error();
        return qint64(qMax(0, *rows));
    }
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction)
        return transaction.error();
    const Result<qint64> rows = renumberRowByRow(db, bank);
    if (!rows)
        return rows.error();
    if (Result<void> committed = transaction->commit(); !committed)
        return committed.error();
    return *rows;
}

MaintenanceEnd renumberQuestions(const MaintenanceScope &scope, Interaction &interaction)
{
    std::variant<MaintenanceConnections, MaintenanceEnd> started
        = startBankCommand(scope, interaction);
    if (const MaintenanceEnd *end = std::get_if<MaintenanceEnd>(&started))
        return *end;
    MaintenanceConnections &connections = std::get<MaintenanceConnections>(started);

    // The server first, as each type's server pass came before its local one.
    QList<Pass> passes;
    if (connections.server)
        passes << Pass { kServerName, &*connections.server, {} };
    passes << Pass { kLocalName, &*connections.local, {} };

    QStringList preview;
    QStringList oversized;
    for (Pass &pass : passes) {
        const Result<QList<TypeGroup>> plan = planRenumbering(
            *pass.connection, scope.bank, renumberMethodFor(pass.connection->dialect()));
        if (!plan) {
            interaction.inform(
                failureMessage(pass.database + QStringLiteral("统计题目"), plan.error())
                    + QStringLiteral("\n没有改动任何题目。"),
                {}, Interaction::Icon::Warning);
            return MaintenanceEnd::Failed;
        }
        pass.groups = *plan;
        preview << previewText(pass.database, pass.groups);
        oversized << oversizedGroups(pass.database, pass.groups);
    }
    if (!oversized.isEmpty()) {
        interaction.inform(QStringLiteral("【错误】题库【") + scope.bank
                + QStringLiteral("】的题目太多，序号最大只能到%1：\n").arg(kHighestSequenceNumber)
                + oversized.join(QLatin1Char('\n'))
                + QStringLiteral(
                    "\n没有改动任何题目。请先把这个题型的部分题目移到另一个题库，再重置题号。"),
            {}, Interaction::Icon::Warning);
        return MaintenanceEnd::Failed;
    }

    const QString question = scope.window == MaintenanceWindow::AddQuestion
        ? QStringLiteral("您确定要重置题目序号(ID2)"
                         "吗？【服务器】导入后必须运行一下，但是执行很慢，题越多越慢...")
        : QStringLiteral("您确定要重置题目序号(ID2)吗？导入后必须运行一下...");
    if (!interaction.askYesNo(
            question + QStringLiteral("\n将重置：") + preview.join(QStringLiteral("；")),
            QStringLiteral("是否重置ID2")))
        return MaintenanceEnd::Declined;

    qint64 total = 0;
    qint64 captioned = 0;
    QStringList done;
    for (const Pass &pass : passes) {
        const Result<qint64> written = renumberBankRows(
            *pass.connection, scope.bank, renumberMethodFor(pass.connection->dialect()));
        if (!written) {
            QString text = failureMessage(
                QStringLiteral("在") + pass.database + QStringLiteral("重置题号"), written.error());
            text += QStringLiteral("\n") + pass.database + QStringLiteral("已经还原，没有改动。");
            if (!done.isEmpty())
                text += QStringLiteral("\n") + done.join(QStringLiteral("；"))
                    + QStringLiteral("。\n再次执行可完成：检查后再点一次【重置题号顺序】即可，")
                    + QStringLiteral("已重置的题目序号和答案不会变，参考条款末尾会再多一个空格。");
            interaction.inform(text, {}, Interaction::Icon::Warning);
            return MaintenanceEnd::Failed;
        }
        total += *written;
        done << pass.database + QStringLiteral("已重置%1道题").arg(*written);
        for (const TypeGroup &group : pass.groups) {
            captioned += group.rows;
            showCaption(scope, interaction,
                QString::number(captioned) + QStringLiteral(")正在处理:") + pass.database
                    + scope.bank + typeCaptionPart(group.type) + QString::number(group.rows));
        }
    }
    interaction.inform(QStringLiteral("共重置题目序号:") + QString::number(total));
    return MaintenanceEnd::Done;
}
