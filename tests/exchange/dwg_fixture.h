/*
 * Builds DWG byte images in memory for reader tests. BitWriter packs values most significant bit
 * first, using the format's compact codes, and the free functions fill a DwgObject's data and
 * handle streams for table entries and entities. R2000File collects classes, objects and header
 * settings. file() lays them out as an R2000 file; file2004() and pagedFile() lay them out as a
 * paged 2004-family file. file2007 builds a Reed-Solomon coded file from named sections, using
 * RsEncoder, literalStream21 and rsInterleave. A process-wide flag held by an R2004Objects guard
 * switches several writers to the 2004 layout, so objects, header and classes must all be produced
 * while the guard is alive. sampleDrawing assembles one complete drawing from these pieces.
 */
#pragma once
// Test-side DWG writing: a bit writer for the format's bit codes and a small writer of R2000
// files (file header with section locators, header variables, classes, objects, object map),
// after the published layout of the format. Only what the reader tests need is written.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "exchange/dwg/dwgutil.h"
#include <map>
#include <string>
#include <vector>

namespace dwgtest {

// Appends bits most significant first into a growing byte vector. bits_ counts the bits written,
// so the last byte may be partial, with its unused low bits left as zero.
class BitWriter {
public:
    // A new zero byte is pushed whenever the count sits on a byte boundary, so bytes_.back()
    // always holds the current bit. For example, the bit at index 9 uses mask 0x80 >> 1 = 0x40 of
    // the second byte.
    void bit(int v) {
        if (bits_ % 8 == 0)
            bytes_.push_back(0);
        if (v)
            bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (bits_ % 8));
        ++bits_;
    }
    // n bits of v, the highest first.
    void bits(std::uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            bit(static_cast<int>((v >> i) & 1));
    }
    // Only the low two bits of v are kept, because bits() reads bit 1 and then bit 0.
    void bb(int v) { bits(static_cast<std::uint64_t>(v), 2); }
    void rc(std::uint8_t v) { bits(v, 8); }
    // Little-endian: 0x1234 is written as byte 0x34 and then byte 0x12, each byte highest bit
    // first.
    void rs(std::uint16_t v) {
        rc(static_cast<std::uint8_t>(v & 0xFF));
        rc(static_cast<std::uint8_t>(v >> 8));
    }
    // The low half goes first, so the four bytes come out least significant first.
    void rl(std::uint32_t v) {
        rs(static_cast<std::uint16_t>(v & 0xFFFF));
        rs(static_cast<std::uint16_t>(v >> 16));
    }
    // The 8 bytes are copied from the double's representation in host memory and written in that
    // order.
    void rd(double d) {
        std::uint8_t b[8];
        std::memcpy(b, &d, 8);
        for (std::uint8_t x : b)
            rc(x);
    }
    // Picks one of four forms. Code 2 stands for 0 with no payload, code 3 for exactly 256, code 1
    // plus one byte for 1..255, and code 0 plus a raw short for everything else. For example,
    // bs(300) writes bits 00 and then bytes 0x2C 0x01. A negative value wraps through the uint16
    // cast, so -1 is stored as 0xFFFF with code 0.
    void bs(int v) {
        const std::uint16_t u = static_cast<std::uint16_t>(v);
        if (u == 0) {
            bb(2);
        } else if (u == 256) {
            bb(3);
        } else if (u < 256) {
            bb(1);
            rc(static_cast<std::uint8_t>(u));
        } else {
            bb(0);
            rs(u);
        }
    }
    // Same scheme as bs but without a 256 shortcut. 0 uses code 2, 1..255 uses code 1 plus one
    // byte, and anything larger uses code 0 plus four little-endian bytes.
    void bl(std::uint32_t v) {
        if (v == 0) {
            bb(2);
        } else if (v < 256) {
            bb(1);
            rc(static_cast<std::uint8_t>(v));
        } else {
            bb(0);
            rl(v);
        }
    }
    // 0.0 and 1.0 cost only the two code bits. Since -0.0 compares equal to 0.0, it is also
    // written as code 2. Any other value is code 0 followed by the full 8 bytes.
    void bd(double d) {
        if (d == 0.0) {
            bb(2);
        } else if (d == 1.0) {
            bb(1);
        } else {
            bb(0);
            rd(d);
        }
    }
    // Writes a value against a default. An equal value costs only code 0; otherwise code 3 is
    // followed by the full double. No other code is ever produced here. For example, a line with
    // x2 == x1 stores x2 in two bits.
    void dd(double d, double def) {
        if (d == def) {
            bb(0);
        } else {
            bb(3);
            rd(d);
        }
    }
    // Each coordinate is a bit double, so the origin (0,0,0) takes six bits.
    void p3(double x, double y, double z) {
        bd(x);
        bd(y);
        bd(z);
    }
    // Unlike p3, both values are raw doubles, always 16 bytes.
    void p2(double x, double y) {
        rd(x);
        rd(y);
    }
    // R2000 extrusion and thickness.
    void be(double x, double y, double z) {
        // A single 1 bit stands for the vector (0,0,1). Any other vector is a 0 bit followed by
        // three bit doubles.
        if (x == 0.0 && y == 0.0 && z == 1.0) {
            bit(1);
        } else {
            bit(0);
            p3(x, y, z);
        }
    }
    // A zero thickness costs one bit; any other value costs a 0 bit plus a bit double.
    void bt(double t) {
        if (t == 0.0) {
            bit(1);
        } else {
            bit(0);
            bd(t);
        }
    }
    // A handle with the given code; the value's bytes most significant first.
    void h(int code, std::uint32_t value) {
        std::uint8_t b[4];
        int n = 0;
        // Collects the value's bytes lowest first, so the loop below can emit them in reverse.
        for (std::uint32_t v = value; v != 0; v >>= 8)
            b[n++] = static_cast<std::uint8_t>(v & 0xFF);
        rc(static_cast<std::uint8_t>((code << 4) | n));
        for (int i = n - 1; i >= 0; --i)
            rc(b[i]);
    }
    // An 8-bit text (R13 to 2004).
    void t(const std::string& s) {
        bs(static_cast<int>(s.size()));
        for (char c : s)
            rc(static_cast<std::uint8_t>(c));
    }
    // Writes seven bits per byte, lowest group first, with bit 7 set on every byte except the
    // last. For example, 300 becomes 0xAC 0x02.
    void mc(std::uint32_t v) {
        do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            if (v)
                b |= 0x80;
            rc(b);
        } while (v);
    }
    // The magnitude is split into seven-bit groups with continuation in bit 7. The final byte
    // holds only six value bits, with the sign in bit 6. For example, -5 is the single byte 0x45,
    // and 100 becomes 0xE4 0x00 because 100 does not fit in six bits.
    void smc(std::int32_t v) {
        // Negating through int64 keeps INT32_MIN in range: its magnitude 2^31 still fits the
        // uint32.
        std::uint32_t u = static_cast<std::uint32_t>(v < 0 ? -static_cast<std::int64_t>(v) : v);
        for (;;) {
            if (u < 0x40) {
                rc(static_cast<std::uint8_t>(u | (v < 0 ? 0x40 : 0)));
                return;
            }
            rc(static_cast<std::uint8_t>((u & 0x7F) | 0x80));
            u >>= 7;
        }
    }
    // A value below 0x8000 is one little-endian short. Otherwise the low 15 bits with bit 15 set
    // come first, then v >> 15 as a second short. For example, 0x9000 becomes 0x9000 then 0x0001.
    void ms(std::uint16_t v) {
        if (v < 0x8000) {
            rs(v);
        } else {
            rs(static_cast<std::uint16_t>((v & 0x7FFF) | 0x8000));
            rs(static_cast<std::uint16_t>(v >> 15));
        }
    }
    void bytes(const std::vector<std::uint8_t>& b) {
        for (std::uint8_t x : b)
            rc(x);
    }
    // Copies the other writer bit by bit, so it joins at any bit offset of this one. Only o.bits_
    // bits are taken; the padding in o's last byte is not.
    void append(const BitWriter& o) {
        for (std::uint64_t i = 0; i < o.bits_; ++i)
            bit((o.bytes_[i / 8] >> (7 - i % 8)) & 1);
    }

    std::uint64_t bitCount() const { return bits_; }
    const std::vector<std::uint8_t>& data() const { return bytes_; }
    // Includes the last partial byte with its zero padding bits.
    std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t bits_ = 0;
};

