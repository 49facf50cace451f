// Broken and foreign vxq files: every read ends with a clear answer and a reason, never a crash;
// a failed save leaves the old file as it was.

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

namespace {

const char kSentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ',  'B',  'i', 'n',
                            'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 26,  0};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Binary groups.
std::string code(int c) {
    return std::string{static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF)};
}
std::string bs(int c, const std::string& v) {
    return code(c) + v + std::string(1, '\0');
}
std::string bi(int c, int v) {
    std::string s = code(c);
    for (int k = 0; k < 4; ++k)
        s += static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF);
    return s;
}
std::string bd(int c, double v) {
    std::string s = code(c);
    char b[8];
    std::memcpy(b, &v, 8);
    return s + std::string(b, 8);
}

class VxqMalformed : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    // A small but complete drawing in the given form.
    std::string sample(bool binary) {
        vxqRecordStore s;
        auto line = std::make_shared<DRW_Line>();
        line->secPoint = DRW_Coord(1, 2, 0);
        auto combine = std::make_shared<DRW_Combine>();
        auto loop = std::make_shared<DRW_HatchLoop>(0);
        loop->objlist.push_back(std::make_shared<DRW_Circle>());
        combine->appendLoop(loop);
        auto text = std::make_shared<DRW_MTextVxq>();
        text->text = "abc";
        text->varItems.push_back({DRW_Variant(10001, 1), DRW_Variant(10002, "x"), DRW_Variant(10033, "")});
        s.entities = {line, combine, text};
        DRW_LaserParam lp;
        DRW_VariantList pen{DRW_Variant(10531, "p")};
        for (int c = 10502; c <= 10530; ++c)
            pen.emplace_back(c, 1.0);
        lp.penParams.push_back(pen);
        s.laserParams.push_back(lp);
        const std::string p = path(binary ? "sample.vxq" : "sample.txt.vxq");
        vxqRW rw(p.c_str());
        s.setWriter(&rw);
        EXPECT_TRUE(rw.write(&s, AC1021, binary));
        return readAll(p);
    }

    // Reads bytes as a file; the store and the reader's verdict stay for inspection.
    bool load(const std::string& bytes) {
        const std::string p = path("in.vxq");
        writeAll(p, bytes);
        store = vxqRecordStore();
        rw.reset(new vxqRW(p.c_str()));
        return rw->read(&store, true);
    }

    QTemporaryDir dir;
    vxqRecordStore store;
    std::unique_ptr<vxqRW> rw;
};

TEST_F(VxqMalformed, TruncatedFilesFailWithAReason) {
    for (bool binary : {true, false}) {
        const std::string full = sample(binary);
        ASSERT_TRUE(load(full)) << rw->errorText();
        for (std::size_t cut = 0; cut < full.size(); cut += (cut < 64 || cut + 64 > full.size()) ? 1 : 53) {
            // A file that lost only what ends its last value ("EOF" without its line end or its
            // zero byte) is complete.
            const bool complete = cut == full.size() - 1;
            SCOPED_TRACE(std::to_string(cut) + (binary ? " binary" : " text"));
            EXPECT_EQ(load(full.substr(0, cut)), complete);
            if (!complete)
                EXPECT_FALSE(rw->errorText().empty());
        }
    }
}

TEST_F(VxqMalformed, MissingEndRecordFailsAfterEveryCallback) {
    const std::string full = sample(true);
    ASSERT_EQ(full.substr(full.size() - 6), std::string("\0\0EOF\0", 6));
    EXPECT_FALSE(load(full.substr(0, full.size() - 6)));
    EXPECT_NE(rw->errorText().find("EOF"), std::string::npos) << rw->errorText();
    EXPECT_EQ(store.entities.size(), 3u);
    EXPECT_EQ(store.laserParams.size(), 1u);
}

TEST_F(VxqMalformed, CodeWithoutTypeStopsTheBinaryRead) {
    std::string full = sample(true);
    // Put a group 10532 in front of the first entity.
    const std::string at = bs(0, "LINE");
    const std::size_t pos = full.find(at);
    ASSERT_NE(pos, std::string::npos);
    full.insert(pos + at.size(), bi(10532, 1));
    EXPECT_FALSE(load(full));
    EXPECT_NE(rw->errorText().find("10532"), std::string::npos) << rw->errorText();
    EXPECT_TRUE(store.entities.empty()); // the line was cut short and not handed on
    EXPECT_TRUE(store.laserParams.empty());
}

TEST_F(VxqMalformed, CodeWithoutTypeIsTextInTheTextForm) {
    std::string full = sample(false);
    const std::size_t pos = full.find("  0\nLINE\n");
    ASSERT_NE(pos, std::string::npos);
    full.insert(pos + 9, "10532\nwhatever\n");
    EXPECT_TRUE(load(full)) << rw->errorText();
    EXPECT_EQ(store.entities.size(), 3u);
}

TEST_F(VxqMalformed, CodeWithoutTypeInsideTheLaserParameters) {
    std::string full = sample(true);
    const std::string at = bs(2, "LASERPARAM");
    const std::size_t pos = full.find(at);
    ASSERT_NE(pos, std::string::npos);
    full.insert(pos + at.size() + bs(10531, "p").size(), bi(10540, 1));
    EXPECT_FALSE(load(full));
    EXPECT_NE(rw->errorText().find("cannot be read"), std::string::npos) << rw->errorText();
    EXPECT_TRUE(store.laserParams.empty());
    EXPECT_EQ(store.entities.size(), 3u);
}

