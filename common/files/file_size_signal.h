#pragma once

// Past the file-size limit (ulimit -f, prlimit --fsize) a POSIX system sends SIGXFSZ, which
// ends the process with the unsaved drawing or question. Ignored, the write fails instead and
// the atomic write reports it. Each program calls this first thing; nothing where the
// platform has no such signal.
void ignoreFileSizeSignal();