// Bitwise CRC-16 that consumes each byte low bit first, shifting right and XORing 0xA001 when the
// low bit was set. The start value is a parameter: the R2000 file header passes 0, while object
// records and map sections pass 0xC0C1.
inline std::uint16_t crc16(std::uint16_t crc, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// A systematic encoder of its own: data in the low positions, parity (data * x^2t mod g) above.
class RsEncoder {
public:
    // Builds the exp and log tables for GF(256) from the reduction polynomial poly. exp_ holds two
    // copies of the 255 powers, so mul can index log[a]+log[b] (at most 508) without a modulo. The
    // generator is the product of (x + alpha^j) for j = 1..2t, stored lowest degree first. gen_
    // therefore ends with 2t+1 entries, the last equal to 1.
    RsEncoder(int poly, int t) : t_(t), exp_(512), log_(256) {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp_[i] = exp_[i + 255] = x;
            log_[x] = i;
            x <<= 1;
            if (x & 0x100)
                x ^= poly;
        }
        gen_ = {1};
        for (int j = 1; j <= 2 * t; ++j) {
            std::vector<int> next(gen_.size() + 1, 0);
            for (std::size_t i = 0; i < gen_.size(); ++i) {
                next[i + 1] ^= gen_[i];
                next[i] ^= mul(gen_[i], exp_[j]);
            }
            gen_ = next;
        }
    }
    // Data bytes per 255-byte code word. file2007 uses t=2, which gives 251, and t=8, which gives
    // 239.
    int k() const { return 255 - 2 * t_; }
    // data must hold at least k() bytes; only the first k() are read.
    std::vector<std::uint8_t> encode(const std::vector<std::uint8_t>& data) const {
        // Remainder of data(x) * x^2t divided by the monic generator.
        std::vector<int> rem(255, 0);
        for (int i = 0; i < k(); ++i)
            rem[i + 2 * t_] = data[i];
        // Long division from the top degree down. Each nonzero leading coefficient c is cancelled
        // by XORing c times the generator, shifted so its top term lands on degree d. After the
        // loop, only rem[0..2t-1] can be nonzero.
        for (int d = 254; d >= 2 * t_; --d) {
            const int c = rem[d];
            if (!c)
                continue;
            for (int i = 0; i <= 2 * t_; ++i)
                rem[d - 2 * t_ + i] ^= mul(c, gen_[i]);
        }
        // In the output, data keeps indices 0..k-1 and the 2t remainder coefficients fill k..254,
        // lowest degree first.
        std::vector<std::uint8_t> block(255);
        for (int i = 0; i < k(); ++i)
            block[i] = data[i];
        for (int i = 0; i < 2 * t_; ++i)
            block[k() + i] = static_cast<std::uint8_t>(rem[i]);
        return block;
    }

private:
    // Zero short-circuits to 0 because log_[0] holds no logarithm.
    int mul(int a, int b) const { return (a && b) ? exp_[log_[a] + log_[b]] : 0; }
    int t_;
    std::vector<int> exp_, log_, gen_;
};

// One object of an R2000 file: the data part and the handle part, joined when written.
struct DwgObject {
    std::uint32_t handle = 0;
    // Starts with the type bit short. The size field after it is written as zero and overwritten
    // by patchSize when objectsData lays the object out.
    BitWriter data;
    // Appended directly after the data bits. The size patched into the data is the data's bit
    // count, which marks where these handles begin.
    BitWriter handles;
};

// Entity mode values written with bb. kEntOwned makes entityHandles write an owner handle, and
// line() also turns on prev/next links for it.
enum : int { kEntModel = 2, kEntOwned = 0 };

// Objects are written in the R2000 form unless a R2004Objects guard is alive.
inline bool& writing2004() {
    // One flag for the whole process. Guards do not nest: any guard's destructor sets the flag
    // back to false.
    static bool on = false;
    return on;
}
struct R2004Objects {
    R2004Objects() { writing2004() = true; }
    ~R2004Objects() { writing2004() = false; }
};

// A colour of a table entry or the header: a bit short before 2004, an RGB record after.
inline void cmc(BitWriter& w, int index) {
    if (!writing2004()) {
        w.bs(index);
        return;
    }
    w.bs(0);
    w.bl(index == 256 ? 0xC2000000u
         : index == 0 ? 0xC1000000u
                      : 0xC3000000u | static_cast<std::uint32_t>(index));
    w.rc(0);
}

// The common part of an R2000 entity up to its own data.
inline void entityStart(DwgObject& o, int type, std::uint32_t handle, int entmode = kEntModel,
                        bool links = false, int color = 256) {
    o.handle = handle;
    o.data.bs(type);
    o.data.rl(0); // object size in bits, patched when written
    o.data.h(0, handle);
    o.data.bs(0);  // no extended data
    o.data.bit(0); // no graphic
    o.data.bb(entmode);
    o.data.bl(0); // reactors
    // Must agree with the links argument later passed to entityHandles. In R2000 form, a 0 bit
    // here pairs with the prev and next handles written there, and a 1 bit means neither is
    // written.
    if (writing2004())
        o.data.bit(0); // extension dictionary present
    else
        o.data.bit(links ? 0 : 1);
    o.data.bs(color); // an entity colour without RGB is the same bit short in both forms
    o.data.bd(1.0);   // line type scale
    o.data.bb(0);     // line type by layer
    o.data.bb(0);     // plot style by layer
    o.data.bs(0);     // visible
    o.data.rc(29);    // line weight by layer
}

// The common handles of an R2000 entity.
inline void entityHandles(DwgObject& o, std::uint32_t owner, std::uint32_t layer, int entmode = kEntModel,
                          std::uint32_t prev = 0, std::uint32_t next = 0, bool links = false) {
    // Model-space entities carry no owner handle; only owned ones do.
    if (entmode == kEntOwned)
        o.handles.h(4, owner);
    o.handles.h(3, 0); // extension dictionary
    // prev and next are written only in R2000 form, and only when entityStart announced them with
    // a 0 bit.
    if (links && !writing2004()) {
        o.handles.h(4, prev);
        o.handles.h(4, next);
    }
    o.handles.h(5, layer);
}

// The common part of an R2000 table entry or control object.
inline void tableStart(DwgObject& o, int type, std::uint32_t handle) {
    o.handle = handle;
    o.data.bs(type);
    o.data.rl(0);
    o.data.h(0, handle);
    o.data.bs(0);
    o.data.bl(0); // reactors
    if (writing2004())
        o.data.bit(0); // extension dictionary present
}

