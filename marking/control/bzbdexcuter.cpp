/*
 * Marks a drawing in strips while an axis carries the workpiece. rasterise turns the drawing into
 * an occupancy grid at one pitch. buildBatches traces that grid strip by strip into paths.
 * buildSamples turns each strip's paths into mark samples plus a jump into the next strip,
 * computeTiming derives the strip period and axis velocity from the sample ticks, and runBatches
 * queues pushBatches to send them. Each stage reads fields the one before set (pitch, alongX,
 * cols, rows, reverse, batches), so the calls must come in that order; keepGoing is polled
 * throughout and a false answer makes a stage return early.
 */
#include "marking/control/bzbdexcuter.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_combine.h"
#include "marking/control/markingbuffer.h"
#include "marking/corelib/vxcorelib.h"
#include "modules/raster/heightmap.h"
#include "modules/raster/pararesult.h"
#include "modules/raster/rasterpathtracer.h"

namespace {

constexpr int bzImageKind = 28;

} // namespace

// Clears the strips as well as the base state; runBatches and previewArrow call only
// BaseExcuter::reset, so the strips survive for the run.
bool BzbdExcuter::reset() {
    batches.clear();
    return BaseExcuter::reset();
}

bool BzbdExcuter::rasterise(const DV_Combine& drawing, double pitchMm, bool travelX, HeightMap& grid,
                            bool singles) {
    pitch = pitchMm;
    alongX = travelX;
    singlePoints = singles;
    // The negated test also catches NaN: a zero, negative or NaN pitch leaves an empty grid and
    // fails.
    if (!(pitch > 0.0) || !std::isfinite(pitch)) {
        grid.resize(0, 0, 0);
        cols = rows = 0;
        return false;
    }
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const cb_part& part : drawing.parts())
        for (const DV_Vector& p : part.points.getVector()) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    // With no points in any part the bounds stay inverted; the grid is emptied and the result only
    // says whether to go on.
    if (minX > maxX) {
        cols = rows = 0;
        grid.resize(0, 0, 0);
        return keepGoing();
    }
    // One cell per pitch of span plus one, rounding up only past a half: a span of 10 at pitch 1
    // gives int(11.49999) = 11 columns, a span of 10.6 gives 12.
    cols = int((maxX - minX) / pitch + 1.49999);
    rows = int((maxY - minY) / pitch + 1.49999);
    grid.resize(rows, cols, 0);
    const QString text = QString::number(pitch, 'g', 6);
    // Places taken from the pitch's text: "0.05" has size 4 with its point at 1, giving 3; a pitch
    // written with no point gives its length plus one. The corner is rounded to that many places.
    const int digits = std::clamp(int(text.size() - text.indexOf('.')), 0, 15);
    const DV_Vector corner(QString::number(minX, 'f', digits).toDouble(),
                           QString::number(minY, 'f', digits).toDouble());
    const double scale = std::pow(10.0, digits);
    // Cells outside the grid are clamped onto its edge, and rows are stored flipped, so row 0 of
    // the drawing lands in the grid's last row.
    auto setCell = [&](int col, int row) {
        col = std::clamp(col, 0, cols - 1);
        row = std::clamp(row, 0, rows - 1);
        grid.setValueAt((rows - row - 1) * cols + col, 1);
    };
    // Rounded at the pitch's own precision, points on a cell boundary keep to one cell.
    auto setPoint = [&](const DV_Vector& p) {
        const double x = p.x - corner.x, y = p.y - corner.y;
        // Example: pitch 0.05, digits 3, scale 1000; x = 0.1 gives round(100) / 50 = 2, so column
        // 2, where a bare 0.1 / 0.05 could truncate to 1.
        setCell(int(std::round(scale * x) / (scale * pitch)), int(std::round(scale * y) / (scale * pitch)));
    };
    for (const cb_part& part : drawing.parts()) {
        if (!keepGoing())
            return false;
        const std::vector<DV_Vector>& pts = part.points.getVector();
        if (pts.empty())
            continue;
        // Parts of this kind are point sets: each point sets its own cell by truncation with no
        // line between points, and the stop check runs once per 1000 points.
        if (part.kind == bzImageKind) {
            for (std::size_t i = 0; i < pts.size(); ++i) {
                if (i % 1000 == 999 && !keepGoing())
                    return false;
                setCell(int((pts[i].x - corner.x) / pitch), int((pts[i].y - corner.y) / pitch));
            }
            continue;
        }
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            if (!keepGoing())
                return false;
            DV_Vector d = pts[k + 1] - pts[k];
            const double len = std::hypot(d.x, d.y);
            // Near-axis directions are snapped onto the axis, so a slightly slanted segment stays
            // in one row or column instead of drifting a cell over its length.
            if (len > 1e-10) {
                d = DV_Vector(d.x / len, d.y / len);
                if (std::fabs(d.x) < 1e-4)
                    d.x = 0.0;
                if (std::fabs(d.y) < 1e-4)
                    d.y = 0.0;
            }
            // Samples at each pitch from the segment's start, never reaching its end; a
            // zero-length segment adds nothing.
            for (double f = 0.0; f < len; f += pitch)
                setPoint(DV_Vector(pts[k].x + d.x * f, pts[k].y + d.y * f));
        }
        // The end point, which the stepping never reaches, is set once per part; a one-point part
        // sets only this cell.
        setPoint(pts.back());
    }
    return true;
}

