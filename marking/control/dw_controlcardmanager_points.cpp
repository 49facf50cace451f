// The mark-point expansion of the mark-process road: a drawing turned, on the GUI thread and
// before the run-loop thread starts, into one flat list of points in the laser manager. Every
// marked segment is interpolated at the pen's aligned mark step, every jump too (with its skip
// delay at the end), clocks become delay points and IO-control entities control points with their
// parameters in the control-point map.
//
// Coordinates: every position passes through the run view's mark offset first; corner angles and
// skip distances are measured between transformed positions.

#include <QElapsedTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/lasercore/dw_penboardrecord.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"

namespace {

// Rounds to three decimals by printing and re-parsing, so 1.23456 becomes 1.235. Segment ends are
// stored this rounded way, which lets later exact-tolerance comparisons against the list's last
// point match.
double mxThreeDecimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return std::strtod(text, nullptr);
}

// Planar distance; any z component is ignored.
double mxDistance(const DV_Vector& a, const DV_Vector& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The aligned mark step of a pen; a step or speed that is not positive gives the step as it is,
// and a step that is not positive a neutral 0.01 mm so that a segment never loops forever.
double mxStep(const DV_LaserParams& pen) {
    const double step = alignMarkStep(pen.mark_step.toDouble(), pen.mark_speed.toDouble());
    return step > 0.0 ? step : 0.01;
}

// Converts a percentage into the laser manager's power word and saturates it into the 16-bit
// range, so a negative word becomes 0 and an oversized one becomes 65535.
quint16 mxPower(double percent) {
    return quint16(std::clamp(DW_LaserManager::powerWord(percent), 0, 65535));
}

// Builds one mark point with the pen clamped to 0..99, so pen 120 is stored as 99 and pen -1 as 0.
// Angle and power default to 0.
MarkPoint mxPoint(quint8 type, int pen, double x, double y, qint16 angle = 0, quint16 power = 0) {
    MarkPoint p;
    p.type = type;
    p.pennum = qint8(std::clamp(pen, 0, 99));
    p.power = power;
    p.angleValue = angle;
    p.x = x;
    p.y = y;
    return p;
}

} // namespace

// Selects the delay map by the address of the list, not its contents. The lead-in and return lists
// have their own maps, and any other list, including the main mark list, shares the mark delay
// map.
std::unordered_map<int, quint16>& DW_ControlcardManager::delaysOf(const std::vector<MarkPoint>& list) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    if (&list == &lm.leadinpoints())
        return lm.leadinpointdelays();
    if (&list == &lm.returnpoints())
        return lm.returnpointdelays();
    return lm.markpointdelays();
}

// A null container is accepted only while the correction dialog is visible; in that case a test
// pattern replaces the drawing. All shared expansion state in the laser manager is reset before
// any points are produced.
bool DW_ControlcardManager::prepareMarkPoints(DV_EntityContainer* container) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    const bool test = host->isCorrectionDlgVisible();
    if (!test && !container)
        return false;
    m_expandView = host->runView(DW_RunKind::Mark);
    lm.previousRunStartKnown = false;
    // The current galvo position becomes the last point, so the first jump of the run is measured
    // from where the head actually is.
    lm.readGalvoPosition();
    lm.lastPoint = lm.currentPoint;
    lm.firstPointSet = false;
    lm.firstPoint = DV_Vector(false);
    lm.jumpTimeEstimateMs = 0;
    if (container)
        lm.setPens(pensOf(container));
    lm.clearMarkPoints();
    lm.clearLeadInPoints();
    lm.clearReturnPoints();
    // Control-point indexes restart with a single leading 0; each IO-control entity appends one
    // more entry.
    lm.controlPointIndexs = {0};
    if (test) {
        // The test-pattern path returns before the single-closed-contour flag is recomputed.
        correctionTestPattern(false);
        return true;
    }
    const bool selectedOnly = host->markPanelState().selectedMarkOnly != 0;
    const bool ok = entityExpandInterpolation(container, false, selectedOnly);
    lm.isSingleClosedEntity = isSingleClosedContour(container, selectedOnly);
    return ok;
}

