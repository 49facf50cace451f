// Entity marking of the big-entity mark thread: every position passes through the mark offset
// of the run view, then through the field correction inside moveXYZ.

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_devicelist.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"

namespace {

// A coordinate as the run writes it: formatted with three decimals and read back.
double meThreeDecimals(double v) {
    // Rounds to the nearest thousandth through text, so 1.23456 becomes "1.235" and reads back as
    // 1.235. markLine compares and steps only on these rounded values.
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return std::strtod(text, nullptr);
}

// Only x and y are compared, within 1e-5, and z is ignored. After three-decimal rounding, two
// points 0.001 apart still count as different.
bool meSamePoint(const DV_Vector& a, const DV_Vector& b) {
    return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5;
}

// Distance in the plane; z takes no part.
double meDistance(const DV_Vector& a, const DV_Vector& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// atan2 gives a heading in (-π, π]. The fold below maps it to [0, 2π), so a heading straight down,
// atan2(-1, 0) = -π/2, becomes 3π/2.
double meAngle(const DV_Vector& from, const DV_Vector& to) {
    double a = std::atan2(to.y - from.y, to.x - from.x);
    if (a < 0)
        a += DV_Math::TwoPi;
    return a;
}

} // namespace

void BigEntityMarkThread::closeBeforeStep(const char* what) {
    // Does nothing while the light is off. Otherwise it ends the current mark before a clock or IO
    // step, then writes the given text to the debug log.
    if (!m_lightOn)
        return;
    // A stepped mark (action 2) gets its finish delay before the light closes, so the list
    // completes that stroke first.
    if (m_lastAction == 2)
        appendFinishDelay();
    closeLight(m_closeDelay);
    m_lightOn = false;
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", what);
}

void BigEntityMarkThread::markEntity(DV_Entity* entity, bool redlight, int depth) {
    if (!entity)
        return;
    // A changed laser configuration takes effect at the next drawing entity.
    if (depth == 0) {
        DW_LaserManager::Instance().reloadLaserConfig();
        m_runConfig = DW_LaserManager::Instance().laserConfig();
    }
    const int pen = entity->penIndex();
    // Pen parameters are reloaded only when the entity's pen differs from the current laser pen.
    if (pen != m_currentLaserPen) {
        m_loadedPen = qint8(pen);
        loadPenParams();
    }
    // E is the pen's configured power. Only markParts uses it, as the fallback power of image
    // parts; every other case uses m_power.
    const double E = penAt(pen).laser_power.toDouble();
    const qint8 p = qint8(pen);
    switch (entity->entityType()) {
    // A point is a jump followed by a one-point list, which markPointList turns into a dot.
    case DV2::EntityPoint: {
        const DV_Vector pos = static_cast<DV_Point*>(entity)->getPos();
        jumpTo(pos, p);
        markPointList(DV_VectorSolutions({pos}), p, m_power, false);
        break;
    }
    // A line whose ends fall on the same rounded position becomes a dot inside markLine.
    case DV2::EntityLine:
        jumpTo(entity->startPoint(), p);
        markLine(entity->startPoint(), entity->endPoint(), p, false);
        break;
    // Polylines and splines are sampled at the mark step length and marked pair by pair through
    // markLine. Gaps and sharp corners between samples are therefore handled there.
    case DV2::EntityPolyline:
    case DV2::EntitySpline: {
        const DV_VectorSolutions pts = entity->samplePoints(m_markStepLength, false);
        if (!pts.empty()) {
            jumpTo(pts[0], p);
            markPointList(pts, p, m_power, true);
        }
        break;
    }
    case DV2::EntityArc:
    case DV2::EntityCircle:
    case DV2::EntityEllipse:
    case DV2::EntitySplinePoints: {
        const DV_VectorSolutions pts = entity->samplePoints(m_markStepLength, false);
        if (!pts.empty()) {
            jumpTo(pts[0], p);
            // Only a spline-point entity with exactly two samples is marked as one segment. Every
            // other curve is streamed point by point.
            const bool segments = entity->entityType() == DV2::EntitySplinePoints && pts.size() == 2;
            markPointList(pts, p, m_power, segments);
        }
        break;
    }
    case DV2::EntityMultiArc: {
        const std::vector<DV_VectorSolutions> lists =
            static_cast<DV_MultiArc*>(entity)->toPolylines(m_markStepLength, false);
        // Each polyline of the multi-arc gets its own jump, so the light is off between them.
        for (const DV_VectorSolutions& l : lists) {
            if (interrupted())
                return;
            if (l.empty())
                continue;
            jumpTo(l[0], p);
            markPointList(l, p, m_power, false);
        }
        break;
    }
    case DV2::EntityCombine:
    case DV2::EntityLuoxuanxian:
        // Both kinds are treated as combines, with the entity pen and power as fallbacks for their
        // parts.
        markParts(static_cast<DV_Combine*>(entity), pen, E);
        break;
    case DV2::EntityHatch:
        markHatch(static_cast<DV_Hatch*>(entity), redlight, depth);
        break;
    case DV2::EntityImage:
        markImage(static_cast<DV_Image*>(entity), p);
        break;
    case DV2::EntityClock:
        closeBeforeStep("case DV2::EntityClock: closeLight");
        // The clock's delay is multiplied by 1000 before appendDelay, whose parameter is named us.
        appendDelay(static_cast<DV_Clock*>(entity)->delay() * 1000);
        break;
    case DV2::EntityIOControl: {
        closeBeforeStep("case DV2::EntityIOControl: closeLight");
        auto* io = static_cast<DV_IOControl*>(entity);
        // The list built so far is sent before the IO or axis step, and a fresh list is opened
        // after it. An unknown control type still closes and reopens the list.
        execBuffer(false);
        switch (io->controlType()) {
        case 0:
            handleInputIO(quint8(io->portNum()), quint16(io->duration()), quint8(io->modeIndex()), io->text());
            break;
        case 1:
            handleOutputIO(quint8(io->portNum()), quint16(io->duration()), quint8(io->modeIndex()), io->text());
            break;
        case 2:
            handleAxisYDKZ(quint8(io->axisNum()), io->axisPos(), quint8(io->motionType()), quint8(io->moveMode()),
                           -1);
            break;
        case 3:
            handleAxisXYYDKZ(io->axisPos(), io->axisPosY(), quint8(io->motionType()), quint8(io->moveMode()), -1);
            break;
        default:
            break;
        }
        openBuffer();
        break;
    }
    default:
        // Any other container is walked one level deeper. Null and undone children are skipped,
        // and a stop is checked between children.
        if (entity->isContainer()) {
            const std::vector<DV_Entity*> children = static_cast<DV_EntityContainer*>(entity)->getEntityList();
            for (DV_Entity* c : children) {
                if (interrupted())
                    return;
                if (!c || c->isUndone())
                    continue;
                markEntity(c, redlight, depth + 1);
            }
        }
        break;
    }
}

void BigEntityMarkThread::markParts(DV_Combine* combine, int entityPen, double entityPower) {
    for (const cb_part& part : combine->parts()) {
        if (interrupted())
            return;
        if (part.points.empty())
            continue;
        // A negative part pen means the part uses the entity's pen.
        const int partPen = part.pen < 0 ? entityPen : part.pen;
        // Image parts are a series of separate dots in the entity's pen. Each dot uses its own
        // power from z when z is positive, otherwise the entity power, and each dot closes the
        // light and gets a finish delay.
        if (part.kind == DV2::EntityImage) {
            jumpTo(part.points[0], qint8(entityPen));
            for (const DV_Vector& pt : part.points) {
                if (interrupted())
                    return;
                const DV_Vector P = m_view.applyMarkOffset(pt);
                openLight(qint8(entityPen));
                applyPointPower(pt.z > 0 ? pt.z : entityPower);
                moveXYZ(m_markStepTime, P, m_redlight);
                // The first mark point recorded is the part's first point, not the dot being
                // marked.
                if (!m_firstMarkPoint.valid)
                    m_firstMarkPoint = part.points[0];
                m_lastPos = DV_Vector(pt.x, pt.y);
                m_lastAction = 3;
                if (m_pointTime > 10)
                    appendDelay(m_pointTime);
                appendFinishDelay();
                if (m_lightOn) {
                    closeLight(m_closeDelay);
                    m_lightOn = false;
                }
                controllerListCheck();
            }
            continue;
        }
        // Non-image parts switch pen if needed and are marked segment by segment after a jump to
        // their first point.
        if (partPen != m_currentLaserPen) {
            m_loadedPen = qint8(partPen);
            loadPenParams();
        }
        jumpTo(part.points[0], qint8(partPen));
        markPointList(part.points, qint8(partPen), m_power, true);
    }
}

void BigEntityMarkThread::markHatch(DV_Hatch* hatch, bool redlight, int depth) {
    // The run marks its own copy of the drawing: the sets are read in place.
    const std::vector<DV_HatchData>& sets = hatch->hatchSets();
    // Outline settings come from the first enabled set only.
    bool outline = false;
    bool outlineFirst = false;
    for (const DV_HatchData& s : sets) {
        if (s.enable) {
            outline = s.enableContour;
            outlineFirst = s.contourFirst;
            break;
        }
    }
    // The outline repeat count is the hatch pen's mark_times, at least 1, so a value of 0 or a
    // non-numeric value marks it once.
    const int n = std::max(1, penAt(hatch->penIndex()).mark_times.toInt());
    const std::vector<DV_Entity*> loops = hatch->getEntityList();
    auto markLoops = [&] {
        for (DV_Entity* loop : loops) {
            if (interrupted())
                return;
            markEntity(loop, redlight, depth + 1);
        }
    };
    // With the outline enabled, it is marked before the fill when contourFirst is set, and after
    // the fill otherwise (see the last block).
    if (outline && outlineFirst)
        for (int i = 0; i < n && !interrupted(); ++i)
            markLoops();
    for (const DV_HatchData& s : sets) {
        if (!s.enable)
            continue;
        // Each enabled set's fill lines are repeated by its own pen's mark_times, again at least
        // once.
        const int m = std::max(1, penAt(s.penNumber).mark_times.toInt());
        auto* lines = const_cast<DV_Combine*>(&s.result);
        for (int i = 0; i < m && !interrupted(); ++i)
            markEntity(lines, redlight, depth + 1);
    }
    if (outline && !outlineFirst)
        for (int i = 0; i < n && !interrupted(); ++i)
            markLoops();
}

void BigEntityMarkThread::markImage(DV_Image* image, qint8 pen) {
    // A colour matrix selects scan-line marking. Every segment then uses the power of the loaded
    // pen's table entry, converted to an unsigned 16-bit value.
    if (!image->colorMatrix().empty()) {
        const quint16 power = quint16(penAt(m_loadedPen).laser_power.toUInt());
        DV_Image::toScanSegments(image, [&](const DV_VectorSolutions& points, std::int8_t segPen, double,
                                            bool isBreak) {
            if (!isBreak && !points.empty()) {
                jumpTo(points[0], segPen);
                markPointList(points, segPen, power, false);
            }
            // Returning false ends the scan, so a stop ends the image.
            return !interrupted();
        });
        return;
    }
    const int method = image->getData().markMethod;
    DV_Image::traceForMarking(
        image,
        [&](const DV_VectorSolutions& points) {
            if (!points.empty()) {
                jumpTo(points[0], pen);
                // Method 0 takes the power from the first point's z. Method 3 passes -1, so
                // markPointList applies each inner point's positive z. Other methods use m_power.
                // Methods 1 and 2 are marked as segments.
                const double power = method == 0 ? points[0].z : (method == 3 ? -1.0 : double(m_power));
                markPointList(points, pen, power, method == 1 || method == 2);
            }
            return !interrupted();
        },
        true);
}

void BigEntityMarkThread::jumpTo(const DV_Vector& point, qint8 pen) {
    // Before anything has been marked, the jump starts from the run's start position.
    markLine(m_lastPos.valid ? m_lastPos : m_startPos, point, pen, true);
}

qint64 BigEntityMarkThread::markLine(const DV_Vector& from, const DV_Vector& to, qint8 pen, bool jump) {
    // Mark offset first, then rounding; z is dropped, so the board only ever sees planar points.
    DV_Vector A = m_view.applyMarkOffset(from);
    DV_Vector B = m_view.applyMarkOffset(to);
    A = DV_Vector(meThreeDecimals(A.x), meThreeDecimals(A.y), 0.0);
    B = DV_Vector(meThreeDecimals(B.x), meThreeDecimals(B.y), 0.0);
    // A jump of no length appends nothing. A mark of no length is turned into a dot. Both cases
    // return -2.
    if (meSamePoint(A, B)) {
        if (jump)
            return -2;
        // A mark of no length is a dot.
        openLight(pen);
        if (!m_redlight)
            applyPointPower(m_power);
        moveXYZ(m_markStepTime, A, m_redlight);
        if (!m_firstMarkPoint.valid)
            m_firstMarkPoint = from;
        m_lastPos = from;
        m_lastAction = 3;
        appendFinishDelay();
        if (m_lightOn) {
            closeLight(m_closeDelay);
            m_lightOn = false;
        }
        controllerListCheck();
        return -2;
    }
    // A jump clears the stored heading, so the first mark after it never gets a corner delay.
    if (jump) {
        m_lastDirectionValid = false;
        if (m_lightOn) {
            if (m_lastAction == 2)
                appendFinishDelay();
            closeLight(m_closeDelay);
            m_lightOn = false;
        }
    } else if (m_lastAction == 2) {
        if (!m_lastPos.valid || !meSamePoint(m_lastPos, from)) {
            if (m_lightOn) {
                closeLight(m_closeDelay);
                m_lightOn = false;
            }
        } else if (m_lastDirectionValid) {
            // The turn is folded into [0, π]. Heading east then south gives |remainder(3π/2, 2π)|
            // = π/2, which is 90° and gets no delay. East then west gives π, which is 180° and
            // gets the corner delay.
            const double turn = std::fabs(std::remainder(meAngle(from, to) - m_lastDirection, DV_Math::TwoPi));
            if (turn * 180.0 / DV_Math::Pi > 90.0)
                DW_DeviceList::blockDelay(m_cornerDelay / 10);
        }
    }
    // The list check and the move to A come before the light state of a mark is set on the board.
    controllerListCheck();
    if (!jump)
        openLight(pen);
    const quint16 time = jump ? m_jumpStepTime : m_markStepTime;
    moveXYZ(time, A, m_redlight);
    if (!jump && !m_firstMarkPoint.valid)
        m_firstMarkPoint = from;
    const double d = meDistance(A, B);
    const double s = jump ? m_jumpStep : m_markStepLength;
    if (s > 0.0) {
        // After rounding, distinct endpoints lie at least 0.001 apart, so d is never zero here.
        const double ux = (B.x - A.x) / d;
        const double uy = (B.y - A.y) / d;
        // Points are placed every s from A, and B itself is never reached in the loop. Marks also
        // drop a point closer to B than 0.3·s. With A = (0,0), B = (1,0) and s = 0.45, the points
        // are 0.45 and then B, because 0.9 lies 0.1 < 0.135 from B. With s = 0.3, 0.9 is kept,
        // since 0.1 ≥ 0.09.
        for (long k = 1;; ++k) {
            const DV_Vector P(A.x + ux * s * k, A.y + uy * s * k);
            if (meDistance(A, P) >= d)
                break;
            if (!jump && meDistance(P, B) < 0.3 * s)
                break;
            if (interrupted())
                return -1;
            moveXYZ(time, P, m_redlight);
        }
    }
    quint16 endTime = m_markStepTime;
    if (jump) {
        // The jump settle time depends on the offset, rounded length: up to m_maxJumpDistance it
        // uses the minimum jump delay, above it the maximum. The value is clamped into the quint16
        // range.
        const qint32 wait = d <= m_maxJumpDistance ? m_minJumpDelay : m_maxJumpDelay;
        endTime = quint16(std::clamp<qint32>(wait, 0, 65535));
    }
    moveXYZ(endTime, B, m_redlight);
    // The last position and heading are kept in drawing coordinates, before offset and rounding,
    // to match the from points of the next call.
    m_lastPos = to;
    m_lastAction = jump ? 5 : 2;
    if (!jump) {
        m_lastDirection = meAngle(from, to);
        m_lastDirectionValid = true;
    }
    return m_pointcnt;
}

void BigEntityMarkThread::markPointList(const DV_VectorSolutions& points, qint8 pen, double power, bool segments) {
    const size_t n = points.size();
    // Common end of a mark: finish delay, light off, then the list check.
    auto tail = [this] {
        appendFinishDelay();
        if (m_lightOn) {
            closeLight(m_closeDelay);
            m_lightOn = false;
        }
        controllerListCheck();
    };
    // One point is a dot: power is applied unless previewing, the point time is added when it is
    // above 10, and the light closes.
    if (n == 1) {
        const DV_Vector& pt = points[0];
        openLight(pen);
        if (!m_redlight)
            applyPointPower(power);
        moveXYZ(m_markStepTime, m_view.applyMarkOffset(pt), m_redlight);
        if (!m_firstMarkPoint.valid)
            m_firstMarkPoint = pt;
        m_lastPos = DV_Vector(pt.x, pt.y);
        m_lastAction = 3;
        if (m_pointTime > 10)
            appendDelay(m_pointTime);
        tail();
        return;
    }
    // An empty list appends nothing.
    if (n < 2)
        return;
    if (segments) {
        // Pairs closer than 1e-6 are skipped. The light stays on after the last segment, so the
        // next segment or jump decides whether to close it.
        for (size_t i = 1; i < n; ++i) {
            if (interrupted())
                return;
            if (meDistance(points[i - 1], points[i]) >= 1e-6)
                markLine(points[i - 1], points[i], pen, false);
        }
        return;
    }
    // Streaming mode: every point is one move with the light on. Per-point power from z is applied
    // only to the inner points.
    openLight(pen);
    moveXYZ(m_markStepTime, m_view.applyMarkOffset(points[0]), m_redlight);
    if (!m_firstMarkPoint.valid)
        m_firstMarkPoint = points[0];
    for (size_t i = 1; i + 1 < n; ++i) {
        if (interrupted())
            return;
        const DV_Vector& pt = points[i];
        if (power < 0 && pt.z > 0)
            applyPointPower(pt.z);
        moveXYZ(m_markStepTime, m_view.applyMarkOffset(pt), m_redlight);
    }
    moveXYZ(m_markStepTime, m_view.applyMarkOffset(points[n - 1]), m_redlight);
    // Ending with action 2 lets a following continuous segment keep the light on and check its
    // corner.
    m_lastPos = points[n - 1];
    m_lastAction = 2;
    tail();
}

void BigEntityMarkThread::markRedlightFrame(DV_EntityContainer* container, bool redlight) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    DV_EntityContainer* scratch = lm.scratchContainer();
    // While a preview rectangle is kept and the scratch container holds it, the same frame is
    // marked again without recomputing bounds.
    if (m_options.rectanglePreview && scratch->count() > 0) {
        markEntity(scratch, redlight, 1);
        return;
    }
    if (!container || container->count() == 0)
        return;
    DV_Vector lo, hi;
    // A selection limits the frame to the selection box; otherwise the whole container's deep
    // bounds are used.
    if (container->countSelectedChildren() > 0) {
        const std::vector<DV_Vector> box = container->selectionBox();
        lo = box[0];
        hi = box[1];
    } else {
        container->computeBoundsDeep();
        lo = container->getMin();
        hi = container->getMax();
    }
    // Bounds of (1e10, 1e10) to (-1e10, -1e10), within 0.001, produce no frame.
    if (std::fabs(lo.x - 1e10) < 0.001 && std::fabs(lo.y - 1e10) < 0.001 && std::fabs(hi.x + 1e10) < 0.001 &&
        std::fabs(hi.y + 1e10) < 0.001)
        return;
    // The frame replaces whatever the scratch container held. Its corners run top-left, top-right,
    // bottom-right, bottom-left and close.
    scratch->clear();
    auto* frame = new DV_Polyline(nullptr);
    frame->addVertex(DV_Vector(lo.x, hi.y));
    frame->addVertex(DV_Vector(hi.x, hi.y));
    frame->addVertex(DV_Vector(hi.x, lo.y));
    frame->addVertex(DV_Vector(lo.x, lo.y));
    frame->setClosed(true);
    frame->setSelected(true);
    frame->setParent(scratch);
    scratch->addEntity(frame);
    // The rectangle-preview flag is set in both the run copy and the manager's options, so later
    // previews take the early branch above.
    m_options.rectanglePreview = 1;
    MarkRunOptions o = lm.markOptions();
    o.rectanglePreview = 1;
    lm.setMarkOptions(o);
    markEntity(frame, redlight, 1);
}

