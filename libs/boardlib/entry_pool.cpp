/*
 * Hands out 12-byte list entries carved from large blocks and recycles returned ones through an
 * intrusive free list. take() pops the free list first, otherwise cuts the next record from the
 * current block, opening a new kBlockBytes block when fewer than 12 bytes remain (so the first
 * take opens one); give() pushes a record back. Blocks are released only in the destructor.
 */
#include "entry_pool.h"

#include <cstring>
#include <new>

namespace vxlib {

EntryPool::~EntryPool() {
    for (uint8_t* b : m_blocks)
        ::operator delete(b);
}

eth_pkgmsg* EntryPool::take() {
    if (m_failAllocations)
        throw std::bad_alloc();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_free) {
        uint8_t* rec = m_free;
        // give() stored the next free record in this record's first pointer-sized bytes.
        std::memcpy(&m_free, rec, sizeof(uint8_t*));
        --m_freeCount;
        ++m_inUse;
        return reinterpret_cast<eth_pkgmsg*>(rec);
    }
    if (m_bytesLeft < sizeof(eth_pkgmsg)) {
        // Old blocks stay: records carved from them may still be in use.
        uint8_t* block = static_cast<uint8_t*>(::operator new(kBlockBytes));
        m_blocks.push_back(block);
        m_cursor = block;
        m_bytesLeft = kBlockBytes;
    }
    uint8_t* rec = m_cursor;
    m_cursor += sizeof(eth_pkgmsg);
    m_bytesLeft -= sizeof(eth_pkgmsg);
    ++m_inUse;
    return reinterpret_cast<eth_pkgmsg*>(rec);
}

void EntryPool::give(eth_pkgmsg* record) {
    if (!record)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    uint8_t* rec = reinterpret_cast<uint8_t*>(record);
    std::memcpy(rec, &m_free, sizeof(uint8_t*));
    m_free = rec;
    ++m_freeCount;
    --m_inUse;
}

size_t EntryPool::inUse() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_inUse;
}

size_t EntryPool::freeCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_freeCount;
}

} // namespace vxlib
