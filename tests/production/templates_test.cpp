/*
 * Tests the production template code and its files. It covers the triggle code of "input,value;"
 * pairs and its bitmask, and the output code with its "#mode,hold" tail. It also covers the
 * poll-driven trigger that chooses which batch row starts, and the INI-style template files for
 * document batches, axis entities and two-axis stitches. The file tests write a template into a
 * temporary directory and read it back through the class. When python3 is on the PATH, they also
 * read the file with configparser to check the section, key and value text another program would
 * see. Each parameterised suite pairs a case struct with a name lambda, so every case is reported
 * under its own name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include "production/core/docbatchtemplate.h"
#include "production/core/modetemplates.h"

namespace {

using namespace DocBatchCodes;

// Reads an INI file with python's configparser, as another program would: prints
// "section|key|value" per line, values with Qt's quotes removed.
QStringList readWithConfigParser(const QString& path, const char* encoding) {
    // findExecutable returns an empty string when python3 is not on the PATH. The sentinel line
    // lets each file test skip its configparser part instead of failing.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {QStringLiteral("<no python3>")};
    // RawConfigParser does no '%' interpolation, and optionxform=str keeps key case, so "curAxis"
    // and "finishCounts" compare as written. Values that are wrapped in double quotes lose them.
    // Output is always encoded as UTF-8 whatever the file's encoding, which matches the fromUtf8
    // below.
    const QString script = QStringLiteral(
        "import configparser,sys\n"
        "c=configparser.RawConfigParser()\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1],encoding=sys.argv[2])\n"
        "for s in c.sections():\n"
        "  for k,v in c.items(s):\n"
        "    v=v[1:-1] if len(v)>1 and v[0]=='\"' and v[-1]=='\"' else v\n"
        "    sys.stdout.buffer.write(('%s|%s|%s\\n'%(s,k,v)).encode('utf-8'))\n");
    QProcess p;
    // The script runs through -c. The file path and the encoding name arrive as sys.argv[1] and
    // sys.argv[2].
    p.start(python, {QStringLiteral("-c"), script, path, QString::fromLatin1(encoding)});
    // If the process fails to start or exceeds 30 s, the output is empty or partial. The callers'
    // contains checks then fail with the lines printed, instead of skipping.
    p.waitForFinished(30000);
    // SkipEmptyParts drops the empty piece after the last newline, so every list entry is one
    // "section|key|value" line.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One row of the triggle table holds three things. These are the input states, the exact code text
// they must produce, and the bitmask that text must decode to.
struct TriggleCase {
    const char* name;
    QVector<bool> inputs;
    const char* code;
    int mask;
};

class DocBatchTriggle : public ::testing::TestWithParam<TriggleCase> {};

// The test checks all three directions: states to code, code to mask, and code back to states. The
// vector back starts all false with the same length, so any input the code does not name must stay
// false to match.
TEST_P(DocBatchTriggle, CodeAndMaskAgree) {
    const TriggleCase& c = GetParam();
    EXPECT_EQ(triggleCode(c.inputs), QString::fromLatin1(c.code));
    EXPECT_EQ(triggleMaskCode(QString::fromLatin1(c.code)), c.mask);
    QVector<bool> back(c.inputs.size(), false);
    applyTriggleCode(QString::fromLatin1(c.code), back);
    EXPECT_EQ(back, c.inputs);
}

// Bit i of the mask is set when input i has value 1. AllFour gives 1+2+4+8 = 15. EightInputs sets
// inputs 1 and 7, giving 2 + 128 = 130.
INSTANTIATE_TEST_SUITE_P(
    Codes, DocBatchTriggle,
    ::testing::Values(TriggleCase{"InputZero", {true, false, false, false}, "0,1;1,0;2,0;3,0;", 1},
                      TriggleCase{"AllFour", {true, true, true, true}, "0,1;1,1;2,1;3,1;", 15},
                      TriggleCase{"None", {false, false, false, false}, "0,0;1,0;2,0;3,0;", 0},
                      TriggleCase{"EightInputs", {false, true, false, false, false, false, false, true},
                                  "0,0;1,1;2,0;3,0;4,0;5,0;6,0;7,1;", 130}),
    [](const auto& info) { return std::string(info.param.name); });

// In "0,2;1,1;x;3,1,1;" only "1,1" adds a bit, giving 2. Value 2 does not count, and "x" and the
// three-field part are skipped. Input 40 adds no bit at all.
TEST(DocBatchTriggleMask, OnlyValueOneCountsAndOddPartsAreSkipped) {
    EXPECT_EQ(triggleMaskCode(QStringLiteral("0,2;1,1;x;3,1,1;")), 2);
    EXPECT_EQ(triggleMaskCode(QStringLiteral("40,1;")), 0);
}

// outputCode writes Set as value 1 and Reset as value 0 in "index,value;" form, leaves Untouched
// outputs out, and appends "#mode,hold". With every output untouched, only the tail "#0,1000"
// remains.
TEST(DocBatchOutput, BuildsAndTakesApart) {
    const QVector<OutputState> outs{OutputUntouched, OutputSet, OutputReset, OutputUntouched};
    const QString code = outputCode(outs, 1, 500);
    EXPECT_EQ(code, QStringLiteral("1,1;2,0;#1,500"));
    EXPECT_EQ(outputCode(QVector<OutputState>(4, OutputUntouched), 0, 1000), QStringLiteral("#0,1000"));

    // parseOutputCode returns the entries in code order, with mode and holdMs taken from the tail.
    // An empty error means the code was accepted.
    const OutputPlan plan = parseOutputCode(code);
    EXPECT_TRUE(plan.error.isEmpty());
    ASSERT_EQ(plan.entries.size(), 2);
    EXPECT_EQ(plan.entries[0].output, 1);
    EXPECT_EQ(plan.entries[0].value, 1);
    EXPECT_EQ(plan.entries[1].output, 2);
    EXPECT_EQ(plan.entries[1].value, 0);
    EXPECT_EQ(plan.mode, 1);
    EXPECT_EQ(plan.holdMs, 500);

    // applyOutputCode sets only the outputs named in the code. Output 1 is absent, so it keeps its
    // Untouched value, and mode and hold come back through the reference arguments.
    QVector<OutputState> pre(8, OutputUntouched);
    int mode = 0, hold = 0;
    applyOutputCode(QStringLiteral("0,1;#1,2000"), pre, mode, hold);
    EXPECT_EQ(pre[0], OutputSet);
    EXPECT_EQ(pre[1], OutputUntouched);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(hold, 2000);
}

// Holds one output code and whether parseOutputCode must reject it.
struct HoldCase {
    const char* name;
    const char* code;
    bool refused;
};

class DocBatchHold : public ::testing::TestWithParam<HoldCase> {};

// The devices take a 16-bit time: 70000 ms used to become 4464 ms.
TEST_P(DocBatchHold, LongPulsesAreRefusedNotCut) {
    // A rejected plan must carry an error and also no entries, so a caller cannot drive outputs
    // with a shortened time.
    const OutputPlan plan = parseOutputCode(QString::fromLatin1(GetParam().code));
    EXPECT_EQ(!plan.error.isEmpty(), GetParam().refused);
    if (GetParam().refused)
        EXPECT_TRUE(plan.entries.isEmpty());
}

// 65535 is the largest 16-bit value and passes, while 65536 is rejected. A time of 999999 passes
// under mode 0, because that mode ignores the time. Mode 5 with time 10 gives no error either.
INSTANTIATE_TEST_SUITE_P(Times, DocBatchHold,
                         ::testing::Values(HoldCase{"Largest", "0,1;#1,65535", false},
                                           HoldCase{"OneAbove", "0,1;#1,65536", true},
                                           HoldCase{"Entered", "0,1;#1,999999", true},
                                           HoldCase{"LevelModeIgnoresTime", "0,1;#0,999999", false},
                                           HoldCase{"UnknownModeDrivesNothing", "0,1;#5,10", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each entry of masks is one row's trigger mask. ordered switches between the single ordered pick
// and all-trigger mode, which is false here.
struct TriggerCase {
    const char* name;
    QVector<int> masks;
    bool ordered;
    QVector<int> words;   // one poll each
    QVector<int> started; // the row each poll starts, -1 none
};

class DocBatchPoll : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(DocBatchPoll, RowsStartOnTheChangeToTheirWord) {
    const TriggerCase& c = GetParam();
    // reset is called before the first poll, so every case starts with no remembered word.
    DocBatchTrigger t;
    t.reset();
    QVector<int> started;
    for (int w : c.words)
        started << t.poll(w, c.masks, c.ordered);
    EXPECT_EQ(started, c.started);
}

// In FirstPollOnlyRemembers, the first word 1 only records. Word 0 matches no row, the return to 1
// starts row 0, and repeated 1s are no change. In NoActiveInputStartsOnReturnToZero, the mask-0
// row starts when the word drops back to 0 and the mask-3 row starts when it rises to 3.
// OrderedCyclesRowsOfOneCode alternates between rows 0 and 2, which share mask 1.
INSTANTIATE_TEST_SUITE_P(
    Words, DocBatchPoll,
    ::testing::Values(TriggerCase{"FirstPollOnlyRemembers", {1}, true, {1, 0, 1, 1, 1}, {-1, -1, 0, -1, -1}},
                      TriggerCase{"SecondPollStarts", {1}, true, {0, 1, 1}, {-1, 0, -1}},
                      TriggerCase{"NoActiveInputStartsOnReturnToZero", {0, 3}, true, {3, 0, 3, 0}, {-1, 0, 1, 0}},
                      TriggerCase{"OrderedCyclesRowsOfOneCode", {1, 2, 1}, true, {0, 1, 0, 1, 0, 1, 0, 1},
                                  {-1, 0, -1, 2, -1, 0, -1, 2}},
                      TriggerCase{"OrderedSingleMatchAmongOthers", {1, 2, 1}, true, {0, 2, 0, 2}, {-1, 1, -1, 1}},
                      TriggerCase{"AllTriggerQueueKeepsOrder", {1, 2, 1}, false, {0, 1, 0, 1}, {-1, 0, -1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Word 1 matches rows 0, 2 and 3 of the masks {1,2,1,1}. The poll starts row 0 and queued() then
// reports 2. takeQueued takes the current row count: with 4 rows it yields row 2, but with 3 rows
// row 3 no longer exists, so it yields -1, and the queue is empty afterwards. After reset,
// previousWord is -1 again.
TEST(DocBatchPollQueue, AllTriggerQueuesTheRestAndDropsVanishedRows) {
    DocBatchTrigger t;
    t.reset();
    const QVector<int> masks{1, 2, 1, 1};
    t.poll(0, masks, false);
    EXPECT_EQ(t.poll(1, masks, false), 0);
    EXPECT_EQ(t.queued(), 2);
    EXPECT_EQ(t.takeQueued(4), 2);
    EXPECT_EQ(t.takeQueued(3), -1) << "row 3 was removed meanwhile";
    EXPECT_EQ(t.takeQueued(4), -1);
    t.poll(0, masks, true);
    t.reset();
    EXPECT_EQ(t.previousWord(), -1);
    EXPECT_EQ(t.poll(1, masks, true), -1) << "a new run's first poll only remembers";
}

// With three identical masks, the ordered pick goes 0 and then 1 on successive changes. After row
// 1's mask becomes 2, the last pick is not among the matches {0, 2}. The pick therefore starts
// again from the first match, and lastPicked follows it.
TEST(DocBatchPollQueue, OrderedPickNotAmongMatchesStartsAtTheFirst) {
    DocBatchTrigger t;
    t.reset();
    t.poll(0, {1, 1, 1}, true);
    EXPECT_EQ(t.poll(1, {1, 1, 1}, true), 0);
    t.poll(0, {1, 1, 1}, true);
    EXPECT_EQ(t.poll(1, {1, 1, 1}, true), 1);
    t.poll(0, {1, 2, 1}, true);
    // Row 1 changed its code: the pick restarts with the first match instead of row -1.
    EXPECT_EQ(t.poll(1, {1, 2, 1}, true), 0);
    EXPECT_EQ(t.lastPicked(), 0);
}

// Builds a batch with a given number of rows. Reading the checks below, each row's five strings
// are device, filepath, times, triggstr and outputstr. The non-ASCII file name checks that UTF-8
// text survives the round trip. allTrigger is written as triggletype=1.
DocBatchTemplate sampleBatch(int rows) {
    DocBatchTemplate t;
    t.allTrigger = true;
    t.autorun = true;
    for (int i = 0; i < rows; ++i)
        t.rows.push_back({QStringLiteral("0"), QStringLiteral("/tmp/零件%1.vxq").arg(i), QString::number(i),
                          QStringLiteral("0,1;1,1;2,1;3,1;"), QStringLiteral("#0,1000")});
    return t;
}

TEST(DocBatchFile, RoundTripAndReadableByConfigParser) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("batch.vxdoc"));
    ASSERT_TRUE(sampleBatch(2).write(path));

    const DocBatchTemplate back = DocBatchTemplate::read(path);
    EXPECT_TRUE(back.allTrigger);
    EXPECT_TRUE(back.autorun);
    // sampleBatch never sets outputenable, so it reads back false and configparser sees 0.
    EXPECT_FALSE(back.outputenable);
    ASSERT_EQ(back.rows.size(), 2);
    EXPECT_EQ(back.rows[1].filepath, QStringLiteral("/tmp/零件1.vxq"));
    EXPECT_EQ(back.rows[1].times, QStringLiteral("1"));

    // The file has a General section with docnum as the row count, plus one section per row,
    // numbered from 0.
    const QStringList lines = readWithConfigParser(path, "utf-8");
    if (lines.value(0) == QStringLiteral("<no python3>"))
        GTEST_SKIP() << "python3 missing";
    for (const char* want : {"General|triggletype|1", "General|autorun|1", "General|outputenable|0",
                             "General|docnum|2", "0|device|0", "1|filepath|/tmp/零件1.vxq",
                             "1|triggstr|0,1;1,1;2,1;3,1;", "1|outputstr|#0,1000"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(want))) << want << "\n" << lines.join('\n').toStdString();
}

// Writing 3 rows over a 5-row file leaves section [4] in place. read still stops at docnum, so the
// leftover sections never return as rows.
TEST(DocBatchFile, FewerRowsOverALongerFileReadByCount) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("batch.vxdoc"));
    ASSERT_TRUE(sampleBatch(5).write(path));
    ASSERT_TRUE(sampleBatch(3).write(path));
    EXPECT_EQ(DocBatchTemplate::read(path).rows.size(), 3);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[4]"));
}

// A batch with no rows is refused with exactly this message, and no file is created. Reading a
// missing file gives an empty template with allTrigger false.
TEST(DocBatchFile, EmptyBatchWritesNothingAndMissingFileReadsEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.vxdoc"));
    QString error;
    EXPECT_FALSE(DocBatchTemplate().write(path, &error));
    EXPECT_EQ(error, QStringLiteral("data error,save template file fail"));
    EXPECT_FALSE(QFile::exists(path));
    const DocBatchTemplate t = DocBatchTemplate::read(path);
    EXPECT_TRUE(t.rows.isEmpty());
    EXPECT_FALSE(t.allTrigger);
}

// The file says docnum=2 but holds only section [0], so read still makes 2 rows, the second with
// empty cells. writeOutputEnable changes that one key in the existing file and leaves filepath
// readable.
TEST(DocBatchFile, CountBeyondSectionsGivesEmptyCellsAndOutputEnableAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.vxdoc"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\ndocnum=2\n[0]\nfilepath=a.vxq\n");
    f.close();
    ASSERT_TRUE(DocBatchTemplate::writeOutputEnable(path, true));
    const DocBatchTemplate t = DocBatchTemplate::read(path);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0].filepath, QStringLiteral("a.vxq"));
    EXPECT_TRUE(t.rows[1].filepath.isEmpty());
    EXPECT_TRUE(t.outputenable);
}

// templateHasExactSuffix compares case-sensitively, while templateHasSuffix ignores case. An empty
// name matches neither.
TEST(ModeTemplateSuffix, FieldExactChooserAnyCase) {
    EXPECT_TRUE(templateHasExactSuffix(QStringLiteral("a.vxdoc"), QStringLiteral(".vxdoc")));
    EXPECT_FALSE(templateHasExactSuffix(QStringLiteral("a.VXDOC"), QStringLiteral(".vxdoc")));
    EXPECT_TRUE(templateHasSuffix(QStringLiteral("a.VXDOC"), QStringLiteral(".vxdoc")));
    EXPECT_FALSE(templateHasSuffix(QString(), QStringLiteral(".vxdoc")));
}

// Each row pairs a list of (entity name, checked) with a position text. averageStart has more
// digits than the file keeps, and the Chinese text exercises the GBK path.
AxisEntityTemplate sampleAxisEntities() {
    AxisEntityTemplate t;
    t.curAxis = 2;
    t.drawing = QStringLiteral("/data/图纸.vxq");
    t.axisUnit = QStringLiteral("度");
    t.absolute = true;
    t.positionMode = 1;
    t.averageStart = 0.1234567;
    t.averageEnd = 90;
    t.afterMark = true;
    t.zeroType = 1;
    t.zeroPosition = 2.5;
    t.rows = {{{{QStringLiteral("圆"), true}, {QStringLiteral("line"), false}}, QStringLiteral("0")},
              {{{QStringLiteral("圆"), false}, {QStringLiteral("line"), true}}, QStringLiteral("45")}};
    return t;
}

// The true flag selects the 884-board layout that this test reads back in GBK. read receives the
// drawing's entity names, and "new" has no stored state, so its check comes back false.
TEST(AxisEntityFile, GbkRoundTripOnAn884Board) {
    ASSERT_NE(QTextCodec::codecForName("GBK"), nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vxae"));
    ASSERT_TRUE(sampleAxisEntities().write(path, true));
    const AxisEntityTemplate t =
        AxisEntityTemplate::read(path, true, {QStringLiteral("圆"), QStringLiteral("line"), QStringLiteral("new")});
    EXPECT_EQ(t.curAxis, 2);
    EXPECT_EQ(t.drawing, QStringLiteral("/data/图纸.vxq"));
    EXPECT_EQ(t.axisUnit, QStringLiteral("度"));
    EXPECT_TRUE(t.absolute);
    EXPECT_EQ(t.positionMode, 1);
    // Doubles are written with six significant digits, so 0.1234567 is stored as 0.123457.
    EXPECT_DOUBLE_EQ(t.averageStart, 0.123457); // six significant digits
    EXPECT_TRUE(t.afterMark);
    EXPECT_EQ(t.zeroType, 1);
    EXPECT_DOUBLE_EQ(t.zeroPosition, 2.5);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_TRUE(t.rows[0].entities[0].second);
    EXPECT_FALSE(t.rows[0].entities[1].second);
    EXPECT_FALSE(t.rows[0].entities[2].second);
    EXPECT_TRUE(t.rows[1].entities[1].second);
    EXPECT_EQ(t.rows[1].position, QStringLiteral("45"));

    // The other program sees the GBK bytes and the keys as given.
    const QStringList lines = readWithConfigParser(path, "gbk");
    if (lines.value(0) == QStringLiteral("<no python3>"))
        GTEST_SKIP() << "python3 missing";
    // The keys keep exactly the spelling written, including "positonv" and the mixed-case
    // "curAxis". The drawing path sits in its own filepath section, and each row section stores a
    // check under its entity's name.
    for (const char* want : {"General|curAxis|2", "filepath|vxq|/data/图纸.vxq", "General|axisunit|度",
                             "General|absposition|1", "General|positionmode|1", "General|averagestart|0.123457",
                             "General|averageend|90", "General|aftermark|1", "General|zerotype|1",
                             "General|zeroposition|2.5", "General|entitynum|2", "1|positonv|45", "0|line|0"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(want))) << want << "\n" << lines.join('\n').toStdString();
}

// With the flag false, curAxis is not written. positionMode 0 leaves out averagestart and zeroType
// 2 leaves out zeroposition, while the equal-step keys are written, so equalAdd reads back.
// Reading with an empty name list gives rows with no entities, and curAxis defaults to 0.
TEST(AxisEntityFile, OtherBoardsIgnoreTheAxisAndModeKeysFollowTheMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vxae"));
    AxisEntityTemplate t = sampleAxisEntities();
    t.positionMode = 0;
    t.equalStart = 3;
    t.equalAdd = 1.5;
    t.zeroType = 2;
    ASSERT_TRUE(t.write(path, false));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("curAxis"));
    EXPECT_FALSE(bytes.contains("averagestart"));
    EXPECT_FALSE(bytes.contains("zeroposition"));
    const AxisEntityTemplate back = AxisEntityTemplate::read(path, true, {});
    EXPECT_EQ(back.curAxis, 0);
    EXPECT_DOUBLE_EQ(back.equalAdd, 1.5);
    EXPECT_EQ(back.rows.size(), 2);
    EXPECT_TRUE(back.rows[0].entities.isEmpty());
}

// The counters and targetChecked are written, and targetChecked is stored as "true" rather than 1,
// yet read leaves them empty and false. Only the settings keys round-trip.
TEST(AxisTwoStitchFile, KeysReadBackButNotTheCounters) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.vxas2"));
    AxisTwoStitchTemplate t;
    t.drawing = QStringLiteral("/d/拼接.vxq");
    t.axisOffset = 2;
    t.entityOffset = 0.5;
    t.stitchType = 1;
    t.stitchValue = 12.5;
    t.direction = 1;
    t.afterMark = 1;
    t.zeroType = 1;
    t.zeroX = -3;
    t.zeroY = 4.25;
    t.finishCounts = QStringLiteral("7");
    t.targetCounts = QStringLiteral("99999999");
    t.targetChecked = true;
    ASSERT_TRUE(t.write(path));
    const AxisTwoStitchTemplate back = AxisTwoStitchTemplate::read(path);
    EXPECT_EQ(back.drawing, t.drawing);
    EXPECT_EQ(back.stitchType, 1);
    EXPECT_DOUBLE_EQ(back.stitchValue, 12.5);
    EXPECT_DOUBLE_EQ(back.zeroY, 4.25);
    EXPECT_TRUE(back.finishCounts.isEmpty());
    EXPECT_FALSE(back.targetChecked);

    const QStringList lines = readWithConfigParser(path, "utf-8");
    if (lines.value(0) == QStringLiteral("<no python3>"))
        GTEST_SKIP() << "python3 missing";
    for (const char* want : {"path|vxq|/d/拼接.vxq", "General|axisoffset|2", "General|entityoffset|0.5",
                             "General|stitchtype|1", "General|stitchvalue|12.5", "General|direction|1",
                             "General|aftermark|1", "General|zerotype|1", "General|zeropositionx|-3",
                             "General|zeropositiony|4.25", "General|finishCounts|7",
                             "General|targetCounts|99999999", "General|targetChecked|true"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(want))) << want << "\n" << lines.join('\n').toStdString();
}

} // namespace
