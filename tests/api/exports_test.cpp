// The exported marking interface as a host program sees it: libvxcad loaded with dlopen, its
// exported names, the answers before a boot, and a booted application driven through the
// exports (entities, parameters, editing) with the saved drawing read back by our own reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <set>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "fileio/filter/dv_filtervxq.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "support/api_loader.h"

namespace {

using vxapi::Api;

// Returns the resolved export table. If loading fails, the reason is recorded as a test failure
// and a static default Api is returned instead, so each caller asserts that the function pointer
// it needs is non-null before calling it.
const Api& loaded() {
    QString why;
    const Api* a = vxapi::api(&why);
    if (!a)
        ADD_FAILURE() << why.toStdString();
    static Api none;
    return a ? *a : none;
}

// Makes two checks: the helper's list must hold 85 names in sorted order, and the dynamic symbol
// table that nm prints for the library must hold exactly those names.
TEST(ApiExports, DynamicSymbolsAreExactlyTheEightyFiveNames) {
    const QStringList names = vxapi::exportNames();
    ASSERT_EQ(names.size(), 85);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(sorted, names) << "the list keeps the ordinals' alphabetical order";

    QProcess nm;
    // The -D and --defined-only options list only the symbols the library defines in its dynamic
    // table, one per line, so undefined imports are left out.
    nm.start("nm", {"-D", "--defined-only", vxapi::libraryPath()});
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList exported;
    for (const QString& line :
         QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        // The symbol name is the last space-separated field of each line, after the address and
        // the type letter.
        exported << parts.last();
    }
    exported.sort();
    // Both lists are compared sorted, so any extra export or any missing one fails the test.
    EXPECT_EQ(exported, sorted);
}

// A non-null api() means the loader built its table; the internal symbols are then probed with
// dlsym on the same handle and must not be found.
TEST(ApiExports, EveryNameResolvesAndNothingInternalDoes) {
    QString why;
    ASSERT_NE(vxapi::api(&why), nullptr) << why.toStdString();
    void* h = vxapi::handle();
    // The main routine and the interface object stay inside the library.
    for (const char* internal : {"_Z9vxcadMainiPPc", "_ZN11DW_VXCadSDK8instanceEv", "_Z8appSetupRK7QString"})
        EXPECT_EQ(dlsym(h, internal), nullptr) << internal;
}

// ---- before the boot: no window, no document ----

TEST(ApiBeforeBoot, DocumentExportsAnswerTheirMissingDocumentCodes) {
    // Called before any export, with the same argument as every other test here.
    vxapi::isolateDevices("vxnoadapter0");
    const Api& a = loaded();
    ASSERT_NE(a.vxlm_setvisible, nullptr);
    // No boot has happened yet. The exports answer with their own codes (21, 18, -1, 8, 12 and a
    // null preview), which this test pins one by one.
    EXPECT_EQ(a.vxlm_setvisible(true), 21);
    EXPECT_EQ(a.vxlm_addtexttolib("A", "T", 0, 0, 0, 5, 0, 0, false), 18);
    EXPECT_EQ(a.vxlm_adddelaytolib(5), 18);
    int times = 0;
    // Only the first output pointer is passed and the others are null; without a document the call
    // must still return -1.
    EXPECT_EQ(a.vxlm_getpenparam(0, &times, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
              -1);
    EXPECT_EQ(a.vxlm_setpenparam2(0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, false, 0, 0), 8);
    EXPECT_EQ(a.vxlm_getprevbitmap(nullptr, 20, 20), nullptr);
    EXPECT_EQ(a.vxlm_saveentlibtofile((QDir::tempPath() + "/never.vxq").toLocal8Bit().constData()), 12);
    // Gives the same 3 as a booted application with its stations closed, as
    // MarkingRequestsAnswerTheirCodesWithoutACard checks.
    EXPECT_EQ(a.vxlm_mark(), 3) << "stations not open";
    EXPECT_EQ(a.vxlm_ismarking(), 0);
    // Closing twice without a boot returns 0 both times.
    EXPECT_EQ(a.vxlm_close(), 0);
    EXPECT_EQ(a.vxlm_close(), 0);
}

// Boots under a real native handle from winId(), then looks for the application's main window
// among the host's child objects.
TEST(ApiBootUnderHost, TheApplicationWindowLivesUnderTheHostWidgetAsAWindowOfItsOwn) {
    vxapi::isolateDevices("vxnoadapter0");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Api& a = loaded();
    ASSERT_NE(a.vxlm_initial, nullptr);
    // The host outlives the booted application, as a host program's window does.
    auto& host = *new QWidget;
    const uint64_t handle = host.winId();
    // makeAppDir prepares an application folder under the temporary one. The boot must return 0,
    // and the window must start hidden.
    ASSERT_EQ(a.vxlm_initial(vxapi::makeAppDir(dir.path()).toUtf8().constData(), true, handle), 0);
    // The same Qt in this process: the host sees its new child window.
    QMainWindow* window = host.findChild<QMainWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(a.vxlm_setvisible(true), 0);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(a.vxlm_setvisible(false), 0);
    EXPECT_FALSE(window->isVisible());
}

// ---- booted without a card ----

class ApiBooted : public ::testing::Test {
protected:
    // Every booted test gets a fresh temporary folder and its own copy of the export table, and
    // boots with handle 0, that is with no host widget.
    void SetUp() override {
        vxapi::isolateDevices("vxnoadapter0");
        ASSERT_TRUE(dir.isValid());
        appDir = vxapi::makeAppDir(dir.path());
        QString why;
        const Api* loadedApi = vxapi::api(&why);
        ASSERT_NE(loadedApi, nullptr) << why.toStdString();
        a = *loadedApi;
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(a.vxlm_initial(appDir.toUtf8().constData(), true, 0), 0);
    }

    // The drawing as our own reader sees the file the interface saved.
    std::unique_ptr<DV_Graphic> saveAndRead() {
        // Each call overwrites the same saved.vxq, so every read reflects the drawing as it is at
        // that moment.
        const QString file = dir.path() + "/saved.vxq";
        EXPECT_EQ(a.vxlm_saveentlibtofile(file.toLocal8Bit().constData()), 0);
        // The reader's system is set up only once per process, on the first read, with that test's
        // appDir; later tests reuse it.
        static bool systemReady = false;
        if (!systemReady) {
            EXPECT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", appDir));
            DV_Document::refreshDefaultPenParams();
            systemReady = true;
        }
        auto g = std::make_unique<DV_Graphic>();
        DV_FilterVXQ filter;
        // The import is only EXPECTed, so a failed read still returns a graphic; the later named()
        // lookups then give null and their asserts stop the test.
        EXPECT_TRUE(filter.fileImport(*g, file, DV2::FormatVXQ)) << filter.lastErrorText().toStdString();
        return g;
    }

    static DV_Entity* named(DV_Graphic& g, const char* name) { return g.findByName(QString::fromUtf8(name)); }

    int entities() {
        double x0, y0, x1, y1, z;
        return a.vxlm_getentsize("", &x0, &y0, &x1, &y1, &z);
    }

    QTemporaryDir dir;
    QString appDir;
    Api a;
};

// Adds a text, a linear and a matrix barcode, a closed curve, a delay, a port output and pen 3's
// values through the exports, then reads each one back from the saved file.
TEST_F(ApiBooted, AddedEntitiesAndPenAreSavedAsTheExportsDescribeThem) {
    ASSERT_EQ(a.vxlm_setvisible(false), 0);
    // The saved text below has offset (10, 20, 0), alignment 7 and pen 2, all taken from these
    // arguments.
    ASSERT_EQ(a.vxlm_addtexttolib("AB", "T1", 10, 20, 0, 7, 0, 2, false), 0);
    // The saved pattern below joins these arrays per index i as bars[i]&bars[i]&spaces[i], with
    // '#' between indices, for example 1&1&1.5 for i = 0.
    const double bars[4] = {1, 2, 3, 4}, spaces[4] = {1.5, 2.5, 3.5, 4.5};
    ASSERT_EQ(a.vxlm_addbarcodetolib("HELLO", "B1", -10, 0, 0, 5, 1, 0, 1, 0x1008, 10, 0.25, bars, spaces,
                                     0.5, 1, 2, 3, 4, 0, 0, 2, 3, 1, 60, 3, 80, 0.1, 0.2, 0.3, "Arial"),
              0);
    // Differs from B1 in argument 9 (19 instead of 1), in the option bits (0x1000 without 0x0008)
    // and in argument 23 (7 instead of 3); it is saved as a QR code.
    ASSERT_EQ(a.vxlm_addbarcodetolib("QQ", "Q1", 0, 30, 0, 5, 1, 0, 19, 0x1000, 10, 0.25, bars, spaces, 0.5,
                                     1, 2, 3, 4, 0, 0, 2, 7, 1, 60, 3, 80, 0.1, 0.2, 0.3, "Arial"),
              0);
    // Option bits are only added: a preset bit stays, the barcode's reverse bit joins it.
    unsigned short bits = 0x0001;
    int m = 0, e = 0, c = 0, f = 0, pc = 0;
    ASSERT_EQ(a.vxlm_getbarcodeparam("B1", &bits, &m, &e, &c, &f, &pc), 0);
    // 0x1009 is the 0x1008 passed to the add call OR-ed with the preset 0x0001.
    EXPECT_EQ(bits, 0x1009);
    EXPECT_EQ(c, 7);
    // Four points, of which the second and third are equal; the saved curve below is closed and
    // keeps three fit points.
    const double pts[] = {0, 0, 10, 0, 10, 0, 5, 8};
    ASSERT_EQ(a.vxlm_addcurvetolib(pts, 4, "C1", 4, 0), 0);
    // 2.9 is saved as a delay of 2, as the clock check below shows.
    ASSERT_EQ(a.vxlm_adddelaytolib(2.9), 0);
    // Port 3 with a duration of 100; the saved IO control below reads port 3, mode index 3 and
    // duration 100.
    ASSERT_EQ(a.vxlm_adddwriteporttolib(3, false, true, 100), 0);
    // Pen 3: the layout's fields change, the fields it does not carry stay.
    int t0 = 0, f0 = 0;
    double s0 = 0;
    ASSERT_EQ(a.vxlm_getpenparam2(3, &t0, &s0, nullptr, nullptr, &f0, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    // Times 4, speed 1234.5 and frequency 30 come back through getpenparam2 right away, and 4,
    // 1234.5 and 0.5 appear again in the saved pen's text fields.
    ASSERT_EQ(
        a.vxlm_setpenparam2(3, 4, 1234.5, 55, 2, 30, 7, 100, 110, 120, 130, 3000, 140, 150, 0.5, true, 1, 1),
        0);
    int times = 0, freq = 0;
    double speed = 0;
    ASSERT_EQ(a.vxlm_getpenparam2(3, &times, &speed, nullptr, nullptr, &freq, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(times, 4);
    EXPECT_DOUBLE_EQ(speed, 1234.5);
    EXPECT_EQ(freq, 30);

    // From here on, every check reads the saved file rather than the exports.
    auto g = saveAndRead();
    auto* text = dynamic_cast<DV_MText*>(named(*g, "T1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "AB");
    EXPECT_EQ(text->getAlignment(), 7);
    // No font was passed to the add call, so the saved text carries the default style string.
    EXPECT_EQ(text->getStyle(), QString::fromUtf8("微软雅黑"));
    EXPECT_EQ(text->getTransformOffset(), DV_Vector(10, 20, 0));
    EXPECT_EQ(text->penIndex(), 2);

    auto* code = dynamic_cast<DV_MText*>(named(*g, "B1"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getStyle(), "Code 93");
    const DV_BarcodeParams& bp = code->barcodeParams();
    EXPECT_TRUE(bp.style.drawBorder);
    EXPECT_EQ(bp.showText, 1);
    EXPECT_EQ(bp.style.pattern, "1&1&1.5#2&2&2.5#3&3&3.5#4&4&4.5");
    EXPECT_EQ(bp.style.sizeOption, 7);
    EXPECT_DOUBLE_EQ(bp.style.marginBottom, 4);
    EXPECT_DOUBLE_EQ(bp.textWidthFactor, 0.8);

    auto* qr = dynamic_cast<DV_MText*>(named(*g, "Q1"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->getStyle(), "QR Code");
    // The QR code has sizeOption 0 where the linear code has 7, and its pattern keeps the default
    // triples instead of the passed widths.
    EXPECT_EQ(qr->barcodeParams().style.sizeOption, 0);
    EXPECT_EQ(qr->barcodeParams().style.option2, 7) << "matrixIndex from argument 23";
    EXPECT_EQ(qr->barcodeParams().style.option3, 2) << "errorLeverIndex from argument 22";
    EXPECT_EQ(qr->barcodeParams().style.pattern, "1&1&1#2&2&2#3&3&3#4&4&4")
        << "linear values keep their defaults";
    EXPECT_DOUBLE_EQ(qr->barcodeParams().style.marginLeft, 0) << "no quiet zones without bit 3";

    auto* curve = dynamic_cast<NQ_SplinePoints*>(named(*g, "C1"));
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isClosed());
    EXPECT_EQ(curve->getData().fitPoints.size(), 3u) << "a repeated point is taken once";

    // The delay and the port output have no names, so the first entity of each type in the list is
    // taken.
    const DV_Clock* clock = nullptr;
    const DV_IOControl* io = nullptr;
    for (DV_Entity* e : g->getEntityList()) {
        if (!clock)
            clock = dynamic_cast<DV_Clock*>(e);
        if (!io)
            io = dynamic_cast<DV_IOControl*>(e);
    }
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->delay(), 2);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->getData().portNum, 3);
    EXPECT_EQ(io->getData().modeIndex, 3);
    EXPECT_EQ(io->getData().duration, 100);

    // at(3) is the pen set through the exports, and at(2) is an untouched pen used as the
    // reference for the fields that no layout carries.
    const DV_LaserParams pen = g->getLaserParams().at(3);
    // Pen values are saved as text, so the numbers are compared as their decimal strings.
    EXPECT_EQ(pen.mark_times, "4");
    EXPECT_EQ(pen.mark_speed, "1234.5");
    EXPECT_EQ(pen.markpoint_time, "0.5");
    const DV_LaserParams before = g->getLaserParams().at(2);
    // The name and the fields no layout carries come through the setter unchanged.
    EXPECT_FALSE(pen.param_name.isEmpty());
    EXPECT_EQ(pen.mark_step, before.mark_step);
    EXPECT_EQ(pen.openlight_lag, before.openlight_lag);
}

// Indices outside their range answer the error and change nothing.
struct RangeCase {
    const char* name;
    std::function<int(const Api&)> call;
    int expected;
};

// Saves a baseline with one text and its hatch, runs every out-of-range call, saves again and
// compares all pens and hatch sets; one in-range call then shows that the hatch setter does write.
TEST_F(ApiBooted, IndicesOutsideTheirRangeAreRefusedAndChangeNothing) {
    ASSERT_EQ(a.vxlm_addtexttolib("X", "T1", 0, 0, 0, 5, 0, 0, false), 0);
    ASSERT_EQ(a.vxlm_hatchent("T1", "H1"), 0);
    // Each factory returns a call bound to one index, so every case below names only the index it
    // probes.
    auto setPen = [](int pen) {
        return [pen](const Api& x) {
            // The value 9 everywhere means any change this call made would show in the pen
            // comparison.
            return x.vxlm_setpenparam(pen, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, true, 9);
        };
    };
    auto getPen = [](int pen) {
        return [pen](const Api& x) {
            int t = 0;
            return x.vxlm_getpenparam(pen, &t, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
        };
    };
    auto setHatch = [](int set) {
        return [set](const Api& x) {
            return x.vxlm_sethatchentparam2("H1", set, 1, 7, 1, true, true, true, true, true, true, 0.3, 0.1,
                                            1.0);
        };
    };
    auto getHatch = [](int set) {
        return [set](const Api& x) {
            int e = 0, p = 0, m = 0;
            // Output buffers for the getter; only its return code is checked.
            bool b[6];
            double d[3];
            return x.vxlm_gethatchentparam2("H1", set, &e, &p, &m, b, b + 1, b + 2, b + 3, b + 4, b + 5, d,
                                            d + 1, d + 2);
        };
    };
    // The indices probed are pen -1, 100 and 1000, hatch set 0 and 4, entity index -1 and 9999,
    // and move indices 5 and -1 with a single text and its hatch.
    const RangeCase cases[] = {
        {"setpenparam pen -1", setPen(-1), 18},
        {"setpenparam pen 100", setPen(100), 18},
        {"getpenparam pen -1", getPen(-1), 18},
        {"getpenparam pen 100", getPen(100), 18},
        {"setpenparam4 pen 1000",
         [](const Api& x) {
             const int jump = 5;
             return x.vxlm_setpenparam4(1000, nullptr, 0, false, false, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                        &jump, 1, 1, 1, false, 0, false, 0, 0, 0, false, 0, 0);
         },
         18},
        {"sethatchentparam2 set 0", setHatch(0), 18},
        {"sethatchentparam2 set 4", setHatch(4), 18},
        {"gethatchentparam2 set 0", getHatch(0), 18},
        {"gethatchentparam2 set 4", getHatch(4), 18},
        {"getentityname -1",
         [](const Api& x) {
             char n[256] = "unchanged";
             return x.vxlm_getentityname(-1, n);
         },
         18},
        {"setentityname 9999", [](const Api& x) { return x.vxlm_setentityname(9999, "Z"); }, 18},
        {"moveentitybefore 0 5", [](const Api& x) { return x.vxlm_moveentitybefore(0, 5); }, 18},
        {"moveentityafter -1 0", [](const Api& x) { return x.vxlm_moveentityafter(-1, 0); }, 18},
    };
    // The baseline is saved before the calls, so g0 and g1 can differ only by what a refused call
    // changed.
    auto g0 = saveAndRead();
    for (const RangeCase& c : cases)
        EXPECT_EQ(c.call(a), c.expected) << c.name;
    auto g1 = saveAndRead();
    EXPECT_TRUE(g0->getLaserParams() == g1->getLaserParams()) << "no pen changed";
    auto* h0 = dynamic_cast<DV_Hatch*>(named(*g0, "H1"));
    auto* h1 = dynamic_cast<DV_Hatch*>(named(*g1, "H1"));
    ASSERT_NE(h0, nullptr);
    ASSERT_NE(h1, nullptr);
    // The file's sets are indexed from 0, while the export's set 2 lands at hatchSets()[1], as the
    // checks at the end show.
    for (int i = 0; i < DV_Hatch::setCount; ++i) {
        EXPECT_EQ(h0->hatchSets()[i].penNumber, h1->hatchSets()[i].penNumber) << i;
        EXPECT_EQ(h0->hatchSets()[i].spacing, h1->hatchSets()[i].spacing) << i;
    }
    // In range, set 2 alone takes the values.
    ASSERT_EQ(setHatch(2)(a), 0);
    auto g2 = saveAndRead();
    auto* h2 = dynamic_cast<DV_Hatch*>(named(*g2, "H1"));
    ASSERT_NE(h2, nullptr);
    // Set 2 of the export takes pen 7 and spacing 0.3 from setHatch's arguments, while
    // hatchSets()[0] keeps the pen it had in g0.
    EXPECT_EQ(h2->hatchSets()[1].penNumber, 7);
    EXPECT_DOUBLE_EQ(h2->hatchSets()[1].spacing, 0.3);
    EXPECT_EQ(h2->hatchSets()[0].penNumber, h0->hatchSets()[0].penNumber);
}

// Hatching a text creates a hatch that answers text requests under the hatch's name; a hatch
// cannot be hatched again, and unhatching gives back a single T1 carrying the text changed through
// the hatch.
TEST_F(ApiBooted, FillAndUnfillGiveTheBoundaryBackOnce) {
    ASSERT_EQ(a.vxlm_addtexttolib("AB", "T1", 0, 0, 0, 5, 0, 0, false), 0);
    ASSERT_EQ(a.vxlm_hatchent("T1", "H1"), 0);
    char text[256] = {0};
    ASSERT_EQ(a.vxlm_gettextbyname("H1", text), 0) << "a filled text reads as its text";
    EXPECT_STREQ(text, "AB");
    EXPECT_EQ(a.vxlm_hatchent("H1", "H2"), 18) << "a hatch is not filled again";
    ASSERT_EQ(a.vxlm_changetextbyname("H1", "CD"), 0);
    // The fill option: the new text comes filled, under its own name.
    ASSERT_EQ(a.vxlm_addtexttolib("EF", "T2", 30, 0, 0, 5, 0, 0, true), 0);
    int enable = 0, pen = 0, mode = 0;
    bool b[6];
    double spacing = 0, margin = 0, angle = 0;
    ASSERT_EQ(a.vxlm_gethatchentparam2("T2", 1, &enable, &pen, &mode, b, b + 1, b + 2, b + 3, b + 4, b + 5,
                                       &spacing, &margin, &angle),
              0);
    EXPECT_EQ(enable, 1);
    // The new filled text's set 1 is enabled with spacing 0.05, neither of which the add call
    // passed.
    EXPECT_DOUBLE_EQ(spacing, 0.05);
    ASSERT_EQ(a.vxlm_gettextbyname("T2", text), 0);
    EXPECT_STREQ(text, "EF");
    ASSERT_EQ(a.vxlm_unhatchent("H1"), 0);
    EXPECT_EQ(a.vxlm_unhatchent("H1"), 18) << "a removed hatch is not unfilled again";

    auto g = saveAndRead();
    int texts = 0;
    // Counts the live entities named T1, skipping undone ones; there must be exactly one.
    for (DV_Entity* e : g->getEntityList())
        if (e && !e->isUndone() && e->getName() == "T1")
            ++texts;
    EXPECT_EQ(texts, 1);
    auto* t = dynamic_cast<DV_MText*>(named(*g, "T1"));
    ASSERT_NE(t, nullptr);
    // The text changed through H1 is kept by T1 after the unhatch.
    EXPECT_EQ(t->getText(), "CD");
}

// Copies, moves, renames, deletes, groups by two names and by a list, and ungroups, each by name;
// names that do not exist return 18.
TEST_F(ApiBooted, EditingByNameMovesCopiesGroupsAndMeasures) {
    const double square[] = {0, 0, 10, 0, 10, 10, 0, 10};
    ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, "S1", 0, 0), 0);
    ASSERT_EQ(a.vxlm_copyent("S1", "S2"), 0);
    ASSERT_EQ(a.vxlm_moveent("S2", 20, 0), 0);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 1;
    // The square's box middle (5, 5) moved by (20, 0) becomes (25, 5). z starts at 1, so the check
    // shows that the export wrote it.
    ASSERT_EQ(a.vxlm_getentsize("S2", &x0, &y0, &x1, &y1, &z), 0);
    EXPECT_NEAR((x0 + x1) / 2, 25, 0.5);
    EXPECT_NEAR((y0 + y1) / 2, 5, 0.5);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(a.vxlm_copyent("missing", "S3"), 18);
    // Once S2 is renamed to S3, no S2 is left to delete.
    EXPECT_EQ(a.vxlm_changeentname("S2", "S3"), 0);
    EXPECT_EQ(a.vxlm_deleteent("S2"), 18);

    // Groups S1 and S3 with pen 5, which the saved G1 below must carry.
    ASSERT_EQ(a.vxlm_groupent("S1", "S3", "G1", 5), 0);
    ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, "S4", 0, 0), 0);
    ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, "S5", 0, 0), 0);
    const char* names[] = {"S4", "S5"};
    ASSERT_EQ(a.vxlm_groupent2(names, 2, "G2", 6), 0);
    const char* withMissing[] = {"G1", "nope"};
    // A single missing name makes the whole group request fail.
    EXPECT_EQ(a.vxlm_groupent2(withMissing, 2, "G3", 0), 18);
    EXPECT_EQ(a.vxlm_ungroupent("S4"), 18) << "only a group is ungrouped";

    char name[256] = {0};
    // Checks only that index 0 exists and that at least two entries are listed; the exact listed
    // order is checked in OrderFollowsTheObjectListIndices.
    ASSERT_EQ(a.vxlm_getentityname(0, name), 0);
    EXPECT_GE(a.vxlm_getentitycount(), 2);
    ASSERT_EQ(a.vxlm_ungroupent("G2"), 0);

    auto g = saveAndRead();
    // Ungrouping G2 removes the group and leaves its members S4 and S5 in the drawing.
    EXPECT_EQ(named(*g, "G2"), nullptr);
    EXPECT_NE(named(*g, "G1"), nullptr);
    EXPECT_EQ(named(*g, "G1")->penIndex(), 5);
    EXPECT_NE(named(*g, "S4"), nullptr);
    EXPECT_NE(named(*g, "S5"), nullptr);
}

// Transforms by name, checked on the entity's box: its middle and its size.
struct TransformCase {
    const char* name;
    std::function<int(const Api&, const char*)> apply;
    double midX, midY, width, height; // width and height as factors of the untouched box
};

// Each case adds a fresh 10 x 10 square under its own name, measures it, applies one transform,
// and compares the new box's middle with the expected one and its size with the old size times the
// factors.
TEST_F(ApiBooted, TransformsByNameMoveTheBoxAsAsked) {
    const double square[] = {0, 0, 10, 0, 10, 10, 0, 10}; // box middle (5, 5)
    // Worked middles: (5, 5) rotated 90 degrees about the origin gives (-5, 5); flipping about y =
    // 20 sends y 5 to 35; flipping about x = -1 sends x 5 to -7; scaling by 2 onto (50, 40) moves
    // the middle there and doubles both sides.
    const TransformCase cases[] = {
        {"move by (3, -2)", [](const Api& x, const char* n) { return x.vxlm_moveent(n, 3, -2); }, 8, 3, 1, 1},
        {"rotate 90 about the origin",
         [](const Api& x, const char* n) { return x.vxlm_rotateent(n, 0, 0, 90); }, -5, 5, 1, 1},
        {"scale 2 onto (50, 40)",
         [](const Api& x, const char* n) { return x.vxlm_scaleent(n, 50, 40, 2, 2); }, 50, 40, 2, 2},
        {"flip about y = 20",
         [](const Api& x, const char* n) { return x.vxlm_mirrorent(n, 0, 20, true, false); }, 5, 35, 1, 1},
        {"flip about x = -1",
         [](const Api& x, const char* n) { return x.vxlm_mirrorent(n, -1, 0, false, true); }, -7, 5, 1, 1},
        {"flip about both",
         [](const Api& x, const char* n) { return x.vxlm_mirrorent(n, -1, 20, true, true); }, -7, 35, 1, 1},
    };
    int i = 0;
    for (const TransformCase& c : cases) {
        // The name is M plus the case index, so no name is used twice.
        const QByteArray name = "M" + QByteArray::number(i++);
        ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, name.constData(), 0, 0), 0) << c.name;
        double x0, y0, x1, y1, z;
        ASSERT_EQ(a.vxlm_getentsize(name.constData(), &x0, &y0, &x1, &y1, &z), 0);
        const double w = x1 - x0, h = y1 - y0;
        ASSERT_EQ(c.apply(a, name.constData()), 0) << c.name;
        ASSERT_EQ(a.vxlm_getentsize(name.constData(), &x0, &y0, &x1, &y1, &z), 0) << c.name;
        EXPECT_NEAR((x0 + x1) / 2, c.midX, 1e-6) << c.name;
        EXPECT_NEAR((y0 + y1) / 2, c.midY, 1e-6) << c.name;
        EXPECT_NEAR(x1 - x0, c.width * w, 1e-6) << c.name;
        EXPECT_NEAR(y1 - y0, c.height * h, 1e-6) << c.name;
    }
    // A missing name returns 18 for a rotation, as it does for the other edits.
    EXPECT_EQ(a.vxlm_rotateent("nobody", 0, 0, 90), 18);
}