// Fails without producing points when the container is empty, the canvas boundary check fails, or
// the mark data cannot be refreshed. A refresh may edit the document, and the caller is then
// notified at the end.
bool DW_ControlcardManager::entityExpandInterpolation(DV_EntityContainer* container, bool redLight,
                                                      bool selectedOnly) {
    if (!container || container->count() == 0)
        return false;
    if (!checkCanvasBoundary(container, redLight, selectedOnly))
        return false;
    bool changed = false;
    if (!refreshMarkData(container, changed, redLight, selectedOnly))
        return false;
    DW_LaserManager& lm = DW_LaserManager::Instance();
    QElapsedTimer cost;
    cost.start();
    const bool anySelected = container->countSelectedChildren() > 0;
    for (DV_Entity* e : container->getEntityList()) {
        if (!e || !e->isVisible() || e->isUndone())
            continue;
        // For red light, the selected entities are taken when any exist and every entity
        // otherwise. For marking, all entities are taken unless only the selection is to be
        // marked.
        const bool taken = redLight ? (!anySelected || e->isSelected()) : (!selectedOnly || e->isSelected());
        if (!taken)
            continue;
        const int type = e->entityType();
        // Clocks and IO controls expand once. Other entities repeat by their pen's mark times with
        // at least one pass, so a value of 0 or a non-numeric value still gives one pass.
        const int times = type == DV2::EntityClock || type == DV2::EntityIOControl
                              ? 1
                              : std::max(1, lm.getPen(e->penIndex()).mark_times.toInt());
        for (int i = 0; i < times; ++i)
            expandEntity(e, redLight);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "entityExpandInterpolation process cost: %lld ",
                                static_cast<long long>(cost.elapsed()));
    // With return-jump enabled, a jump from the final marked point back to the first one is stored
    // in the separate return list using pen 0.
    if (m_expandView.returnJump && !lm.getmarkpoints().empty() && lm.firstPointSet)
        interpolateSegment(lm.lastPoint, lm.firstPoint, 0, lm.returnpoints(), true);
    if (changed)
        DW_MarkingHost::installed()->notifyDocUpdate();
    return true;
}

// Recurses into every non-null child that is not undone. Unlike the top level, visibility and
// selection are not checked here.
void DW_ControlcardManager::expandChildren(DV_EntityContainer* container, bool redLight) {
    for (DV_Entity* c : container->getEntityList())
        if (c && !c->isUndone())
            expandEntity(c, redLight);
}

