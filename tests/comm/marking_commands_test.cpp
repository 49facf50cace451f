// The marking and preview commands through the controller, a PLC on loopback asking and a
// recording host standing in for the drawing and the control card.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtMath>

#include "engine/base/dv_system.h"

#include "comm/cmd_marking.h"
#include "comm/pars_controller.h"
#include "support/comm_env.h"

using comm_test::PlcLink;
using comm_test::readQuiet;

namespace {

// RecordingHost answers each marking call with startCode if any requested name is in objects, and
// with 2 otherwise. It records every call as a string and keeps the last placement list for the
// tests to inspect.
class RecordingHost : public RemoteMarkingHost {
public:
    bool hasActiveDrawing() const override { return drawing; }
    int markActiveDrawing() override {
        calls << "mark";
        return startCode;
    }
    // For example, names a and b include "a", so the call returns startCode 0. Name "x" returns 2,
    // which the controller sends back as ERR 2.
    int markNamedObjects(const QStringList& names) override {
        calls << "named:" + names.join('|');
        for (const QString& n : names)
            if (objects.contains(n))
                return startCode;
        return 2;
    }
    int markPlacedCopies(const QVector<RemotePlacement>& p) override {
        placements = p;
        calls << "copies";
        for (const RemotePlacement& r : p)
            if (objects.contains(r.name))
                return startCode;
        return 2;
    }
    void startRedLightPreview() override { calls << "preview"; }
    // pointPreview returns drawing, and rectanglePreview returns 0 or 8. Both follow the drawing
    // flag, so clearing it makes either preview fail.
    bool pointPreview(double x, double y) override {
        calls << QString("point:%1,%2").arg(x).arg(y);
        return drawing;
    }
    int rectanglePreview(double w, double h, double x, double y) override {
        calls << QString("rect:%1,%2,%3,%4").arg(w).arg(h).arg(x).arg(y);
        return drawing ? 0 : 8;
    }
    void stopAll() override { calls << "stop"; }
    bool isMarkRunning() const override { return running; }
    bool isWorkingDlgVisible() const override { return dialogUp; }
    int workingDlgMode() const override { return dialogMode; }
    bool isModuleBusy() const override { return false; }
    int markMode() const override { return mode; }
    // setMarkMode stores the value that markMode reports. RepliesTable relies on this to see the
    // mode that SMKM,x left behind.
    void setMarkMode(int m) override { mode = m; }
    void setWorkingDlgMode(int m) override { calls << QString("dialog:%1").arg(m); }
    // Only the file name and the mode are recorded, so expectations do not depend on the temporary
    // folder path. If templatesRun is false, the start is reported as taken by nothing.
    bool startTemplate(const QString& path, int m) override {
        calls << QString("template:%1:%2").arg(QFileInfo(path).fileName()).arg(m);
        return templatesRun;
    }
    bool templatesRun = true;

    bool drawing = true;
    bool running = false;
    bool dialogUp = false;
    int dialogMode = 0;
    // mode starts at 2, which is what a bare SMKM reads back.
    int mode = 2;
    int startCode = 0;
    QStringList objects{"a", "b"};
    QStringList calls;
    QVector<RemotePlacement> placements;
};

class MarkingCommands : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteMarkingHost::install(&host);
        ASSERT_TRUE(link.ok);
    }
    void TearDown() override { RemoteMarkingHost::install(nullptr); }
    RecordingHost host;
    PlcLink link;
};

