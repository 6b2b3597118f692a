#include "question_values.h"

#include "sync/question_sync.h"

#include <QDateTime>

QVariantList questionValues(const QVariant &bank, const QVariant &text, const QVariant &type)
{
    QVariantList values;
    for (const QString &column : kQuestionColumns) {
        if (column == QLatin1String("mantype"))
            values << bank;
        else if (column == QLatin1String("QUESTION"))
            values << text;
        else if (column == QLatin1String("Qtype"))
            values << type;
        else if (column == QLatin1String("stime"))
            values << QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15, 250));
        else if (column == QLatin1String("id2"))
            values << 7;
        else if (column.endsWith(QLatin1String("JPG")))
            values << QVariant(QMetaType::fromType<QByteArray>());
        else
            values << column + QStringLiteral("值");
    }
    return values;
}