// The stored count leaves out the last `extra` handles, but those still go into the handle stream.
// In sampleDrawing, the line type control lists four handles with extra 2, so it stores 2. The
// block control stores 1 for Bracket, then lists model space and a null handle.
inline DwgObject control(int type, std::uint32_t handle, const std::vector<std::uint32_t>& entries,
                         int extra = 0) {
    DwgObject o;
    tableStart(o, type, handle);
    o.data.bl(static_cast<std::uint32_t>(entries.size() - static_cast<std::size_t>(extra)));
    if (type == 0x44)
        o.data.rc(0);
    // The handle stream is a null code-4 handle, a null extension dictionary, then every entry
    // with code 2, including uncounted ones.
    o.handles.h(4, 0); // null
    o.handles.h(3, 0); // extension dictionary
    for (std::uint32_t e : entries)
        o.handles.h(2, e);
    return o;
}

// After the name and flags, a packed short is written: (0x1F<<5)|(1<<4) = 0x3F0. Then comes the
// colour via cmc, so its form follows the writing2004 flag.
inline DwgObject layer(std::uint32_t handle, std::uint32_t ctrl, const std::string& name, int color,
                       std::uint32_t ltype) {
    DwgObject o;
    tableStart(o, 0x33, handle);
    o.data.t(name);
    o.data.bit(0);
    o.data.bs(0);
    o.data.bit(0);
    o.data.bs((0x1F << 5) | (1 << 4)); // line weight default, plotted
    cmc(o.data, color);
    // Handles in order: control, extension dictionary, two null handles, then the line type last.
    o.handles.h(4, ctrl);
    o.handles.h(3, 0);
    o.handles.h(5, 0);
    o.handles.h(5, 0);
    o.handles.h(5, ltype);
    return o;
}

// After the description come a bit double 0.0, the byte 'A' and a zero count byte. A fixed block
// of 256 zero bytes follows whatever the count says.
inline DwgObject lineType(std::uint32_t handle, std::uint32_t ctrl, const std::string& name,
                          const std::string& desc) {
    DwgObject o;
    tableStart(o, 0x39, handle);
    o.data.t(name);
    o.data.bit(0);
    o.data.bs(0);
    o.data.bit(0);
    o.data.t(desc);
    o.data.bd(0.0);
    o.data.rc('A');
    o.data.rc(0);
    for (int i = 0; i < 256; ++i)
        o.data.rc(0);
    o.handles.h(4, ctrl);
    o.handles.h(3, 0);
    o.handles.h(5, 0);
    return o;
}

// Bit doubles 0, 1 and 0, a zero byte, and 2.5 fill the fixed values. Only the name and the first
// font name vary; the second text is always empty.
inline DwgObject textStyle(std::uint32_t handle, std::uint32_t ctrl, const std::string& name,
                           const std::string& font) {
    DwgObject o;
    tableStart(o, 0x35, handle);
    o.data.t(name);
    o.data.bit(0);
    o.data.bs(0);
    o.data.bit(0);
    o.data.bit(0);
    o.data.bit(0);
    o.data.bd(0.0);
    o.data.bd(1.0);
    o.data.bd(0.0);
    o.data.rc(0);
    o.data.bd(2.5);
    o.data.t(font);
    o.data.t("");
    o.handles.h(4, ctrl);
    o.handles.h(3, 0);
    o.handles.h(5, 0);
    return o;
}

// The name, the usual flag bit, short and bit of a table entry, and one zero byte. The handles are
// control, extension dictionary and a null handle.
inline DwgObject appId(std::uint32_t handle, std::uint32_t ctrl, const std::string& name) {
    DwgObject o;
    tableStart(o, 0x43, handle);
    o.data.t(name);
    o.data.bit(0);
    o.data.bs(0);
    o.data.bit(0);
    o.data.rc(0);
    o.handles.h(4, ctrl);
    o.handles.h(3, 0);
    o.handles.h(5, 0);
    return o;
}

// first and last are used only in R2000 form, where the record points at its first and last owned
// entity. In 2004 form, the owned count goes into the data and each owned handle is listed.
// Callers that build both forms therefore pass both.
inline DwgObject blockRecord(std::uint32_t handle, std::uint32_t ctrl, const std::string& name,
                             std::uint32_t block, std::uint32_t first, std::uint32_t last,
                             std::uint32_t endBlock, double bx = 0.0, double by = 0.0,
                             const std::vector<std::uint32_t>& owned = {}) {
    DwgObject o;
    tableStart(o, 0x31, handle);
    o.data.t(name);
    o.data.bit(0);
    o.data.bs(0);
    o.data.bit(0);
    o.data.bit(0); // anonymous
    o.data.bit(0); // attributes
    o.data.bit(0); // xref
    o.data.bit(0); // overlaid
    o.data.bit(0); // loaded xref
    // The count sits between the flags and the base point only in the 2004 form, matching the
    // handle list written below.
    if (writing2004())
        o.data.bl(static_cast<std::uint32_t>(owned.size()));
    o.data.p3(bx, by, 0.0);
    o.data.t(""); // xref path
    o.data.rc(0); // no insert counts
    o.data.t(""); // description
    o.data.bl(0); // preview bytes
    o.handles.h(4, ctrl);
    o.handles.h(3, 0);
    o.handles.h(5, 0); // null
    // The BLOCK entity handle is followed by the owned entities (2004) or the first/last pair
    // (R2000), then the ENDBLK handle.
    o.handles.h(3, block);
    if (writing2004()) {
        for (std::uint32_t e : owned)
            o.handles.h(2, e);
    } else {
        o.handles.h(4, first);
        o.handles.h(4, last);
    }
    o.handles.h(3, endBlock);
    o.handles.h(5, 0); // layout
    return o;
}

// BLOCK or ENDBLK entity (types 4 and 5).
inline DwgObject blockEntity(int type, std::uint32_t handle, std::uint32_t owner, std::uint32_t layerH,
                             const std::string& name, int entmode = kEntOwned) {
    DwgObject o;
    entityStart(o, type, handle, entmode);
    if (type == 4)
        o.data.t(name);
    entityHandles(o, owner, layerH, entmode);
    return o;
}

// Owned lines get prev/next links, so a block's entities form a chain. In the sample, the first
// bracket line has next = second line, and the second has prev = first line.
inline DwgObject line(std::uint32_t handle, std::uint32_t layerH, double x1, double y1, double x2, double y2,
                      int entmode = kEntModel, std::uint32_t owner = 0, std::uint32_t prev = 0,
                      std::uint32_t next = 0) {
    const bool links = entmode == kEntOwned;
    DwgObject o;
    entityStart(o, 19, handle, entmode, links);
    o.data.bit(1); // z are zero
    // Each start value is a raw double and each end value a dd against it. For the line
    // (0,0)-(10,0), y2 costs only two bits.
    o.data.rd(x1);
    o.data.dd(x2, x1);
    o.data.rd(y1);
    o.data.dd(y2, y1);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    entityHandles(o, owner, layerH, entmode, prev, next, links);
    return o;
}

// color goes straight into entityStart's bit short. The sample's circle passes 3, while the
// default 256 matches the other entities.
inline DwgObject circle(std::uint32_t handle, std::uint32_t layerH, double x, double y, double r,
                        int color = 256) {
    DwgObject o;
    entityStart(o, 18, handle, kEntModel, false, color);
    o.data.p3(x, y, 0.0);
    o.data.bd(r);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    entityHandles(o, 0, layerH);
    return o;
}

