// The DWG bit reader, the two decompressors and the Reed-Solomon decoding, against values
// written by the test-side bit writer, crafted damage and seeded random mutation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "exchange/dwg/dwgbuffer.h"
#include "exchange/dwg/dwgutil.h"
#include "tests/exchange/dwg_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the writer callback on a fresh BitWriter and returns its bytes, for inputs easier to write
// than to spell out in hex.
Bytes bitsOf(const std::function<void(dwgtest::BitWriter&)>& write) {
    dwgtest::BitWriter w;
    write(w);
    return w.data();
}

// Each case names itself for SCOPED_TRACE and checks the reader over its own input bytes.
struct BitCase {
    const char* name;
    Bytes input;
    std::function<void(dwgBuffer&)> check;
};

TEST(DwgBitReader, PrimitivesOnHandMadeBits) {
    const std::vector<BitCase> cases = {
        {"raw char across a byte boundary",
         {0x80, 0x00},
         [](dwgBuffer& b) {
             // In 0x80, 0x00 the first two bits are "10", which gives 2. The raw char then reads
             // the next 8 bits across the boundary: six zero bits from 0x80 and two from 0x00,
             // giving 0.
             EXPECT_EQ(b.getTwoBits(), 2);
             EXPECT_EQ(b.getRawChar(), 0x00);
         }},
        {"bit short 10 is zero and takes two bits",
         {0x80},
         [](dwgBuffer& b) {
             // 0x80 starts with code "10", which means zero with no further bits, so the reader
             // stands at bit 2.
             EXPECT_EQ(b.getBitShort(), 0);
             EXPECT_EQ(b.getBitPos(), 2);
         }},
        {"bit short 11 is 256", {0xC0}, [](dwgBuffer& b) { EXPECT_EQ(b.getBitShort(), 256); }},
        {"bit short 01 then 0xFF", {0x7F, 0xC0}, [](dwgBuffer& b) { EXPECT_EQ(b.getBitShort(), 255); }},
        {"bit double 01 is one",
         {0x40},
         [](dwgBuffer& b) {
             // Code "01" means 1.0 and reads no more bits; code "11" means 0.0.
             EXPECT_EQ(b.getBitDouble(), 1.0);
             EXPECT_EQ(b.getBitPos(), 2);
         }},
        {"bit double 11 is zero", {0xC0}, [](dwgBuffer& b) { EXPECT_EQ(b.getBitDouble(), 0.0); }},
        {"default double 00 keeps the default",
         {0x00},
         [](dwgBuffer& b) { EXPECT_EQ(b.getDefaultDouble(1.0), 1.0); }},
        {"default double 10 replaces six bytes", bitsOf([](dwgtest::BitWriter& w) {
             w.bb(2);
             w.bytes({0xAA, 0xBB, 0x01, 0x02, 0x03, 0x04});
         }),
         [](dwgBuffer& b) {
             // Code "10" reads six bytes. The first two fill bytes 4 and 5 of the default, and the
             // next four fill bytes 0 to 3. Bytes 6 and 7 remain from 1.0. memcpy builds the
             // expected double in little-endian order.
             const double d = b.getDefaultDouble(1.0);
             const std::uint8_t want[8] = {0x01, 0x02, 0x03, 0x04, 0xAA, 0xBB, 0xF0, 0x3F};
             double w;
             std::memcpy(&w, want, 8);
             EXPECT_EQ(d, w);
         }},
        {"default double 01 replaces four bytes", bitsOf([](dwgtest::BitWriter& w) {
             w.bb(1);
             w.bytes({0x01, 0x02, 0x03, 0x04});
         }),
         [](dwgBuffer& b) {
             // Code "01" replaces only bytes 0 to 3 of the default 1.0.
             const double d = b.getDefaultDouble(1.0);
             const std::uint8_t want[8] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0xF0, 0x3F};
             double w;
             std::memcpy(&w, want, 8);
             EXPECT_EQ(d, w);
         }},
        {"modular char of two bytes",
         {0x81, 0x01},
         [](dwgBuffer& b) { EXPECT_EQ(b.getModularChar(), 129u); }},
        {"signed modular char negative",
         {0x41},
         [](dwgBuffer& b) { EXPECT_EQ(b.getSignedModularChar(), -1); }},
        {"modular char stops after four bytes",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](dwgBuffer& b) {
             b.getModularChar();
             // Even though every byte asks for more, the reader stops after four bytes, so the
             // position is 4.
             EXPECT_EQ(b.getPosition(), 4u);
         }},
        {"offset handle code 8 is one below",
         {0x81, 0x00},
         [](dwgBuffer& b) {
             // The high nibble of the first byte is the code and the low nibble is the count of
             // bytes that follow. Code 8 with value 0 gives 100 − 1 = 99, and code 0xA with 5
             // gives 100 + 5 = 105. Both relative codes come back as 7, while code 3 keeps 5 as an
             // absolute handle.
             const dwgHandleRef h = b.getOffsetHandle(100);
             EXPECT_EQ(h.ref, 99u);
             EXPECT_EQ(h.code, 7);
         }},
        {"offset handle code A adds",
         {0xA1, 0x05},
         [](dwgBuffer& b) {
             const dwgHandleRef h = b.getOffsetHandle(100);
             EXPECT_EQ(h.ref, 105u);
             EXPECT_EQ(h.code, 7);
         }},
        {"offset handle code 3 is absolute",
         {0x31, 0x05},
         [](dwgBuffer& b) {
             const dwgHandleRef h = b.getOffsetHandle(100);
             EXPECT_EQ(h.ref, 5u);
             EXPECT_EQ(h.code, 3);
         }},
        {"object type of 2010, 01 then 2",
         {0x40, 0x80},
         [](dwgBuffer& b) { EXPECT_EQ(b.getObjectType(AC1024), 498); }},
        {"step back one byte with bit position 0",
         {0x12, 0x34},
         [](dwgBuffer& b) {
             b.getBit();
             // After one bit has been read, setBitPos(0) moves back to the start of the same byte,
             // so 0x12 is read again.
             b.setBitPos(0);
             EXPECT_EQ(b.getPosition(), 0u);
             EXPECT_EQ(b.getRawChar(), 0x12);
         }},
        {"move three bits back from byte 4 bit 1",
         {0, 0, 0, 0, 0, 0, 0, 0},
         [](dwgBuffer& b) {
             b.setPosition(4);
             b.getBit();
             // Byte 4 bit 1 is absolute bit 33; three back is bit 30, which is byte 3 bit 6.
             b.moveBitPos(-3);
             EXPECT_EQ(b.getPosition(), 3u);
             EXPECT_EQ(b.getBitPos(), 6);
         }},
        {"unicode bytes below four read nothing",
         {'a', 0, 'b', 0},
         [](dwgBuffer& b) {
             // A byte count below four reads nothing and leaves the position at 0.
             EXPECT_EQ(b.getUnicodeBytes(3), "");
             EXPECT_EQ(b.getPosition(), 0u);
         }},
        {"checksums of an empty range are the seed",
         {1, 2, 3},
         [](dwgBuffer& b) {
             // An empty range from 1 to 1 returns the seed unchanged.
             EXPECT_EQ(b.crc16(0xC0C1, 1, 1), 0xC0C1);
             EXPECT_EQ(b.crc32(0x1234, 1, 1), 0x1234u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dwgBuffer b(c.input.data(), c.input.size());
        c.check(b);
    }
}

TEST(DwgBitReader, ColoursOf2004) {
    struct Case {
        const char* name;
        std::uint32_t rgb;
        int want;
    };
    for (const Case& c : {Case{"index colour", 0xC3000005u, 5}, Case{"by layer", 0xC2000000u, 256},
                          Case{"by block", 0xC1000000u, 0}}) {
        SCOPED_TRACE(c.name);
        dwgtest::BitWriter w;
        // The written colour is an index short, the 32-bit value and a name-flag byte. The top
        // byte of the value selects the result: 0xC3 gives the index in the low byte (5), 0xC2
        // gives 256 and 0xC1 gives 0. Reading the trailing 0xAB proves that exactly the colour
        // bytes were consumed.
        w.bs(0);
        w.bl(c.rgb);
        w.rc(0);
        w.rc(0xAB); // behind the colour
        dwgBuffer b(w.data().data(), w.data().size());
        EXPECT_EQ(b.getCmColor(AC1018), c.want);
        EXPECT_EQ(b.getRawChar(), 0xAB);
    }
    struct EnCase {
        const char* name;
        int flags;
        int longs;
    };
    // The flags short holds colour 5 in its low bits, and its high bits decide how many longs
    // follow: one, two or one for these cases. The trailing 0xAB checks that the reader skipped
    // exactly that many.
    for (const EnCase& c : {EnCase{"transparency and book colour", 0xE005, 1},
                            EnCase{"transparency and rgb", 0xA005, 2}, EnCase{"rgb only", 0x8005, 1}}) {
        SCOPED_TRACE(c.name);
        dwgtest::BitWriter w;
        w.bs(c.flags);
        for (int i = 0; i < c.longs; ++i)
            w.bl(0x12345678);
        w.rc(0xAB);
        dwgBuffer b(w.data().data(), w.data().size());
        EXPECT_EQ(b.getEnColor(AC1018), 5);
        EXPECT_EQ(b.getRawChar(), 0xAB);
    }
}

// Values written by the test-side writer come back through the reader in any mix and alignment.
TEST(DwgBitReader, ReadsWhatTheWriterWrote) {
    // A fixed seed makes a failing sequence repeat.
    std::mt19937 rng(7);
    dwgtest::BitWriter w;
    struct Item {
        int kind;
        double d;
        std::uint32_t u;
        std::int32_t s;
    };
    std::vector<Item> items;
    const double doubles[] = {0.0, 1.0, -2.5, 1e300, 3.25};
    for (int i = 0; i < 2000; ++i) {
        // Each item picks one of nine kinds and keeps all its values. Values are masked to what
        // the encoding holds: 16 bits for a short, 28 bits for a modular char, and a 4-bit code
        // with the ref u >> 8 for a handle.
        Item it{static_cast<int>(rng() % 9), doubles[rng() % 5], rng(),
                static_cast<std::int32_t>(rng() % 200000) - 100000};
        switch (it.kind) {
        case 0:
            w.bit(it.u & 1);
            break;
        case 1:
            w.bs(static_cast<int>(it.u & 0xFFFF));
            break;
        case 2:
            w.bl(it.u);
            break;
        case 3:
            w.bd(it.d);
            break;
        case 4:
            w.rd(it.d);
            break;
        case 5:
            w.mc(it.u & 0x0FFFFFFF);
            break;
        case 6:
            w.smc(it.s);
            break;
        case 7:
            w.h(it.u & 0xF, it.u >> 8);
            break;
        case 8:
            w.t(std::string(it.u % 20, 'x'));
            break;
        }
        items.push_back(it);
    }
    dwgBuffer b(w.data().data(), w.data().size());
    // Items are read back in the order written. ASSERT stops at the first mismatch, because every
    // later read would be misaligned.
    for (const Item& it : items) {
        switch (it.kind) {
        case 0:
            ASSERT_EQ(b.getBit(), it.u & 1);
            break;
        case 1:
            ASSERT_EQ(b.getBitShort(), it.u & 0xFFFF);
            break;
        case 2:
            ASSERT_EQ(b.getBitLong(), it.u);
            break;
        case 3:
            ASSERT_EQ(b.getBitDouble(), it.d);
            break;
        case 4:
            ASSERT_EQ(b.getRawDouble(), it.d);
            break;
        case 5:
            ASSERT_EQ(b.getModularChar(), it.u & 0x0FFFFFFF);
            break;
        case 6:
            ASSERT_EQ(b.getSignedModularChar(), it.s);
            break;
        case 7: {
            const dwgHandleRef h = b.getHandle();
            ASSERT_EQ(h.code, it.u & 0xF);
            ASSERT_EQ(h.ref, it.u >> 8);
            break;
        }
        case 8:
            ASSERT_EQ(b.getCodePageText(), std::string(it.u % 20, 'x'));
            break;
        }
    }
    // Reading exactly the written data never runs past the end.
    EXPECT_TRUE(b.isGood());
}

TEST(DwgBitReader, ReadsPastTheEndGiveZerosAndFail) {
    const Bytes ten(10, 0xFF);
    dwgBuffer mem(ten.data(), ten.size());
    // On a memory buffer, position 10 of 10 bytes is accepted. Reading there gives 0 and marks the
    // buffer bad, while a stream-backed buffer refuses the same position.
    EXPECT_TRUE(mem.setPosition(10));
    EXPECT_EQ(mem.getRawChar(), 0);
    EXPECT_FALSE(mem.isGood());

    std::istringstream file(std::string(10, 'x'));
    dwgBuffer fb(&file);
    EXPECT_FALSE(fb.setPosition(10));

    // A length beyond the data leaves the text empty.
    dwgtest::BitWriter w;
    // The text claims a length of 200 but only one byte follows.
    w.bs(200);
    w.rc('a');
    dwgBuffer t(w.data().data(), w.data().size());
    EXPECT_EQ(t.getCodePageText(), "");
    EXPECT_FALSE(t.isGood());
}

// ---------------------------------------------------------------- decompression

// Output with guard bytes behind it: a write past the output shows in them.
struct GuardedOutput {
    // 64 bytes of 0xEE follow the n output bytes.
    explicit GuardedOutput(std::size_t n) : size(n), bytes(n + 64, 0xEE) {}
    std::uint8_t* data() { return bytes.data(); }
    bool guardsIntact() const {
        for (std::size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != 0xEE)
                return false;
        return true;
    }
    std::size_t size;
    std::vector<std::uint8_t> bytes;
};

TEST(DwgDecompress, LiteralsAndABackReference) {
    // "abcd", then three bytes from four back, then the end mark.
    const Bytes in = {0x01, 'a', 'b', 'c', 'd', 0x4C, 0x00, 0x11};
    GuardedOutput out(7);
    // The arguments are source, destination, source size and destination size. The back-reference
    // copies three bytes that were themselves just written.
    EXPECT_TRUE(dwgCompressor::decompress(in.data(), out.data(), in.size(), out.size));
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.begin() + 7), "abcdabc");
    EXPECT_TRUE(out.guardsIntact());
}

