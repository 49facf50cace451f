#include "engine/text/dv_hatchfill_cut.h"

#include "engine/base/dv_tolerances.h"
#include "engine/geometry/dv_information.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/base/dv_debug.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatchfill.h"
#include "modules/raster/pararesult.h"

namespace DV_HatchFill {

namespace {

constexpr double kParam = 1e-8;     // segment parameters and parallel tests
constexpr double kMerge = 1e-4;     // hits of one vertex counted together
constexpr double kDetourMerge = DV_Tolerance::Coarse;
constexpr double kSameHit = DV_Tolerance::Coarse;  // hits that are one point of the scan line
constexpr double kOnCurve = 1e-4;   // a curve hit must lie this close to the curve
constexpr double kNearEnd = 1e-5;
constexpr int kWaitForGoodSeconds = 365 * 24 * 3600;

inline double cross(const DV_Vector& a, const DV_Vector& b) { return a.x * b.y - a.y * b.x; }
inline bool inParam(double t) { return t >= -kParam && t <= 1.0 + kParam; }
inline bool nearXY(const DV_Vector& a, const DV_Vector& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}
inline double dist(const DV_Vector& a, const DV_Vector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
inline double param(const Seg& s, const DV_Vector& p) {
    const DV_Vector d = s.e - s.s;
    return (p - s.s).dotP(d) / d.dotP(d);
}
inline bool finitePoint(const DV_Vector& p) {
    return p.valid && std::isfinite(p.x) && std::isfinite(p.y);
}

// Both ends of one segment project into the other.
bool overlaps(const Seg& a, const Seg& b) {
    return (inParam(param(a, b.s)) && inParam(param(a, b.e))) ||
           (inParam(param(b, a.s)) && inParam(param(b, a.e)));
}

bool collinearOverlap(const Seg& a, const Seg& b) {
    const DV_Vector d = a.e - a.s;
    const DV_Vector e = b.e - b.s;
    if (d.dotP(d) < 1e-16 || e.dotP(e) < 1e-16)
        return false;
    if (std::fabs(cross(d, e)) >= kParam)
        return false;
    const DV_Vector ab = b.s - a.s;
    if (std::fabs(cross(ab, d)) >= kParam || std::fabs(cross(ab, e)) >= kParam)
        return false;
    return overlaps(a, b);
}

// How far beyond its own extent an edge can still give a hit: the cut accepts hits within
// its tolerances, so a scan line lying on an edge up to rounding must still see that edge's
// neighbours, or the edge is decided on that rounding.
double reachSlack(const Edge& e) {
    return e.line ? DV_Tolerance::Coarse * (1.0 + dist(e.seg.s, e.seg.e)) : 1e-3;
}

// Hash grid over points, so that "the nearest stored point within a tolerance" stays
// cheap on scan lines that cross thousands of edges.
struct CellKey {
    std::int64_t x, y;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y; }
};
struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        return std::size_t(k.x * 73856093LL) ^ std::size_t(k.y * 19349663LL);
    }
};
inline CellKey cellOf(const DV_Vector& p, double cell) {
    auto c = [cell](double v) {
        const double f = std::floor(v / cell);
        return std::isfinite(f) && std::fabs(f) < 4e18 ? std::int64_t(f) : std::int64_t(0);
    };
    return {c(p.x), c(p.y)};
}

template <typename T>
class PointGrid {
public:
    explicit PointGrid(double cell) : m_cell(cell) {}
    void clear() { m_cells.clear(); }
    void add(const DV_Vector& p, const T& value) { m_cells[cellOf(p, m_cell)].push_back(value); }
    // Calls f for every value stored in the cells around p (at least one cell of slack).
    template <typename F>
    void near(const DV_Vector& p, F f) const {
        const CellKey k = cellOf(p, m_cell);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                auto it = m_cells.find({k.x + dx, k.y + dy});
                if (it != m_cells.end())
                    for (const T& v : it->second)
                        f(v);
            }
    }

private:
    double m_cell;
    std::unordered_map<CellKey, std::vector<T>, CellHash> m_cells;
};

struct Hit {
    DV_Vector p;
    long line; // contour edge index, a negative detour id, or kNoLine for curves
    Seg seg;
};
constexpr long kNoLine = -1;

