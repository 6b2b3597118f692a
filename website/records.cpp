#include "records.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

Result<void> appendRecord(const QString &path, const Record &record)
{
    QJsonArray values;
    for (const auto &[key, value] : record.values)
        values.append(QJsonArray { key, value });
    QJsonObject object;
    object.insert(QStringLiteral("time"), record.time.toString(Qt::ISODate));
    object.insert(QStringLiteral("kind"), record.kind);
    object.insert(QStringLiteral("values"), values);
    if (!record.check.isEmpty())
        object.insert(QStringLiteral("check"), record.check);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Error { kErrorUnknown,
            QStringLiteral("无法写入记录文件 %1：%2").arg(path, file.errorString()) };
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    if (file.write(line) != line.size() || !file.flush())
        return Error { kErrorUnknown,
            QStringLiteral("无法写入记录文件 %1：%2").arg(path, file.errorString()) };
    return {};
}

Result<QList<Record>> readRecords(const QString &path)
{
    QList<Record> records;
    QFile file(path);
    if (!file.exists())
        return records;
    if (!file.open(QIODevice::ReadOnly))
        return Error { kErrorUnknown,
            QStringLiteral("无法读取记录文件 %1：%2").arg(path, file.errorString()) };
    while (!file.atEnd()) {
        const QJsonObject object = QJsonDocument::fromJson(file.readLine()).object();
        if (object.isEmpty())
            continue;
        Record record;
        record.time
            = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODate);
        record.kind = object.value(QStringLiteral("kind")).toString();
        record.check = object.value(QStringLiteral("check")).toString();
        for (const QJsonValue &pair : object.value(QStringLiteral("values")).toArray()) {
            const QJsonArray keyValue = pair.toArray();
            record.values.append({ keyValue.at(0).toString(), keyValue.at(1).toString() });
        }
        records.append(record);
    }
    return records;
}

QString formatRecord(const Record &record)
{
    QStringList fields { record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), record.kind };
    for (const auto &[key, value] : record.values)
        fields.append(key + QLatin1Char('=') + value);
    if (!record.check.isEmpty())
        fields.append(QStringLiteral("check=") + record.check);
    return fields.join(QLatin1Char('\t'));
}
