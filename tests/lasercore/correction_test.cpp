// Field correction checked against a second, plain evaluation of the correction formulas
// written here: a grid of points through the whole pipeline, the named cases of the model,
// the table interpolation at cell borders and nodes, and the settings read from the ini file.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <thread>

#include "engine/base/dv_system.h"
#include "marking/lasercore/dw_fieldcorrection.h"

namespace {

// Default parameters apart from the field size. With S = 100, the final mapping gives 51200 / 100
// = 512 board units per unit of x around the centre 32767.
CorrectionParams neutral(double S = 100.0) {
    CorrectionParams p;
    p.markScope = S;
    return p;
}

// Compiled before use, as every test here does before correcting.
std::shared_ptr<CorrectionMaps> compiled(CorrectionMaps m) {
    auto p = std::make_shared<CorrectionMaps>(std::move(m));
    p->compile();
    return p;
}

// A fresh corrector for each point. z is set to 7 and checked afterwards, so the correction may
// change x and y only.
DV_Vector run(const CorrectionParams& p, std::shared_ptr<const CorrectionMaps> maps, double x, double y,
              bool red = false) {
    DW_FieldCorrection fc;
    fc.setup(p, std::move(maps));
    DV_Vector v(x, y, 7.0);
    fc.correctPoint(v, red);
    EXPECT_EQ(v.z, 7.0);
    return v;
}

// ---- the reference evaluation ----

struct RefTable {
    // n is the side of the grid. offset takes grid point numbers from 1 to n * n.
    int n = 0;
    std::function<DV_Vector(int)> offset; // by grid point number
};

// Bilinear interpolation by locating the cell with floor and clamping to the edge cells.
void refGrid(double& x, double& y, const RefTable& t, double S) {
    // P is the pitch between nodes, e.g. S = 100 and n = 3 give P = 50. X and Y shift the field
    // from -S/2..S/2 to 0..S.
    const double P = S / (t.n - 1);
    const double X = x + S / 2, Y = y + S / 2;
    // Clamping to n - 2 makes points beyond an edge use the outermost cell, so u or v leaves 0..1
    // and the formula extrapolates. With x = -60, S = 100: X = -10, floor gives -1, clamped to 0,
    // so u = -0.2.
    const int c = std::clamp(int(std::floor(X / P)), 0, t.n - 2);
    const int r = std::clamp(int(std::floor(Y / P)), 0, t.n - 2);
    // Corner (i, j) with j counted from the bottom is grid point (n - 1 - j) * n + i + 1.
    auto at = [&](int i, int j) { return t.offset((t.n - 1 - j) * t.n + i + 1); };
    const double u = X / P - c, v = Y / P - r;
    const DV_Vector a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
    // Bilinear weights of the four corners always sum to 1, so a table with equal offsets moves
    // every point by that offset.
    x += a.x * (1 - u) * (1 - v) + b.x * u * (1 - v) + d.x * (1 - u) * v + e.x * u * v;
    y += a.y * (1 - u) * (1 - v) + b.y * u * (1 - v) + d.y * (1 - u) * v + e.y * u * v;
}

// Independent reference order: tables in turn (only when gridEnable is 1), red light scale and
// offset, the model (only when gridEnable is 0), reverse, swap, then scaling to board units.
// Callers pass only the tables up to the first disabled stage.
DV_Vector refPipeline(const CorrectionParams& p, const std::vector<RefTable>& tables, double x, double y,
                      bool red) {
    if (p.gridEnable == 1)
        for (const RefTable& t : tables)
            refGrid(x, y, t, p.markScope);
    if (red) {
        x = x * p.redScaleX + p.redOffsetX;
        y = y * p.redScaleY + p.redOffsetY;
    }
    if (p.gridEnable == 0) {
        // Barrel term: with barrelX 0.9, a = 50, b = 0, h = 50, a1 = 50 + 0.1 * 50 * 1 = 55. At b
        // = h the bracket is 0 and a is unchanged.
        const double h = p.markScope / 2;
        double a = x * p.scaleX, b = y * p.scaleY;
        const double a1 = a + (1 - p.barrelX) * a * (1 - b * b / (h * h));
        const double b1 = b + (1 - p.barrelY) * b * (1 - a * a / (h * h));
        const double a2 = a1 + (1 - p.tiltX) * b1, b2 = b1 + (1 - p.tiltY) * a1;
        // Trapezoid scales each axis by the other axis's position relative to half the field.
        x = a2 * (1 + (1 - p.trapezoidX) * b2 / h);
        y = b2 * (1 + (1 - p.trapezoidY) * a2 / h);
    }
    if (p.reverseX)
        x = -x;
    if (p.reverseY)
        y = -y;
    if (p.swapXY)
        std::swap(x, y);
    // E.g. x = 50, S = 100: 50 * 512 + 32767 = 58367. x = -50 gives 7167.
    return DV_Vector(x * 51200 / p.markScope + 32767, y * 51200 / p.markScope + 32767);
}

// Smooth, distinct offsets so that a wrong corner or weight shows.
DV_Vector tableOffset(int table, int k) {
    // The k % 3 - 1 factor cycles through -1, 0 and 1, so neighbouring nodes get different y
    // offsets.
    return DV_Vector(0.01 * table + 0.003 * k, -0.02 * table + 0.0017 * k * (k % 3 - 1));
}

DW_OffsetMap tableMap(int table, int n) {
    DW_OffsetMap m;
    // Keys run from 1 to n * n, matching the grid point numbering.
    for (int k = 1; k <= n * n; ++k)
        m.insert(k, tableOffset(table, k));
    return m;
}

TEST(FieldCorrection, NamedCasesOfTheNeutralPipeline) {
    struct Case {
        const char* name;
        double x, y;
        double gx, gy;
    } cases[] = {{"centre", 0, 0, 32767, 32767},
                 {"lower right corner", 50, -50, 58367, 7167},
                 {"upper left corner", -50, 50, 7167, 58367}};
    for (const Case& c : cases) {
        const DV_Vector v = run(neutral(), nullptr, c.x, c.y);
        EXPECT_DOUBLE_EQ(v.x, c.gx) << c.name;
        EXPECT_DOUBLE_EQ(v.y, c.gy) << c.name;
    }
}

// x = 10 is reversed to -10, then swapped: x = 20 * 512 + 32767 = 43007 and y = -10 * 512 + 32767
// = 27647. Swapping first would reverse the other coordinate.
TEST(FieldCorrection, ReverseActsBeforeTheSwap) {
    CorrectionParams p = neutral();
    p.reverseX = true;
    p.swapXY = true;
    const DV_Vector v = run(p, nullptr, 10, 20);
    EXPECT_DOUBLE_EQ(v.x, 43007);
    EXPECT_DOUBLE_EQ(v.y, 27647);
}

TEST(FieldCorrection, ModelTerms) {
    CorrectionParams scaled = neutral();
    scaled.scaleX = 1.1;
    // 10 * 1.1 = 11 units, so 11 * 512 board units from the centre.
    EXPECT_NEAR(run(scaled, nullptr, 10, 0).x, 32767 + 512 * 11, 1e-9);

    CorrectionParams barrel = neutral();
    barrel.barrelX = 0.9;
    CorrectionMaps none;
    none.compile();
    struct Case {
        double x, y, ex, ey;
    } cases[] = {{50, 0, 55, 0}, {50, 50, 50, 50}, {0, 30, 0, 30}};
    for (const Case& c : cases) {
        DV_Vector v(c.x, c.y);
        barrel.applyDistortionModel(v);
        EXPECT_NEAR(v.x, c.ex, 1e-12);
        EXPECT_NEAR(v.y, c.ey, 1e-12);
    }
}

// The nine-point stage is off, so the 25-point table is skipped although enabled. Since gridEnable
// is 1, the model does not run either, and only the 512 scaling is left.
TEST(FieldCorrection, GridChainStopsAtTheFirstStageThatIsOff) {
    CorrectionMaps m;
    m.offset9pointmap = tableMap(1, 3);
    m.offset25pointmap = tableMap(2, 5);
    CorrectionParams p = neutral();
    p.gridEnable = 1;
    p.point9Enable = 0;
    p.point25Enable = 1;
    p.barrelX = 0.5; // would move the point if the model ran
    const DV_Vector v = run(p, compiled(m), 20, 10);
    EXPECT_DOUBLE_EQ(v.x, 20 * 512 + 32767.0);
    EXPECT_DOUBLE_EQ(v.y, 10 * 512 + 32767.0);
}

TEST(FieldCorrection, NinePointTableInterpolatesAndExtrapolates) {
    CorrectionMaps m;
    for (int k = 1; k <= 9; ++k)
        m.offset9pointmap.insert(k, DV_Vector(0, 0));
    // Only point 1, the top-left node, has an offset.
    m.offset9pointmap[1] = DV_Vector(0.2, -0.1);
    m.compile();
    struct Case {
        const char* name;
        double x, y, ex, ey;
    } cases[] = {{"on the corner", -50, 50, -49.8, 49.9},
                 {"cell centre", -25, 25, -24.95, 24.975},
                 {"field centre", 0, 0, 0, 0},
                 {"outside, extrapolated", -60, 60, -59.712, 59.856}};
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        m.gridCorrect(x, y, 3, 100, 1);
        EXPECT_NEAR(x, c.ex, 1e-12) << c.name;
        EXPECT_NEAR(y, c.ey, 1e-12) << c.name;
    }
}