// The hit counts of one scan line, keyed by point in DV_Vector order.
class HitCounts {
public:
    using Map = std::map<DV_Vector, int, DV_VectorLess>;

    void clear() {
        m_map.clear();
        m_grid.clear();
    }
    // Raises the first key (in map order) within tol of p, or enters p with 1.
    void count(const DV_Vector& p, double tol) {
        Map::iterator best = m_map.end();
        m_grid.near(p, [&](Map::iterator it) {
            if (dist(it->first, p) <= tol && (best == m_map.end() || it->first.lessThan(best->first)))
                best = it;
        });
        if (best != m_map.end()) {
            ++best->second;
            return;
        }
        auto res = m_map.emplace(p, 1);
        if (res.second)
            m_grid.add(p, res.first);
        else
            ++res.first->second;
    }
    // The count held under this very point; an absent point enters with 0.
    int& at(const DV_Vector& p) { return m_map[p]; }

private:
    Map m_map;
    PointGrid<Map::iterator> m_grid{kMerge};
};

// Scratch of one worker: reused from scan line to scan line.
struct Cutter {
    std::vector<Hit> hits;
    HitCounts counts;
    std::vector<std::pair<double, int>> along; // position along the line, hit index
    std::vector<int> rank;                     // index into `along` of each hit
    std::vector<DV_Vector> f;
    PointGrid<int> fGrid{kNearEnd};
    std::vector<Seg> merged;
    std::vector<DV_Vector> curvePoints;

    void cut(const DV_Vector& p, const DV_Vector& q, const std::vector<const Edge*>& edges,
             std::vector<DV_Vector>& out);

private:
    void collect(const DV_Vector& p, const DV_Vector& q, const std::vector<const Edge*>& edges);
    void curveHits(const DV_Vector& p, const DV_Vector& q, const DV_Entity* e,
                   std::unique_ptr<DV_Line>& probe);
    template <typename F>
    void hitsNear(int i, F f) const;
    bool crosses(int i, const DV_Vector& p, const DV_Vector& n) const;
    int verticalBalance(int i, const DV_Vector& p, const DV_Vector& q);
    void addToF(const DV_Vector& v) {
        fGrid.add(v, int(f.size()));
        f.push_back(v);
    }
    bool inF(const DV_Vector& v) const {
        bool found = false;
        fGrid.near(v, [&](int k) { found = found || f[std::size_t(k)] == v; });
        return found;
    }
};

void Cutter::curveHits(const DV_Vector& p, const DV_Vector& q, const DV_Entity* e,
                       std::unique_ptr<DV_Line>& probe) {
    curvePoints.clear();
    // The query keeps no state, so worker threads of the fill may call it at once.
    if (!probe)
        probe = std::make_unique<DV_Line>(p, q);
    for (const DV_Vector& v : DV_Information::getIntersection(probe.get(), e, true))
        curvePoints.push_back(v);
    for (const DV_Vector& v : curvePoints) {
        if (!finitePoint(v))
            continue;
        double dd = DV_Tolerance::NoDistance;
        e->getNearestPointOnEntity(v, true, &dd);
        if (dd <= kOnCurve)
            hits.push_back({DV_Vector(v.x, v.y), kNoLine, Seg()});
    }
}

void Cutter::collect(const DV_Vector& p, const DV_Vector& q, const std::vector<const Edge*>& edges) {
    const DV_Vector d = q - p;
    std::unique_ptr<DV_Line> probe;
    long detourId = -2;
    for (std::size_t index = 0; index < edges.size(); ++index) {
        const Edge* edge = edges[index];
        if (!edge->line) {
            curveHits(p, q, edge->entity, probe);
            continue;
        }
        const DV_Vector& a = edge->seg.s;
        const DV_Vector& b = edge->seg.e;
        const DV_Vector e = b - a;
        const DV_Vector ap = a - p;
        const double den = cross(d, e);
        const long id = long(index);
        if (std::fabs(den) >= kParam) {
            const double t = cross(ap, e) / den;
            const double u = cross(ap, d) / den;
            if (inParam(t) && inParam(u)) {
                const DV_Vector hit = p + d * t;
                hits.push_back({hit, id, edge->seg});
                counts.count(hit, kMerge);
            }
        } else if (std::fabs(cross(ap, d)) < kParam && std::fabs(cross(ap, e)) < kParam) {
            if (e.dotP(e) < 1e-16 || !overlaps({p, q}, edge->seg))
                continue;
            // An edge lying on the scan line is judged as a detour through a point one unit
            // to its right, so the neighbouring edges decide whether it is inside.
            const double len = std::sqrt(e.dotP(e));
            const DV_Vector n = (a + b) * 0.5 + DV_Vector(e.y / len, -e.x / len);
            hits.push_back({a, detourId--, {a, n}});
            counts.count(a, kDetourMerge);
            hits.push_back({b, detourId--, {b, n}});
            counts.count(b, kDetourMerge);
        }
    }
}