TEST_F(MarkingCommands, RepliesTable) {
    struct Case {
        const char* name;
        QByteArray request;
        QByteArray reply;
        QString call; // the host call made last, empty for none
    };
    const Case cases[] = {
        {"names, empty part ignored", "[OMRK,a,,b]", "[OMRK,a,,b]", "named:a|b"},
        {"no names", "[OMRK]", "[ERR,2]", ""},
        {"names not found", "[OMRK,x]", "[ERR,2]", "named:x"},
        {"ORMM part count wrong", "[ORMM,2,a,10,20,90]", "[ERR,11]", ""},
        {"ORMM too short", "[ORMM,1,a,10]", "[ERR,9]", ""},
        {"ORMM not a number", "[ORMM,1,a,1x,20,90]", "[ERR,11]", ""},
        {"PRMM count not a number", "[PRMM,a,two,0,0,0]", "[ERR,11]", ""},
        {"PPRV", "[PPRV,1.5,-2]", "[PPRV,1.5,-2]", "point:1.5,-2"},
        {"PPRV one number", "[PPRV,1.5]", "[ERR,9]", ""},
        {"RPRV zero width", "[RPRV,0,10,5,5]", "[ERR,9]", ""},
        {"RPRV", "[RPRV,10,10,5,5]", "[RPRV,10,10,5,5]", "rect:10,10,5,5"},
        {"SMKM reads", "[SMKM]", "[SMKM,2]", ""},
        {"SMKM too high", "[SMKM,4]", "[ERR,9]", ""},
        {"SMKM text is single", "[SMKM,x]", "[SMKM,0]", ""},
        {"FPRV", "[FPRV]", "[FPRV]", "preview"},
        {"FSTP", "[FSTP]", "[FSTP]", "stop"},
        {"MKST idle", "[MKST]", "[MKST,0]", ""},
    };
    // Each case clears calls first. The expected call is then compared with the last recorded
    // call, or with empty if none was made.
    for (const Case& c : cases) {
        host.calls.clear();
        EXPECT_EQ(link.exchange(c.request), c.reply) << c.name;
        EXPECT_EQ(host.calls.isEmpty() ? QString() : host.calls.last(), c.call) << c.name;
        // Finishing any pending run after each case keeps a started run from affecting the next
        // case. readQuiet then drains the mark-end frame from the PLC side, so it cannot turn up
        // in the next exchange's reply.
        ParsController::instance()->onAsyncFinished(true);
        readQuiet(link.peer, 50, 300); // a mark-end sign of a started run
    }
    // SMKM,x is answered SMKM,0 and leaves the host mode at 0. It is the last mode change in the
    // table.
    EXPECT_EQ(host.mode, 0);
}

TEST_F(MarkingCommands, PlacedCopies) {
    // One copy of "a" at x 10, y 20 with an angle of 90 degrees. The host receives the angle in
    // radians, so 90 arrives as pi/2.
    EXPECT_EQ(link.exchange("[ORMM,1,a,10,20,90]"), "[ORMM,1,a,10,20,90]");
    ASSERT_EQ(host.placements.size(), 1);
    EXPECT_EQ(host.placements[0].name, "a");
    EXPECT_DOUBLE_EQ(host.placements[0].x, 10);
    EXPECT_DOUBLE_EQ(host.placements[0].y, 20);
    EXPECT_DOUBLE_EQ(host.placements[0].angle, M_PI / 2);
    ParsController::instance()->onAsyncFinished(true);
    // A successful finish sends [MRKE] to the PLC without being asked.
    EXPECT_EQ(readQuiet(link.peer), "[MRKE]");

    // After the name and the count of 2, each copy takes three numbers: (0,0,0) and (50,0,180).
    // The second copy therefore lands at x 50 with angle pi.
    EXPECT_EQ(link.exchange("[PRMM,a,2,0,0,0,50,0,180]"), "[PRMM,a,2,0,0,0,50,0,180]");
    ASSERT_EQ(host.placements.size(), 2);
    EXPECT_EQ(host.placements[1].name, "a");
    EXPECT_DOUBLE_EQ(host.placements[1].x, 50);
    EXPECT_DOUBLE_EQ(host.placements[1].angle, M_PI);
    ParsController::instance()->onAsyncFinished(false);
    // A failed finish sends ERR 12 in place of [MRKE].
    EXPECT_EQ(readQuiet(link.peer), "[ERR,12]");

    // An unknown object gets ERR 2. Without a drawing, the same valid ORMM that succeeded above
    // gets ERR 8.
    EXPECT_EQ(link.exchange("[PRMM,zz,1,0,0,0]"), "[ERR,2]");
    host.drawing = false;
    EXPECT_EQ(link.exchange("[ORMM,1,a,10,20,90]"), "[ERR,8]");
}

// While a mark runs, both commands are refused with ERR 4 before any host call. No asynchronous
// run is left pending for a later finish to report.
TEST_F(MarkingCommands, BusyMachineIsNotTouched) {
    host.running = true;
    EXPECT_EQ(link.exchange("[FMRK]"), "[ERR,4]");
    EXPECT_EQ(link.exchange("[OMRK,a]"), "[ERR,4]");
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(ParsController::instance()->hasPendingAsync());
}

TEST_F(MarkingCommands, RunStateFollowsTheWorkingDialog) {
    host.dialogUp = true;
    const struct {
        int dialogMode;
        QByteArray reply;
    } cases[] = {{0, "[MKST,1]"}, {3, "[MKST,1]"}, {1, "[MKST,2]"}, {2, "[MKST,2]"}, {7, "[ERR,8]"}};
    for (const auto& c : cases) {
        host.dialogMode = c.dialogMode;
        EXPECT_EQ(link.exchange("[MKST]"), c.reply) << c.dialogMode;
    }
}