TEST(DwgDecompress, DamagedStreamsStopInsideTheirBuffers) {
    struct Case {
        const char* name;
        Bytes in;
        std::size_t outSize;
    };
    const std::vector<Case> cases = {
        {"back-reference before the start", {0x01, 'a', 'b', 'c', 'd', 0x4C, 0xFF, 0x11}, 64},
        {"literal run longer than the source", {0x0F, 'a', 'b', 'c'}, 64},
        {"literal run longer than the output", {0x05, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x11}, 3},
        {"copy longer than the output", {0x01, 'a', 'b', 'c', 'd', 0xF0, 0x00, 0x11}, 6},
        {"opcode operand missing", {0x01, 'a', 'b', 'c', 'd', 0x4C}, 64},
        {"long length runs off the source", {0x01, 'a', 'b', 'c', 'd', 0x20, 0, 0, 0}, 64},
        {"no end mark before the output is full", {0x01, 'a', 'b', 'c', 'd'}, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedOutput out(c.outSize);
        // The 2004 decompressor must report failure for each damaged stream. For the 2007 variant
        // only the guards are checked, not its result.
        EXPECT_FALSE(dwgCompressor::decompress(c.in.data(), out.data(), c.in.size(), out.size));
        EXPECT_TRUE(out.guardsIntact());
        GuardedOutput out21(c.outSize);
        dwgCompressor::decompress21(c.in.data(), out21.data(), c.in.size(), out21.size);
        EXPECT_TRUE(out21.guardsIntact());
    }
}

TEST(DwgDecompress, RandomStreamsNeverWriteOutside) {
    std::mt19937 rng(11);
    // Starts each round from a valid stream, so mutations reach deeper opcodes than pure noise
    // would.
    const Bytes seed = {0x01, 'a', 'b', 'c', 'd', 0x4C, 0x00, 0x21, 0x05, 0x00, 0x10, 0x00, 0x03, 0x11};
    for (int round = 0; round < 3000; ++round) {
        Bytes in = seed;
        // Applies one to six edits: overwrite, insert or erase. Erase keeps at least one byte, so
        // rng() % in.size() never divides by zero.
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % in.size();
            switch (rng() % 3) {
            case 0:
                in[at] = static_cast<std::uint8_t>(rng());
                break;
            case 1:
                in.insert(in.begin() + static_cast<long>(at), static_cast<std::uint8_t>(rng()));
                break;
            case 2:
                if (in.size() > 1)
                    in.erase(in.begin() + static_cast<long>(at));
                break;
            }
        }
        // Every fourth round replaces the input with up to 299 random bytes, possibly none. The
        // output size is below 200 and may be zero.
        if (round % 4 == 0) {
            in.resize(rng() % 300);
            for (auto& b : in)
                b = static_cast<std::uint8_t>(rng());
        }
        const std::size_t outSize = rng() % 200;
        GuardedOutput out(outSize);
        dwgCompressor::decompress(in.data(), out.data(), in.size(), outSize);
        ASSERT_TRUE(out.guardsIntact()) << "2004 variant, round " << round;
        GuardedOutput out21(outSize);
        dwgCompressor::decompress21(in.data(), out21.data(), in.size(), outSize);
        ASSERT_TRUE(out21.guardsIntact()) << "2007 variant, round " << round;
    }
}

