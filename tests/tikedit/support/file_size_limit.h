#pragma once

// Limits the size of every file this process writes (RLIMIT_FSIZE) and makes a write past the
// limit fail with an error instead of ending the process (SIGXFSZ ignored), as a full disk
// would. False where the platform has no such limit; the caller skips its test then.
bool limitFileSize(long long bytes);