// Dispatches on entity type and appends jumps and marks to the laser manager's lists. P is the
// pen's power percentage and N is the sampling step used for curves. The laser config is reloaded
// for every entity, including each recursive one.
void DW_ControlcardManager::expandEntity(DV_Entity* entity, bool redLight) {
    if (!entity)
        return;
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.reloadLaserConfig();
    const int p = entity->penIndex();
    const DV_LaserParams pen = lm.getPen(p);
    const double P = pen.laser_power.toDouble();
    const double N = mxStep(pen);
    std::vector<MarkPoint>& marks = lm.getmarkpoints();
    switch (entity->entityType()) {
    case DV2::EntityPoint: {
        const DV_Vector pos = static_cast<DV_Point*>(entity)->getPos();
        jumpTo(pos, p, redLight);
        // A single-point list takes the dot branch of writePointList, so the interpolate flag has
        // no effect here.
        writePointList(DV_VectorSolutions({pos}), p, P, true);
        break;
    }
    case DV2::EntityLine:
        jumpTo(entity->startPoint(), p, redLight);
        interpolateSegment(entity->startPoint(), entity->endPoint(), p, marks, false);
        break;
    // Polylines and splines are interpolated segment by segment at the pen step. Arcs, circles and
    // ellipses are already sampled at step N and are written point for point. Sampled spline
    // points are interpolated only when exactly two come back.
    case DV2::EntityPolyline:
    case DV2::EntitySpline:
    case DV2::EntityArc:
    case DV2::EntityCircle:
    case DV2::EntityEllipse:
    case DV2::EntitySplinePoints: {
        const DV_VectorSolutions pts = entity->samplePoints(N, false);
        if (pts.empty())
            break;
        const int type = entity->entityType();
        bool interpolate = type == DV2::EntityPolyline || type == DV2::EntitySpline;
        if (type == DV2::EntitySplinePoints)
            interpolate = pts.size() == 2;
        jumpTo(pts[0], p, redLight);
        writePointList(pts, p, P, interpolate);
        break;
    }
    case DV2::EntityMultiArc:
        // Each polyline of the multi-arc is a separate run with its own jump.
        for (const DV_VectorSolutions& l : static_cast<DV_MultiArc*>(entity)->toPolylines(N, false)) {
            if (l.empty())
                continue;
            jumpTo(l[0], p, redLight);
            writePointList(l, p, P, false);
        }
        break;
    case DV2::EntityCombine:
    case DV2::EntityLuoxuanxian:
        for (const cb_part& part : static_cast<DV_Combine*>(entity)->parts()) {
            if (part.points.empty())
                continue;
            // A part pen below zero falls back to the entity's pen.
            const int partPen = part.pen < 0 ? p : part.pen;
            jumpTo(part.points[0], partPen, redLight);
            if (part.kind == DV2::EntityImage) {
                for (const DV_Vector& pt : part.points) {
                    const DV_Vector T = m_expandView.applyMarkOffset(pt);
                    // Image parts become one dot per point. A positive z gives that dot's power
                    // percentage; otherwise the pen power applies. The last point is kept
                    // untransformed, as in the other branches.
                    marks.push_back(mxPoint(MarkPoint::Dot, p, T.x, T.y, 0, mxPower(pt.z > 0 ? pt.z : P)));
                    if (!lm.firstPointSet) {
                        lm.firstPoint = pt;
                        lm.firstPointSet = true;
                    }
                    lm.lastPoint = DV_Vector(pt.x, pt.y);
                }
            } else {
                writePointList(part.points, partPen, P, true);
            }
        }
        break;
    case DV2::EntityHatch: {
        auto* hatch = static_cast<DV_Hatch*>(entity);
        // Each enabled hatch set repeats by its own pen's mark times. Its fill result is expanded
        // with the hatch's children as contour, placed either before or after the fill. The outer
        // pass count of the hatch entity multiplies on top of this.
        for (const DV_HatchData& s : hatch->hatchSets()) {
            if (!s.enable)
                continue;
            const int times = std::max(1, lm.getPen(s.penNumber).mark_times.toInt());
            for (int i = 0; i < times; ++i) {
                if (s.enableContour && s.contourFirst)
                    expandChildren(hatch, redLight);
                expandEntity(const_cast<DV_Combine*>(&s.result), redLight);
                if (s.enableContour && !s.contourFirst)
                    expandChildren(hatch, redLight);
            }
        }
        break;
    }
    case DV2::EntityImage: {
        auto* image = static_cast<DV_Image*>(entity);
        if (!image->colorMatrix().empty()) {
            // Scan segments flagged as breaks, and empty ones, produce nothing. Every other
            // segment is a jump followed by unsmoothed points in the segment's pen.
            DV_Image::toScanSegments(image, [&](const DV_VectorSolutions& points, std::int8_t segPen, double,
                                                bool isBreak) {
                if (!isBreak && !points.empty()) {
                    jumpTo(points[0], segPen, redLight);
                    writePointList(points, segPen, P, false);
                }
                return true;
            });
            break;
        }
        const int method = image->getData().markMethod;
        DV_Image::traceForMarking(
            image,
            [&](const DV_VectorSolutions& points) {
                if (!points.empty()) {
                    jumpTo(points[0], p, redLight);
                    // Method 0 takes the power from the first point's z. Method 3 passes -1, so
                    // writePointList turns each middle point's positive z into its own power word.
                    // Other methods use the pen power. Only methods 1 and 2 are interpolated.
                    const double power = method == 0 ? points[0].z : (method == 3 ? -1.0 : P);
                    writePointList(points, p, power, method == 1 || method == 2);
                }
                return true;
            },
            true);
        break;
    }
    case DV2::EntityClock:
        // A clock becomes a delay point whose x holds the delay and whose pen is 0.
        marks.push_back(mxPoint(MarkPoint::Delay, 0, static_cast<DV_Clock*>(entity)->delay(), 0.0));
        break;
    case DV2::EntityIOControl: {
        auto* io = static_cast<DV_IOControl*>(entity);
        const int kind = io->controlType();
        // Only control types 0 to 3 are expanded; any other value adds nothing.
        if (kind < 0 || kind > 3)
            break;
        MarkPoint r;
        // The control point sits at the previous End or Dot position, and at the origin otherwise.
        if (!marks.empty() && (marks.back().type == MarkPoint::End || marks.back().type == MarkPoint::Dot)) {
            r.x = marks.back().x;
            r.y = marks.back().y;
        } else {
            r.x = r.y = 0.0;
        }
        r.type = quint8(MarkPoint::Input + kind);
        r.pennum = 0;
        r.angleValue = 0;
        ControlPoint c;
        const DV_IOControlData& d = io->getData();
        // Types 0 and 1 fill the port, level and mode fields, with values saturated to their field
        // widths. Types 2 and 3 fill the axis and motion fields.
        if (kind <= 1) {
            c.port = quint8(std::clamp(d.portNum, 0, 255));
            c.level = qint16(std::clamp(d.duration, -32768, 32767));
            c.modeIndex = quint8(std::clamp(d.modeIndex, 0, 255));
            c.text = d.text;
        } else {
            c.axis = qint8(std::clamp(d.axisNum, -128, 127));
            c.position1 = d.axisPos;
            c.position2 = d.axisPosY;
            c.motionType = quint8(std::clamp(d.motionType, 0, 255));
            c.moveMode = quint8(std::clamp(d.moveMode, 0, 255));
        }
        // The control parameters are keyed by the point's index, and the index list receives
        // index+1. For example, with 5 points already present, the point lands at 5, map key 5 is
        // written and 6 is appended.
        const int index = int(marks.size());
        marks.push_back(r);
        lm.controlPoints()[index] = c;
        lm.controlPointIndexs.append(index + 1);
        break;
    }
    default:
        if (entity->isContainer())
            expandChildren(static_cast<DV_EntityContainer*>(entity), redLight);
        break;
    }
}

