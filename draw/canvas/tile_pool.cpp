#include "tile_pool.h"

#include "block_memory.h"

namespace {

// 2 MiB: 128 tiles of 64 × 64 pixels.
constexpr size_t kBlockBytes = size_t(2) * 1024 * 1024;

} // namespace

struct TilePool::Block
{
    explicit Block(void *memory)
        : bytes(static_cast<uchar *>(memory))
    { }
    ~Block() { freeBlock(bytes, kBlockBytes); }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    uchar *const bytes;
};

TilePool::TilePool(size_t tileBytes)
    : m_tileBytes(tileBytes)
{ }

TilePool::~TilePool() = default;

uchar *TilePool::take()
{
    if (!m_free.empty()) {
        uchar *slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    const size_t perBlock = kBlockBytes / m_tileBytes;
    if (m_blocks.empty() || m_usedInLast == perBlock) {
        void *memory = allocateBlock(kBlockBytes);
        if (!memory)
            return nullptr;
        m_blocks.push_back(std::make_unique<Block>(memory));
        m_usedInLast = 0;
    }
    return m_blocks.back()->bytes + m_tileBytes * m_usedInLast++;
}

void TilePool::giveBack(uchar *slot)
{
    m_free.push_back(slot);
}

void TilePool::releaseAll()
{
    m_free.clear();
    m_blocks.clear();
    m_usedInLast = 0;
}