template <typename F>
void Cutter::hitsNear(int i, F f) const {
    // `along` is sorted by position; points closer than kSameHit are also that close along
    // the line.
    const double pos = along[std::size_t(rank[std::size_t(i)])].first;
    auto it = std::lower_bound(along.begin(), along.end(), std::make_pair(pos - kSameHit, -1));
    for (; it != along.end() && it->first <= pos + kSameHit; ++it) {
        const Hit& h = hits[std::size_t(it->second)];
        if (dist(h.p, hits[std::size_t(i)].p) < kSameHit)
            f(it->second);
    }
}

bool Cutter::crosses(int i, const DV_Vector& p, const DV_Vector& n) const {
    const Hit& h = hits[std::size_t(i)];
    bool result = false;
    hitsNear(i, [&](int j) {
        const Hit& o = hits[std::size_t(j)];
        if (result || o.line == kNoLine || o.line == h.line)
            return;
        const DV_Vector hs[2] = {h.seg.s, h.seg.e};
        const DV_Vector os[2] = {o.seg.s, o.seg.e};
        for (int a = 0; a < 2 && !result; ++a)
            for (int b = 0; b < 2 && !result; ++b) {
                if (!(hs[a] == os[b]))
                    continue;
                const DV_Vector& x = hs[1 - a];
                const DV_Vector& y = os[1 - b];
                result = (x - p).dotP(n) * (y - p).dotP(n) < 0.0;
            }
    });
    return result;
}

// Several lines meet at the hit: merge continuations and overlaps, cancel edges that run
// there and back, then count far ends on each side. Returns how often the point is added.
int Cutter::verticalBalance(int i, const DV_Vector& p, const DV_Vector& q) {
    const DV_Vector pt = hits[std::size_t(i)].p;
    merged.clear();
    auto insert = [&](const Seg& s) {
        bool drop = false;
        const DV_Vector ds = s.e - s.s;
        for (std::size_t k = 0; k < merged.size(); ++k) {
            const Seg r = merged[k];
            const DV_Vector dr = r.e - r.s;
            if (s.s == r.e && s.e == r.s) {
                merged.erase(merged.begin() + long(k));
                return;
            }
            if (nearXY(s.e, r.s, kDetourMerge) && std::fabs(cross(ds, r.e - s.s)) <= kDetourMerge &&
                ds.dotP(dr) > 0.0) {
                merged.erase(merged.begin() + long(k));
                merged.push_back({s.s, r.e});
                return;
            }
            if (nearXY(r.e, s.s, kDetourMerge) && std::fabs(cross(dr, s.e - r.s)) <= kDetourMerge &&
                ds.dotP(dr) > 0.0) {
                merged.erase(merged.begin() + long(k));
                merged.push_back({r.s, s.e});
                return;
            }
            if (collinearOverlap(s, r)) {
                const double ls = std::sqrt(ds.dotP(ds)), lr = std::sqrt(dr.dotP(dr));
                if (lr > ls + DV_Tolerance::Length) {
                    drop = true;
                    continue;
                }
                if (ls > lr + DV_Tolerance::Length) {
                    merged.erase(merged.begin() + long(k));
                    Seg rest;
                    bool have = false;
                    if (nearXY(s.s, r.e, kDetourMerge)) {
                        rest = {r.s, s.e};
                        have = true;
                    } else if (nearXY(s.e, r.s, kDetourMerge)) {
                        rest = {r.e, s.s};
                        have = true;
                    }
                    if (have) {
                        const DV_Vector dd = rest.e - rest.s;
                        if (dd.dotP(dd) > 0.0 && std::fabs(cross(dd, pt - rest.s)) <= kDetourMerge &&
                            inParam(param(rest, pt)))
                            merged.push_back(rest);
                    }
                    return;
                }
            }
        }
        if (!drop)
            merged.push_back(s);
    };
    hitsNear(i, [&](int j) {
        if (hits[std::size_t(j)].line != kNoLine)
            insert(hits[std::size_t(j)].seg);
    });
    const double a = q.y - p.y, b = p.x - q.x, c = q.x * p.y - p.x * q.y;
    int above = 0, below = 0;
    for (const Seg& l : merged) {
        const DV_Vector& far = dist(l.s, pt) < kNearEnd ? l.e : l.s;
        const double v = a * far.x + b * far.y + c;
        if (v > DV_Tolerance::Coarse)
            ++above;
        else if (v < -DV_Tolerance::Coarse)
            ++below;
    }
    return above > 0 && below > 0 ? std::max(above, below) : 0;
}

