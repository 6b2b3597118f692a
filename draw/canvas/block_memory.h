#pragma once

#include <cstddef>

// Large blocks of memory that are written soon after they are had (the undo history's tile
// blocks). On Linux the pages come with the block (one system call instead of a page fault per
// 4 KiB when the block is first written); elsewhere plain malloc. Null when there is no memory;
// freed with freeBlock() and the same size.
void *allocateBlock(size_t bytes);
void freeBlock(void *block, size_t bytes);