inline DwgObject arc(std::uint32_t handle, std::uint32_t layerH, double x, double y, double r, double a0,
                     double a1) {
    DwgObject o;
    entityStart(o, 17, handle);
    o.data.p3(x, y, 0.0);
    o.data.bd(r);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    // Angles are in radians as bit doubles, so a start angle of 0.0 takes two bits.
    o.data.bd(a0);
    o.data.bd(a1);
    entityHandles(o, 0, layerH);
    return o;
}

inline DwgObject point(std::uint32_t handle, std::uint32_t layerH, double x, double y, double z) {
    DwgObject o;
    entityStart(o, 27, handle);
    // Unlike line(), z is always stored, as a bit double. A last bit double 0.0 follows the
    // extrusion.
    o.data.p3(x, y, z);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    o.data.bd(0.0);
    entityHandles(o, 0, layerH);
    return o;
}

// TEXT with every optional value present except the alignment point.
inline DwgObject text(std::uint32_t handle, std::uint32_t layerH, std::uint32_t styleH, double x, double y,
                      double h, double angleRad, const std::string& value) {
    DwgObject o;
    entityStart(o, 1, handle);
    // Since the rest are raw doubles, each optional value present here costs a full 8 bytes rather
    // than a default code.
    o.data.rc(0x02 | 0x01); // no elevation, no alignment point
    o.data.rd(x);
    o.data.rd(y);
    o.data.be(0, 0, 1);
    o.data.bt(0.0);
    o.data.rd(0.0);      // oblique
    o.data.rd(angleRad); // rotation
    o.data.rd(h);
    o.data.rd(1.0); // width factor
    o.data.t(value);
    // Three zero bit shorts end the data. The style handle comes after the common handles, as the
    // last handle.
    o.data.bs(0);
    o.data.bs(0);
    o.data.bs(0);
    entityHandles(o, 0, layerH);
    o.handles.h(5, styleH);
    return o;
}

inline DwgObject insert(std::uint32_t handle, std::uint32_t layerH, std::uint32_t blockRecordH, double x,
                        double y, double scale, double angleRad) {
    DwgObject o;
    entityStart(o, 7, handle);
    o.data.p3(x, y, 0.0);
    // The two-bit code 3 alone stands for scale 1.0. Otherwise code 2 is followed by a single raw
    // double; scale 2.0 writes 2 and then its 8 bytes.
    if (scale == 1.0) {
        o.data.bb(3);
    } else {
        o.data.bb(2);
        o.data.rd(scale);
    }
    o.data.bd(angleRad);
    // The extrusion here is written as three bit doubles, not through be.
    o.data.p3(0, 0, 1);
    o.data.bit(0); // no attributes
    entityHandles(o, 0, layerH);
    o.handles.h(5, blockRecordH);
    return o;
}

// LWPOLYLINE (stored under a class number in R2000) with bulges.
inline DwgObject lwPolyline(int type, std::uint32_t handle, std::uint32_t layerH,
                            const std::vector<std::pair<double, double>>& pts,
                            const std::vector<double>& bulges, bool closed) {
    DwgObject o;
    entityStart(o, type, handle);
    int flag = closed ? 512 : 0;
    if (!bulges.empty())
        flag |= 16;
    o.data.bs(flag);
    o.data.bl(static_cast<std::uint32_t>(pts.size()));
    if (!bulges.empty())
        o.data.bl(static_cast<std::uint32_t>(bulges.size()));
    if (!pts.empty())
        o.data.p2(pts[0].first, pts[0].second);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        o.data.dd(pts[i].first, pts[i - 1].first);
        o.data.dd(pts[i].second, pts[i - 1].second);
    }
    for (double b : bulges)
        o.data.bd(b);
    entityHandles(o, 0, layerH);
    return o;
}

// number is the object type used by objects of the class. entity selects the flag short 0x1F2
// instead of 0x1F3 in classesSection.
struct DwgClass {
    int number;
    std::string dxfName;
    std::string cppName;
    bool entity;
};

// An R2000 drawing: header handles, classes and objects; file() lays them out.
class R2000File {
public:
    // Read by header(). A missing name gives a null handle, and "vpent" is looked up only in the
    // R2000 form.
    std::map<std::string, std::uint32_t> controls; // "block", "layer", ... -> handle
    std::vector<DwgClass> classes;
    // Written in this order, which need not be handle order.
    std::vector<DwgObject> objects;
    double ltscale = 1.0;
    // 2004 files: a largest page size for the first section other than its real size.
    std::uint32_t headerPageSize = 0;
    int insunits = 4;
    double extMinX = 0.0;
    std::uint16_t codePage = 30;
    // Damage for the failure tests: added to the stored sizes and addresses.
    std::int64_t classesSizeDelta = 0;
    // Added only to the object map address in the R2000 file header; the map itself is written
    // where it really lies.
    std::int64_t handlesAddressDelta = 0;

    void add(DwgObject o) { objects.push_back(std::move(o)); }

    // These 16 bytes bracket the header and classes sections and follow the R2000 file header.
    static std::string sentinel() { return std::string(16, '\x5A'); }

    // Writes the header variables in a fixed order, mostly zero. Several run lengths differ
    // between forms (20 or 21 bits, extra longs and handles in 2004). Every value after a run,
    // such as LTSCALE, the extents, the control handles and INSUNITS, sits at a position that
    // depends on all runs before it.
    std::string header() const {
        const bool v2004 = writing2004();
        BitWriter w;
        auto rep = [&](int n, auto f) {
            for (int i = 0; i < n; ++i)
                f();
        };
        auto ctrl = [&](const char* n) {
            auto it = controls.find(n);
            w.h(3, it == controls.end() ? 0 : it->second);
        };
        auto ucs = [&] {
            w.bd(0.0);
            rep(3, [&] { w.p3(0, 0, 0); });
            w.h(5, 0);
            w.h(5, 0);
            w.bs(0);
            w.h(5, 0);
            rep(6, [&] { w.p3(0, 0, 0); });
        };
        rep(4, [&] { w.bd(0.0); });
        rep(4, [&] { w.t(""); });
        rep(2, [&] { w.bl(0); });
        if (!v2004)
            w.h(5, 0); // current view
        rep(v2004 ? 21 : 20, [&] { w.bit(0); });
        rep(8, [&] { w.bs(0); });
        if (v2004)
            rep(3, [&] { w.bl(0); });
        rep(19, [&] { w.bs(0); });
        w.bd(ltscale); // LTSCALE
        rep(20, [&] { w.bd(0.0); });
        w.t(""); // menu
        rep(4, [&] { w.bl(0); });
        if (v2004)
            rep(3, [&] { w.bl(0); });
        rep(4, [&] { w.bl(0); });
        cmc(w, 256);   // current colour
        // The seed 0x100 lies above every handle the sample uses (the highest is 0x60).
        w.h(0, 0x100); // handle seed
        rep(5, [&] { w.h(5, 0); });
        w.bd(0.0);
        rep(3, [&] { w.p3(0, 0, 0); });
        rep(2, [&] { w.p2(0, 0); });
        ucs();
        w.p3(0, 0, 0); // INSBASE
        // extMinX is the only nonzero value in these three points; the sample sets it to -12.5.
        w.p3(extMinX, 0, 0);
        w.p3(0, 0, 0);
        rep(2, [&] { w.p2(0, 0); });
        ucs();
        w.t("");
        w.t("");
        rep(9, [&] { w.bd(0.0); });
        rep(6, [&] { w.bit(0); });
        rep(3, [&] { w.bs(0); });
        rep(8, [&] { w.bd(0.0); });
        w.bd(0.0);
        w.bit(0);
        w.bs(0);
        rep(4, [&] { w.bit(0); });
        rep(3, [&] { cmc(w, 0); });
        rep(11, [&] { w.bs(0); });
        rep(2, [&] { w.bit(0); });
        rep(4, [&] { w.bs(0); });
        w.bit(0);
        w.bs(0);
        rep(5, [&] { w.h(5, 0); });
        rep(2, [&] { w.bs(0); });
        for (const char* n :
             {"block", "layer", "style", "ltype", "view", "ucs", "vport", "appid", "dimstyle"})
            ctrl(n);
        if (!v2004)
            ctrl("vpent");
        rep(3, [&] { w.h(5, 0); });
        rep(2, [&] { w.bs(0); });
        w.t("");
        w.t("");
        rep(3, [&] { w.h(5, 0); });
        if (v2004)
            rep(2, [&] { w.h(5, 0); });
        w.bl(0);
        w.bs(insunits);
        w.bs(0);
        w.t("");
        w.t("");
        if (v2004) {
            rep(6, [&] { w.rc(0); });
            rep(2, [&] { w.bs(0); });
            rep(2, [&] { w.rc(0); });
            w.t("");
        }
        rep(5, [&] { w.h(5, 0); });
        rep(4, [&] { w.bs(0); });
        // The section is: sentinel, a 4-byte little-endian body length, the body, two zero bytes,
        // and the sentinel again. The stored length counts only the body.
        std::string body = w.str();
        BitWriter size;
        size.rl(static_cast<std::uint32_t>(body.size()));
        std::string out = sentinel() + size.str() + body;
        return out + std::string(2, '\0') + sentinel();
    }