// The object list is refreshed at most every 100 ms: the host's loop runs past that first.
void refreshObjectList(const Api& a) {
    // The predicate is never true, so each waitFor runs its full 150 ms, longer than the 100 ms
    // interval; each round ends with a list request whose result is ignored.
    char name[256];
    vxapi::waitFor([] { return false; }, 150);
    a.vxlm_getentityname(0, name);
    vxapi::waitFor([] { return false; }, 150);
    a.vxlm_getentityname(0, name);
}

// Keeps only names starting with 'R', in saved list order and without undone entries, so only this
// test's own squares count.
QStringList savedOrder(DV_Graphic& g) {
    QStringList names;
    for (DV_Entity* e : g.getEntityList())
        if (e && !e->isUndone() && e->getName().startsWith('R'))
            names << e->getName();
    return names;
}

// Reads the listed names by index, moves index 0 after index 2 and checks the saved order; then it
// reverses all entities and expects exactly that saved order reversed.
TEST_F(ApiBooted, OrderFollowsTheObjectListIndices) {
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (const char* n : {"R1", "R2", "R3"})
        ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, n, 0, 0), 0);
    // Lets the object list take in R1..R3 before it is read by index.
    refreshObjectList(a);
    ASSERT_EQ(a.vxlm_getentitycount(), 3);
    QStringList listed;
    for (int i = 0; i < 3; ++i) {
        char name[256] = {0};
        ASSERT_EQ(a.vxlm_getentityname(i, name), 0);
        listed << name;
    }
    ASSERT_EQ(a.vxlm_moveentityafter(0, 2), 0);
    QStringList order = savedOrder(*saveAndRead());
    // Only the relative position of the moved entity and the entity at index 2 is checked, not the
    // whole list.
    EXPECT_GT(order.indexOf(listed[0]), order.indexOf(listed[2])) << order.join(',').toStdString();

    // Refreshed again after the move, so the reversal works on the current list.
    refreshObjectList(a);
    ASSERT_EQ(a.vxlm_reverseallentorder(), 0);
    QStringList reversed = savedOrder(*saveAndRead());
    // The expected result is the order saved after the move, reversed.
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(reversed, order);
}

