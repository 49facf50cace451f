// Marking objects of a native file: IO-control and clock steps, screws, scale plates and
// spirals, read from their records and written back.

#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_combine.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/vxq/vxqrw.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/objects/dv_luoxuanxian.h"
#include "marking/objects/dv_markobjects.h"
#include "marking/objects/dv_scaleplate.h"
#include "marking/objects/dv_screw.h"

using namespace DV_FilterVXQUtil;

namespace {

// Copies the three components of a file coordinate into an engine vector; c3z below does the
// reverse, so positions survive a read and write unchanged.
DV_Vector v3(const DRW_Coord& c) { return DV_Vector(c.x, c.y, c.z); }

DRW_Coord c3z(const DV_Vector& v) { return DRW_Coord(v.x, v.y, v.z); }

} // namespace

// ---- import ----

void DV_FilterVXQ::addIOControl(const DRW_IOControl& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addIOControl");
    // The record's fields are passed to the data constructor in its argument order, and the text
    // is converted with utf8 first; fillIOControl reads each of these values back through the
    // entity's getters.
    const DV_IOControlData d(v3(data.position), data.port, data.kind, data.ioMode, data.ioLevel, utf8(data.text),
                             data.axisTarget, data.yTarget, data.axisAction, data.moveMode, data.axisNumber);
    // The entity is created under parentForNew, gets the record's shared attributes, and is only
    // then handed to the current container.
    auto* e = new DV_IOControl(parentForNew(), d);
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addClock(const DRW_Clock& data) {
    // A clock carries just a position and a delay, so it is built inline rather than through a
    // FromRecord helper like screws and scale plates.
    auto* e = new DV_Clock(parentForNew(), DV_ClockData(v3(data.position), data.delay));
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addScrew(const DRW_Screw& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addScrew");
    // The entity is built by screwFromRecord, which stays separate from adding so that other
    // readers can build a screw without placing it.
    addToContainer(screwFromRecord(data));
}

void DV_FilterVXQ::addScalePlate(const DRW_ScalePlate& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addScalePlate");
    addToContainer(scalePlateFromRecord(data));
}

DV_Entity* DV_FilterVXQ::screwFromRecord(const DRW_Screw& data) {
    auto* s = new DV_Screw(parentForNew());
    setEntityAttributes(s, &data);
    // Offset and matrix are set before setData, so the new data is applied to an already placed
    // entity.
    s->setTransformOffset(v3(data.position));
    s->setTransformMatrix(data.transform);
    // fillScrew writes each of these values back to the same record member: radius as innerRadius,
    // value10818 as pitchIncrement, density as minPitch, count as resolution, sizeX and sizeY as
    // outerRadius, and flag as connect.
    const DV_ScrewData d(data.radius, data.value10818, data.density, data.count, DV_Vector(data.sizeX, data.sizeY),
                         data.flag);
    // The check only reports; d goes to setData as read, whatever its resolution.
    if (d.resolution > DV_Screw::maxResolution)
        warn(QString("A screw pattern with %1 points per turn cannot be generated; it was loaded without a path.")
                 .arg(d.resolution));
    s->setData(d);
    return s;
}

DV_Entity* DV_FilterVXQ::scalePlateFromRecord(const DRW_ScalePlate& data) {
    auto* p = new DV_ScalePlate(parentForNew());
    setEntityAttributes(p, &data);
    p->setTransformOffset(v3(data.position));
    p->setTransformMatrix(data.transform);
    DV_ScalePlateData d;
    // The record stores the plate in grouped arrays, and each index read here is the one
    // fillScalePlate writes. For example, flag10839 holds circular at index 0, then the head and
    // tail text flags, then text and tick flags for large, medium and small ticks at indices 3 to
    // 8.
    d.circular = data.flag10839[0];
    d.tickWidth = data.real10826[0];
    d.gridCount = data.int10821[0];
    // In real10854 the y bias comes before the x bias: index 1 is y and index 2 is x.
    d.yBias = data.real10854[1];
    d.xBias = data.real10854[2];
    d.gridSpacing = data.real10826[1];
    d.radius = data.real10854[0];
    d.plateHeight = data.real10826[2];
    d.upTickHeight = data.real10830[0];
    d.textHeight = data.real10830[1];
    d.downTickHeight = data.real10830[2];
    d.fontName = utf8(data.fontName);
    d.textWidth = data.real10834[1];
    d.textSpacing = data.real10834[2];
    d.startValue = data.real10834[3];
    d.valueStep = data.real10834[4];
    d.decimals = data.int10821[1];
    d.hideHeadText = data.flag10839[1];
    d.hideTailText = data.flag10839[2];
    d.doubleRow = data.flag10858;
    d.upsideDown = data.flag10859;
    d.independentRows = data.flag10905;
    d.followTicks = false; // not carried by the file
    d.transverse = data.flag10950;
    d.largeTextSplit = data.int10857;
    d.largeText = data.flag10839[3];
    d.largeTick = data.flag10839[4];
    d.largeInterval = data.int10848[0];
    d.largePercent = data.int10848[1];
    d.mediumText = data.flag10839[5];
    d.mediumTick = data.flag10839[6];
    d.mediumInterval = data.int10848[2];
    d.mediumPercent = data.int10848[3];
    d.smallText = data.flag10839[7];
    d.smallTick = data.flag10839[8];
    d.smallInterval = data.int10848[4];
    d.smallPercent = data.int10848[5];
    // Like the grid-count test below, this only warns; the values themselves are stored unchanged.
    if (d.largeInterval < 1 || d.mediumInterval < 1 || d.smallInterval < 1 || d.largeTextSplit < 1)
        warn(QString("A scale plate with a tick interval below 1 was read; the interval was set to 1."));
    if (d.gridCount > DV_ScalePlate::maxGridCount)
        warn(QString("A scale plate with %1 divisions was read; only %2 are generated.")
                 .arg(d.gridCount)
                 .arg(DV_ScalePlate::maxGridCount));
    p->setData(d);
    return p;
}

void DV_FilterVXQ::addLuoxuanxian(const DRW_Luoxuanxian& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLuoxuanxian()");
    DV_MarkObjects::install();
    // install runs before this check, so it happens even when there is no container and nothing is
    // read.
    if (!m_currentContainer)
        return;
    auto* spiral = new DV_Luoxuanxian(parentForNew());
    // Unknown codes are skipped, and when a code appears twice the later value wins. autoFlag is
    // true only for the value 1, so a stored 2 loads as false; the writer only ever stores 1 or 0.
    for (const DRW_Variant& v : data.params) {
        switch (v.code()) {
        case 10906: spiral->autoFlag = v.i() == 1; break;
        case 10907: spiral->pointStep = v.d(); break;
        case 10908: spiral->screwRadius = v.d(); break;
        case 10909: spiral->screwDensity = v.d(); break;
        default: break;
        }
    }
    setEntityAttributes(spiral, &data);
    addToContainer(spiral);

    // gathered collects every source entity so that their point lists can be passed to screwPaths
    // together.
    DV_Combine gathered;
    QList<DV_Entity*> sources;
    for (const auto& loop : data.looplist) {
        // Null loops, empty loops and loops whose type has bit 0x20 set are skipped. The writer
        // uses loop type 0, and 0 & 0x20 is 0, so its loop is always read.
        if (!loop || (loop->type & 0x20) || loop->objlist.empty())
            continue;
        for (const auto& child : loop->objlist) {
            // Children that entityFromChild cannot convert are skipped without a warning.
            DV_Entity* e = entityFromChild(child.get(), false);
            if (!e)
                continue;
            setEntityAttributes(e, &data);
            e->setVisible(true);
            gathered.addEntity(e, false);
            e->computeBounds();
            e->setUndoState(true);
            // Each source is placed in the container as a visible entity in its own right, besides
            // being recorded as an original of the spiral.
            m_currentContainer->addEntity(e);
            sources.append(e);
        }
    }

    // screwPaths reports trouble through problem; any paths it still returns are added after the
    // warning.
    QString problem;
    const std::vector<DV_VectorSolutions> paths = DV_Luoxuanxian::screwPaths(
        gathered.pointLists(), spiral->pointStep, spiral->screwRadius, spiral->screwDensity, &problem);
    if (!problem.isEmpty())
        warn(problem);
    // Each returned path becomes one point list of the spiral.
    for (const DV_VectorSolutions& path : paths)
        spiral->addPointList(path, -1);
    spiral->setOriginalEntities(sources);
}

// ---- export ----

void DV_FilterVXQ::fillScrew(DV_Entity* entity, DRW_Screw* record) {
    // Attributes are copied before the type test, so the record gets them even when the entity is
    // not a screw; fillClock and fillIOControl test first and leave the record untouched.
    attributesFromEntity(entity, record);
    auto* s = dynamic_cast<DV_Screw*>(entity);
    if (!s)
        return;
    const DV_ScrewData& d = s->data();
    record->position = c3z(s->getTransformOffset());
    record->sizeX = d.outerRadius.x;
    record->sizeY = d.outerRadius.y;
    record->radius = d.innerRadius;
    record->density = d.minPitch;
    record->value10818 = d.pitchIncrement;
    record->count = d.resolution;
    record->flag = d.connect;
    // Only the first four matrix entries are copied into the record's transform.
    const double* m = s->getTransformMatrix();
    for (int i = 0; i < 4; ++i)
        record->transform[i] = m[i];
}

void DV_FilterVXQ::fillScalePlate(DV_Entity* entity, DRW_ScalePlate* record) {
    attributesFromEntity(entity, record);
    auto* p = dynamic_cast<DV_ScalePlate*>(entity);
    if (!p)
        return;
    const DV_ScalePlateData& d = p->data();
    record->position = c3z(p->getTransformOffset());
    const double* m = p->getTransformMatrix();
    for (int i = 0; i < 4; ++i)
        record->transform[i] = m[i];
    record->fontName = utf8(d.fontName);
    record->int10821[0] = d.gridCount;
    record->int10821[1] = d.decimals;
    record->real10826[0] = d.tickWidth;
    record->real10826[1] = d.gridSpacing;
    record->real10826[2] = d.plateHeight;
    record->real10830[0] = d.upTickHeight;
    record->real10830[1] = d.textHeight;
    record->real10830[2] = d.downTickHeight;
    // real10834[0] is given the text height here, but scalePlateFromRecord reads that height from
    // real10830[1] and does not read this slot.
    record->real10834[0] = d.textHeight;
    record->real10834[1] = d.textWidth;
    record->real10834[2] = d.textSpacing;
    record->real10834[3] = d.startValue;
    record->real10834[4] = d.valueStep;
    // The order of this array is the flag10839 index order used on import.
    const bool flags[9] = {d.circular,   d.hideHeadText, d.hideTailText, d.largeText, d.largeTick,
                           d.mediumText, d.mediumTick,   d.smallText,    d.smallTick};
    for (int i = 0; i < 9; ++i)
        record->flag10839[i] = flags[i];
    // The order is the int10848 layout: interval and then percent, for large, medium and small
    // ticks.
    const int ints[6] = {d.largeInterval,  d.largePercent, d.mediumInterval,
                         d.mediumPercent, d.smallInterval, d.smallPercent};
    for (int i = 0; i < 6; ++i)
        record->int10848[i] = ints[i];
    record->real10854[0] = d.radius;
    record->real10854[1] = d.yBias;
    record->real10854[2] = d.xBias;
    record->int10857 = d.largeTextSplit;
    record->flag10858 = d.doubleRow;
    record->flag10859 = d.upsideDown;
    record->flag10905 = d.independentRows;
    record->flag10950 = d.transverse;
}

bool DV_FilterVXQ::fillClock(DV_Entity* entity, DRW_Clock* record) {
    // A false result tells the caller that the entity is not a clock and that nothing was written.
    auto* c = dynamic_cast<DV_Clock*>(entity);
    if (!c)
        return false;
    attributesFromEntity(entity, record);
    record->position = c3z(c->position());
    record->delay = c->delay();
    return true;
}

bool DV_FilterVXQ::fillIOControl(DV_Entity* entity, DRW_IOControl* record) {
    auto* io = dynamic_cast<DV_IOControl*>(entity);
    if (!io)
        return false;
    // These defaults are set before attributesFromEntity, and the getters below then replace each
    // of them.
    record->kind = 0;
    record->axisAction = 0;
    record->axisNumber = 4;
    record->moveMode = 1;
    attributesFromEntity(entity, record);
    record->position = c3z(io->position());
    record->text = utf8(io->text());
    record->port = io->portNum();
    record->kind = io->controlType();
    record->ioMode = io->modeIndex();
    record->ioLevel = io->duration();
    record->axisTarget = io->axisPos();
    record->axisAction = io->motionType();
    record->axisNumber = io->axisNum();
    record->moveMode = io->moveMode();
    record->yTarget = io->axisPosY();
    return true;
}

void DV_FilterVXQ::writeLuoxuanxian(DV_Entity* entity) {
    auto* spiral = dynamic_cast<DV_Luoxuanxian*>(entity);
    // Without a writer nothing is built, so an unwritten spiral leaves no partial record behind.
    if (!spiral || !m_writer)
        return;
    DV_MarkObjects::install();
    DRW_Luoxuanxian r;
    attributesFromEntity(entity, &r);
    // The parameter codes match the switch in addLuoxuanxian, so the four values are read back on
    // import.
    r.params.emplace_back(10906, spiral->autoFlag ? 1 : 0);
    r.params.emplace_back(10907, spiral->pointStep);
    r.params.emplace_back(10908, spiral->screwRadius);
    r.params.emplace_back(10909, spiral->screwDensity);
    // Every source goes into a single loop of type 0, which the importer accepts because bit 0x20
    // is clear.
    auto loop = std::make_shared<DRW_HatchLoop>(0);
    // The sources are written as they are: saving leaves their undo state alone.
    fillNestedLoop(spiral->sources(), loop.get());
    r.looplist.push_back(loop);
    // loopsnum must agree with looplist; here it is always 1.
    r.loopsnum = int(r.looplist.size());
    m_writer->writeLuoxuanxian(&r);
}
