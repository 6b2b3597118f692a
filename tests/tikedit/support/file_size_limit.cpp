#include "file_size_limit.h"

#include "files/file_size_signal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

bool limitFileSize(long long bytes)
{
#ifdef Q_OS_UNIX
    const rlimit limit { static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes) };
    // The process under test starts as the programs do.
    ignoreFileSizeSignal();
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}