// Appends one straight segment to the list and returns how many records it wrote, or 0 when the
// ends coincide within 1e-5. Mark segments get a corner angle and advance the first/last point
// tracking. Jump segments record per-point delays and add to the jump time estimate.
int DW_ControlcardManager::interpolateSegment(const DV_Vector& from, const DV_Vector& to, int pen,
                                              std::vector<MarkPoint>& list, bool jump) {
    if (std::fabs(from.x - to.x) < 1e-5 && std::fabs(from.y - to.y) < 1e-5)
        return 0;
    DW_LaserManager& lm = DW_LaserManager::Instance();
    std::unordered_map<int, quint16>& delays = delaysOf(list);
    DV_Vector A = m_expandView.applyMarkOffset(from);
    DV_Vector B = m_expandView.applyMarkOffset(to);
    A = DV_Vector(mxThreeDecimals(A.x), mxThreeDecimals(A.y), 0.0);
    B = DV_Vector(mxThreeDecimals(B.x), mxThreeDecimals(B.y), 0.0);
    const DV_LaserParams params = lm.getPen(pen);
    const double c = mxStep(params);
    qint16 angle = 180;
    quint16 d = 100;
    // The corner angle is computed only when this segment starts exactly at the previous segment's
    // End. It is the turn from the direction back toward the previous segment's start to the
    // direction ahead, in -180..180 degrees. For example, previous start (0,0), A (10,0) and B
    // (10,10) give -90; a straight continuation gives a magnitude of 180, the same as the default.
    if (!jump) {
        if (lm.previousRunStartKnown && !list.empty() && list.back().type == MarkPoint::End &&
            std::fabs(list.back().x - A.x) < 1e-8 && std::fabs(list.back().y - A.y) < 1e-8) {
            const double back = std::atan2(lm.previousRunStart.y - A.y, lm.previousRunStart.x - A.x);
            const double ahead = std::atan2(B.y - A.y, B.x - A.x);
            angle = qint16(std::lround(std::remainder(ahead - back, DV_Math::TwoPi) * 180.0 / DV_Math::Pi));
        }
        lm.previousRunStart = A;
        lm.previousRunStartKnown = true;
    } else {
        const double skip = mxDistance(A, B);
        // A skip no longer than the pen's maximum skip distance takes the minimum skip delay, and
        // a longer one takes the maximum delay. The chosen delay is saturated to 0..65535.
        d = quint16(std::clamp(skip <= params.maxskip_distance.toDouble() ? params.minskip_delay.toInt()
                                                                          : params.maxskip_delay.toInt(),
                               0, 65535));
        angle = 180;
    }
    const double L = mxDistance(A, B);
    int records = 0;
    auto put = [&](quint8 type, const DV_Vector& at, quint16 delay) {
        if (jump) {
            // Jump points all take the Jump type, and the delay for each is stored under its list
            // index.
            delays[int(list.size())] = delay;
            list.push_back(mxPoint(MarkPoint::Jump, pen, at.x, at.y, angle));
        } else {
            list.push_back(mxPoint(type, pen, at.x, at.y, angle));
        }
        ++records;
    };
    // A segment shorter than 1e-4 after rounding collapses to a single dot at B, or a single jump
    // point.
    if (L < 1e-4) {
        put(MarkPoint::Dot, B, d);
        records = 1;
    } else {
        bool joined = false;
        // A mark segment that begins within 0.001 of the previous End continues that run. The End
        // becomes a Middle with pen 0 and no new Start is written.
        if (!jump && !list.empty() && list.back().type == MarkPoint::End &&
            mxDistance(DV_Vector(list.back().x, list.back().y), A) < 0.001) {
            list.back().type = MarkPoint::Middle;
            list.back().pennum = 0;
            joined = true;
        }
        if (!joined)
            put(MarkPoint::Start, A, 10);
        const double ux = (B.x - A.x) / L * c;
        const double uy = (B.y - A.y) / L * c;
        int middles = 0;
        // Middle points step from A by the pen step until reaching the length. For example, with
        // L=1.0 and step 0.33, points fall at 0.33, 0.66 and 0.99.
        for (long k = 1;; ++k) {
            const DV_Vector P(A.x + ux * k, A.y + uy * k);
            if (mxDistance(A, P) >= L)
                break;
            put(MarkPoint::Middle, P, 10);
            ++middles;
        }
        // A final middle point closer to B than 0.3 of a step is dropped. In the example above,
        // 0.99 is 0.01 from B, under 0.099, so it is removed.
        if (!jump && middles > 0 && list.back().type == MarkPoint::Middle &&
            mxDistance(DV_Vector(list.back().x, list.back().y), B) < 0.3 * c) {
            list.pop_back();
            --records;
        }
        put(MarkPoint::End, B, d);
        // The returned count is set to two plus the middle points generated.
        records = 2 + middles;
    }
    if (!jump) {
        lm.lastPoint = to;
        if (!lm.firstPointSet) {
            lm.firstPoint = from;
            lm.firstPointSet = true;
        }
    } else {
        // Integer arithmetic: 101 records with delay 500 give (1000+500)/1000, which adds 1.
        lm.jumpTimeEstimateMs += qint64(((records - 1) * 10 + d) / 1000);
    }
    return records;
}