// Traces the cells between the previous strip's edge and this one's and stores the paths in strip
// coordinates, centred across the travel and offset by crossOffset. It writes only batches[i],
// which lets buildBatches run it for several indices at once.
bool BzbdExcuter::traceBatch(std::size_t i, const HeightMap& grid, double crossOffset) {
    SweepBatch& b = batches[i];
    const int a = i > 0 ? batches[i - 1].edge : 0;
    const int e = b.edge;
    RasterPathTracer tracer(&grid);
    RasterPathTracer::ToPoint toPoint;
    if (alongX) {
        // Without reverse the strips are taken from the far end: cols 10 and edges 2 to 3 give
        // column 7, placeOffset 7.5 pitches and stripShift -1 pitch; with reverse the same strip
        // starts at column 2 with no shift.
        const int c = reverse ? a : cols - e;
        b.placeOffset = (c + 0.5) * pitch;
        b.stripShift = reverse ? 0.0 : (a - e) * pitch;
        tracer.setRect(c, 0, e - a, rows);
        tracer.setScanAngle(DV_Math::HalfPi, !reverse);
        const double shift = b.stripShift, r = rows, step = pitch;
        // Grid y runs opposite to drawing y, so it is flipped about the middle row before scaling.
        toPoint = [=](const QPointF& p, int) {
            return RasterPoint{p.x() * step + shift, ((r - 1) * 0.5 - p.y()) * step + crossOffset, 0.0};
        };
    } else {
        const int d = reverse ? rows - e : a;
        b.placeOffset = (rows - (d + 0.5)) * pitch;
        b.stripShift = reverse ? (e - a) * pitch : 0.0;
        tracer.setRect(0, d, cols, e - a);
        tracer.setScanAngle(0.0, !reverse);
        const double shift = b.stripShift, c = cols, step = pitch;
        toPoint = [=](const QPointF& p, int) {
            return RasterPoint{(p.x() - (c - 1) * 0.5) * step + crossOffset, shift - p.y() * step, 0.0};
        };
    }
    tracer.trace(singlePoints ? -2 : 0,
                 [&](const RasterPolyline& line) {
                     PointPath path;
                     path.reserve(line.size());
                     for (const RasterPoint& p : line)
                         path.emplace_back(p.x, p.y);
                     if (!path.empty())
                         b.paths.push_back(std::move(path));
                     return keepGoing();
                 },
                 toPoint);
    return keepGoing();
}

bool BzbdExcuter::buildBatches(double crossOffset, bool rev, HeightMap& grid, bool equal) {
    reverse = rev;
    const int n = alongX ? cols : rows;
    batches.clear();
    if (n <= 0)
        return keepGoing();
    // Equal time traces the whole grid as one strip; otherwise every strip is one cell wide, edge
    // i+1 for index i.
    if (equal) {
        batches.resize(1);
        batches[0].edge = n;
        traceBatch(0, grid, crossOffset);
        return keepGoing();
    }
    batches.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        batches[std::size_t(i)].edge = i + 1;
    // Each worker writes only its own strip and reads the grid.
    ParaResult runner(n);
    runner.splitRange(n);
    runner.run(0, [&](int index, int, const std::atomic<bool>*) {
        return traceBatch(std::size_t(index), grid, crossOffset);
    });
    return keepGoing();
}