// ---------------------------------------------------------------- Reed-Solomon

using dwgtest::RsEncoder;

TEST(DwgReedSolomon, CorrectsUpToItsLimit) {
    struct Case {
        const char* name;
        int poly;
        int t;
    };
    std::mt19937 rng(3);
    for (const Case& c : {Case{"system pages", 0x169, 8}, Case{"data pages", 0x11D, 2}}) {
        SCOPED_TRACE(c.name);
        // The test encoder and the decoder must agree on polynomial and t. The data sits in the
        // first k bytes of the 255-byte block.
        RsEncoder enc(c.poly, c.t);
        ReedSolomonCode code(c.poly, 8, c.t);
        ASSERT_TRUE(code.valid());
        for (int round = 0; round < 50; ++round) {
            std::vector<std::uint8_t> data(enc.k());
            for (auto& b : data)
                b = static_cast<std::uint8_t>(rng());
            std::vector<std::uint8_t> block = enc.encode(data);
            EXPECT_EQ(code.decode(block.data()), 0);
            // Between 1 and t errors go at distinct positions, so the count decode returns must
            // equal errors. XOR with 1 to 255 always changes the byte.
            const int errors = 1 + static_cast<int>(rng() % c.t);
            std::vector<int> where;
            while (static_cast<int>(where.size()) < errors) {
                const int at = static_cast<int>(rng() % 255);
                if (std::find(where.begin(), where.end(), at) == where.end())
                    where.push_back(at);
            }
            for (int at : where)
                block[at] ^= static_cast<std::uint8_t>(1 + rng() % 255);
            EXPECT_EQ(code.decode(block.data()), errors);
            EXPECT_TRUE(std::equal(data.begin(), data.end(), block.begin()));
        }
    }
}

