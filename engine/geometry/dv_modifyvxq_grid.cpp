/*
 * Two spatial hashes: one merges nearby points, and one finds box-overlap candidates. DV_PointSet
 * keeps points in insertion order and files their indexes in cubic cells one tolerance wide, so a
 * point within tolerance on every axis of a stored one is found by scanning the 27 cells round its
 * own and is not stored again. DV_BoxGrid files the integer ids of 2D boxes in square cells sized
 * from the median box extent. reset must run before insert, and build does both for a list of
 * entities. Its queries return ascending, duplicate-free id lists that may include boxes which do
 * not actually meet the query.
 */
#include "engine/geometry/dv_modifyvxq.h"

#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_entity.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell indexes are clamped so that far-away or huge coordinates cannot overflow a key.
constexpr double kIndexLimit = 1e9;
// An item covering more cells than this is kept apart instead of filling the map.
constexpr std::int64_t kMaxItemCells = 4096;
// A query over more cells than this reports every item.
constexpr std::int64_t kMaxQueryCells = 1 << 16;

// Floors v/cell and clamps it to plus or minus 1e9; the negated test also sends NaN to the lower
// bound. The bound keeps each index inside 32 bits for cellKey, and keeps a cell-count product
// such as (2e9+1) squared, about 4e18, below the 64-bit limit.
std::int64_t cellIndex(double v, double cell) {
    const double q = std::floor(v / cell);
    if (!(q > -kIndexLimit))
        return std::int64_t(-kIndexLimit);
    if (q > kIndexLimit)
        return std::int64_t(kIndexLimit);
    return std::int64_t(q);
}

std::int64_t pointKey(double v, double cell) {
    constexpr double limit = 4e18;
    const double q = std::floor(v / cell);
    if (!(q > -limit))
        return std::int64_t(-limit);
    if (q > limit)
        return std::int64_t(limit);
    return std::int64_t(q);
}

bool finiteBox(const DV_Vector& lo, const DV_Vector& hi) {
    return lo.valid && hi.valid && std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
           std::isfinite(hi.y) && lo.x <= hi.x && lo.y <= hi.y;
}

} // namespace

// ---- DV_PointSet ----

DV_PointSet::DV_PointSet(double tolerance)
    : m_tolerance(tolerance > 0.0 ? tolerance : DV_Tolerance::Length) {}

