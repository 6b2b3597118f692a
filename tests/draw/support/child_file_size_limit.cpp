#include "child_file_size_limit.h"

#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

bool limitChildFileSize(QProcess &process, long long bytes)
{
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([bytes] {
        // Between fork and exec: only async-signal-safe calls.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit { static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes) };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    return true;
#else
    Q_UNUSED(process);
    Q_UNUSED(bytes);
    return false;
#endif
}