// The file saved after the rotation is copied and loaded again after the delete and the clear, and
// the loaded K1 must still be rotated.
TEST_F(ApiBooted, LoadClearAndLoadAgain) {
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, "K1", 0, 0), 0);
    ASSERT_EQ(a.vxlm_rotateent("K1", 0, 0, 90), 0);
    // The returned graphic is dropped; only the saved.vxq it writes is needed for the copy below.
    saveAndRead();
    ASSERT_EQ(a.vxlm_deleteent("K1"), 0);
    EXPECT_EQ(a.vxlm_deleteent("K1"), 18);
    // Clears whatever is left, so K1 is missing before the load.
    ASSERT_EQ(a.vxlm_clearentlib(), 0);
    double x0, y0, x1, y1, z;
    EXPECT_EQ(a.vxlm_getentsize("K1", &x0, &y0, &x1, &y1, &z), 18);
    // A missing file returns 12, the same code as saving before a boot.
    EXPECT_EQ(a.vxlm_loadvxqfile((dir.path() + "/missing.vxq").toLocal8Bit().constData()), 12);
    // The saved name is the cleared drawing's own (loading it only activates that window): a copy opens anew.
    ASSERT_TRUE(QFile::copy(dir.path() + "/saved.vxq", dir.path() + "/other.vxq"));
    ASSERT_EQ(a.vxlm_loadvxqfile((dir.path() + "/other.vxq").toLocal8Bit().constData()), 0);
    ASSERT_EQ(a.vxlm_getentsize("K1", &x0, &y0, &x1, &y1, &z), 0);
    // Turned by 90 degrees about the origin: the middle went from (0.5, 0.5) to (-0.5, 0.5).
    EXPECT_NEAR((x0 + x1) / 2, -0.5, 1e-6);
    EXPECT_NEAR((y0 + y1) / 2, 0.5, 1e-6);
}

