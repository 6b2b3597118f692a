#include "authoring/sequence_number.h"

#include "data/query.h"

#include <QRegularExpression>

QString highestSequenceNumber(Connection &local, const QString &bank, QuestionType type)
{
    if (type == QuestionType::None)
        return QStringLiteral("0");
    const auto value = selectValue(local,
        QStringLiteral("select max(id2) from timu where ") + likeExact(QStringLiteral("mantype"))
            + QStringLiteral(" and ") + likeExact(QStringLiteral("Qtype")),
        { escapeLike(bank), escapeLike(questionTypeText(type)) });
    if (!value || value->isNull())
        return QStringLiteral("0");
    bool ok = false;
    const qlonglong number = value->toLongLong(&ok);
    return ok ? QString::number(number) : QStringLiteral("0");
}

bool isNumericText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

QString guardSequenceNumber(const QString &text)
{
    return isNumericText(text) ? text : QStringLiteral("0");
}
