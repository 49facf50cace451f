/*
 * Turns canvas millimetres into galvanometer deflection values. CorrectionParams::load reads one
 * run's settings, and CorrectionMaps keeps five offset tables plus dense per-key copies that
 * compile rebuilds for fast bilinear lookup. DW_CorrectionStore hands out shared snapshots of
 * those tables and replaces the whole set on each edit; DW_FieldCorrection pairs a run's settings
 * with one snapshot. A point passes through the grid stages and red-light alignment, the optional
 * preview offset, the parametric model, reversal, swap and scaling, then the centre; toBoardWords
 * takes the same path without the preview and clamps to 16 bits.
 */
#include "marking/lasercore/dw_fieldcorrection.h"

#include <QString>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {

// Grid cell borders and the model's skip test compare with this tolerance.
constexpr double gridTolerance = 1e-8;

// The cell index along one axis: the first c in 0..n-2 with c*P <= X < (c+1)*P, the edge
// cells for coordinates outside the field; -1 when there is none (NaN, n < 2).
int gridCell(double X, double S, double P, double invP, int n) {
    // Example with S = 100 and n = 3 (P = 50): X = -5 or X = 1e-9 gives cell 0, X = 100 or beyond
    // gives cell 1, and X = 60 reaches the guess below with floor(1.2) = 1 and lands in cell 1.
    if (X < 0.0 || std::fabs(X) < gridTolerance)
        return 0;
    if (X > S || std::fabs(X - S) < gridTolerance)
        return n - 2;
    auto fits = [&](int c) { return (X > c * P || std::fabs(X - c * P) < gridTolerance) && X < (c + 1) * P; };
    // The first match lies at floor(X / P), or one below it when X sits just under that
    // border; the full scan stays as the fallback, so the result is the scan's in every case.
    const double guess = std::floor(X * invP);
    // The range check keeps the int conversion defined, and min pulls back a guess of n - 1, which
    // an X just below S can round to, into the last cell n - 2.
    if (guess >= 0.0 && guess < n) {
        const int g = std::min(int(guess), n - 2);
        if (g >= 1 && X < g * P && fits(g - 1))
            return g - 1;
        if (fits(g))
            return g;
        if (g + 1 <= n - 2 && fits(g + 1))
            return g + 1;
    }
    for (int c = 0; c <= n - 2; ++c)
        if (fits(c))
            return c;
    return -1;
}

// Terms within 1e-8 of 1 count as neutral and skip their step.
bool nearOne(double v) {
    return std::fabs(v - 1.0) < gridTolerance;
}

// A stored number, or the neutral value when the key is absent or empty.
double iniNumber(DV_System* sys, const char* group, const char* key, double neutral) {
    const QString text = sys->getLaserParam(QString::fromLatin1(group), QString::fromLatin1(key)).trimmed();
    return text.isEmpty() ? neutral : text.toDouble();
}

int iniInteger(DV_System* sys, const char* group, const char* key) {
    // Absent, blank or non-numeric text reads as 0.
    return sys->getLaserParam(QString::fromLatin1(group), QString::fromLatin1(key)).trimmed().toInt();
}

// "1" / "0" switches: only a stored text other than "0" sets them.
bool iniSwitch(DV_System* sys, const char* key) {
    const QString text = sys->getLaserParam(QStringLiteral("zazuziviz"), QString::fromLatin1(key)).trimmed();
    return !text.isEmpty() && text != QLatin1String("0");
}

} // namespace

// ---- offset maps ----

DW_OffsetMap& CorrectionMaps::map(DW_OffsetTable table) {
    // Points3 and any value outside the enum fall through to offsetpoints3map, so every input
    // returns some map.
    switch (table) {
    case DW_OffsetTable::Points9:
        return offset9pointmap;
    case DW_OffsetTable::Points25:
        return offset25pointmap;
    case DW_OffsetTable::Points:
        return offsetpointsmap;
    case DW_OffsetTable::Points2:
        return offsetpoints2map;
    case DW_OffsetTable::Points3:
        break;
    }
    return offsetpoints3map;
}