    std::string classesSection() const {
        const bool v2004 = writing2004();
        BitWriter w;
        // The preamble holds the largest class number (at least 499, so 500 for the sample's one
        // class), two zero bytes and a set bit.
        if (v2004) {
            int maxNum = 499;
            for (const DwgClass& c : classes)
                maxNum = std::max(maxNum, c.number);
            w.bs(maxNum);
            w.rc(0);
            w.rc(0);
            w.bit(1);
        }
        for (const DwgClass& c : classes) {
            w.bs(c.number);
            w.bs(0);
            w.t("ObjectDBX Classes");
            w.t(c.cppName);
            w.t(c.dxfName);
            w.bit(0);
            w.bs(c.entity ? 0x1F2 : 0x1F3);
            // In 2004 form, each class adds an instance count of 1 and four zero longs.
            if (v2004) {
                w.bl(1); // instances
                rep4(w);
            }
        }
        std::string body = w.str();
        BitWriter size;
        size.rl(static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + classesSizeDelta));
        return sentinel() + size.str() + body + std::string(2, '\0') + sentinel();
    }

    // The objects laid out from `base`; fills `locations`.
    std::string objectsData(std::uint32_t base) {
        std::string objs;
        locations.clear();
        for (const DwgObject& o : objects) {
            BitWriter rec;
            // The object size in bits (where the handles start) follows the type's bit short.
            rec.append(patchSize(o.data, static_cast<std::uint32_t>(o.data.bitCount())));
            rec.append(o.handles);
            BitWriter framed;
            // The record size is in whole bytes, including the zero padding of the last byte.
            framed.ms(static_cast<std::uint16_t>(rec.data().size()));
            framed.bytes(rec.data());
            const std::uint16_t crc = crc16(0xC0C1, framed.data().data(), framed.data().size());
            framed.rs(crc);
            // The location is the start of the length prefix, not of the data.
            locations[o.handle] = base + static_cast<std::uint32_t>(objs.size());
            objs += framed.str();
        }
        return objs;
    }

    // The file; locations of the objects in `locations` after the call.
    std::string file() {
        const std::string hdr = header();
        const std::string cls = classesSection();
        // 0x19 bytes of fixed fields, three 9-byte locators, 2 CRC bytes and the 16-byte sentinel:
        // 25+27+2+16 = 70 = 0x46, where the header section begins.
        const std::uint32_t headerAt = 0x19 + 3 * 9 + 2 + 16;
        const std::uint32_t classesAt = headerAt + static_cast<std::uint32_t>(hdr.size());
        const std::uint32_t objectsAt = classesAt + static_cast<std::uint32_t>(cls.size());
        // Must run before objectMap, because the map is built from the locations filled here.
        const std::string objs = objectsData(objectsAt);
        const std::uint32_t handlesAt = objectsAt + static_cast<std::uint32_t>(objs.size());
        std::string map = objectMap();

        BitWriter head;
        head.bytes({'A', 'C', '1', '0', '1', '5', 0, 0, 0, 0, 0, 0, 0});
        head.rl(0); // preview
        head.rs(1); // metric
        head.rs(codePage);
        head.rl(3);
        head.rc(0);
        head.rl(headerAt);
        head.rl(static_cast<std::uint32_t>(hdr.size()));
        head.rc(1);
        head.rl(classesAt);
        head.rl(static_cast<std::uint32_t>(cls.size()));
        head.rc(2);
        head.rl(static_cast<std::uint32_t>(static_cast<std::int64_t>(handlesAt) + handlesAddressDelta));
        head.rl(static_cast<std::uint32_t>(map.size()));
        // The CRC covers every file-header byte before it, starting from 0, and is then XORed with
        // 0xA598.
        const std::uint16_t crc = crc16(0, head.data().data(), head.data().size()) ^ 0xA598;
        head.rs(crc);
        return head.str() + sentinel() + hdr + cls + objs + map;
    }

    // Maps each handle to a byte offset: absolute for file(), and relative to the objects section
    // for file2004(), which passes base 0. std::map keeps it sorted by handle, which objectMap
    // relies on.
    std::map<std::uint32_t, std::uint32_t> locations;

    // The same drawing as a 2004 file of one literal-only page per section. Objects, header
    // and classes must have been made while an R2004Objects guard was alive.
    std::string file2004() {
        std::vector<std::pair<std::string, std::string>> secs = {{"AcDb:Header", header()},
                                                                 {"AcDb:Classes", classesSection()}};
        const std::string objs = objectsData(0);
        // The map is built after objectsData(0), so its offsets are relative to the section.
        // Sections get ids 1..4 in the order header, classes, handles, objects.
        secs.push_back({"AcDb:Handles", objectMap()});
        secs.push_back({"AcDb:AcDbObjects", objs});
        return pagedFile("AC1018", secs, codePage, headerPageSize);
    }

    // A file of the 2004 family: one literal-only page per section.
    static std::string pagedFile(const char* versionText,
                                 const std::vector<std::pair<std::string, std::string>>& secs,
                                 std::uint16_t codePage = 30, std::uint32_t headerPageSize = 0) {
        std::string pages;
        std::vector<std::uint32_t> sizes;
        // Pages start at 0x100, right after the fixed prefix built below.
        std::uint32_t address = 0x100;
        for (std::size_t i = 0; i < secs.size(); ++i) {
            const std::string comp = literalStream(secs[i].second);
            BitWriter h;
            // Eight words, each XORed with a constant and with this page's own address, so
            // identical words encode differently per page. They hold a fixed first word, the
            // section id i+1, the compressed and uncompressed sizes, then zeros.
            const std::uint32_t words[8] = {0x4163043B,
                                            static_cast<std::uint32_t>(i + 1),
                                            static_cast<std::uint32_t>(comp.size()),
                                            static_cast<std::uint32_t>(secs[i].second.size()),
                                            0,
                                            0,
                                            0,
                                            0};
            for (std::uint32_t w : words)
                h.rl(w ^ 0x4164536Bu ^ address);
            const std::string page = h.str() + comp;
            pages += page;
            sizes.push_back(static_cast<std::uint32_t>(page.size()));
            address += static_cast<std::uint32_t>(page.size());
        }
        BitWriter sm;
        sm.rl(static_cast<std::uint32_t>(secs.size()));
        sm.rl(2);
        sm.rl(0x7400);
        sm.rl(0);
        sm.rl(0);
        // For each section, the entry holds its size, a single page, the largest page size, a
        // 64-byte NUL-padded name, and one page record (id i+1 and the size).
        for (std::size_t i = 0; i < secs.size(); ++i) {
            const std::uint32_t size = static_cast<std::uint32_t>(secs[i].second.size());
            sm.rl(size);
            sm.rl(0);
            sm.rl(1);
            sm.rl(i == 0 && headerPageSize != 0 ? headerPageSize : size); // largest page
            sm.rl(0);
            sm.rl(2);
            sm.rl(static_cast<std::uint32_t>(i + 1));
            sm.rl(0);
            std::string name(secs[i].first);
            name.resize(64, '\0');
            for (char c : name)
                sm.rc(static_cast<std::uint8_t>(c));
            sm.rl(static_cast<std::uint32_t>(i + 1));
            sm.rl(size);
            sm.rl(0);
            sm.rl(0);
        }
        const std::string sectionMap = systemPage(0x4163003B, sm.str());
        // The section map takes the id after the last section, which is also its position in
        // sizes.
        const std::uint32_t sectionMapId = static_cast<std::uint32_t>(secs.size() + 1);
        sizes.push_back(static_cast<std::uint32_t>(sectionMap.size()));
        // The page map sits right after the section map. Its address minus 0x100 goes into the
        // encrypted header.
        const std::uint32_t pageMapAt = address + static_cast<std::uint32_t>(sectionMap.size());
        // The page map lists itself; a literal-only page's length does not depend on its values.
        const std::size_t pageCount = sizes.size() + 1;
        sizes.push_back(
            static_cast<std::uint32_t>(20 + literalStream(std::string(pageCount * 8, 'x')).size()));
        BitWriter pm;
        // Ids run from 1 in page order: section pages, then the section map, then the page map.
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            pm.rl(static_cast<std::uint32_t>(i + 1));
            pm.rl(sizes[i]);
        }
        const std::string pageMap = systemPage(0x41630E3B, pm.str());

        BitWriter meta;
        for (int i = 0; i < 6; ++i)
            meta.rc(static_cast<std::uint8_t>(versionText[i]));
        meta.bytes({0, 0, 0, 0, 0});
        meta.rc(0); // maintenance
        meta.rc(3);
        meta.rl(0);
        meta.rc(0);
        meta.rc(0);
        meta.rs(codePage);
        meta.rc(0);
        meta.rc(0);
        meta.rc(0);
        meta.rl(0); // security
        meta.rl(0);
        meta.rl(0);
        meta.rl(0);
        meta.rl(0x80);
        std::string out = meta.str();
        // The first 0x80 bytes hold the version text, zeros, the code page and a last long of
        // 0x80.
        out.resize(0x80, '\0');
        BitWriter fh;
        fh.bytes({'A', 'c', 'F', 's', 's', 'F', 'c', 'A', 'J', 'M', 'B', 0});
        // The 12 identifying bytes are zero-padded to 0x54, and six longs follow, making 0x6C
        // bytes.
        while (fh.data().size() < 0x54)
            fh.rc(0);
        fh.rl(pageMapAt - 0x100);
        fh.rl(0);
        fh.rl(sectionMapId);
        fh.rl(0);
        fh.rl(0);
        fh.rl(0);
        std::vector<std::uint8_t> header = fh.data();
        // Each byte, padding included, is XORed with bits 16..23 of a linear congruential state
        // (state*0x343FD + 0x269EC3, seed 1), advanced before each byte. Applying the same
        // sequence again restores the bytes.
        std::uint32_t seed = 1;
        for (auto& b : header) {
            seed = seed * 0x343FD + 0x269EC3;
            b ^= static_cast<std::uint8_t>(seed >> 16);
        }
        out += std::string(header.begin(), header.end());
        // 0x80 plus 0x6C bytes, padded with zeros up to the 0x100 where the pages begin.
        out.resize(0x100, '\0');
        return out + pages + sectionMap + pageMap;
    }

    // A literal-only stream of the 2004 compressor; data shorter than four bytes is padded.
    static std::string literalStream(std::string data) {
        if (data.size() < 4)
            data.resize(4, '\0');
        std::string s;
        const std::size_t n = data.size();
        if (n <= 18) {
            s += static_cast<char>(n - 3);
        } else {
            s += '\0';
            std::size_t rem = n - 18;
            // The remainder stays in 1..255, since n > 18 here and 255 itself is not split.
            while (rem > 255) {
                s += '\0';
                rem -= 255;
            }
            s += static_cast<char>(rem);
        }
        return s + data + '\x11';
    }

    // A 20-byte header of five longs (type, uncompressed size, compressed size, 2, 0) followed by
    // the literal stream. The page map size computed in pagedFile depends on this header being 20
    // bytes.
    static std::string systemPage(std::uint32_t type, const std::string& data) {
        const std::string comp = literalStream(data);
        BitWriter h;
        h.rl(type);
        h.rl(static_cast<std::uint32_t>(data.size()));
        h.rl(static_cast<std::uint32_t>(comp.size()));
        h.rl(2);
        h.rl(0);
        return h.str() + comp;
    }

    // Entries are stored as deltas against the previous entry in the same section, which starts
    // again from handle 0 and location 0. Handle deltas are unsigned and location deltas signed,
    // because objects are written in add order. In the sample, hLtypeCtrl (0x5) is written first
    // but sorts after 0x1..0x3, so locations go backwards. An empty section (size 2, CRC only)
    // ends the map.
    std::string objectMap() const {
        std::string out;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sorted(locations.begin(), locations.end());
        std::size_t i = 0;
        while (i < sorted.size()) {
            BitWriter body;
            std::uint32_t lastH = 0;
            std::int64_t lastL = 0;
            // The 2000-byte limit is checked before each entry, so a section can run a few bytes
            // past it.
            while (i < sorted.size() && body.data().size() < 2000) {
                body.mc(sorted[i].first - lastH);
                body.smc(static_cast<std::int32_t>(static_cast<std::int64_t>(sorted[i].second) - lastL));
                lastH = sorted[i].first;
                lastL = sorted[i].second;
                ++i;
            }
            out += section(body);
        }
        out += section(BitWriter());
        return out;
    }