// A 40 x 40 square centred on the origin, drawn into a 200 x 100 pixel preview.
TEST_F(ApiBooted, PreviewDrawsTheMarkingFieldIntoAnImageOfTheAskedSize) {
    const double square[] = {-20, -20, 20, -20, 20, 20, -20, 20};
    ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, "S1", 0, 0), 0);
    // The returned block holds a QImage pointer, and the caller owns both: the image is deleted
    // and the block is released with free().
    void* cell = a.vxlm_getprevbitmap(nullptr, 200, 100);
    ASSERT_NE(cell, nullptr);
    QImage* image = *static_cast<QImage**>(cell);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(200, 100));
    // The square spans 40 of the 100 mm: drawn in the middle, the corners stay white.
    bool inked = false;
    // Stops at the first pixel that is not white.
    for (int x = 0; x < 200 && !inked; ++x)
        for (int y = 0; y < 100 && !inked; ++y)
            inked = image->pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked);
    // The corner (0, 0) lies outside the square, so it stays white.
    EXPECT_EQ(image->pixelColor(0, 0), QColor(Qt::white));
    delete image;
    std::free(cell);
}

// Sets the default text parameters, reads them back through the getter, then waits up to 5 s for
// the ini file in appDir to show the font.
TEST_F(ApiBooted, DefaultTextSettingsRoundTripThroughTheIni) {
    char font[256] = {0};
    double w = 0, h = 0, ls = 0, sp = 0;
    int al = 0, dir = 0, mode = 0;
    // Both flags start true, so a getter that never wrote italic would fail the check that it is
    // false.
    bool bold = true, italic = true;
    ASSERT_EQ(a.vxlm_setfontparam3("Arial", 2, 5, 1.5, 0.5, 3, 1, 1, true, false), 0);
    ASSERT_EQ(a.vxlm_getfontparam3(font, &w, &h, &ls, &sp, &al, &dir, &mode, &bold, &italic), 0);
    EXPECT_STREQ(font, "Arial");
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(ls, 1.5);
    EXPECT_EQ(sp, 0.5);
    EXPECT_EQ(al, 3);
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    // Independent route: the ini file itself.
    EXPECT_TRUE(vxapi::waitFor(
        [&] {
            return QSettings(appDir + "/dazivezurparam.ini", QSettings::IniFormat).value("mtext/style") ==
                   "Arial";
        },
        5000));
}