void Cutter::cut(const DV_Vector& p, const DV_Vector& q, const std::vector<const Edge*>& edges,
                 std::vector<DV_Vector>& out) {
    hits.clear();
    counts.clear();
    collect(p, q, edges);
    if (hits.size() < 2)
        return;
    if (hits.size() == 2) {
        const DV_Vector& h0 = hits[0].p;
        const DV_Vector& h1 = hits[1].p;
        if (dist(h0, h1) > kSameHit) {
            const bool firstNearer = dist(h0, p) <= dist(h1, p);
            out.push_back(firstNearer ? h0 : h1);
            out.push_back(firstNearer ? h1 : h0);
        }
        return;
    }

    const DV_Vector d = q - p;
    const double len = std::sqrt(d.dotP(d));
    const DV_Vector unit = d * (1.0 / len);
    along.clear();
    for (std::size_t i = 0; i < hits.size(); ++i)
        along.emplace_back((hits[i].p - p).dotP(unit), int(i));
    std::sort(along.begin(), along.end());
    rank.assign(hits.size(), 0);
    for (std::size_t k = 0; k < along.size(); ++k)
        rank[std::size_t(along[k].second)] = int(k);

    const DV_Vector normal(-d.y, d.x);
    f.clear();
    fGrid.clear();
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const Hit& h = hits[i];
        if (h.line == kNoLine) {
            addToF(h.p);
            continue;
        }
        int& cnt = counts.at(h.p);
        if (cnt == 2) {
            if (crosses(int(i), p, normal))
                addToF(h.p);
            cnt = 0;
        } else if (cnt == 0) {
            continue;
        } else if (cnt >= 3) {
            const int times = verticalBalance(int(i), p, q);
            for (int k = 0; k < times; ++k)
                addToF(h.p);
            cnt = 0;
        } else if (!inF(h.p)) {
            addToF(h.p);
        }
    }

    std::sort(f.begin(), f.end(), [&p](const DV_Vector& x, const DV_Vector& y) {
        return x.squaredTo(p) < y.squaredTo(p);
    });
    for (std::size_t k = 0; k + 1 < f.size(); k += 2) {
        if (dist(f[k], f[k + 1]) >= kSameHit) {
            out.push_back(f[k]);
            out.push_back(f[k + 1]);
        }
    }
}