TEST(FieldCorrection, NodesGiveTheirOwnOffsetAndBordersAreContinuous) {
    for (int n : {3, 5, 7, 9, 11, 33}) {
        CorrectionMaps m;
        const DW_OffsetMap table = tableMap(3, n);
        (n == 3 ? m.offset9pointmap : n == 5 ? m.offset25pointmap : m.offsetpointsmap) = table;
        m.compile();
        const double S = 120, P = S / (n - 1);
        for (int k = 1; k <= n * n; ++k) {
            // Grid point k at column (k-1) mod n from the left, row (k-1) div n from the top.
            const double gx = -S / 2 + ((k - 1) % n) * P, gy = S / 2 - ((k - 1) / n) * P;
            double x = gx, y = gy;
            m.gridCorrect(x, y, n, S, 1);
            EXPECT_NEAR(x - gx, table[k].x, 1e-9) << "n " << n << " k " << k;
            EXPECT_NEAR(y - gy, table[k].y, 1e-9) << "n " << n << " k " << k;
            // Just either side of a vertical cell border the correction agrees.
            const double y0 = gy - P / 3;
            // Points 1e-9 to the left and right of the node's column, a third of a pitch below it.
            // Once each shift is removed, their corrections must agree within 1e-8.
            double xl = gx - 1e-9, yl = y0, xr = gx + 1e-9, yr = y0;
            m.gridCorrect(xl, yl, n, S, 1);
            m.gridCorrect(xr, yr, n, S, 1);
            EXPECT_NEAR((xl - (gx - 1e-9)) - (xr - (gx + 1e-9)), 0, 1e-8) << "n " << n << " k " << k;
            EXPECT_NEAR(yl - yr, 0, 1e-8) << "n " << n << " k " << k;
        }
    }
}