void BigEntityMarkThread::markCalibrationPattern(bool redlight) {
    const DW_TestPattern& t = m_view.testPattern;
    // Kind 0 is a single square of side squareSize, centred on the origin.
    if (t.kind == 0) {
        const double h = t.squareSize / 2.0;
        DV_Polyline square(nullptr);
        square.addVertex(DV_Vector(-h, h));
        square.addVertex(DV_Vector(h, h));
        square.addVertex(DV_Vector(h, -h));
        square.addVertex(DV_Vector(-h, -h));
        square.setClosed(true);
        markEntity(&square, redlight, 1);
        return;
    }
    const double field = t.ownField ? t.ownFieldSize
                                    : DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    // The grid is n by n, with n = floor(sqrt(pointCount)). Ten points give n = 3, and fewer than
    // four points mark nothing.
    const int n = int(std::floor(std::sqrt(double(t.pointCount))));
    if (n < 2)
        return;
    const double e = field / (n - 1);
    const int g = n / 2;
    DV_EntityContainer figures(nullptr, true);
    // With a field of 100 and 9 points: n = 3, e = 50, g = 1. Point 1 lies at (-50, 50), point 3
    // at (-50, -50) and point 4 at (0, 50). The grid therefore fills column by column, from left
    // to right and from top to bottom.
    for (int i = 1; i <= t.pointCount; ++i) {
        if (interrupted())
            return;
        int r = i % n;
        if (r == 0)
            r = n;
        const double x = ((i - 1) / n - g) * e;
        const double y = (g - r + 1) * e;
        if (t.kind == 1) {
            // The half length of a cross is truncated to a whole number, so a cross size of 5
            // gives arms of 2.
            const int hl = int(t.crossSize * 0.5);
            auto* a = new DV_Line(&figures, DV_Vector(x - hl, y), DV_Vector(x + hl, y));
            auto* b = new DV_Line(&figures, DV_Vector(x, y + hl), DV_Vector(x, y - hl));
            figures.addEntity(a);
            figures.addEntity(b);
            if (!redlight) {
                markEntity(a, false, 1);
                markEntity(b, false, 1);
            }
        } else {
            auto* c = new DV_Circle(&figures, DV_CircleData(DV_Vector(x, y), t.circleDiameter / 2.0));
            figures.addEntity(c);
            if (!redlight) {
                // Circles are marked only as their hatch fill, in pen 0 at the pattern's spacing;
                // the circle outline itself is not marked.
                DV_EntityContainer contour(nullptr, false);
                contour.addEntity(c);
                DV_HatchData set;
                set.enable = true;
                set.spacing = t.hatchSpacing;
                set.penNumber = 0;
                set.generateFill(&contour, 0);
                markEntity(&set.result, false, 1);
            }
        }
    }
    // In a preview nothing is marked per figure; only the frame around all figures is traced.
    if (redlight)
        markRedlightFrame(&figures, true);
}