// In interpolated mode, each consecutive pair goes through interpolateSegment, which updates the
// first and last points itself. Otherwise the points are written directly as Start, Middles and
// End with no angle.
void DW_ControlcardManager::writePointList(const DV_VectorSolutions& points, int pen, double power,
                                           bool interpolate) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    std::vector<MarkPoint>& marks = lm.getmarkpoints();
    const size_t n = points.size();
    if (n == 0)
        return;
    auto remember = [&](const DV_Vector& first, const DV_Vector& last) {
        if (!lm.firstPointSet) {
            lm.firstPoint = first;
            lm.firstPointSet = true;
        }
        lm.lastPoint = DV_Vector(last.x, last.y);
    };
    // A lone point is a dot carrying the given power.
    if (n == 1) {
        const DV_Vector T = m_expandView.applyMarkOffset(points[0]);
        marks.push_back(mxPoint(MarkPoint::Dot, pen, T.x, T.y, 0, mxPower(power)));
        remember(points[0], points[0]);
        return;
    }
    if (interpolate) {
        for (size_t i = 1; i < n; ++i)
            interpolateSegment(points[i - 1], points[i], pen, marks, false);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const DV_Vector T = m_expandView.applyMarkOffset(points[i]);
        quint8 type = MarkPoint::Middle;
        // Direct points carry power word 0. Only middle points carry a power, and only when the
        // power argument is negative and the point's z is positive.
        quint16 w = 0;
        if (i == 0)
            type = MarkPoint::Start;
        else if (i + 1 == n)
            type = MarkPoint::End;
        else if (power < 0 && points[i].z > 0)
            w = mxPower(points[i].z);
        marks.push_back(mxPoint(type, pen, T.x, T.y, 0, w));
    }
    remember(points[0], points[n - 1]);
}