TEST(FieldCorrection, NxNSizeIsTheSquareRootOfTheEntries) {
    CorrectionMaps m;
    m.offsetpointsmap = tableMap(1, 7);
    m.offsetpointsmap.insert(50, DV_Vector(9, 9));
    // 50 entries give a side of 7, the integer part of the square root of 50 (7.07).
    EXPECT_EQ(CorrectionMaps::sideOf(m.offsetpointsmap), 7);
    m.compile();
    CorrectionParams p = neutral();
    p.gridEnable = 1;
    p.point9Enable = p.point25Enable = p.pointsEnable = 1;
    // The 9 and 25-point maps are empty, so the reference uses zero offsets for them.
    std::vector<RefTable> ref = {{3, [](int) { return DV_Vector(0, 0); }},
                                 {5, [](int) { return DV_Vector(0, 0); }},
                                 {7, [](int k) { return tableOffset(1, k); }}};
    const DV_Vector got = run(p, std::make_shared<CorrectionMaps>(m), 13.3, -31.7);
    const DV_Vector want = refPipeline(p, ref, 13.3, -31.7, false);
    EXPECT_NEAR(got.x, want.x, 1e-7);
    EXPECT_NEAR(got.y, want.y, 1e-7);

    // An empty n x n map leaves the point where the earlier stages put it.
    m.offsetpointsmap.clear();
    m.compile();
    // With every table empty, only the 512 scaling is left: 13.3 * 512 + 32767.
    EXPECT_DOUBLE_EQ(run(p, std::make_shared<CorrectionMaps>(m), 13.3, -31.7).x, 13.3 * 512 + 32767);
}