private:
    static void rep4(BitWriter& w) {
        for (int i = 0; i < 4; ++i)
            w.bl(0);
    }

    // Reads the two-bit code of the type to learn its length (18 bits for code 0, 10 for code 1, 2
    // for codes 2 and 3). The next 32 bits are then rewritten with sizeBits as a little-endian
    // long, each byte highest bit first. For type 19 (code 1), the size lands in bits 10..41.
    static BitWriter patchSize(const BitWriter& data, std::uint32_t sizeBits) {
        // The type is a bit short of 2, 10 or 18 bits; the raw long size follows it.
        const std::vector<std::uint8_t>& d = data.data();
        const int code = (d[0] >> 6) & 3;
        const std::uint64_t typeBits = code == 0 ? 18 : code == 1 ? 10 : 2;
        BitWriter out;
        for (std::uint64_t i = 0; i < data.bitCount(); ++i) {
            int b = (d[i / 8] >> (7 - i % 8)) & 1;
            if (i >= typeBits && i < typeBits + 32) {
                const std::uint64_t k = i - typeBits; // little-endian bytes, each highest bit first
                b = (sizeBits >> ((k / 8) * 8 + (7 - k % 8))) & 1;
            }
            out.bit(b);
        }
        return out;
    }

    // A big-endian two-byte size counting the body plus the 2 CRC bytes, then the body, then a
    // big-endian CRC over size and body. The empty terminator is therefore 00 02 plus its CRC.
    static std::string section(const BitWriter& body) {
        const std::size_t size = body.data().size() + 2;
        std::string s;
        s += static_cast<char>(size >> 8);
        s += static_cast<char>(size & 0xFF);
        s += body.str();
        const std::uint16_t crc = crc16(0xC0C1, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
        s += static_cast<char>(crc >> 8);
        s += static_cast<char>(crc & 0xFF);
        return s;
    }
};

} // namespace dwgtest

