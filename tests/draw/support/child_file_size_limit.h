#pragma once

class QProcess;

// Makes the process started next by `process` run under a file-size limit of `bytes`
// (RLIMIT_FSIZE, as `prlimit --fsize`) with SIGXFSZ at its default, so only the child's own
// start-up decides whether a write past the limit ends it. The test process itself keeps no
// limit. False where the platform has no such limit; the caller skips its test then.
bool limitChildFileSize(QProcess &process, long long bytes);
