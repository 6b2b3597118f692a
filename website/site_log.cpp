#include "site_log.h"

#include "secret_mask.h"

#include <cstdio>
#include <mutex>

namespace {

void printLine(std::FILE *stream, const QString &line)
{
    static std::mutex mutex;
    const QByteArray bytes = line.toUtf8() + '\n';
    const std::lock_guard lock(mutex);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void printOut(const QString &line)
{
    printLine(stdout, line);
}

void printErr(const QString &line)
{
    printLine(stderr, line);
}

void logRequest(const QString &page, const QString &outcome)
{
    printErr(page + QLatin1Char(' ') + maskSecrets(outcome));
}
