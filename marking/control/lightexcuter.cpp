// The shared executor's short jobs: the light test, red-light framing, the endless cycle loop of
// the glass-drilling module and the stop buttons' road.

#include "marking/control/baseexcuter.h"

#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/markingbuffer.h"
#include "marking/objects/dv_screw.h"

namespace {

// Flattens the combine's point lists into paths in their order and drops any list whose vector is
// empty, so callers never receive an empty path.
std::vector<PointPath> lxPathsOf(const DV_Combine& combine) {
    std::vector<PointPath> out;
    for (const DV_VectorSolutions& list : combine.pointLists()) {
        PointPath path = list.getVector();
        if (!path.empty())
            out.push_back(std::move(path));
    }
    return out;
}

} // namespace

LightExcuter* LightExcuter::instance() {
    // A function-local static: it is built on the first call, and every later call returns the
    // same object.
    static LightExcuter one;
    return &one;
}

DV_LaserParams LightExcuter::loadLightTestParams() {
    // Reads the pen stored under the "LightTest" name. saveLightTestParams writes under the same
    // name, so a saved pen is what the next light test loads.
    return DV_System::instance()->loadLaserParams(QStringLiteral("LightTest"));
}

bool LightExcuter::saveLightTestParams(const DV_LaserParams& pen) {
    return DV_System::instance()->saveLaserParams(QStringLiteral("LightTest"), pen);
}

void BaseExcuter::markLightTest() {
    // Pen 0 is set before reset and loaded again after the paths are built. Both loads read the
    // same stored "LightTest" pen.
    setPen(0, LightExcuter::loadLightTestParams());
    reset();
    DV_Screw screw;
    screw.setData(DV_ScrewData(0.0, 0.0, 0.05, 125, DV_Vector(2.0, 2.0), true));
    // The combine holds a pointer to the screw. Because the combine is declared after the screw,
    // it is destroyed first, so that pointer never outlives the entity.
    DV_Combine combine;
    combine.addEntity(&screw, true);
    const std::vector<PointPath> paths = lxPathsOf(combine);
    // Only the strings: the timings stay those of the first load.
    setPenParams(0, LightExcuter::loadLightTestParams());
    startBigentityMarkThread1(0, paths, true, 0.0);
}

std::vector<PointPath> BaseExcuter::framingPaths(bool ellipse, const DV_Vector& centre, double width,
                                                 double height) {
    if (ellipse) {
        // The !(x > 0) form also catches NaN. A zero, negative or NaN size gives a single point at
        // the centre instead of a shape.
        if (!(width > 0.0) || !(height > 0.0))
            return {PointPath{DV_Vector(centre.x, centre.y)}};
        // The major axis is half the width along x, and the ratio is height over width, swept over
        // a full turn. Width 20 and height 10 give a major vector (10, 0) and a ratio of 0.5.
        DV_Ellipse shape(nullptr, DV_EllipseData(DV_Vector(centre.x, centre.y), DV_Vector(width / 2.0, 0.0),
                                                 height / width, 0.0, DV_Math::TwoPi, false));
        DV_Combine combine;
        combine.addEntity(&shape, true);
        return lxPathsOf(combine);
    }
    // With y growing upward, t is the top edge. Centre (0, 0), width 4 and height 2 give l = -2, r
    // = 2, t = 1 and b = -1.
    const double l = centre.x - width / 2.0, r = centre.x + width / 2.0;
    const double t = centre.y + height / 2.0, b = centre.y - height / 2.0;
    if (!(width > 0.0) || !(height > 0.0))
        return {PointPath{DV_Vector(l, t)}};
    // Five points close the outline back at the top-left corner, going right, down, left and up.
    return {PointPath{DV_Vector(l, t), DV_Vector(r, t), DV_Vector(r, b), DV_Vector(l, b), DV_Vector(l, t)}};
}

void BaseExcuter::runSinglePointBatch(BaseExcuter* ex, DV_LaserParams pen, bool ellipse, DV_Vector centre,
                                      double width, double height) {
    if (!ex)
        return;
    ex->setPen(0, pen);
    ex->reset();
    const std::vector<PointPath> paths = framingPaths(ellipse, centre, width, height);
    // Only the ellipse gets an explicit jump to its first point before the samples are added. The
    // rectangle path starts without one.
    if (ellipse && !paths.empty() && !paths[0].empty())
        ex->addJump(0, paths[0][0]);
    ex->addPathSamples(0, paths, 1);
    ex->queueSamples(0.0);
    // When the monitor already runs, the samples are queued into that run and no new step sequence
    // is started.
    if (ex->isMonitorRunning())
        return;
    auto start = [ex] {
        // Closes and stops the list without waiting, because no monitor is passed, and then opens
        // it again so the run starts from a cleared stream.
        MarkingBuffer::bufferCombieOp(false, nullptr);
        // The MO output is switched only for real marking. Red-light framing leaves it alone in
        // both start and finish.
        if (!ex->m_redLight)
            ex->prepareMo(true);
        MarkingBuffer::bufferOpen();
        return true;
    };
    auto finish = [ex] {
        MarkingBuffer::bufferCombieOp(false, nullptr);
        if (!ex->m_redLight)
            ex->prepareMo(false);
        return true;
    };
    ex->execSteps(0, true, false, start, finish);
}

// Uses the same close, stop and reopen shape as runSinglePointBatch but never touches MO. The
// red-light choice and the per-cycle check are passed through to execSteps.
void runCycleLoop(BaseExcuter* ex, bool redLight, std::function<bool()> cycleCheck) {
    if (!ex)
        return;
    auto restart = [] {
        MarkingBuffer::bufferCombieOp(false, nullptr);
        MarkingBuffer::bufferOpen();
        return true;
    };
    auto stop = [] {
        MarkingBuffer::bufferCombieOp(false, nullptr);
        return true;
    };
    ex->execSteps(0, redLight, false, restart, stop, std::move(cycleCheck));
}

void stopExcuterAndLaser(BaseExcuter* ex) {
    // The monitor is stopped only while it runs. The control card's mark thread is cancelled and
    // the laser power is closed even for a null executor.
    if (ex && ex->isMonitorRunning())
        ex->stopMonitor();
    DW_ControlcardManager::Instance()->cancelMarkThread();
    DW_LaserManager::Instance().onCloseLaserPower();
}