TEST(FieldCorrection, GridOfPointsThroughTheWholePipeline) {
    CorrectionMaps m;
    m.offset9pointmap = tableMap(1, 3);
    m.offset25pointmap = tableMap(2, 5);
    m.offsetpointsmap = tableMap(3, 7);
    m.offsetpoints2map = tableMap(4, 9);
    m.offsetpoints3map = tableMap(5, 11);
    // One compiled set shared by every setup. Sides 3, 5, 7, 9 and 11 each get distinct offsets.
    auto maps = compiled(m);

    struct Setup {
        const char* name;
        CorrectionParams p;
        bool red;
    };
    std::vector<Setup> setups;
    {
        CorrectionParams p = neutral(80);
        p.gridEnable = 1;
        p.point9Enable = p.point25Enable = p.pointsEnable = p.points2Enable = p.points3Enable = 1;
        setups.push_back({"five tables", p, false});
        p.reverseX = p.swapXY = true;
        p.redScaleX = 1.01;
        p.redScaleY = 0.98;
        p.redOffsetX = 0.5;
        p.redOffsetY = -0.25;
        setups.push_back({"five tables, red light, reversed and swapped", p, true});
        p.points2Enable = 0;
        // With points2 off, the 9 and 11-point tables are not used, though points3 is still on.
        setups.push_back({"chain ends after the first n x n table", p, true});
    }
    {
        CorrectionParams p = neutral(150);
        p.scaleX = 1.02;
        p.scaleY = 0.97;
        p.barrelX = 0.95;
        p.barrelY = 1.04;
        p.tiltX = 1.01;
        p.tiltY = 0.995;
        p.trapezoidX = 1.03;
        p.trapezoidY = 0.98;
        p.reverseY = true;
        setups.push_back({"parametric model", p, false});
        p.redScaleX = 1.01;
        p.redOffsetX = 0.5;
        setups.push_back({"parametric model, red light", p, true});
        // gridEnable 2 runs neither the tables nor the model, while red light, reverse and scaling
        // still apply.
        p.gridEnable = 2;
        setups.push_back({"neither grid nor model", p, true});
    }
    for (const Setup& s : setups) {
        std::vector<RefTable> ref;
        const int sides[] = {3, 5, 7, 9, 11};
        const int enables[] = {s.p.point9Enable, s.p.point25Enable, s.p.pointsEnable, s.p.points2Enable,
                               s.p.points3Enable};
        // Stops at the first disabled stage, matching the chain in the code under test.
        for (int t = 0; t < 5 && enables[t] == 1; ++t) {
            const int table = t + 1;
            ref.push_back({sides[t], [table](int k) { return tableOffset(table, k); }});
        }
        const double S = s.p.markScope;
        // Sweeps -0.6 to 0.6 of the field in steps of 0.05, past the edges at 0.5 so that
        // extrapolation is covered. The 0.6001 bound keeps the last step despite rounding in the
        // repeated additions.
        for (double fx = -0.6; fx <= 0.6001; fx += 0.05)
            for (double fy = -0.6; fy <= 0.6001; fy += 0.05) {
                const double x = fx * S, y = fy * S;
                const DV_Vector got = run(s.p, maps, x, y, s.red);
                const DV_Vector want = refPipeline(s.p, ref, x, y, s.red);
                // ASSERT stops at the first point that differs, instead of reporting every point
                // in the grid.
                ASSERT_NEAR(got.x, want.x, 1e-6) << s.name << " at " << x << ", " << y;
                ASSERT_NEAR(got.y, want.y, 1e-6) << s.name << " at " << x << ", " << y;
            }
    }
}

TEST(FieldCorrection, RedLightAlignmentOnlyForRedLightRuns) {
    CorrectionParams p = neutral();
    p.redScaleX = 1.01;
    p.redOffsetX = 0.5;
    // 10 * 1.01 + 0.5 = 10.6 units with red light. Without it, x stays 10.
    EXPECT_NEAR(run(p, nullptr, 10, 0, true).x, 10.6 * 512 + 32767, 1e-9);
    EXPECT_NEAR(run(p, nullptr, 10, 0, false).x, 10 * 512 + 32767, 1e-9);
}