TEST(DwgReedSolomon, InterleavedBlocksOf2007) {
    RsEncoder enc(0x169, 8);
    std::mt19937 rng(5);
    const std::uint32_t blocks = 3;
    std::vector<std::uint8_t> data(blocks * enc.k());
    for (auto& b : data)
        b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> coded(blocks * 255);
    for (std::uint32_t i = 0; i < blocks; ++i) {
        // Block i is interleaved so that its byte j lands at j * blocks + i. coded[10] is
        // therefore byte 3 of block 1 (10 = 3·3 + 1), which is one error, well within t = 8.
        const auto block = enc.encode(
            std::vector<std::uint8_t>(data.begin() + i * enc.k(), data.begin() + (i + 1) * enc.k()));
        for (int j = 0; j < 255; ++j)
            coded[j * blocks + i] = block[j];
    }
    coded[10] ^= 0x55; // one damaged byte
    std::vector<std::uint8_t> out(blocks * enc.k());
    dwgRSCodec::decode239I(coded.data(), out.data(), blocks);
    EXPECT_EQ(out, data);
}

TEST(DwgReedSolomon, RandomBlocksNeverCrash) {
    ReedSolomonCode code(0x169, 8, 8);
    std::mt19937 rng(9);
    for (int round = 0; round < 300; ++round) {
        std::uint8_t block[255];
        for (auto& b : block)
            b = static_cast<std::uint8_t>(rng());
        // The result for noise must stay between -1 and t = 8.
        const int r = code.decode(block);
        EXPECT_GE(r, -1);
        EXPECT_LE(r, 8);
    }
}

} // namespace