const DW_OffsetMap& CorrectionMaps::map(DW_OffsetTable table) const {
    // The non-const overload only selects a member, so casting away const changes nothing.
    return const_cast<CorrectionMaps*>(this)->map(table);
}

int CorrectionMaps::sideOf(const DW_OffsetMap& m) {
    // Example: 49 entries give 7, 50 entries also give 7, and an empty map gives 0.
    return int(std::sqrt(double(m.size())));
}

void CorrectionMaps::compile() {
    for (int t = 0; t < DW_OffsetTableCount; ++t) {
        const DW_OffsetMap& m = map(DW_OffsetTable(t));
        // Tables 0 and 1 always use sides 3 and 5 whatever their entry count; the others take
        // their side from their size.
        int side = t == 0 ? 3 : t == 1 ? 5 : sideOf(m);
        const int keys = side * side;
        Dense& d = dense[t];
        // One slot more than there are keys, so a key is its own index; slot 0 and keys absent
        // from the map stay 0.
        d.dx.assign(size_t(keys) + 1, 0.0);
        d.dy.assign(size_t(keys) + 1, 0.0);
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
            // Keys outside 1..side*side get no slot and are looked up in the map itself at
            // correction time.
            if (it.key() < 1 || it.key() > keys)
                continue;
            d.dx[size_t(it.key())] = it.value().x;
            d.dy[size_t(it.key())] = it.value().y;
        }
    }
}

// n = 3 or 5 selects the fixed tables whatever the kind, and n >= 6 with kind 1..3 selects tables
// 2..4; any other n, such as 2 or 4, yields null and thus no correction.
const DW_OffsetMap* CorrectionMaps::mapFor(int n, int kind, const Dense** d) const {
    int t = -1;
    if (n == 3)
        t = 0;
    else if (n == 5)
        t = 1;
    else if (n >= 6 && kind >= 1 && kind <= 3)
        t = 1 + kind;
    if (t < 0)
        return nullptr;
    *d = &dense[t];
    return &map(DW_OffsetTable(t));
}

void CorrectionMaps::gridCorrect(double& x, double& y, int n, double S, int kind) const {
    if (n < 2)
        return;
    const Dense* d = nullptr;
    const DW_OffsetMap* m = mapFor(n, kind, &d);
    if (!m)
        return;
    // Moves the origin from the field centre to the bottom-left corner, so cell indices count from
    // 0 at the left and bottom edges.
    const double X = x + S / 2.0;
    const double Y = y + S / 2.0;
    const double P = S / double(n - 1);
    const double invP = 1.0 / P;
    const int c = gridCell(X, S, P, invP, n);
    const int r = gridCell(Y, S, P, invP, n);
    if (c < 0 || r < 0)
        return;

    // Converts a bottom-up row into the map's top-down numbering: with n = 3 the bottom-left point
    // is key 7, the top-left key 1 and the centre key 5.
    auto key = [n](int column, int rowFromBottom) { return n * (n - 1 - rowFromBottom) + column + 1; };
    auto offset = [&](int k, double& dx, double& dy) {
        if (k >= 1 && size_t(k) < d->dx.size()) {
            dx = d->dx[size_t(k)];
            dy = d->dy[size_t(k)];
            return;
        }
        // Outside the compiled range (an n that does not match the map's own size).
        const auto it = m->constFind(k);
        dx = it == m->constEnd() ? 0.0 : it->x;
        dy = it == m->constEnd() ? 0.0 : it->y;
    };
    double dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4;
    offset(key(c, r), dx1, dy1);
    offset(key(c + 1, r), dx2, dy2);
    offset(key(c, r + 1), dx3, dy3);
    offset(key(c + 1, r + 1), dx4, dy4);
    // u and v give the position inside the cell, 0..1 within the field and beyond that outside it,
    // which extrapolates the edge cell. Example: S = 100, n = 3 and x = y = 0 give X = Y = 50, c =
    // r = 1 and u = v = 0, so only key 5's offset is added.
    const double u = (X - c * P) / P;
    const double v = (Y - r * P) / P;
    const double w1 = (1 - u) * (1 - v), w2 = u * (1 - v), w3 = (1 - u) * v, w4 = u * v;
    x += w1 * dx1 + w2 * dx2 + w3 * dx3 + w4 * dx4;
    y += w1 * dy1 + w2 * dy2 + w3 * dy3 + w4 * dy4;
}

