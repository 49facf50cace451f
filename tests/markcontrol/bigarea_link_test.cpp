// The big-area link's messages on both sides without a connection: the main card's reading of
// the reports, exact addresses, the wait for the cards given work, and whole batches on a sub card.

#include <string>
#include <vector>

#include "marking/control/dw_bigarea.h"

namespace {

using Report = BigareaReportReader::Report;

TEST(BigareaReports, SplitReportIsOneReport) {
    BigareaReportReader r;
    // "[s]" is complete but of no known kind, so nothing is reported. The partial "[Mkst" is held
    // until the rest arrives.
    EXPECT_TRUE(r.feed("[s][Mkst").empty());
    const auto reports = r.feed("ate,1]");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Report::MarkState);
    EXPECT_EQ(reports[0].value, 1);
    EXPECT_TRUE(r.pending().isEmpty());
}

TEST(BigareaReports, SeveralInOneReadAndGarbageIgnored) {
    BigareaReportReader r;
    // Only well-formed reports pass. Dropped are "[c]" (unknown kind), "[Mkstate,x]" (non-numeric
    // value), text outside brackets, and "[Mkstate,1,2]" (an extra field). " -1" with a leading
    // space is accepted, and the unfinished "[CardSt" stays pending.
    const auto reports = r.feed("[CardStat,1][c][Mkstate,x]junk[Mkstate,1,2][Mkstate, -1]\n[CardSt");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, Report::CardState);
    EXPECT_EQ(reports[0].value, 1);
    EXPECT_EQ(reports[1].kind, Report::MarkState);
    EXPECT_EQ(reports[1].value, -1);
    EXPECT_EQ(r.pending(), QStringLiteral("[CardSt"));
}

TEST(BigareaReports, BufferStaysBounded) {
    BigareaReportReader r;
    r.feed("[");
    // After an unclosed "[", 300 reads of 4096 bytes each bring about 1.2 MB. The pending text
    // must stay within MaxPending, and a later report must still parse.
    for (int i = 0; i < 300; ++i)
        r.feed(QByteArray(4096, 'x'));
    EXPECT_LE(r.pending().size(), BigareaSplitter::MaxPending);
    const auto reports = r.feed("[CardStat,0]");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value, 0);
}

struct BigareaAddressCase {
    const char* name;
    const char* target;
    const char* address;
    bool same;
};

class BigareaAddress : public ::testing::TestWithParam<BigareaAddressCase> {};

TEST_P(BigareaAddress, ExactMatchOnly) {
    const BigareaAddressCase& c = GetParam();
    EXPECT_EQ(DW_Bigarea::sameAddress(QString::fromLatin1(c.target), QString::fromLatin1(c.address)), c.same);
}