// Folds the three keys into one value; each key is cast to unsigned, so negative keys wrap rather
// than fail.
std::size_t DV_PointSet::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = std::uint64_t(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= std::uint64_t(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= std::uint64_t(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return std::size_t(h);
}

DV_PointSet::Key DV_PointSet::keyOf(const DV_Vector& p) const {
    return Key{pointKey(p.x, m_tolerance), pointKey(p.y, m_tolerance), pointKey(p.z, m_tolerance)};
}

// Two points closer than the tolerance on an axis lie in the same or an adjacent cell on that
// axis, so the 27 cells round p hold every candidate. Example: with tolerance 0.01, p.x = 0.015 is
// in cell 1 and q.x = 0.006 in cell 0; they are 0.009 apart, so q is found at dx = -1. Of all
// matches the lowest index wins, so the result does not depend on hash order.
int DV_PointSet::find(const DV_Vector& p) const {
    if (!p.valid)
        return -1;
    const Key k = keyOf(p);
    int best = -1;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                auto it = m_cells.find(Key{k.x + dx, k.y + dy, k.z + dz});
                if (it == m_cells.end())
                    continue;
                for (int i : it->second) {
                    const DV_Vector& q = m_points[std::size_t(i)];
                    if (std::fabs(q.x - p.x) < m_tolerance && std::fabs(q.y - p.y) < m_tolerance &&
                        std::fabs(q.z - p.z) < m_tolerance && (best < 0 || i < best))
                        best = i;
                }
            }
    return best;
}

// A point near a stored one is dropped, so the first point of a cluster stands for it and the
// outcome depends on insertion order; returns true only when p was added.
bool DV_PointSet::insert(const DV_Vector& p) {
    if (!p.valid || find(p) >= 0)
        return false;
    // The index is pushed before the point, both using the old size, so the indexes in m_cells
    // match positions in m_points.
    m_cells[keyOf(p)].push_back(int(m_points.size()));
    m_points.push_back(p);
    return true;
}

void DV_PointSet::clear() {
    m_points.clear();
    m_cells.clear();
}

// ---- DV_BoxGrid ----

void DV_BoxGrid::reset(const std::vector<DV_Vector>& mins, const std::vector<DV_Vector>& maxs,
                       double minCell) {
    // Clears all cells and the large list. m_maxId restarts at -1, so a query on an empty grid
    // returns nothing even in its report-everything branch.
    m_cells.clear();
    m_large.clear();
    m_maxId = -1;
    // The median extent: a few huge boxes must not make the cells huge for all the others.
    std::vector<double> extents;
    extents.reserve(mins.size());
    for (std::size_t i = 0; i < mins.size() && i < maxs.size(); ++i)
        if (finiteBox(mins[i], maxs[i]))
            extents.push_back(std::max(maxs[i].x - mins[i].x, maxs[i].y - mins[i].y));
    // Example: extents {1, 2, 100} give the middle element 2; with four extents the upper of the
    // two middle ones is taken. With no finite box the cell starts at 1.
    double typical = 1.0;
    if (!extents.empty()) {
        auto mid = extents.begin() + std::ptrdiff_t(extents.size() / 2);
        std::nth_element(extents.begin(), mid, extents.end());
        typical = *mid;
    }
    // Point boxes have zero extent, so minCell and the fine tolerance keep the cell from
    // collapsing to zero; an extent that overflowed to infinity is reset to 1.
    m_cell = std::max({typical, minCell, DV_Tolerance::Fine});
    if (!std::isfinite(m_cell))
        m_cell = 1.0;
}

// Fills mins and maxs with each entity's box at that entity's index, sizes the cells from those
// boxes, then inserts every index as its id. Every entity must be non-null.
void DV_BoxGrid::build(const std::vector<DV_Entity*>& entities, double minCell, std::vector<DV_Vector>& mins,
                       std::vector<DV_Vector>& maxs) {
    const std::size_t n = entities.size();
    mins.assign(n, DV_Vector());
    maxs.assign(n, DV_Vector());
    for (std::size_t i = 0; i < n; ++i) {
        mins[i] = entities[i]->getMin();
        maxs[i] = entities[i]->getMax();
    }
    reset(mins, maxs, minCell);
    for (std::size_t i = 0; i < n; ++i)
        insert(int(i), mins[i], maxs[i]);
}

// Packs the low 32 bits of x above those of y. cellIndex's clamp keeps both within int32, so
// distinct cells give distinct keys.
std::uint64_t DV_BoxGrid::cellKey(std::int64_t x, std::int64_t y) {
    return (std::uint64_t(std::uint32_t(std::int32_t(x))) << 32) | std::uint32_t(std::int32_t(y));
}

bool DV_BoxGrid::cellRange(const DV_Vector& lo, const DV_Vector& hi, std::int64_t& x0, std::int64_t& y0,
                           std::int64_t& x1, std::int64_t& y1) const {
    if (!finiteBox(lo, hi))
        return false;
    x0 = cellIndex(lo.x, m_cell);
    y0 = cellIndex(lo.y, m_cell);
    x1 = cellIndex(hi.x, m_cell);
    y1 = cellIndex(hi.y, m_cell);
    return true;
}

// Example: with cell 1, a box from 0 to 100 on both axes spans 101 by 101 = 10201 cells, above
// 4096. It goes to m_large and is returned by every narrow query instead.
void DV_BoxGrid::insert(int id, const DV_Vector& lo, const DV_Vector& hi) {
    m_maxId = std::max(m_maxId, id);
    std::int64_t x0, y0, x1, y1;
    if (!cellRange(lo, hi, x0, y0, x1, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxItemCells) {
        m_large.push_back(id);
        return;
    }
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y) {
            std::vector<int>& cell = m_cells[cellKey(x, y)];
            if (cell.empty() || cell.back() != id)
                cell.push_back(id);
        }
}

// Ids are taken as dense from 0: an invalid box, or one over 65536 cells, returns 0 to m_maxId
// without looking at the cells.
void DV_BoxGrid::query(const DV_Vector& lo, const DV_Vector& hi, std::vector<int>& out) const {
    out.clear();
    std::int64_t x0, y0, x1, y1;
    if (!cellRange(lo, hi, x0, y0, x1, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxQueryCells) {
        for (int i = 0; i <= m_maxId; ++i)
            out.push_back(i);
        return;
    }
    // Large items come first, then every id from the touched cells; sorting and unique then give
    // an ascending list without repeats.
    out = m_large;
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y) {
            auto it = m_cells.find(cellKey(x, y));
            if (it != m_cells.end())
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