// ---- settings ----

void CorrectionParams::load(DV_System* sys) {
    *this = CorrectionParams();
    // The reset above leaves every member at its default when no system is given.
    if (!sys)
        return;
    gridEnable = iniInteger(sys, "zazuziviz", "zazuziviz_enable");
    point9Enable = iniInteger(sys, "zazuziviz", "point9_enable");
    point25Enable = iniInteger(sys, "zazuziviz", "point25_enable");
    pointsEnable = iniInteger(sys, "zazuziviz", "points_enable");
    points2Enable = iniInteger(sys, "zazuziviz", "points2_enable");
    points3Enable = iniInteger(sys, "zazuziviz", "points3_enable");
    markScope = iniNumber(sys, "zazuziviz", "mark_scope", 100.0);
    // Every grid and the unit scale divide by the field size.
    if (!(markScope > 0.0) || !std::isfinite(markScope))
        markScope = 100.0;
    swapXY = iniSwitch(sys, "xy_swap");
    reverseX = iniSwitch(sys, "x_reverse");
    reverseY = iniSwitch(sys, "y_reverse");
    // Stored in percent: 100 becomes the neutral factor 1, and 98 becomes 0.98.
    scaleX = iniNumber(sys, "zazuziviz", "xaxis_scale", 100.0) / 100.0;
    scaleY = iniNumber(sys, "zazuziviz", "yaxis_scale", 100.0) / 100.0;
    barrelX = iniNumber(sys, "zazuziviz", "xaxis_tong", 1.0);
    barrelY = iniNumber(sys, "zazuziviz", "yaxis_tong", 1.0);
    tiltX = iniNumber(sys, "zazuziviz", "xaxis_qingxie", 1.0);
    tiltY = iniNumber(sys, "zazuziviz", "yaxis_qingxie", 1.0);
    trapezoidX = iniNumber(sys, "zazuziviz", "xaxis_ti", 1.0);
    trapezoidY = iniNumber(sys, "zazuziviz", "yaxis_ti", 1.0);
    markOffsetX = iniNumber(sys, "zazuziviz", "mark_offsetx", 0.0);
    markOffsetY = iniNumber(sys, "zazuziviz", "mark_offsety", 0.0);
    // Stored in degrees, kept in radians.
    markAngle = iniNumber(sys, "zazuziviz", "mark_angle", 0.0) * (3.14159265358979323846 / 180.0);
    redScaleX = iniNumber(sys, "redlight", "scalex", 1.0);
    redScaleY = iniNumber(sys, "redlight", "scaley", 1.0);
    redOffsetX = iniNumber(sys, "redlight", "offsetx", 0.0);
    redOffsetY = iniNumber(sys, "redlight", "offsety", 0.0);
    redShowPosition = iniInteger(sys, "redlight", "enableposition");
    endPositionMode = iniInteger(sys, "zazuziviz", "position_mode");
    redKeepShow = iniInteger(sys, "redlight", "enablekeepshow");
    redKeepShowMode = iniInteger(sys, "redlight", "keepshowmode");
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "jzParam.zazuzivizenable:%d point9enable:%d",
                                gridEnable, point9Enable);
}