// Each strip's samples are built in m_samples and then moved into its batch. startPoint becomes
// the first point of the first non-empty strip. When preview is given, every path is also added to
// it, shifted by the strip's place on the field.
bool BzbdExcuter::buildSamples(DV_Combine* preview) {
    m_samples.clear();
    startPoint = DV_Vector(false);
    if (singlePoints)
        enableSinglePointDwell();
    const PenBoardRecord& p0 = pen(0);
    auto endSamples = [&](const DV_Vector& at) {
        appendDwell(SampleKind::End, 0, 0, p0.closeDelayTicks, at);
        appendDwell(SampleKind::Time, 0, 0, p0.finishDelayTicks, at);
    };
    int prev = -1;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        if (!keepGoing())
            return false;
        SweepBatch& b = batches[i];
        // Empty strips get no samples, and the jump into the next non-empty strip is filed under
        // the last strip that had paths.
        if (b.paths.empty())
            continue;
        if (prev >= 0) {
            // The jump to this strip belongs to the strip that is left.
            addJump(0, b.paths[0][0]);
            std::vector<MarkSample>& left = batches[std::size_t(prev)].samples;
            left.insert(left.end(), m_samples.begin(), m_samples.end());
            m_samples.clear();
        }
        if (!startPoint.valid)
            startPoint = b.paths[0][0];
        addPathSamples(0, b.paths, 1);
        // A strip that is one single point gets the end dwells right after its path samples.
        if (singlePoints && b.paths.size() == 1 && b.paths[0].size() == 1)
            endSamples(b.paths[0][0]);
        const bool last = i + 1 == batches.size();
        // Offset from strip coordinates to the field, used only for the preview.
        const DV_Vector move = alongX ? DV_Vector(b.placeOffset - cols * 0.5 * pitch - b.stripShift, 0.0)
                                      : DV_Vector(0.0, b.placeOffset - rows * 0.5 * pitch - b.stripShift);
        DV_Vector lastPoint(false);
        for (const PointPath& path : b.paths) {
            if (!keepGoing())
                return false;
            if (path.empty())
                continue;
            lastPoint = path.back();
            if (preview) {
                std::vector<DV_Vector> placed;
                placed.reserve(path.size());
                for (const DV_Vector& v : path)
                    placed.emplace_back(v.x + move.x, v.y + move.y);
                preview->addPointList(DV_VectorSolutions(placed), 0);
            }
        }
        if (last && lastPoint.valid)
            endSamples(lastPoint);
        b.samples = std::move(m_samples);
        m_samples.clear();
        // Paths are not needed after sampling; shrink_to_fit releases their memory.
        b.paths.clear();
        b.paths.shrink_to_fit();
        prev = int(i);
    }
    return true;
}

// Example: 10 ticks over 4 strips is 2.5, rounded up to 3; 10 over 3 is 3.33, whose fraction is
// below 0.333334, so 3.
qint64 BzbdExcuter::equalPeriod(quint64 totalTicks, int strips) {
    if (strips <= 0)
        return 0;
    const double q = double(totalTicks) / double(strips);
    qint64 p = qint64(q);
    if (q - double(p) >= 0.333334)
        ++p;
    return p;
}

// Each strip's ticks are the sum of its sample counts, capped at 0xFFFFFFFF. With equal time the
// total is shared over every grid column or row; otherwise the longest strip sets the period. The
// axis moves one pitch per period.
double BzbdExcuter::computeTiming(bool equal) {
    equalTime = equal;
    quint64 total = 0, largest = 0;
    for (SweepBatch& b : batches) {
        quint64 sum = 0;
        for (const MarkSample& s : b.samples)
            sum += s.count;
        b.ticks = quint32(std::min<quint64>(sum, 0xFFFFFFFFu));
        total += b.ticks;
        largest = std::max<quint64>(largest, b.ticks);
    }
    if (equalTime) {
        period = equalPeriod(total, alongX ? cols : rows);
    } else {
        period = qint64(largest);
    }
    // Nothing to mark: no motion, and the dwell chunks stay at least one tick long.
    if (period <= 0) {
        velocity = DV_Vector(0.0, 0.0);
        setBatchTicks(1);
        return 0.0;
    }
    const double angle = (alongX ? 0.0 : DV_Math::HalfPi) + (reverse ? -DV_Math::Pi : 0.0);
    // Example: pitch 0.05 mm and period 500 ticks give 0.0001 mm per tick, returned as 10 mm/s at
    // 100000 ticks per second.
    const double perTick = pitch / double(period);
    velocity = DV_Vector(std::cos(angle) * perTick, std::sin(angle) * perTick);
    setBatchTicks(quint32(std::max<qint64>(period / 2, 1)));
    return perTick * 100000.0;
}

