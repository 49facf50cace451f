// Broken and foreign vxq files: every read ends with a clear answer and a reason, never a crash;
// a failed save leaves the old file as it was.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"
#include "tests/exchange/dxf_fixture.h"
#include "vxq_fixture.h"

namespace {

using dxftest::kBinarySentinel;

using vxqtest::fileBytes;

// Truncates and writes raw bytes, so each test can hand the reader a file cut or altered at an
// exact offset.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Binary groups.
std::string bs(int c, const std::string& v) {
    // The tests search for these bytes inside files made by the vxq writer, so this fixture and
    // the writer must encode a group the same way.
    return dxftest::binText(c, v);
}
std::string bi(int c, int v) {
    return dxftest::binInt(c, v);
}
std::string bd(int c, double v) {
    return dxftest::binReal(c, v);
}

// Each test gets its own temporary folder; load keeps the reader alive after the read so its error
// text and issue lists can be inspected.
class VxqMalformed : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    // A small but complete drawing in the given form.
    std::string sample(bool binary) {
        const std::string bytes =
            vxqtest::writeSmallDrawing(path(binary ? "sample.vxq" : "sample.txt.vxq"), binary);
        EXPECT_FALSE(bytes.empty());
        return bytes;
    }

    // Reads bytes as a file; the store and the reader's verdict stay for inspection.
    bool load(const std::string& bytes) {
        const std::string p = path("in.vxq");
        writeAll(p, bytes);
        // A fresh store per load, so records from an earlier load in the same test are not counted
        // again.
        store = vxqRecordStore();
        rw.reset(new vxqRW(p.c_str()));
        return rw->read(&store, true);
    }

    QTemporaryDir dir;
    vxqRecordStore store;
    std::unique_ptr<vxqRW> rw;
};

TEST_F(VxqMalformed, MissingEndRecordFailsAfterEveryCallback) {
    const std::string full = sample(true);
    // The binary file ends with the end record: code 0 in two bytes, then EOF and a zero byte;
    // dropping those six bytes leaves every section complete but no end.
    ASSERT_EQ(full.substr(full.size() - 6), std::string("\0\0EOF\0", 6));
    EXPECT_FALSE(load(full.substr(0, full.size() - 6)));
    EXPECT_NE(rw->errorText().find("EOF"), std::string::npos) << rw->errorText();
    // All three entities and the pen still reach the store: they were handed on before the read
    // failed, and only the missing end makes the result false.
    EXPECT_EQ(store.entities.size(), 3u);
    EXPECT_EQ(store.laserParams.size(), 1u);
}

TEST_F(VxqMalformed, CodeWithoutTypeStopsTheBinaryRead) {
    std::string full = sample(true);
    // Put a group 10532 in front of the first entity.
    const std::string at = bs(0, "LINE");
    const std::size_t pos = full.find(at);
    ASSERT_NE(pos, std::string::npos);
    // 10532 has no type in the group table, so the binary reader cannot know how many bytes its
    // value takes.
    full.insert(pos + at.size(), bi(10532, 1));
    EXPECT_FALSE(load(full));
    // The reason must give the byte offset where the inserted group starts, right after the LINE
    // marker, and the code itself.
    const std::string place = "at byte offset " + std::to_string(pos + at.size()) + " (group code 10532)";
    EXPECT_NE(rw->errorText().find(place), std::string::npos) << rw->errorText();
    EXPECT_NE(rw->errorText().find("record LINE"), std::string::npos) << rw->errorText();
    EXPECT_TRUE(store.entities.empty()); // the line was cut short and not handed on
    EXPECT_TRUE(store.laserParams.empty());
}

TEST_F(VxqMalformed, CodeWithoutTypeIsTextInTheTextForm) {
    std::string full = sample(false);
    const std::size_t pos = full.find("  0\nLINE\n");
    ASSERT_NE(pos, std::string::npos);
    // pos + 9 is just past the nine characters of "  0\nLINE\n"; in the text form a value is its
    // own line, so the unknown code is read as text and the read goes on.
    full.insert(pos + 9, "10532\nwhatever\n");
    EXPECT_TRUE(load(full)) << rw->errorText();
    EXPECT_EQ(store.entities.size(), 3u);
}

