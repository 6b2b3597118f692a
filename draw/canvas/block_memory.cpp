#include "block_memory.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#else
#include <cstdlib>
#endif

void *allocateBlock(size_t bytes)
{
#ifdef Q_OS_LINUX
    void *block = mmap(
        nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
#else
    return std::malloc(bytes);
#endif
}

void freeBlock(void *block, size_t bytes)
{
#ifdef Q_OS_LINUX
    munmap(block, bytes);
#else
    Q_UNUSED(bytes);
    std::free(block);
#endif
}