void BzbdExcuter::runBatches(double leadSeconds, double radius) {
    if (std::hypot(velocity.x, velocity.y) <= 0.0 || isMonitorRunning())
        return;
    BaseExcuter::reset();
    m_monitor.addStep([this, leadSeconds, radius] { return pushBatches(leadSeconds, radius); });
    runWithHooks(false);
}

bool BzbdExcuter::pushBatches(double leadSeconds, double radius) {
    const bool family441 = VXCoreLib::instance().card441;
    // The lead is counted as seconds times 100000, cut by 5000 on the 441 card and kept at least 1
    // there.
    qint64 lead = qint64(leadSeconds * 100000.0);
    if (family441) {
        lead -= 5000;
        if (lead < 0)
            lead = 1;
    }
    // The galvanometer waits at the first point while the axis brings the workpiece in.
    MarkingBuffer::markPointRepeat(false, m_correction, startPoint.x, startPoint.y, int(std::max<qint64>(lead, 0)),
                                   &m_monitor);
    MarkingBuffer::checkInsert(&m_monitor);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "_pushSample dls10us:%lf m_batch size:%d ", double(lead),
                                int(batches.size()));
    qint64 t = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const SweepBatch& b = batches[i];
        // t is the start tick of each strip; a failed push ends the run without the laser-off.
        if (!pushSamples(0.0, b.samples, t, velocity, radius))
            break;
        t += b.ticks;
        if (i + 1 == batches.size()) {
            MarkingBuffer::laserOff(m_laserConfig);
            break;
        }
        // Without equal time, a shorter strip is padded with gap ticks so the next one starts a
        // full period later; with equal time, t is pulled back by the gap instead.
        const qint64 gap = period - qint64(b.ticks);
        if (equalTime) {
            t -= gap;
        } else if (gap > 0) {
            MarkingBuffer::writePoints(int(gap), &m_monitor);
            MarkingBuffer::checkInsert(&m_monitor);
        }
    }
    // On the 441 card this call is made here rather than in the start hook of runWithHooks.
    if (family441)
        MarkingBuffer::bufferCombieOp(true, &m_monitor);
    return true;
}

// A closed outline of 11 points: a bar w/6 deep spanning the drawing's cross width w, and an
// arrowhead reaching w/2 along the travel axis. It points toward positive travel with reverse and
// negative travel without. Coordinates are swapped when the travel is along y.
PointPath BzbdExcuter::arrowOutline(double o) const {
    const double w = (alongX ? rows : cols) * pitch, h = w / 2.0, s = reverse ? 1.0 : -1.0;
    const double pts[][2] = {{0, o + h},         {0, o - h},         {s * w / 6, o - h},     {s * w / 6, o},
                             {s * w / 2, o},     {s * w / 3, o - w / 5}, {s * w / 3, o + w / 5}, {s * w / 2, o},
                             {s * w / 6, o},     {s * w / 6, o + h}, {0, o + h}};
    PointPath out;
    for (const auto& p : pts)
        out.push_back(alongX ? DV_Vector(p[0], p[1]) : DV_Vector(p[1], p[0]));
    return out;
}

void BzbdExcuter::previewArrow(double crossOffset) {
    if (std::hypot(velocity.x, velocity.y) <= 0.0 || isMonitorRunning())
        return;
    BaseExcuter::reset();
    addArrow(crossOffset);
    runWithHooks(true);
}

void BzbdExcuter::addArrow(double crossOffset) {
    addPointBatchNoJump(0, {arrowOutline(crossOffset)}, 1, 0.0);
}

// The start hook opens the buffer, calling bufferCombieOp first except on the 441 card; the finish
// hook calls it on every card.
void BzbdExcuter::runWithHooks(bool redLight) {
    auto start = [this] {
        if (!VXCoreLib::instance().card441)
            MarkingBuffer::bufferCombieOp(true, &m_monitor);
        MarkingBuffer::bufferOpen();
        return true;
    };
    auto finish = [this] {
        MarkingBuffer::bufferCombieOp(true, &m_monitor);
        return true;
    };
    execSteps(redLight ? 0 : 1, redLight, false, start, finish);
}