namespace dwgtest {

// A literal-only stream of the 2007 compressor. Whole 32-byte groups are stored with their
// four 8-byte quarters in reverse order; the order of a shorter rest is the reader's own table.
inline std::string literalStream21(const std::string& data) {
    const std::size_t n = data.size();
    std::string s;
    if (n < 8)
        return s; // not representable as one literal run; callers pad
    // 8..22 bytes store n-8, so 10 bytes give 2. 23..277 bytes store 0x0F and n-0x17, so 100 bytes
    // give 0x0F 0x4D. Longer runs store 0x0F 0xFF, a 0xFF 0xFF pair for each whole 0xFFFF, and the
    // remaining n-0x116 as two little-endian bytes.
    if (n <= 22) {
        s += static_cast<char>(n - 8);
    } else {
        s += '\x0F';
        if (n - 0x17 < 0xFF) {
            s += static_cast<char>(n - 0x17);
        } else {
            s += '\xFF';
            std::size_t rem = n - 0x116;
            while (rem >= 0xFFFF) {
                s += "\xFF\xFF";
                rem -= 0xFFFF;
            }
            s += static_cast<char>(rem & 0xFF);
            s += static_cast<char>(rem >> 8);
        }
    }
    // For 40 bytes: bytes 24..31, 16..23, 8..15 and 0..7 come first, then the last 8 bytes are
    // placed by dwgCompressor::literalOrder21.
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int g = 3; g >= 0; --g)
            s += data.substr(i + 8 * g, 8);
    const int rest = static_cast<int>(n - i);
    std::string tail(rest, '\0');
    for (int k = 0; k < rest; ++k)
        tail[dwgCompressor::literalOrder21(rest, k)] = data[i + k];
    return s + tail;
}

// Data bytes spread over Reed-Solomon code words, interleaved byte by byte.
inline std::string rsInterleave(const RsEncoder& enc, const std::string& data, std::size_t blocks) {
    const int k = enc.k();
    std::string coded(blocks * 255, '\0');
    for (std::size_t b = 0; b < blocks; ++b) {
        std::vector<std::uint8_t> part(k, 0);
        for (int j = 0; j < k && b * k + j < data.size(); ++j)
            part[j] = static_cast<std::uint8_t>(data[b * k + j]);
        const std::vector<std::uint8_t> word = enc.encode(part);
        for (int j = 0; j < 255; ++j)
            coded[j * blocks + b] = static_cast<char>(word[j]);
    }
    return coded;
}

struct Section2007 {
    std::string name;
    std::string data; // at least 8 bytes
};

// A 2007 file: coded file header, one data page per section, sections map and pages map.
inline std::string file2007(const std::vector<Section2007>& secs, std::int32_t headerLength = -0x110) {
    // t=8 (239 data bytes per word) codes the system pages and the file header; t=2 (251) codes
    // the data pages.
    const RsEncoder sys(0x169, 8);
    const RsEncoder dat(0x11D, 2);
    std::string pages;
    std::vector<std::uint64_t> sizes;
    BitWriter sm;
    for (std::size_t i = 0; i < secs.size(); ++i) {
        const std::string comp = literalStream21(secs[i].data);
        // Rounds up to whole code words: 300 compressed bytes give 2 blocks and a 510-byte page.
        const std::size_t blocks = (comp.size() + 250) / 251;
        pages += rsInterleave(dat, comp, blocks);
        sizes.push_back(blocks * 255);
        // Each 64-bit value is written as two little-endian longs, low half first.
        auto q = [&](std::uint64_t v) {
            sm.rl(static_cast<std::uint32_t>(v));
            sm.rl(static_cast<std::uint32_t>(v >> 32));
        };
        q(secs[i].data.size());
        q(secs[i].data.size());
        q(0);
        q(0);
        // The name length in UTF-16 bytes including the terminator, so "AcDb:Header" gives 24. The
        // loop below writes each char as its byte plus a zero.
        q(secs[i].name.size() * 2 + 2);
        q(0);
        q(2);
        q(1);
        for (char c : secs[i].name) {
            sm.rc(static_cast<std::uint8_t>(c));
            sm.rc(0);
        }
        sm.rs(0);
        q(0);                   // start offset
        q(secs[i].data.size()); // page size
        q(i + 1);               // page id
        q(secs[i].data.size()); // uncompressed
        q(comp.size());         // compressed
        q(0);
        q(0);
    }
    // Data under 8 bytes is padded, because literalStream21 returns nothing for it. The block
    // count rounds the stream up to a multiple of 8 first: 100 bytes become 104, which fits 1
    // block.
    auto sysPage = [&](const std::string& data, std::uint64_t* cSize) {
        std::string padded = data;
        if (padded.size() < 8)
            padded.resize(8, '\0');
        const std::string comp = literalStream21(padded);
        *cSize = comp.size();
        const std::size_t blocks = (((comp.size() + 7) / 8) * 8 + 238) / 239;
        return rsInterleave(sys, comp, blocks);
    };
    std::uint64_t smComp = 0;
    const std::string smData = sm.str();
    const std::string smPage = sysPage(smData, &smComp);
    sizes.push_back(smPage.size());
    const std::uint64_t smId = sizes.size();
    BitWriter pm;
    // Each entry is size, 0, id, 0. The list covers the data pages and the section map, but not
    // the page map itself.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        pm.rl(static_cast<std::uint32_t>(sizes[i]));
        pm.rl(0);
        pm.rl(static_cast<std::uint32_t>(i + 1));
        pm.rl(0);
    }
    std::uint64_t pmComp = 0;
    const std::string pmPage = sysPage(pm.str(), &pmComp);
    // Counted from the start of the pages, which follow the 0x480-byte prefix.
    std::uint64_t pmOffset = pages.size() + smPage.size();

    // 34 words (0x110 bytes), indexed by byte offset divided by 8. Any word not set below stays
    // zero.
    std::vector<std::uint64_t> h(34, 0);
    h[0x18 / 8] = 1;
    h[0x38 / 8] = pmOffset;
    h[0x50 / 8] = pmComp;
    // At least 8, matching the padding sysPage applies to shorter data.
    h[0x58 / 8] = std::max<std::size_t>(pm.str().size(), 8);
    h[0xB0 / 8] = smComp;
    h[0xC0 / 8] = smId;
    h[0xC8 / 8] = smData.size();
    h[0xD8 / 8] = 1;
    BitWriter fh;
    // Six zero longs, then headerLength and a zero: 32 bytes before the 272 bytes of words. The
    // result is padded to 717 = 3*239, exactly three code words.
    for (int i = 0; i < 3; ++i) {
        fh.rl(0);
        fh.rl(0);
    }
    fh.rl(static_cast<std::uint32_t>(headerLength));
    fh.rl(0);
    for (std::uint64_t v : h) {
        fh.rl(static_cast<std::uint32_t>(v));
        fh.rl(static_cast<std::uint32_t>(v >> 32));
    }
    std::string fhData = fh.str();
    fhData.resize(3 * 239, '\0');

    BitWriter meta;
    meta.bytes({'A', 'C', '1', '0', '2', '1', 0, 0, 0, 0, 0});
    meta.rc(0);
    meta.rc(3);
    meta.rl(0);
    meta.rc(0);
    meta.rc(0);
    meta.rs(30);
    std::string out = meta.str();
    out.resize(0x80, '\0');
    // The three code words fill 765 bytes from 0x80. The zero padding then reaches 0x480, where
    // the pages start.
    out += rsInterleave(sys, fhData, 3);
    out.resize(0x480, '\0');
    return out + pages + smPage + pmPage;
}

} // namespace dwgtest