// Jumps start from the last point when it is valid and from the origin otherwise.
void DW_ControlcardManager::jumpTo(const DV_Vector& point, int pen, bool redLight) {
    Q_UNUSED(redLight);
    DW_LaserManager& lm = DW_LaserManager::Instance();
    // The first jump of a run that returns to its start goes to the lead-in path, so that the
    // repeated passes begin with the drawing itself.
    std::vector<MarkPoint>& list =
        lm.getmarkpoints().empty() && m_expandView.returnJump ? lm.leadinpoints() : lm.getmarkpoints();
    const DV_Vector from = lm.lastPoint.valid ? lm.lastPoint : DV_Vector(0.0, 0.0);
    interpolateSegment(from, point, pen, list, true);
}

// Builds a closed rectangle around the selection, or around the whole container when nothing is
// selected, and expands it as a red-light frame. A box whose minimum exceeds its maximum produces
// nothing.
void DW_ControlcardManager::redlightFrame(DV_EntityContainer* container, bool redLight) {
    if (!container || container->count() == 0)
        return;
    DV_Vector lo, hi;
    if (container->countSelectedChildren() > 0) {
        const std::vector<DV_Vector> box = container->selectionBox();
        lo = box[0];
        hi = box[1];
    } else {
        container->computeBoundsDeep();
        lo = container->getMin();
        hi = container->getMax();
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y))
        return;
    // The frame lives in the laser manager's scratch container, which is emptied first. The vertex
    // order is top-left, top-right, bottom-right, bottom-left.
    DV_EntityContainer* scratch = DW_LaserManager::Instance().scratchContainer();
    scratch->clear();
    auto* frame = new DV_Polyline(nullptr);
    frame->addVertex(DV_Vector(lo.x, hi.y));
    frame->addVertex(DV_Vector(hi.x, hi.y));
    frame->addVertex(DV_Vector(hi.x, lo.y));
    frame->addVertex(DV_Vector(lo.x, lo.y));
    frame->setClosed(true);
    frame->setParent(scratch);
    scratch->addEntity(frame);
    expandEntity(frame, redLight);
}

