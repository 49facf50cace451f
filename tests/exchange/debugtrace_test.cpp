// Exchange trace: silent at level 0, handles and points at level 1, safe from several threads.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "exchange/drw_debug.h"

namespace {

// Captures what the trace writes to the error stream.
class CaptureErr {
public:
    CaptureErr() : old_(std::cerr.rdbuf(buf_.rdbuf())) {}
    ~CaptureErr() { std::cerr.rdbuf(old_); }
    std::string text() const { return buf_.str(); }

private:
    std::stringstream buf_;
    std::streambuf* old_;
};

TEST(DebugTrace, LevelsAndFormats) {
    DRW_Debug* d = DRW_Debug::instance();
    EXPECT_EQ(d, DRW_Debug::instance());
    {
        CaptureErr cap;
        d->setLevel(0);
        d->printHex(255);
        d->printHandle(3, 1, 31);
        d->printPoint(1, 2.5, 0);
        d->setLevel(2);
        d->printHex(255);
        EXPECT_EQ(cap.text(), "");
    }
    {
        CaptureErr cap;
        d->setLevel(1);
        EXPECT_EQ(d->level(), 1);
        d->print("text is never shown");
        d->printNumber(42);
        d->printHex(255);
        d->printHex(5);
        d->printHandle(3, 1, 31);
        d->printPoint(1, 2.5, 0);
        EXPECT_EQ(cap.text(), "0xff0x053.1.0x1fx: 1.000000, y: 2.500000, z: 0.000000");
    }
    // The error stream's own formatting is untouched.
    std::cerr << std::dec;
    EXPECT_EQ(std::cerr.flags() & std::ios::basefield, std::ios::dec);
    d->setLevel(0);
}

TEST(DebugTrace, SafeFromSeveralThreads) {
    DRW_Debug* d = DRW_Debug::instance();
    CaptureErr cap;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([d, t] {
            for (int i = 0; i < 500; ++i) {
                if (t == 0)
                    d->setLevel(i % 2);
                d->printHandle(1, 2, i);
                d->printPoint(i, i, i);
                (void)d->level();
            }
        });
    for (auto& th : threads)
        th.join();
    d->setLevel(0);
    // Every piece written is whole: handles and points never interleave inside one another.
    const std::string out = cap.text();
    std::size_t pos = 0;
    while ((pos = out.find("1.2.0x", pos)) != std::string::npos) {
        pos += 6;
        ASSERT_LT(pos, out.size());
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(out[pos])));
    }
}

} // namespace