// A small R2000 drawing: tables, a block with its insert, a line, circle, arc, point, text and an
// lwpolyline stored under a class number.
namespace dwgsample {

// Every handle here is below the 0x100 seed that header() writes.
enum : std::uint32_t {
    hBlockCtrl = 0x1,
    hLayerCtrl = 0x2,
    hStyleCtrl = 0x3,
    hLtypeCtrl = 0x5,
    hViewCtrl = 0x6,
    hUcsCtrl = 0x7,
    hVportCtrl = 0x8,
    hAppidCtrl = 0x9,
    hDimCtrl = 0xA,
    hLayer0 = 0x10,
    hLayerCut = 0x11,
    hAcad = 0x12,
    hByBlock = 0x14,
    hByLayer = 0x15,
    hContinuous = 0x16,
    hDashed = 0x17,
    hModel = 0x1F,
    hStandard = 0x20,
    hModelBlock = 0x30,
    hModelEnd = 0x31,
    hBracket = 0x40,
    hBracketBlock = 0x41,
    hBracketLine1 = 0x42,
    hBracketLine2 = 0x43,
    hBracketEnd = 0x44,
    hLine = 0x50,
    hCircle = 0x51,
    hArc = 0x52,
    hPoint = 0x53,
    hText = 0x54,
    hInsert = 0x55,
    hLwPoly = 0x56,
    hDictionary = 0x60
};

inline dwgtest::R2000File sampleDrawing() {
    using namespace dwgtest;
    R2000File f;
    f.controls = {{"block", hBlockCtrl}, {"layer", hLayerCtrl}, {"style", hStyleCtrl},
                  {"ltype", hLtypeCtrl}, {"view", hViewCtrl},   {"ucs", hUcsCtrl},
                  {"vport", hVportCtrl}, {"appid", hAppidCtrl}, {"dimstyle", hDimCtrl}};
    f.ltscale = 2.5;
    f.insunits = 4;
    f.extMinX = -12.5;
    f.classes = {{500, "LWPOLYLINE", "AcDbPolyline", true}};
    // Four line types are listed but only Continuous and DASHED are counted; ByLayer and ByBlock
    // follow them in the handle stream.
    f.add(control(0x38, hLtypeCtrl, {hContinuous, hDashed, hByLayer, hByBlock}, 2));
    f.add(lineType(hByBlock, hLtypeCtrl, "ByBlock", ""));
    f.add(lineType(hByLayer, hLtypeCtrl, "ByLayer", ""));
    f.add(lineType(hContinuous, hLtypeCtrl, "Continuous", "Solid line"));
    f.add(lineType(hDashed, hLtypeCtrl, "DASHED", "Dashed __ __"));
    f.add(control(0x32, hLayerCtrl, {hLayer0, hLayerCut}));
    f.add(layer(hLayer0, hLayerCtrl, "0", 7, hContinuous));
    f.add(layer(hLayerCut, hLayerCtrl, "Cut", 1, hDashed));
    f.add(control(0x34, hStyleCtrl, {hStandard}));
    f.add(textStyle(hStandard, hStyleCtrl, "Standard", "txt"));
    f.add(control(0x44, hDimCtrl, {}));
    f.add(control(0x40, hVportCtrl, {}));
    f.add(control(0x3C, hViewCtrl, {}));
    f.add(control(0x3E, hUcsCtrl, {}));
    f.add(control(0x42, hAppidCtrl, {hAcad}));
    f.add(appId(hAcad, hAppidCtrl, "ACAD"));
    // One counted entry (Bracket), followed by the model space record and a null handle.
    f.add(control(0x30, hBlockCtrl, {hBracket, hModel, 0}, 2)); // model and paper space follow the entries
    f.add(blockRecord(hModel, hBlockCtrl, "*Model_Space", hModelBlock, 0, 0, hModelEnd));
    f.add(blockEntity(4, hModelBlock, hModel, hLayer0, "*Model_Space", kEntModel));
    f.add(blockEntity(5, hModelEnd, hModel, hLayer0, "", kEntModel));
    // Passes both the first/last pair used by the R2000 form and the owned list used by the 2004
    // form, with base point (5,5).
    f.add(blockRecord(hBracket, hBlockCtrl, "Bracket", hBracketBlock, hBracketLine1, hBracketLine2,
                      hBracketEnd, 5.0, 5.0, {hBracketLine1, hBracketLine2}));
    f.add(blockEntity(4, hBracketBlock, hBracket, hLayer0, "Bracket"));
    // The two bracket lines link to each other through prev/next and name hBracket as owner.
    f.add(line(hBracketLine1, hLayer0, 0, 0, 10, 0, kEntOwned, hBracket, 0, hBracketLine2));
    f.add(line(hBracketLine2, hLayer0, 10, 0, 10, 10, kEntOwned, hBracket, hBracketLine1, 0));
    f.add(blockEntity(5, hBracketEnd, hBracket, hLayer0, ""));
    f.add(line(hLine, hLayer0, 1.5, 2.5, -3.25, 4.0));
    f.add(circle(hCircle, hLayerCut, 20, 30, 7.5, 3));
    f.add(arc(hArc, hLayer0, 0, 0, 5, 0.0, M_PI / 2));
    f.add(point(hPoint, hLayer0, 1, 2, 3));
    f.add(text(hText, hLayer0, hStandard, 4, 5, 2.5, M_PI / 6, "Hello DWG"));
    f.add(insert(hInsert, hLayerCut, hBracket, 100, 50, 2.0, 0.0));
    // Three vertices and three bulges give flag 512|16 = 528. Only the second bulge, 1.0, needs a
    // full double.
    f.add(lwPolyline(500, hLwPoly, hLayer0, {{0, 0}, {10, 0}, {10, 5}}, {0.0, 1.0, 0.0}, true));
    DwgObject dict; // an object no reader takes
    // Carries only a zero count, a null owner handle and a null extension dictionary.
    tableStart(dict, 42, hDictionary);
    dict.data.bl(0);
    dict.handles.h(4, 0);
    dict.handles.h(3, 0);
    f.add(dict);
    return f;
}

} // namespace dwgsample