// Numbers too long for their kind once overflowed while they were read; now the read stops there.
TEST_F(VxqMalformed, NumbersOutOfRangeStopTheTextRead) {
    // The first code fits no integer; the second value is one below the smallest 64-bit integer,
    // given to code 62, an Int32 code in the group table.
    const struct {
        const char* name;
        const char* inserted;
        const char* reason;
    } cases[] = {
        {"group code", "99999999999999999999\nx\n", "group code is out of range"},
        {"integer", " 62\n-9223372036854775809\n", "integer of group code 62 is out of range"},
    };
    for (const auto& c : cases) {
        std::string full = sample(false);
        const std::size_t pos = full.find("  0\nLINE\n");
        ASSERT_NE(pos, std::string::npos);
        full.insert(pos + 9, c.inserted);
        EXPECT_FALSE(load(full)) << c.name;
        EXPECT_NE(rw->errorText().find(c.reason), std::string::npos) << c.name << ": " << rw->errorText();
    }
}

TEST_F(VxqMalformed, CodeWithoutTypeInsideTheLaserParameters) {
    std::string full = sample(true);
    const std::string at = bs(2, "LASERPARAM");
    const std::size_t pos = full.find(at);
    ASSERT_NE(pos, std::string::npos);
    // The new group lands right after the pen's name group (10531 "p"), inside the pen's values.
    full.insert(pos + at.size() + bs(10531, "p").size(), bi(10540, 1));
    EXPECT_FALSE(load(full));
    EXPECT_NE(rw->errorText().find("cannot be read"), std::string::npos) << rw->errorText();
    // The laser parameters are dropped while the three entities are still read.
    EXPECT_TRUE(store.laserParams.empty());
    EXPECT_EQ(store.entities.size(), 3u);
}

TEST_F(VxqMalformed, HugeCountsAreNoProblem) {
    std::string full = sample(true);
    const std::string ents = bs(0, "SECTION") + bs(2, "ENTITIES");
    const std::size_t pos = full.find(ents);
    ASSERT_NE(pos, std::string::npos);
    // 0x7FFFFFFF is the largest int32; each record below claims that many loops, vertices, knots
    // or points but carries at most one, so the store ends with these six records plus the
    // sample's three.
    const int huge = 0x7FFFFFFF;
    std::string records;
    records += bs(0, "COMBINE") + bi(91, huge) + bi(92, 0) + bi(93, huge) + bi(72, 1) + bs(0, "LINE") +
               bi(20001, 0) + bi(97, 0) + bi(98, 0);
    records += bs(0, "LWPOLYLINE") + bi(90, huge) + bi(70, 0) + bd(43, 0) + bd(10, 1) + bd(20, 2);
    records += bs(0, "SPLINE") + bi(72, huge) + bi(73, huge) + bi(74, huge) + bd(40, 0);
    records += bs(0, "LEADER") + bi(76, huge) + bd(10, 0) + bd(20, 0);
    // HATCHVXQ also gets a negative count, -5, for code 91.
    records += bs(0, "HATCHVXQ") + bi(91, -5) + bi(92, 0) + bi(93, huge) + bi(72, 6) + bi(90, huge) +
               bi(70, 1) + bi(20000, 0) + bi(97, 0) + bi(98, 0);
    records += bs(0, "LUOXUANXIAN") + bi(91, huge) + bi(98, 0);
    full.insert(pos + ents.size(), records);
    ASSERT_TRUE(load(full)) << rw->errorText();
    ASSERT_EQ(store.entities.size(), 9u);
    const auto& cb = static_cast<const DRW_Combine&>(*store.entities[0]);
    // Only the one loop actually present is kept, and the polyline keeps its one vertex.
    EXPECT_EQ(cb.looplist.size(), 1u);
    EXPECT_EQ(static_cast<const DRW_LWPolyline&>(*store.entities[1]).vertlist.size(), 1u);
}

TEST_F(VxqMalformed, ShortFileIsReadAsTextAndFails) {
    // Ten bytes of the 22-byte binary sentinel are not recognized as binary, so the file is taken
    // as text and fails; an empty file fails too.
    EXPECT_FALSE(load(kBinarySentinel.substr(0, 10)));
    EXPECT_FALSE(rw->isBinary());
    EXPECT_FALSE(rw->errorText().empty());
    EXPECT_FALSE(load(""));
}

