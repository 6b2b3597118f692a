#include "records.h"

#include "escaped_text.h"
#include "site_config.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray recordLine(const Record &record)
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
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

Error writeError(const QString &path, const QString &reason)
{
    return Error { kErrorUnknown, QStringLiteral("无法写入记录文件 %1：%2").arg(path, reason) };
}

Result<void> visitFile(const QString &path, const std::function<void(const Record &)> &take)
{
    QFile file(path);
    if (!file.exists())
        return {};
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
        take(record);
    }
    return {};
}

} // namespace

RecordFile::RecordFile(const QString &path, qint64 maxBytes, int keep)
    : m_path(path)
    , m_maxBytes(maxBytes)
    , m_keep(keep)
{ }

Result<void> RecordFile::append(const Record &record)
{
    const QByteArray line = recordLine(record);
    const QMutexLocker lock(&m_mutex);
    const qint64 size = QFileInfo(m_path).size();
    if (size > 0 && size + line.size() > m_maxBytes) {
        if (Result<void> rotated = rotate(); !rotated)
            return rotated;
    }
    // Unbuffered, so a full disk shows in the write itself rather than later in a flush.
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return writeError(m_path, file.errorString());
    const qint64 before = file.size();
    if (file.write(line) != line.size()) {
        const QString reason = file.errorString();
        // A half line would glue itself to the next record and spoil both.
        file.resize(before);
        return writeError(m_path, reason);
    }
    return {};
}

Result<void> RecordFile::visit(const std::function<void(const Record &)> &take) const
{
    for (int generation = m_keep; generation >= 0; --generation) {
        if (Result<void> read = visitFile(rotatedPath(generation), take); !read)
            return read;
    }
    return {};
}

Result<void> RecordFile::rotate()
{
    QFile::remove(rotatedPath(m_keep));
    for (int generation = m_keep; generation >= 1; --generation) {
        const QString older = rotatedPath(generation - 1);
        if (QFile::exists(older) && !QFile::rename(older, rotatedPath(generation)))
            return writeError(
                m_path, QStringLiteral("无法把 %1 改名为 %2").arg(older, rotatedPath(generation)));
    }
    return {};
}

QString RecordFile::rotatedPath(int generation) const
{
    return generation == 0 ? m_path : m_path + QLatin1Char('.') + QString::number(generation);
}

RecordFile recordFileOf(const SiteConfig &config)
{
    return RecordFile(
        config.recordsFile, qint64(config.recordsMaxKilobytes) * 1024, config.recordsKeep);
}

QString formatRecord(const Record &record)
{
    QStringList fields { record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), record.kind };
    for (const auto &[key, value] : record.values)
        fields.append(escapeControls(key) + QLatin1Char('=') + escapeControls(value));
    if (!record.check.isEmpty())
        fields.append(QStringLiteral("check=") + record.check);
    return fields.join(QLatin1Char('\t'));
}