// Expands a correction test pattern from the run view's settings. Kind 0 is a square of side
// squareSize centred on the origin. Any other kind is an n×n grid of crosses or hatched circles
// spread across the mark field.
void DW_ControlcardManager::correctionTestPattern(bool redLight) {
    const DW_TestPattern& t = m_expandView.testPattern;
    DV_EntityContainer figures(nullptr, true);
    auto line = [&](double x1, double y1, double x2, double y2) {
        auto* l = new DV_Line(&figures, DV_Vector(x1, y1), DV_Vector(x2, y2));
        figures.addEntity(l);
        return l;
    };
    if (t.kind == 0) {
        const double h = t.squareSize / 2.0;
        auto* square = new DV_Polyline(&figures);
        square->addVertex(DV_Vector(-h, h));
        square->addVertex(DV_Vector(h, h));
        square->addVertex(DV_Vector(h, -h));
        square->addVertex(DV_Vector(-h, -h));
        square->setClosed(true);
        figures.addEntity(square);
        if (!redLight) {
            // Direction marks: an arrow along X with the letter X beyond its tip, an arrow along Y.
            const double ax = t.squareSize / 5.0;
            line(-ax, 0, ax, 0);
            line(ax, 0, ax - 2, 1);
            line(ax, 0, ax - 2, -1);
            line(ax + 4, -2, ax + 8, 2);
            line(ax + 4, 2, ax + 8, -2);
            const double ay = t.squareSize / 5;
            line(0, -ay, 0, ay);
            line(0, ay, 1, ay - 2);
            line(0, ay, -1, ay - 2);
        }
        expandChildren(&figures, redLight);
        return;
    }
    const double field = t.ownField ? t.ownFieldSize
                                    : DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    // n is the floor of the square root of the point count, so fewer than 4 points produce
    // nothing.
    const int n = int(std::floor(std::sqrt(double(t.pointCount))));
    if (n < 2)
        return;
    const double s = field / (n - 1);
    const int g = n / 2;
    // Points fill column by column from the left, top to bottom. With 9 points and field 100: n=3,
    // s=50 and g=1, so point 1 is at (-50,50), point 3 at (-50,-50) and point 4 at (0,50). A
    // non-square count, such as 10, continues into a further column at x=100.
    for (int i = 1; i <= t.pointCount; ++i) {
        int r = i % n;
        if (r == 0)
            r = n;
        const double x = ((i - 1) / n - g) * s;
        const double y = (g - r + 1) * s;
        if (t.kind == 1) {
            // The half-length is truncated to an integer, so a cross size of 5 gives arms of 2.
            const int hl = int(t.crossSize * 0.5);
            DV_Line* a = line(x - hl, y, x + hl, y);
            DV_Line* b = line(x, y + hl, x, y - hl);
            if (!redLight) {
                expandEntity(a, false);
                expandEntity(b, false);
            }
        } else {
            auto* c = new DV_Circle(&figures, DV_CircleData(DV_Vector(x, y), t.circleDiameter / 2.0));
            figures.addEntity(c);
            if (!redLight) {
                // Only the hatch fill of each circle is expanded, using pen 0 and the pattern's
                // spacing.
                DV_EntityContainer contour(nullptr, false);
                contour.addEntity(c);
                DV_HatchData set;
                set.enable = true;
                set.spacing = t.hatchSpacing;
                set.penNumber = 0;
                set.generateFill(&contour, 0);
                expandEntity(&set.result, false);
            }
        }
    }
    // In red light, the grid figures are not expanded one by one; only their bounding frame is.
    if (redLight)
        redlightFrame(&figures, true);
}