// sameAddress needs whole-string equality. A prefix matches in neither direction, and two empty
// strings still do not count as the same address.
INSTANTIATE_TEST_SUITE_P(
    Targets, BigareaAddress,
    ::testing::Values(BigareaAddressCase{"Same", "192.168.3.11", "192.168.3.11", true},
                      BigareaAddressCase{"LongerPeer", "192.168.3.11", "192.168.3.110", false},
                      BigareaAddressCase{"LongerTarget", "192.168.3.110", "192.168.3.11", false},
                      BigareaAddressCase{"None", "none", "192.168.3.11", false},
                      BigareaAddressCase{"Empty", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BigareaMainCard, OnlyItsOwnAddress) {
    // Only the exact main-card address qualifies. A shorter or longer address sharing its prefix
    // does not.
    EXPECT_TRUE(DW_Bigarea::isMainCard(QStringLiteral("192.168.3.100")));
    EXPECT_FALSE(DW_Bigarea::isMainCard(QStringLiteral("192.168.3.10")));
    EXPECT_FALSE(DW_Bigarea::isMainCard(QStringLiteral("192.168.3.1000")));
}

TEST(BigareaReportWait, WaitsOnlyForCardsWithWorkAndTheMainCardWhenItMarks) {
    BigareaCompletion t;
    // start takes the addresses given work, and Finished comes only once each of them has
    // reported.
    t.start({"192.168.3.11", "192.168.3.12"});
    // A connected card without a batch reports nothing and is not waited for.
    EXPECT_EQ(t.report("192.168.3.13", 0), BigareaCompletion::Pending);
    EXPECT_EQ(t.report("192.168.3.11", 1), BigareaCompletion::Pending);
    EXPECT_EQ(t.report("192.168.3.12", 1), BigareaCompletion::Finished);
    // A second start replaces the set. It includes the main card's address when the main card
    // marks too, and the main card's own report then finishes the wait.
    t.start({"192.168.3.11", "192.168.3.100"});
    EXPECT_TRUE(t.expects("192.168.3.100"));
    EXPECT_EQ(t.report("192.168.3.11", 1), BigareaCompletion::Pending);
    EXPECT_EQ(t.report("192.168.3.100", 1), BigareaCompletion::Finished);
}

// Turns coordinate pairs into DV_Vector paths, so expected points can be written as literals and
// compared with the receiver's points.
std::vector<std::vector<DV_Vector>>
bigareaPaths(const std::vector<std::vector<std::pair<double, double>>>& in) {
    std::vector<std::vector<DV_Vector>> out;
    for (const auto& p : in) {
        out.emplace_back();
        for (const auto& xy : p)
            out.back().emplace_back(xy.first, xy.second);
    }
    return out;
}

// Records the receiver's callbacks: commands in the order they fire, and pen parameters as the pen
// number with "key=value".
struct BigareaBatchSink {
    QVector<QPair<int, QString>> params;
    QStringList commands;
    BigareaReceiver::Actions actions() {
        BigareaReceiver::Actions a;
        a.subMark = [this] { commands << "subMark"; };
        a.stopMark = [this] { commands << "stopMark"; };
        a.shutdown = [this] { commands << "ShutDown"; };
        a.canvasOffset = [this](double x, double y, double z) {
            commands << QString("offset %1 %2 %3").arg(x).arg(y).arg(z);
        };
        a.penParam = [this](int p, const QString& k, const QString& v) {
            params.push_back({p, k + "=" + v});
        };
        a.cell = [this] { commands << "cell"; };
        return a;
    }
};

TEST(BigareaBatch, TwoPathsArriveWholeOneMessagePerRead) {
    BigareaBatchSink sink;
    BigareaReceiver r(sink.actions());
    DV_LaserParams pen;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        pen.setValue(i, "1.5");
    const auto paths = bigareaPaths({{{0, 0}, {1.5, -2}, {3, 4}}, {{-1, -1}, {0.000001, 1e7}}});
    const QStringList msgs = DW_Bigarea::cellBlock(7, pen, paths);
    // One penstart, 29 pen parameters, Start, 3 + 2 points and End give 37 messages. Each is fed
    // as its own read.
    EXPECT_EQ(msgs.size(), 1 + 29 + 1 + 5 + 1);
    for (const QString& m : msgs)
        r.feed(m.toLatin1());
    EXPECT_EQ(sink.commands, QStringList{"cell"});
    EXPECT_EQ(r.pen, 7);
    EXPECT_EQ(sink.params.size(), 29);
    // Extreme coordinates such as 0.000001 and 1e7 must come back exactly equal after the text
    // round trip.
    EXPECT_EQ(r.points, paths);
}

TEST(BigareaBatch, SplitPointsAndMalformedLines) {
    BigareaBatchSink sink;
    BigareaReceiver r(sink.actions());
    QString all = DW_Bigarea::cellBlock(1, DV_LaserParams(), bigareaPaths({{{1, 2}, {3, 4}}})).join("");
    // Inserts three bad point messages, with a non-numeric x, a missing coordinate and a bad
    // index. All three must be counted in dropped, while the good points are kept.
    all.replace(QStringLiteral("[1,3,4]"), QStringLiteral("[1,3,4][1,zz,4][1,5][x1,2,3]"));
    const QByteArray bytes = all.toLatin1();
    // Split inside a point message: nothing happens until the end arrives.
    const int cut = bytes.indexOf("[1,3") + 3;
    r.feed(bytes.left(cut));
    EXPECT_TRUE(sink.commands.isEmpty());
    r.feed(bytes.mid(cut));
    EXPECT_EQ(sink.commands, QStringList{"cell"});
    EXPECT_EQ(r.points, bigareaPaths({{{1, 2}, {3, 4}}}));
    EXPECT_EQ(r.dropped, 3);
}

TEST(BigareaBatch, NewStartDiscardsPartialBatch) {
    BigareaBatchSink sink;
    BigareaReceiver r(sink.actions());
    r.feed("[penstart][Start][0,9,9][1,9,8]");
    // The first block never got its End, so the second penstart discards its points. Only the pen
    // 3 block's single point and its one parameter remain.
    r.feed("[penstart][3,laser_power,20][Start][0,1,1][End]");
    EXPECT_EQ(r.points, bigareaPaths({{{1, 1}}}));
    EXPECT_EQ(r.pen, 3);
    EXPECT_EQ(sink.params, (QVector<QPair<int, QString>>{{3, "laser_power=20"}}));
}

TEST(BigareaBatch, CommandsAndOffset) {
    BigareaBatchSink sink;
    BigareaReceiver r(sink.actions());
    r.feed("[subMark][stopMark]");
    r.feed(DW_Bigarea::canvasOffsetMessage(1.5, -2, 0.3).toLatin1());
    r.feed("[ShutDown]");
    EXPECT_EQ(sink.commands, (QStringList{"subMark", "stopMark", "offset 1.5 -2 0.3", "ShutDown"}));
    // Offset values use six significant digits: 1234567 becomes 1.23457e+06 and 1e-7 becomes
    // 1e-07.
    EXPECT_EQ(DW_Bigarea::canvasOffsetMessage(1e-7, 1234567, 0),
              QStringLiteral("[CanvasOffset,1e-07,1.23457e+06,0]"));
    EXPECT_EQ(DW_Bigarea::cardStateMessage(1), QStringLiteral("[CardStat,1]"));
    EXPECT_EQ(DW_Bigarea::markStateMessage(1), QStringLiteral("[Mkstate,1]"));
}

TEST(BigareaBatch, ABlockBeyondItsCapIsRefusedWhole) {
    BigareaBatchSink sink;
    BigareaReceiver r(sink.actions());
    r.feed("[penstart][Start][0,1,1][1,2,2][End]");
    ASSERT_EQ(r.points, bigareaPaths({{{1, 1}, {2, 2}}}));
    r.maxBlockPoints = 3;
    // Four points exceed the cap of 3, so the block is refused whole and counted. The previous
    // cell's points stay.
    r.feed("[penstart][Start][0,5,5][1,6,6][2,7,7][3,8,8][End]");
    EXPECT_EQ(r.refusedBlocks, 1);
    EXPECT_EQ(r.points, bigareaPaths({{{1, 1}, {2, 2}}})) << "the last whole cell stays";
    // Exactly three points are accepted, so the cap is inclusive.
    r.feed("[penstart][Start][0,5,5][1,6,6][2,7,7][End]");
    EXPECT_EQ(r.points, bigareaPaths({{{5, 5}, {6, 6}, {7, 7}}}));
}

} // namespace