// Narrows a chunk's edge list to the edges one scan line can reach: an edge is only hit
// where its extent across the lines covers the line. The list order is kept, so the cut
// sees the same edges in the same order, only without the unreachable ones; on tilted
// fills this is the difference between every edge per line and a handful.
class Sweep {
public:
    Sweep(const std::vector<const Edge*>& list, const DV_Vector& normal) : m_list(list) {
        const std::size_t n = list.size();
        m_lo.resize(n);
        m_hi.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Edge& e = *list[i];
            if (e.anyBand) {
                m_lo[i] = -std::numeric_limits<double>::infinity();
                m_hi[i] = std::numeric_limits<double>::infinity();
                continue;
            }
            double lo, hi;
            const double slack = reachSlack(e);
            if (e.line) {
                const double a = e.seg.s.dotP(normal), b = e.seg.e.dotP(normal);
                lo = std::min(a, b);
                hi = std::max(a, b);
            } else {
                const double c[4] = {DV_Vector(e.lo.x, e.lo.y).dotP(normal),
                                     DV_Vector(e.hi.x, e.lo.y).dotP(normal),
                                     DV_Vector(e.lo.x, e.hi.y).dotP(normal),
                                     DV_Vector(e.hi.x, e.hi.y).dotP(normal)};
                lo = *std::min_element(c, c + 4);
                hi = *std::max_element(c, c + 4);
            }
            // Unusable numbers never leave the list.
            m_lo[i] = std::isfinite(lo) ? lo - slack : -std::numeric_limits<double>::infinity();
            m_hi[i] = std::isfinite(hi) ? hi + slack : std::numeric_limits<double>::infinity();
        }
        m_order.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            m_order[i] = int(i);
        std::sort(m_order.begin(), m_order.end(),
                  [this](int a, int b) { return m_lo[std::size_t(a)] < m_lo[std::size_t(b)]; });
    }

    // The reachable edges of the line at position s across the lines.
    const std::vector<const Edge*>& at(double s) {
        if (!(s >= m_last)) { // lines taken out of order (or a NaN): start over
            m_next = 0;
            m_active.clear();
        }
        m_last = s;
        while (m_next < m_order.size() && m_lo[std::size_t(m_order[m_next])] <= s) {
            const int k = m_order[m_next++];
            m_active.insert(std::lower_bound(m_active.begin(), m_active.end(), k), k);
        }
        m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                      [&](int k) { return m_hi[std::size_t(k)] < s; }),
                       m_active.end());
        m_edges.clear();
        for (int k : m_active)
            m_edges.push_back(m_list[std::size_t(k)]);
        return m_edges;
    }

private:
    const std::vector<const Edge*>& m_list;
    std::vector<double> m_lo, m_hi;
    std::vector<int> m_order;
    std::size_t m_next = 0;
    std::vector<int> m_active;
    std::vector<const Edge*> m_edges;
    double m_last = -std::numeric_limits<double>::infinity();
};

// Unit normal of the scan lines, pointing the way the lines advance.
DV_Vector advanceNormal(const ScanLines& lines) {
    const DV_Vector t = lines.templateEnd - lines.templateStart;
    const double len = std::sqrt(t.dotP(t));
    DV_Vector n(-t.y / len, t.x / len);
    if (lines.size() > 1 && (lines.start(lines.size() - 1) - lines.start(0)).dotP(n) < 0.0)
        n = n * -1.0;
    return n;
}

} // namespace

void cutScanLine(const DV_Vector& p, const DV_Vector& q, const std::vector<const Edge*>& edges,
                 std::vector<DV_Vector>& out) {
    Cutter cutter;
    cutter.cut(p, q, edges, out);
}

bool cutLineMulti(const ScanLines& lines, const std::vector<Edge>& edges, SegmentList& out) {
    out.clear();
    const int n = int(lines.size());
    if (n == 0)
        return true;
    ParaResult runner(n);
    const int chunks = runner.chunkCount();
    const std::size_t chunkSlots = std::size_t(chunks);

    // Each chunk only sees the edges whose boxes meet its band of scan lines.
    std::vector<std::vector<const Edge*>> lists(chunkSlots);
    for (int c = 0; c < chunks; ++c) {
        const std::size_t first = std::size_t(runner.chunkStart[std::size_t(c)]);
        const std::size_t last = std::size_t(runner.chunkEnd[std::size_t(c)]);
        DV_Vector lo = DV_Vector::minimum(lines.start(first), lines.end(first));
        DV_Vector hi = DV_Vector::maximum(lines.start(first), lines.end(first));
        lo = DV_Vector::minimum(lo, DV_Vector::minimum(lines.start(last), lines.end(last)));
        hi = DV_Vector::maximum(hi, DV_Vector::maximum(lines.start(last), lines.end(last)));
        for (const Edge& e : edges) {
            const double r = reachSlack(e);
            if (e.anyBand || (e.hi.x + r >= lo.x && e.lo.x - r <= hi.x && e.hi.y + r >= lo.y &&
                              e.lo.y - r <= hi.y))
                lists[std::size_t(c)].push_back(&e);
        }
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "scanline size: %d", n);

    std::vector<SegmentList> chunkOut(chunkSlots);
    std::vector<Cutter> cutters(chunkSlots);
    const DV_Vector normal = advanceNormal(lines);
    std::vector<Sweep> sweeps;
    sweeps.reserve(chunkSlots);
    for (std::size_t c = 0; c < chunkSlots; ++c)
        sweeps.emplace_back(lists[c], normal);
    std::atomic<bool> failed{false};
    const ParaResult::Job job = [&](int index, int chunk, const std::atomic<bool>*) {
        try {
            std::vector<DV_Vector> entry;
            const DV_Vector p = lines.start(std::size_t(index));
            cutters[std::size_t(chunk)].cut(p, lines.end(std::size_t(index)),
                                            sweeps[std::size_t(chunk)].at(p.dotP(normal)), entry);
            if (!entry.empty())
                chunkOut[std::size_t(chunk)].push_back(std::move(entry));
            return true;
        } catch (...) {
            failed = true;
            return false;
        }
    };
    // A long wait instead of 0: waiting with 0 may pump GUI events, and the fill reads a
    // drawing that the event loop could change meanwhile.
    const bool stillRunning = runner.run(kWaitForGoodSeconds, job);
    if (stillRunning) {
        runner.stop();
        return false;
    }
    if (runner.hasError() && !failed.load()) {
        // No worker could be started: cut on this thread instead.
        Cutter cutter;
        for (int c = 0; c < chunks; ++c) {
            chunkOut[std::size_t(c)].clear();
            Sweep sweep(lists[std::size_t(c)], normal);
            for (int i = runner.chunkStart[std::size_t(c)]; i <= runner.chunkEnd[std::size_t(c)]; ++i) {
                std::vector<DV_Vector> entry;
                const DV_Vector p = lines.start(std::size_t(i));
                cutter.cut(p, lines.end(std::size_t(i)), sweep.at(p.dotP(normal)), entry);
                if (!entry.empty())
                    chunkOut[std::size_t(c)].push_back(std::move(entry));
            }
        }
    }
    if (failed.load())
        return false;
    for (auto& co : chunkOut)
        for (auto& entry : co)
            out.push_back(std::move(entry));
    return true;
}

