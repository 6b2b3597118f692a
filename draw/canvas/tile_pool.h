#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

// Memory for the undo history's tiles: blocks of many tiles allocated at once and their slots
// handed out and taken back, so that keeping a tile costs no allocation of its own and a slot
// freed by a dropped step serves the next one.
class TilePool
{
public:
    // A slot holds `tileBytes` bytes.
    explicit TilePool(size_t tileBytes);
    ~TilePool();
    TilePool(const TilePool &) = delete;
    TilePool &operator=(const TilePool &) = delete;

    // A free slot; null when the system has no memory for another block.
    uchar *take();
    void giveBack(uchar *slot);
    // Returns every block to the system; no slot may be in use.
    void releaseAll();

private:
    struct Block;
    const size_t m_tileBytes;
    std::vector<std::unique_ptr<Block>> m_blocks;
    size_t m_usedInLast = 0; // slots of the newest block handed out at least once
    std::vector<uchar *> m_free;
};