TEST(FieldCorrection, PreviewOffsetOnlyInTheCorrectPointForm) {
    DW_FieldCorrection fc;
    fc.setup(neutral(), nullptr);
    fc.setPreviewOffset(1, -2, true);
    DV_Vector v(0, 0);
    fc.correctPoint(v, true);
    // The offset (1, -2) moves the point by 512 and -1024 board units.
    EXPECT_DOUBLE_EQ(v.x, 32767 + 512);
    EXPECT_DOUBLE_EQ(v.y, 32767 - 1024);
    quint16 bx = 0, by = 0;
    fc.params().toBoardWords(0, 0, bx, by, true, fc.maps());
    // toBoardWords ignores the preview offset and leaves the centre at 32767.
    EXPECT_EQ(bx, 32767);
    EXPECT_EQ(by, 32767);
}

TEST(FieldCorrection, BoardWordsTruncateAndClamp) {
    // Truncation, not rounding, and clamping to 0..65535.
    EXPECT_EQ(CorrectionParams::toBoardWord(70000.7), 65535);
    EXPECT_EQ(CorrectionParams::toBoardWord(-3), 0);
    EXPECT_EQ(CorrectionParams::toBoardWord(1234.99), 1234);
    CorrectionMaps none;
    none.compile();
    struct Case {
        const char* name;
        double x, y;
        int wx, wy;
    } cases[] = {{"inside truncates toward zero", 0.0019, -0.0019, 32767, 32766},
                 {"edge of the field", 50, -50, 58367, 7167},
                 {"far right stops at the top of the range", 80, 0, 65535, 32767},
                 {"far left stops at zero", -70, 0, 0, 32767},
                 {"not a number goes to the centre", std::nan(""), 10, 32767, 37887}};
    for (const Case& c : cases) {
        // Both start at 1, so the test sees any coordinate that is not written.
        quint16 wx = 1, wy = 1;
        neutral().toBoardWords(c.x, c.y, wx, wy, false, none);
        EXPECT_EQ(wx, c.wx) << c.name;
        EXPECT_EQ(wy, c.wy) << c.name;
    }
}

class CorrectionSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Before init, the ini file in a new temporary folder sets log/console to 0 for each test.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(sys()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    static DV_System* sys() { return DV_System::instance(); }
    QTemporaryDir dir;
};

TEST_F(CorrectionSettings, AbsentKeysAreNeutral) {
    CorrectionParams p;
    p.scaleX = 3;
    // load overwrites the preset scaleX of 3, so keys missing from the file reset values instead
    // of keeping them.
    p.load(sys());
    EXPECT_EQ(p.gridEnable, 0);
    EXPECT_DOUBLE_EQ(p.markScope, 100.0);
    EXPECT_FALSE(p.swapXY || p.reverseX || p.reverseY);
    for (double v : {p.scaleX, p.scaleY, p.barrelX, p.barrelY, p.tiltX, p.tiltY, p.trapezoidX, p.trapezoidY,
                     p.redScaleX, p.redScaleY})
        EXPECT_DOUBLE_EQ(v, 1.0);
    for (double v : {p.markOffsetX, p.markOffsetY, p.markAngle, p.redOffsetX, p.redOffsetY})
        EXPECT_DOUBLE_EQ(v, 0.0);
    EXPECT_DOUBLE_EQ(run(p, nullptr, 12, -7).x, 12 * 512 + 32767.0);
}