void pushSegments(const SegmentList& segments, DV2::HatchFillMode fillMode, double spacing,
                  int pen, DV_Combine& result) {
    const double join = DV_HatchData::joinFactor * spacing;
    auto line = [&](const DV_Vector& a, const DV_Vector& b) {
        result.addPointList(DV_VectorSolutions({a, b}), pen);
    };

    if (fillMode != DV2::FillOptimizedBow) {
        bool forward = true;
        bool havePrev = false;
        DV_Vector prevEnd;
        for (const std::vector<DV_Vector>& entry : segments) {
            const std::size_t pairs = entry.size() / 2;
            if (pairs == 0)
                continue;
            const DV_Vector first = forward ? entry[0] : entry[2 * pairs - 1];
            if (fillMode == DV2::FillBowShaped && havePrev && dist(prevEnd, first) < join)
                line(prevEnd, first);
            if (forward) {
                for (std::size_t k = 0; k < pairs; ++k)
                    line(entry[2 * k], entry[2 * k + 1]);
                prevEnd = entry[2 * pairs - 1];
            } else {
                for (std::size_t k = pairs; k-- > 0;)
                    line(entry[2 * k + 1], entry[2 * k]);
                prevEnd = entry[0];
            }
            havePrev = true;
            if (fillMode == DV2::FillTwoWay || fillMode == DV2::FillBowShaped)
                forward = !forward;
        }
        return;
    }

    // Optimized bow: pass k takes the k-th segment of every scan line, back and forth, so
    // each pass is one region walked as a zigzag.
    for (std::size_t k = 0;; ++k) {
        bool took = false;
        bool forward = true;
        DV_VectorSolutions running;
        const std::size_t n = segments.size();
        for (std::size_t step = 0; step < n; ++step) {
            const std::size_t idx = (k % 2 == 0) ? step : n - 1 - step;
            const std::vector<DV_Vector>& entry = segments[idx];
            if (entry.size() < 2 * k + 2)
                continue;
            const DV_Vector a = forward ? entry[2 * k] : entry[2 * k + 1];
            const DV_Vector b = forward ? entry[2 * k + 1] : entry[2 * k];
            forward = !forward;
            took = true;
            if (!running.empty() && dist(running.getVector().back(), a) < join) {
                running.push_back(a);
                running.push_back(b);
            } else {
                if (!running.empty())
                    result.addPointList(running, pen);
                running = DV_VectorSolutions({a, b});
            }
        }
        if (!running.empty())
            result.addPointList(running, pen);
        if (!took)
            break;
    }
}

} // namespace DV_HatchFill