TEST_F(VxqMalformed, HugeCountsAreNoProblem) {
    std::string full = sample(true);
    const std::string ents = bs(0, "SECTION") + bs(2, "ENTITIES");
    const std::size_t pos = full.find(ents);
    ASSERT_NE(pos, std::string::npos);
    const int huge = 0x7FFFFFFF;
    std::string records;
    records += bs(0, "COMBINE") + bi(91, huge) + bi(92, 0) + bi(93, huge) + bi(72, 1) + bs(0, "LINE") +
               bi(20001, 0) + bi(97, 0) + bi(98, 0);
    records += bs(0, "LWPOLYLINE") + bi(90, huge) + bi(70, 0) + bd(43, 0) + bd(10, 1) + bd(20, 2);
    records += bs(0, "SPLINE") + bi(72, huge) + bi(73, huge) + bi(74, huge) + bd(40, 0);
    records += bs(0, "LEADER") + bi(76, huge) + bd(10, 0) + bd(20, 0);
    records += bs(0, "HATCHVXQ") + bi(91, -5) + bi(92, 0) + bi(93, huge) + bi(72, 6) + bi(90, huge) +
               bi(70, 1) + bi(20000, 0) + bi(97, 0) + bi(98, 0);
    records += bs(0, "LUOXUANXIAN") + bi(91, huge) + bi(98, 0);
    full.insert(pos + ents.size(), records);
    ASSERT_TRUE(load(full)) << rw->errorText();
    ASSERT_EQ(store.entities.size(), 9u);
    const auto& cb = static_cast<const DRW_Combine&>(*store.entities[0]);
    EXPECT_EQ(cb.looplist.size(), 1u);
    EXPECT_EQ(static_cast<const DRW_LWPolyline&>(*store.entities[1]).vertlist.size(), 1u);
}

TEST_F(VxqMalformed, ShortFileIsReadAsTextAndFails) {
    EXPECT_FALSE(load(std::string(kSentinel, 10)));
    EXPECT_FALSE(rw->isBinary());
    EXPECT_FALSE(rw->errorText().empty());
    EXPECT_FALSE(load(""));
}

TEST_F(VxqMalformed, TextWithCarriageReturnsAndForeignSections) {
    std::string t = "999\r\nfirst\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$CLAYER\r\n  8\r\nA\r\n"
                    "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nCLASSES\r\n  0\r\nCLASS\r\n  1\r\nX\r\n"
                    "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTHUMBNAIL\r\n 90\r\n1\r\n  0\r\nENDSEC\r\n"
                    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                    "  0\r\nMTEXT\r\n  1\r\nskipped\r\n  0\r\nHATCH\r\n  2\r\nSOLID\r\n"
                    "  0\r\nPOINT\r\n  8\r\nLayer A\r\n 10\r\n1.5\r\n999\r\nlater\r\n"
                    "  0\r\nENDSEC\r\n  0\r\nEOF";
    ASSERT_TRUE(load(t)) << rw->errorText();
    ASSERT_EQ(store.entities.size(), 1u);
    EXPECT_EQ(store.entities[0]->layer, "Layer A");
    EXPECT_EQ(static_cast<const DRW_Point&>(*store.entities[0]).basePoint.x, 1.5);
    EXPECT_EQ(store.header.getComments(), "first");
}

TEST_F(VxqMalformed, SectionInsideHeaderFails) {
    const std::string t = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  0\nSECTION\n  0\nEOF\n";
    EXPECT_FALSE(load(t));
    EXPECT_FALSE(store.hasHeader);
    EXPECT_NE(rw->errorText().find("HEADER"), std::string::npos);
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
    EXPECT_EQ(pen.at(6).d(), 2.5);
    ASSERT_EQ(rw->laserParamIssues().size(), 1u);
    ASSERT_EQ(rw->numberIssues().size(), 2u);
    EXPECT_NE(rw->numberIssues()[0].find("fast"), std::string::npos);
    // Outside the laser parameters such a value reads as 0, and is still reported.
    EXPECT_EQ(static_cast<const DRW_Point&>(*store.entities.at(0)).basePoint.x, 0.0);
    EXPECT_NE(rw->numberIssues()[1].find("abc"), std::string::npos);
}

TEST_F(VxqMalformed, NoInterfaceOrNoFile) {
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
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        vxqRecordStore s;
        for (int k = 0; k < 2000; ++k)
            s.entities.push_back(std::make_shared<DRW_Line>());
        vxqRW w(target.c_str());
        s.setWriter(&w);
        const bool ok = w.write(&s, AC1021, true);
        _exit(!ok && !w.errorText().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readAll(target), "old contents");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.vxq"});
}

TEST_F(VxqMalformed, SuccessfulSaveReplacesTheOldFileAndKeepsItsMode) {
    const std::string target = path("keep.vxq");
    writeAll(target, "old contents");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    vxqRecordStore s;
    vxqRW w(target.c_str());
    s.setWriter(&w);
    ASSERT_TRUE(w.write(&s, AC1021, true));
    EXPECT_EQ(readAll(target).substr(0, 22), std::string(kSentinel, 22));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.vxq"});
}

TEST_F(VxqMalformed, SavingOverALinkReplacesTheFileItPointsAt) {
    const std::string real = path("real.vxq");
    const std::string link = path("link.vxq");
    writeAll(real, "old");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    vxqRecordStore s;
    vxqRW w(link.c_str());
    s.setWriter(&w);
    ASSERT_TRUE(w.write(&s, AC1021, true)) << w.errorText();
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readAll(real).substr(0, 22), std::string(kSentinel, 22));
}

} // namespace