TEST_F(MarkingCommands, ExportedEntriesNeedNoChannel) {
    // The exported entries return bare numbers instead of replies. ormmMark accepts its text
    // wrapped in brackets, returns 1 when the count 2 does not match one copy, and returns 9 for
    // "1,b" because it is too short.
    EXPECT_EQ(ormmMark("[1,b,1,2,0]"), 0);
    ASSERT_EQ(host.placements.size(), 1);
    EXPECT_EQ(host.placements[0].name, "b");
    EXPECT_EQ(ormmMark("[2,b,1,2,0]"), 1);
    EXPECT_EQ(ormmMark("1,b"), 9);
    // prmmMark places one copy of "a" at (3,4). Its placement replaces the list kept by the host,
    // so index 0 now has y 4.
    EXPECT_EQ(prmmMark("a,1,3,4,90"), 0);
    EXPECT_DOUBLE_EQ(host.placements[0].y, 4);
    EXPECT_EQ(prmmMark("a,x,3,4,90"), 1);
    EXPECT_EQ(markEntityByName({"zz"}), 2);
    EXPECT_EQ(markEntityByName({"a"}), 0);
    EXPECT_FALSE(ParsController::instance()->hasPendingAsync());
    // Nothing was written to the PLC.
    EXPECT_EQ(readQuiet(link.peer, 50, 300), "");
}

// Template files come only from the job folder; the module starts after the echo.
TEST_F(MarkingCommands, TemplateFilesStayInTheJobFolder) {
    // The job folder holds job.vxbz, a subfolder with two.vxbz, and link.vxbz, which is a symbolic
    // link to a file in a second temporary folder. That second folder lies outside the job folder.
    QTemporaryDir jobs;
    ASSERT_TRUE(jobs.isValid());
    QDir(jobs.path()).mkdir("sub");
    for (const char* f : {"job.vxbz", "sub/two.vxbz"}) {
        QFile file(jobs.path() + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir outside;
    QFile secret(outside.path() + "/secret.vxbz");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    QFile::link(secret.fileName(), jobs.path() + "/link.vxbz");
    // The data folder setting now points at the job folder, so every AMRK and APRV name is
    // resolved against it.
    DV_System::instance()->setLaserParam("remote", "datafolder", jobs.path());

    const struct {
        const char* name;
        QByteArray request;
        QByteArray reply;
    } cases[] = {
        {"no file", "[AMRK]", "[ERR,9]"},
        {"missing", "[AMRK,none.vxbz]", "[ERR,8]"},
        {"climbs out", "[AMRK,../x.vxbz]", "[ERR,8]"},
        {"absolute", "[AMRK," + secret.fileName().toUtf8() + "]", "[ERR,8]"},
        {"link out of the folder", "[AMRK,link.vxbz]", "[ERR,8]"},
        {"folder itself", "[AMRK,sub]", "[ERR,8]"},
        {"preview without file", "[APRV]", "[ERR,9]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(link.exchange(c.request), c.reply) << c.name;
    // None of the refused requests reached the host.
    EXPECT_TRUE(host.calls.isEmpty());

    EXPECT_EQ(link.exchange("[AMRK,sub/two.vxbz]"), "[AMRK,sub/two.vxbz]");
    // The dialog mode is set before the template starts. Both calls use mode 0 for marking.
    EXPECT_EQ(host.calls, QStringList({"dialog:0", "template:two.vxbz:0"}));
    ParsController::instance()->onAsyncFinished(true);
    EXPECT_EQ(readQuiet(link.peer), "[MRKE]");

    // APRV answers once the preview has started; a module that takes nothing ends it with 12.
    host.calls.clear();
    // APRV answers nothing yet. Its echo is held back until onPreviewStarted reports the preview
    // as running, and only then is it sent on its own.
    EXPECT_EQ(link.exchange("[APRV,job.vxbz]"), "");
    EXPECT_EQ(host.calls, QStringList({"dialog:1", "template:job.vxbz:1"}));
    ParsController::instance()->onPreviewStarted(true);
    EXPECT_EQ(readQuiet(link.peer), "[APRV,job.vxbz]");
    ParsController::instance()->onAsyncFinished(true);
    EXPECT_EQ(readQuiet(link.peer), "[MRKE]");
    host.templatesRun = false;
    // When the module takes nothing, the echo has already gone out, and ERR 12 follows in the same
    // read.
    EXPECT_EQ(link.exchange("[AMRK,job.vxbz]"), "[AMRK,job.vxbz][ERR,12]");

    host.running = true;
    // While a mark runs, a template that exists is refused with ERR 4.
    EXPECT_EQ(link.exchange("[AMRK,job.vxbz]"), "[ERR,4]");
}

} // namespace