TEST_F(CorrectionSettings, StoredKeysAreRead) {
    // Scales are given in percent (110 becomes 1.1, 95.5 becomes 0.955), and mark_angle in degrees
    // (90 becomes pi / 2).
    const char* const zz[][2] = {{"mark_scope", "200"},   {"zazuziviz_enable", "1"}, {"point9_enable", "1"},
                                 {"point25_enable", "1"}, {"points_enable", "0"},    {"xy_swap", "1"},
                                 {"x_reverse", "0"},      {"y_reverse", "1"},        {"xaxis_scale", "110"},
                                 {"yaxis_scale", "95.5"}, {"xaxis_tong", "0.9"},     {"yaxis_ti", "1.2"},
                                 {"mark_angle", "90"},    {"mark_offsetx", "3.5"},   {"position_mode", "2"}};
    for (const auto& kv : zz)
        sys()->setLaserParam("zazuziviz", kv[0], kv[1]);
    const char* const red[][2] = {{"scalex", "1.01"},
                                  {"offsety", "-0.3"},
                                  {"enableposition", "1"},
                                  {"enablekeepshow", "1"},
                                  {"keepshowmode", "2"}};
    for (const auto& kv : red)
        sys()->setLaserParam("redlight", kv[0], kv[1]);
    CorrectionParams p;
    p.load(sys());
    EXPECT_DOUBLE_EQ(p.markScope, 200);
    EXPECT_EQ(p.gridEnable, 1);
    EXPECT_EQ(p.point9Enable, 1);
    EXPECT_EQ(p.point25Enable, 1);
    EXPECT_EQ(p.pointsEnable, 0);
    EXPECT_TRUE(p.swapXY);
    EXPECT_FALSE(p.reverseX);
    EXPECT_TRUE(p.reverseY);
    EXPECT_DOUBLE_EQ(p.scaleX, 1.1);
    EXPECT_DOUBLE_EQ(p.scaleY, 0.955);
    EXPECT_DOUBLE_EQ(p.barrelX, 0.9);
    EXPECT_DOUBLE_EQ(p.trapezoidY, 1.2);
    EXPECT_NEAR(p.markAngle, std::acos(-1.0) / 2, 1e-15);
    EXPECT_DOUBLE_EQ(p.markOffsetX, 3.5);
    EXPECT_EQ(p.endPositionMode, 2);
    EXPECT_DOUBLE_EQ(p.redScaleX, 1.01);
    EXPECT_DOUBLE_EQ(p.redOffsetY, -0.3);
    EXPECT_EQ(p.redShowPosition, 1);
    EXPECT_EQ(p.redKeepShow, 1);
    EXPECT_EQ(p.redKeepShowMode, 2);

    // A stored field size of 0 is read as 100.
    sys()->setLaserParam("zazuziviz", "mark_scope", "0");
    p.load(sys());
    EXPECT_DOUBLE_EQ(p.markScope, 100.0);
}

TEST(CorrectionStore, RunKeepsTheMapsOfItsStart) {
    DW_CorrectionStore& store = DW_CorrectionStore::instance();
    store.clear();
    DW_OffsetMap first;
    for (int k = 1; k <= 9; ++k)
        first.insert(k, DV_Vector(1, 0));
    store.setOffsetMap(DW_OffsetTable::Points9, first);

    CorrectionParams p = neutral();
    p.gridEnable = 1;
    p.point9Enable = 1;
    DW_FieldCorrection fc;
    // The snapshot is taken here. Replacing the stored map afterwards does not reach this run, so
    // it still moves x by 1 unit (512), while the store now holds 2.
    fc.setup(p, store.snapshot());

    DW_OffsetMap second = first;
    for (auto& v : second)
        v.x = 2;
    store.setOffsetMap(DW_OffsetTable::Points9, second);
    DV_Vector v(0, 0);
    fc.correctPoint(v, false);
    EXPECT_DOUBLE_EQ(v.x, 32767 + 512);
    EXPECT_EQ(store.offsetMap(DW_OffsetTable::Points9).value(5).x, 2);
    store.clear();
}

TEST(CorrectionStore, SwapsWhileRunsReadNeverMixTwoSets) {
    DW_CorrectionStore& store = DW_CorrectionStore::instance();
    store.clear();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) {
            DW_OffsetMap m;
            // Every node of a 49-point table gets the same offset, +1 or -1 by turn, so any point
            // in the field is moved by exactly that amount.
            for (int k = 1; k <= 49; ++k)
                m.insert(k, DV_Vector(i % 2 ? 1.0 : -1.0, 0));
            store.setOffsetMap(DW_OffsetTable::Points, m);
        }
        stop = true;
    });
    CorrectionParams p = neutral();
    p.gridEnable = p.point9Enable = p.point25Enable = p.pointsEnable = 1;
    int runs = 0;
    // Runs at least five times even if the writer is done before the first read.
    while (!stop || runs < 5) {
        DW_FieldCorrection fc;
        fc.setup(p, store.snapshot());
        DV_Vector a(-20, 30), b(35, -5);
        fc.correctPoint(a, false);
        fc.correctPoint(b, false);
        // Every point of one run sees the same set: all +1, all -1, or none yet.
        const double da = (a.x - 32767) / 512 + 20, db = (b.x - 32767) / 512 - 35;
        ASSERT_NEAR(da, db, 1e-9);
        ++runs;
    }
    writer.join();
    store.clear();
}

} // namespace
