#pragma once

// Limits the size of every file this process writes (RLIMIT_FSIZE), so a write past it fails
// as on a full disk. The process first ignores SIGXFSZ through the programs' own start-up
// call, as tikedit and draw do. False where the platform has no such limit; the caller skips
// its test then.
bool limitFileSize(long long bytes);