// Requests the interface answers without a card: text requests are checked before any
// station is asked, and a refused start gives the codes of the marking start.
struct RequestCase {
    const char* name;
    std::function<int(const Api&)> call;
    int expected;
};

// Checks each request's code in turn; afterwards nothing may be left marking.
TEST_F(ApiBooted, MarkingRequestsAnswerTheirCodesWithoutACard) {
    ASSERT_EQ(a.vxlm_addtexttolib("A", "T1", 0, 0, 0, 5, 0, 0, false), 0);
    // In the ORMM strings the first number is the record count: "[0]" has no record (9), "[2,...]"
    // has one record for two (1), an angle "x" is not a number (1), and the unknown name T9 gives
    // 2.
    const RequestCase cases[] = {
        {"ORMM without records", [](const Api& x) { return x.vxlm_ormmmark("[0]"); }, 9},
        {"ORMM count 2, one record", [](const Api& x) { return x.vxlm_ormmmark("[2,T1,10,20,90]"); }, 1},
        {"ORMM angle not a number", [](const Api& x) { return x.vxlm_ormmmark("[1,T1,10,20,x]"); }, 1},
        {"ORMM unknown name", [](const Api& x) { return x.vxlm_ormmmark("[1,T9,10,20,90]"); }, 2},
        {"PRMM unknown name", [](const Api& x) { return x.vxlm_prmmmark("[T9,2,0,0,0,10,0,45]"); }, 2},
        {"PRMM count 3, two records", [](const Api& x) { return x.vxlm_prmmmark("[T1,3,0,0,0,10,0,45]"); },
         1},
        {"OMRK unknown name", [](const Api& x) { return x.vxlm_markentity("T9"); }, 2},
        {"mark, stations closed", [](const Api& x) { return x.vxlm_mark(); }, 3},
        {"line, stations closed", [](const Api& x) { return x.vxlm_markline(0, 0, 10, 0, 0); }, 3},
        {"red light, stations closed", [](const Api& x) { return x.vxlm_redlightmark(); }, 19},
        {"red light of an unknown entity", [](const Api& x) { return x.vxlm_redlightmarkbyent("T9", false); },
         19},
        {"stop while nothing runs", [](const Api& x) { return x.vxlm_stopmark(); }, 0},
    };
    for (const RequestCase& c : cases)
        EXPECT_EQ(c.call(a), c.expected) << c.name;
    // None of the refused requests left a marking running.
    EXPECT_EQ(a.vxlm_ismarking(), 0);
}

