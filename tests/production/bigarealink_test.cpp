/*
 * Tests the BigareaLink text protocol pieces: ReportReceiver turning bracketed messages from a
 * byte stream into reports, the exact-match address checks, MarkTracker's all-marked rule, and
 * BatchReceiver assembling pen parameters and point paths into a batch. Messages are written
 * either as literal bracket strings or with the library's own builders, so builders and receivers
 * are checked against each other. A feed may end inside a message, and the receivers keep the
 * unfinished tail until the rest arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "production/core/bigarealink.h"

namespace {

using namespace BigareaLink;

QByteArray bigareaBytes(const QString& s) { return s.toLatin1(); }

TEST(BigareaReports, SplitReportIsOneReport) {
    ReportReceiver r;
    // "[s]" gives no report and "[Mkst" waits; the second read completes "[Mkstate,1]", which
    // leaves nothing pending.
    EXPECT_TRUE(r.feed("[s][Mkst").empty());
    const auto reports = r.feed("ate,1]");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Report::MarkState);
    EXPECT_EQ(reports[0].value, 1);
    EXPECT_TRUE(r.pending().isEmpty());
}

TEST(BigareaReports, SeveralInOneReadAndGarbageIgnored) {
    ReportReceiver r;
    // Only two of the bracketed messages become reports; "[c]", the non-numeric "x", the "junk"
    // text and the newline give none, and "[CardSt" is kept as the unfinished tail.
    const auto reports = r.feed("[CardStat,1][c][Mkstate,x]junk[Mkstate,1,2][Mkstate, 1]\n[CardSt");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, Report::CardState);
    EXPECT_EQ(reports[1].kind, Report::MarkState);
    EXPECT_EQ(r.pending(), QStringLiteral("[CardSt"));
}

TEST(BigareaReports, BufferStaysBounded) {
    ReportReceiver r;
    // 100 reads of 4096 bytes with no bracket, 409600 bytes in all, must not grow the pending text
    // beyond maxReportBuffer.
    for (int i = 0; i < 100; ++i)
        r.feed(QByteArray(4096, 'x'));
    EXPECT_LE(r.pending().size(), maxReportBuffer);
}

struct AddressCase {
    const char* name;
    const char* target;
    const char* address;
    bool same;
};

class BigareaAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BigareaAddress, ExactMatchOnly) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(sameAddress(QString::fromLatin1(c.target), QString::fromLatin1(c.address)), c.same);
}

// Only exact equality matches: a prefix fails in either direction, "none" fails, and two empty
// strings also give false.
INSTANTIATE_TEST_SUITE_P(Targets, BigareaAddress,
                         ::testing::Values(AddressCase{"Same", "192.168.3.11", "192.168.3.11", true},
                                           AddressCase{"LongerPeer", "192.168.3.11", "192.168.3.110", false},
                                           AddressCase{"LongerTarget", "192.168.3.110", "192.168.3.11", false},
                                           AddressCase{"None", "none", "192.168.3.11", false},
                                           AddressCase{"Empty", "", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BigareaMainCard, OnlyItsOwnAddress) {
    // Only the full ".100" address is the main card; the shorter ".10" and the longer ".1000" are
    // not.
    EXPECT_TRUE(isMainCard(QStringLiteral("192.168.3.100")));
    EXPECT_FALSE(isMainCard(QStringLiteral("192.168.3.10")));
    EXPECT_FALSE(isMainCard(QStringLiteral("192.168.3.1000")));
}

TEST(BigareaCompletion, WaitsOnlyForCardsWithWork) {
    MarkTracker t;
    // With nothing expected, allMarked is false. A card that was never expected (.13) does not
    // count, and expecting .100 after both others reported makes it false again.
    EXPECT_FALSE(t.allMarked());
    t.expect(QStringLiteral("192.168.3.11"));
    t.expect(QStringLiteral("192.168.3.12"));
    // A connected card without a batch reports nothing and is not waited for.
    t.setMarkState(QStringLiteral("192.168.3.13"), 0);
    t.setMarkState(QStringLiteral("192.168.3.11"), 1);
    EXPECT_FALSE(t.allMarked());
    t.setMarkState(QStringLiteral("192.168.3.12"), 1);
    EXPECT_TRUE(t.allMarked());
    t.expect(QStringLiteral("192.168.3.100"));
    EXPECT_FALSE(t.allMarked());
}

// Builds a whole batch as the sender would: a pen header, one parameter message per penKeys entry
// with the value "1.5", Start, the point messages, and End. Point indices restart at 0 for each
// path, and TwoPathsArriveWhole gets two paths back from this.
std::vector<QString> batchMessages(int pen, const std::vector<std::vector<std::pair<double, double>>>& paths) {
    std::vector<QString> m{QStringLiteral("[penstart]")};
    for (const QString& k : penKeys())
        m.push_back(penParamMessage(pen, k, QStringLiteral("1.5")));
    m.push_back(QStringLiteral("[Start]"));
    for (const auto& path : paths)
        for (std::size_t i = 0; i < path.size(); ++i)
            m.push_back(pointMessage(int(i), path[i].first, path[i].second));
    m.push_back(QStringLiteral("[End]"));
    return m;
}

TEST(BigareaBatch, TwoPathsArriveWhole) {
    BatchReceiver r;
    const auto msgs = batchMessages(7, {{{0, 0}, {1.5, -2}, {3, 4}}, {{-1, -1}, {0.000001, 1e7}}});
    // 37 messages: penstart, 29 pen parameters, Start, 3 + 2 points, End.
    EXPECT_EQ(msgs.size(), 1u + 29 + 1 + 5 + 1);
    BatchReceiver::Command last = BatchReceiver::None;
    for (const QString& m : msgs)
        last = r.feed(bigareaBytes(m));
    EXPECT_EQ(last, BatchReceiver::BatchEnd);
    EXPECT_EQ(r.pen(), 7);
    EXPECT_EQ(r.penParams().size(), 29);
    ASSERT_EQ(r.paths().size(), 2u);
    EXPECT_EQ(r.paths()[0].size(), 3u);
    EXPECT_DOUBLE_EQ(r.paths()[0][1].y, -2);
    EXPECT_DOUBLE_EQ(r.paths()[1][1].y, 1e7);
}

TEST(BigareaBatch, SplitPointsAndMalformedLines) {
    BatchReceiver r;
    QString all;
    for (const QString& m : batchMessages(1, {{{1, 2}, {3, 4}}}))
        all += m;
    // Adds three malformed point messages after "[1,3,4]"; the path still ends with two points.
    all.replace(QStringLiteral("[1,3,4]"), QStringLiteral("[1,3,4][1,zz,4][1,5][x1,2,3]"));
    const QByteArray bytes = bigareaBytes(all);
    // Split inside a point message: nothing happens until the end arrives.
    const int cut = bytes.indexOf("[1,3") + 3;
    EXPECT_EQ(r.feed(bytes.left(cut)), BatchReceiver::None);
    EXPECT_EQ(r.feed(bytes.mid(cut)), BatchReceiver::BatchEnd);
    ASSERT_EQ(r.paths().size(), 1u);
    EXPECT_EQ(r.paths()[0].size(), 2u);
    EXPECT_EQ(r.droppedLines(), 2);
}

TEST(BigareaBatch, NewStartDiscardsPartialBatch) {
    BatchReceiver r;
    r.feed("[penstart][Start][0,9,9][1,9,8]");
    // The second penstart drops the unfinished batch and its two points; pen 3 comes from the
    // parameter message "[3,laser_power,20]".
    EXPECT_EQ(r.feed("[penstart][3,laser_power,20][Start][0,1,1][End]"), BatchReceiver::BatchEnd);
    ASSERT_EQ(r.paths().size(), 1u);
    EXPECT_EQ(r.paths()[0].size(), 1u);
    EXPECT_EQ(r.pen(), 3);
}

TEST(BigareaBatch, CommandsAndOffset) {
    BatchReceiver r;
    EXPECT_EQ(r.feed("[subMark]"), BatchReceiver::SubMark);
    EXPECT_EQ(r.feed("[stopMark]"), BatchReceiver::StopMark);
    EXPECT_EQ(r.feed(bigareaBytes(canvasOffsetMessage(1.5, -2, 0.3))), BatchReceiver::CanvasOffset);
    EXPECT_DOUBLE_EQ(r.offsetX(), 1.5);
    EXPECT_DOUBLE_EQ(r.offsetY(), -2);
    EXPECT_DOUBLE_EQ(r.offsetAngle(), 0.3);
    EXPECT_EQ(r.feed("[ShutDown]"), BatchReceiver::ShutDown);
    // Numbers are written with six significant digits in the shortest form: 1234567 becomes
    // 1.23457e+06 and 1e-7 becomes 1e-07.
    EXPECT_EQ(canvasOffsetMessage(1e-7, 1234567, 0), QStringLiteral("[CanvasOffset,1e-07,1.23457e+06,0]"));
}

} // namespace