TEST_F(VxqMalformed, LaserValueThatIsNoNumberIsReported) {
    std::string t = "  0\nSECTION\n  2\nLASERPARAM\n10531\npen\n";
    for (int c = 10502; c <= 10530; ++c)
        t += std::to_string(c) + "\n" + (c == 10508 ? "fast" : "2.5") + "\n";
    t += "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\nabc\n  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(load(t)) << rw->errorText();
    ASSERT_EQ(store.laserParams.size(), 1u);
    const DRW_VariantList& pen = store.laserParams[0].penParams.at(0);
    EXPECT_TRUE(std::isnan(pen.at(7).d())); // 10508
    // Index 6, code 10507, keeps its number.
    EXPECT_EQ(pen.at(6).d(), 2.5);
    // One laser issue, and two number issues: the word in the pen and the word given as the
    // point's x.
    ASSERT_EQ(rw->laserParamIssues().size(), 1u);
    ASSERT_EQ(rw->numberIssues().size(), 2u);
    // Each issue names the line of the value, counted here from the text itself.
    auto lineOf = [&t](const char* value) {
        const std::size_t at = t.find(std::string("\n") + value + "\n");
        // Counts the newlines up to and including the one before the value, plus one, giving the
        // value's line number counted from 1.
        return "line " + std::to_string(std::count(t.begin(), t.begin() + at + 1, '\n') + 1) + ": ";
    };
    // rfind with position 0 returns 0 only when the message starts with the line and group prefix.
    EXPECT_EQ(rw->numberIssues()[0].rfind(lineOf("fast") + "group 10508", 0), 0u) << rw->numberIssues()[0];
    EXPECT_NE(rw->numberIssues()[0].find("fast"), std::string::npos);
    // Outside the laser parameters such a value reads as 0, and is still reported.
    EXPECT_EQ(static_cast<const DRW_Point&>(*store.entities.at(0)).basePoint.x, 0.0);
    EXPECT_EQ(rw->numberIssues()[1].rfind(lineOf("abc") + "group 10", 0), 0u) << rw->numberIssues()[1];
}

TEST_F(VxqMalformed, NoInterfaceOrNoFile) {
    // Neither a store nor the file exists; both reads fail, and the second names the failure to
    // open.
    vxqRW none(path("none.vxq").c_str());
    EXPECT_FALSE(none.read(nullptr, true));
    vxqRecordStore s;
    EXPECT_FALSE(none.read(&s, true));
    EXPECT_NE(none.errorText().find("open"), std::string::npos);
}

// A disk that fills up while saving: the write fails and the old file keeps its bytes.
TEST_F(VxqMalformed, FullDiskLeavesTheOldFile) {
    const std::string target = path("keep.vxq");
    writeAll(target, "old contents");
    // The file-size limit is set in a child process, so it does not reach the test runner.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        vxqRecordStore s;
        // 2000 lines are written in binary under a 4096-byte limit; the child reports success only
        // if the write fails and gives an error text.
        for (int k = 0; k < 2000; ++k)
            s.entities.push_back(std::make_shared<DRW_Line>());
        vxqRW w(target.c_str());
        s.setWriter(&w);
        const bool ok = w.write(&s, AC1021, true);
        // Exit code 0 means a failed write with a reason; _exit leaves the child without running
        // the test framework's teardown.
        _exit(!ok && !w.errorText().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The target still holds its old bytes after the failed save.
    EXPECT_EQ(fileBytes(target), "old contents");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.vxq"});
}

TEST_F(VxqMalformed, SuccessfulSaveReplacesTheOldFileAndKeepsItsMode) {
    const std::string target = path("keep.vxq");
    writeAll(target, "old contents");
    // Mode 0640 on the old file shows whether the saved file takes over its permissions.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    vxqRecordStore s;
    vxqRW w(target.c_str());
    s.setWriter(&w);
    ASSERT_TRUE(w.write(&s, AC1021, true));
    // The first 22 bytes are now the binary sentinel, so the new content replaced the old.
    EXPECT_EQ(fileBytes(target).substr(0, 22), kBinarySentinel);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.vxq"});
}

TEST_F(VxqMalformed, SavingOverALinkReplacesTheFileItPointsAt) {
    const std::string real = path("real.vxq");
    const std::string link = path("link.vxq");
    writeAll(real, "old");
    // link.vxq points at real.vxq; after the save the link must still be a link, and the new bytes
    // land in the file it names.
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    vxqRecordStore s;
    vxqRW w(link.c_str());
    s.setWriter(&w);
    ASSERT_TRUE(w.write(&s, AC1021, true)) << w.errorText();
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fileBytes(real).substr(0, 22), kBinarySentinel);
}

} // namespace