// Each groupent takes the previous group as a member, so G1 sits inside G2, which sits inside G3;
// only the outermost G3 is found by name in the saved file.
TEST_F(ApiBooted, NestedGroupsKeepEachGroupInTheBlockOfTheNextOne) {
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (const char* n : {"A1", "A2", "A3", "A4"})
        ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, n, 0, 0), 0);
    ASSERT_EQ(a.vxlm_groupent("A1", "A2", "G1", 1), 0);
    ASSERT_EQ(a.vxlm_groupent("G1", "A3", "G2", 2), 0);
    ASSERT_EQ(a.vxlm_groupent("G2", "A4", "G3", 3), 0);
    auto g = saveAndRead();
    ASSERT_NE(named(*g, "G3"), nullptr);
    EXPECT_EQ(named(*g, "G1"), nullptr) << "G1 went into G2's block";
}

// Calls that have nothing to work on must return nonzero, while the vision call with real input
// returns 0.
TEST_F(ApiBooted, DidNothingAnswersAnError) {
    // No drawing to mark a point list of, no device for the ports.
    EXPECT_NE(a.vxlm_markpointbuf2(nullptr, 0, 0), 0);
    EXPECT_NE(a.vxlm_visionpointsinput(0, nullptr), 0);
    const double one[] = {1, 1};
    EXPECT_EQ(a.vxlm_addcurvetolib(one, 1, "C", 0, 0), 18) << "one point is no curve";
    // The counterpart that does something: nine measured points fill the 3 x 3 correction table.
    double grid[18];
    for (int i = 0; i < 9; ++i) {
        // A 3 x 3 grid: x is -50, 0 or 50 by column plus 0.01 * i, and y is 50, 0 or -50 by row.
        // Example: i = 4 gives (0.04, 0).
        grid[2 * i] = (i % 3 - 1) * 50.0 + 0.01 * i;
        grid[2 * i + 1] = (1 - i / 3) * 50.0;
    }
    EXPECT_EQ(a.vxlm_visionpointsinput(9, grid), 0);
    // Preset so that the check below shows the failed read left the value untouched.
    unsigned short ports = 0x7777;
    EXPECT_NE(a.vxlm_readport(&ports), 0) << "a station that is not open answers its failure";
    EXPECT_EQ(ports, 0x7777) << "and leaves the value";
    EXPECT_NE(a.vxlm_writeport(5), 0);
}

} // namespace
