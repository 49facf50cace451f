// Marking-list entries and the pool that recycles them, so that appending never allocates per entry.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vxlib {

// One 12-byte marking-list entry: 0x00, the opcode, ten parameter bytes. Copied unchanged into list frames.
struct eth_pkgmsg {
    uint8_t data[12];
};
static_assert(sizeof(eth_pkgmsg) == 12, "a list entry is exactly 12 bytes");

class EntryPool {
public:
    EntryPool() = default;
    ~EntryPool();
    EntryPool(const EntryPool&) = delete;
    EntryPool& operator=(const EntryPool&) = delete;

    // Never null; throws std::bad_alloc when a new block cannot be allocated.
    eth_pkgmsg* take();
    // Test seam: while on, take() fails as a refused block allocation does.
    void setFailAllocations(bool on) { m_failAllocations = on; }
    void give(eth_pkgmsg* record);

    // Records handed out and not given back, and records waiting on the free list.
    size_t inUse() const;
    size_t freeCount() const;

    static constexpr size_t kBlockBytes = 62914560; // 60 MiB: 5,242,880 records

private:
    mutable std::mutex m_lock;
    uint8_t* m_cursor = nullptr;
    uint64_t m_bytesLeft = 0;
    uint8_t* m_free = nullptr; // a free record's first bytes hold the link to the next one
    std::vector<uint8_t*> m_blocks;
    size_t m_inUse = 0;
    size_t m_freeCount = 0;
    std::atomic<bool> m_failAllocations{false};
};

} // namespace vxlib