void CorrectionParams::applyGridTables(double& x, double& y, bool redLight,
                                       const CorrectionMaps& maps) const {
    // A gridEnable other than 1 skips every grid stage; the red-light alignment below still
    // applies.
    if (gridEnable == 1) {
        // Each stage runs only after every stage before it: the first switch that is off ends the chain.
        do {
            if (point9Enable != 1)
                break;
            maps.gridCorrect(x, y, 3, markScope, 1);
            if (point25Enable != 1)
                break;
            maps.gridCorrect(x, y, 5, markScope, 1);
            if (pointsEnable != 1)
                break;
            // The variable-size tables pass their own side: an empty map (side 0) returns at once,
            // and a side of 3 or 5 is routed to the 9- or 25-point table by mapFor.
            maps.gridCorrect(x, y, CorrectionMaps::sideOf(maps.offsetpointsmap), markScope, 1);
            if (points2Enable != 1)
                break;
            maps.gridCorrect(x, y, CorrectionMaps::sideOf(maps.offsetpoints2map), markScope, 2);
            if (points3Enable != 1)
                break;
            maps.gridCorrect(x, y, CorrectionMaps::sideOf(maps.offsetpoints3map), markScope, 3);
        } while (false);
    }
    if (redLight) {
        // The pointer's own scale and offset act in mm on the grid-corrected point.
        x = redScaleX * x + redOffsetX;
        y = redScaleY * y + redOffsetY;
    }
}

void CorrectionParams::applyDistortionModel(DV_Vector& p) const {
    // h is the half field, so the barrel and trapezoid terms reach their full size at the field
    // edge where |x| or |y| equals h.
    const double h = markScope / 2.0;
    double x = p.x, y = p.y;
    // Within a pair both coordinates are computed from the values before the pair.
    if (!nearOne(scaleX))
        x = scaleX * x;
    if (!nearOne(scaleY))
        y = scaleY * y;
    {
        const double x0 = x, y0 = y;
        if (!nearOne(barrelX) && std::fabs(x0) >= gridTolerance)
            x = (2.0 - barrelX) * x0 - (1.0 - barrelX) * x0 * y0 * y0 / (h * h);
        if (!nearOne(barrelY) && std::fabs(y0) >= gridTolerance)
            y = (2.0 - barrelY) * y0 - (1.0 - barrelY) * y0 * x0 * x0 / (h * h);
    }
    {
        const double x1 = x, y1 = y;
        if (!nearOne(tiltX))
            x = x1 + (1.0 - tiltX) * y1;
        if (!nearOne(tiltY))
            y = y1 + (1.0 - tiltY) * x1;
    }
    {
        const double x2 = x, y2 = y;
        if (!nearOne(trapezoidX))
            x = x2 + (1.0 - trapezoidX) * x2 * y2 / h;
        if (!nearOne(trapezoidY))
            y = y2 + (1.0 - trapezoidY) * y2 * x2 / h;
    }
    p.x = x;
    p.y = y;
}

void CorrectionParams::toGalvoUnits(DV_Vector& p) const {
    // The model runs only when gridEnable is exactly 0; with 1 the grid tables have already acted,
    // and any other value applies neither.
    if (gridEnable == 0)
        applyDistortionModel(p);
    if (reverseX)
        p.x = -p.x;
    if (reverseY)
        p.y = -p.y;
    // Reversal comes before the swap, so reverseX negates the canvas x that then becomes the
    // board's y.
    if (swapXY)
        std::swap(p.x, p.y);
    // Example: S = 100 gives 512 units per mm, so x = 50 mm becomes 25600, and 58367 once the
    // caller adds the centre.
    const double k = galvoSpan / markScope;
    p.x *= k;
    p.y *= k;
}

void CorrectionParams::toBoardWords(double x, double y, quint16& outX, quint16& outY, bool redLight,
                                    const CorrectionMaps& maps) const {
    applyGridTables(x, y, redLight, maps);
    DV_Vector p(x, y);
    toGalvoUnits(p);
    outX = toBoardWord(p.x + galvoCentre);
    outY = toBoardWord(p.y + galvoCentre);
}

