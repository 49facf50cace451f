#pragma once
// A 32-bit flag word; the base of undoable objects, entities, colours, pens and some records.

#include <cstdint>

class DV_Flags {
public:
    DV_Flags(std::int32_t flags = 0) : m_flags(flags) {}
    virtual ~DV_Flags() = default;

    DV_Flags(const DV_Flags&) = default;
    DV_Flags& operator=(const DV_Flags&) = default;

    void setFlag(std::int32_t f) { m_flags |= f; }
    void delFlag(std::int32_t f) { m_flags &= ~f; }
    void toggleFlag(std::int32_t f) { m_flags ^= f; }
    // True when any of the bits of f is set.
    bool getFlag(std::int32_t f) const { return (m_flags & f) != 0; }

    std::int32_t getFlags() const { return m_flags; }
    void setFlags(std::int32_t f) { m_flags = f; }
    void resetFlags() { m_flags = 0; }

private:
    std::int32_t m_flags;
};