quint16 CorrectionParams::toBoardWord(double v) {
    // Example: 70000 gives 65535, -3 gives 0, and 100.9 is truncated to 100.
    if (std::isnan(v))
        return quint16(galvoCentre);
    if (v <= 0.0)
        return 0;
    if (v >= 65535.0)
        return 65535;
    return quint16(v);
}

// ---- store ----

DW_CorrectionStore::DW_CorrectionStore() {
    // The store starts from an empty compiled set, so snapshot never returns null.
    auto empty = std::make_shared<CorrectionMaps>();
    empty->compile();
    current = empty;
}

DW_CorrectionStore& DW_CorrectionStore::instance() {
    // A function-local static is built once on first use, and C++11 makes that initialisation
    // thread-safe.
    static DW_CorrectionStore store;
    return store;
}

std::shared_ptr<const CorrectionMaps> DW_CorrectionStore::snapshot() const {
    // The lock covers only the pointer copy; the holder then reads the set without locking.
    std::lock_guard<std::mutex> guard(lock);
    return current;
}

DW_OffsetMap DW_CorrectionStore::offsetMap(DW_OffsetTable table) const {
    return snapshot()->map(table);
}

void DW_CorrectionStore::setOffsetMap(DW_OffsetTable table, const DW_OffsetMap& m) {
    // The writer mutex serialises rebuilds, so two concurrent edits cannot start from the same old
    // set and lose one change; the read lock is held only for the final swap.
    std::lock_guard<std::mutex> one(writer);
    // Built aside: a run holding the previous set keeps reading it unchanged.
    auto next = std::make_shared<CorrectionMaps>(*snapshot());
    next->map(table) = m;
    // Recompiling refreshes the dense copies, which would otherwise keep the replaced table's
    // offsets.
    next->compile();
    std::lock_guard<std::mutex> guard(lock);
    current = std::move(next);
}

void DW_CorrectionStore::clear() {
    std::lock_guard<std::mutex> one(writer);
    auto next = std::make_shared<CorrectionMaps>();
    next->compile();
    std::lock_guard<std::mutex> guard(lock);
    current = std::move(next);
}

// ---- one run ----

DW_FieldCorrection::DW_FieldCorrection() : offsets(DW_CorrectionStore::instance().snapshot()) {}

// Settings first, then the maps; both stay fixed until the next beginRun or setup.
void DW_FieldCorrection::beginRun(DV_System* system) {
    jzParam.load(system);
    offsets = DW_CorrectionStore::instance().snapshot();
}

void DW_FieldCorrection::setup(const CorrectionParams& params, std::shared_ptr<const CorrectionMaps> maps) {
    jzParam = params;
    if (maps) {
        offsets = std::move(maps);
    } else {
        // A null pointer is replaced by an empty compiled set, so correctPoint can always
        // dereference offsets.
        auto empty = std::make_shared<CorrectionMaps>();
        empty->compile();
        offsets = empty;
    }
}

void DW_FieldCorrection::setPreviewOffset(double dx, double dy, bool active) {
    previewX = dx;
    previewY = dy;
    previewActive = active;
}

void DW_FieldCorrection::correctPoint(DV_Vector& p, bool redLight) const {
    jzParam.applyGridTables(p.x, p.y, redLight, *offsets);
    // The preview offset acts in millimetres, after the red-light alignment and before the model,
    // reversal and scaling.
    if (previewActive) {
        p.x += previewX;
        p.y += previewY;
    }
    jzParam.toGalvoUnits(p);
    // The centre puts 0 mm at 32767; the result stays unclamped until toBoardWord.
    p.x += CorrectionParams::galvoCentre;
    p.y += CorrectionParams::galvoCentre;
}
