// ENTITIES section (and the entities of a block): the dispatcher and one reader per record.

#include "fileio/vxq/vxqrw.h"

#include "exchange/drw_entities.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_sections.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfreader.h"

// Fills ent from the reader up to the next code 0 and leaves that record's name in m_nextEntity,
// which is how the dispatcher loop advances. On failure the entity is never handed to the
// interface, and the caller returns false.
template <class R> bool vxqRW::readRecordBody(R& ent) {
    if (readRecordGroups(*m_reader, ent, m_nextEntity))
        return true;
    failRead("the file ends too early");
    return false; // the record is dropped
}

// For ENTITIES the first group must open a record. Inside a block, a first group with another code
// is accepted, and m_nextEntity is left as the caller set it.
bool vxqRW::processEntities(bool isBlock) {
    int code;
    if (!nextGroup(code))
        return false;
    if (code == 0) {
        m_nextEntity = m_reader->heldString();
    } else if (!isBlock) {
        fail("the ENTITIES section does not start with a record (" + where() + ")");
        return false;
    }

    struct Entry {
        const char* name;
        bool (vxqRW::*reader)();
    };
    // Searched in order by exact string comparison, so a name must match a record name letter for
    // letter.
    static const Entry kReaders[] = {
        {"POINT", &vxqRW::processPoint},
        {"LINE", &vxqRW::processLine},
        {"CIRCLE", &vxqRW::processCircle},
        {"MULTIARC", &vxqRW::processMultiArc},
        {"ARC", &vxqRW::processArc},
        {"ELLIPSE", &vxqRW::processEllipse},
        {"TRACE", &vxqRW::processTrace},
        {"SOLID", &vxqRW::processSolid},
        {"INSERT", &vxqRW::processInsert},
        {"LWPOLYLINE", &vxqRW::processLWPolyline},
        {"POLYLINE", &vxqRW::processPolyline},
        {"TEXT", &vxqRW::processText},
        {"MTEXTVXQ", &vxqRW::processMTextVxq},
        {"COMBINE", &vxqRW::processCombine},
        {"HATCHVXQ", &vxqRW::processHatchVxq},
        {"LUOXUANXIAN", &vxqRW::processLuoxuanxian},
        {"SPLINE", &vxqRW::processSpline},
        {"3DFACE", &vxqRW::process3dface},
        {"VIEWPORT", &vxqRW::processViewport},
        {"IMAGE", &vxqRW::processImage},
        {"DIMENSION", &vxqRW::processDimension},
        {"LEADER", &vxqRW::processLeader},
        {"RAY", &vxqRW::processRay},
        {"XLINE", &vxqRW::processXline},
        {"IOCONTROL", &vxqRW::processIOControl},
        {"SCREW", &vxqRW::processScrew},
        {"SCALEPLATE", &vxqRW::processScalePlate},
        {"CLOCK", &vxqRW::processClock},
    };

    // Stops at ENDSEC or ENDBLK with the name still in m_nextEntity for the section or block
    // caller. Each reader must leave the next record's name there, or this loop would dispatch the
    // same record again.
    for (;;) {
        if (m_nextEntity == "ENDSEC" || m_nextEntity == "ENDBLK")
            return true;
        bool (vxqRW::*reader)() = nullptr;
        for (const Entry& e : kReaders) {
            if (m_nextEntity == e.name) {
                reader = e.reader;
                break;
            }
        }
        if (reader) {
            if (!(this->*reader)())
                return false;
            continue;
        }
        // Unknown record: passed over group by group.
        DRW_SkippedRecord skipped;
        if (!readRecordBody(skipped))
            return false;
    }
}

// Each reader follows the same pattern: build a fresh entity, read its groups, and pass it to the
// interface only if the whole record was read.
bool vxqRW::processPoint() {
    DRW_Point ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addPoint(ent);
    return true;
}

bool vxqRW::processLine() {
    DRW_Line ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addLine(ent);
    return true;
}

bool vxqRW::processRay() {
    DRW_Ray ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addRay(ent);
    return true;
}

bool vxqRW::processXline() {
    DRW_Xline ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addXline(ent);
    return true;
}

bool vxqRW::processCircle() {
    DRW_Circle ent;
    if (!readRecordBody(ent))
        return false;
    // Extrusion is converted to world coordinates only when read() was asked to apply it; POINT,
    // LINE, TEXT and most other readers here hand the entity on unchanged.
    if (m_applyExt)
        ent.extrudeToWorld();
    m_iface->addCircle(ent);
    return true;
}

bool vxqRW::processMultiArc() {
    DRW_MultiArc ent;
    if (!readRecordBody(ent))
        return false;
    if (m_applyExt)
        ent.extrudeToWorld();
    m_iface->addMultiArc(ent);
    return true;
}

bool vxqRW::processArc() {
    DRW_Arc ent;
    if (!readRecordBody(ent))
        return false;
    if (m_applyExt)
        ent.extrudeToWorld();
    m_iface->addArc(ent);
    return true;
}

bool vxqRW::processEllipse() {
    DRW_Ellipse ent;
    if (!readRecordBody(ent))
        return false;
    if (m_applyExt)
        ent.extrudeToWorld();
    m_iface->addEllipse(ent);
    return true;
}

bool vxqRW::processTrace() {
    DRW_Trace ent;
    if (!readRecordBody(ent))
        return false;
    if (m_applyExt)
        ent.extrudeToWorld();
    m_iface->addTrace(ent);
    return true;
}

bool vxqRW::processSolid() {
    DRW_Solid ent;
    if (!readRecordBody(ent))
        return false;
    if (m_applyExt)
        ent.extrudeToWorld();
    m_iface->addSolid(ent);
    return true;
}

bool vxqRW::process3dface() {
    DRW_3Dface ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->add3dFace(ent);
    return true;
}

bool vxqRW::processViewport() {
    DRW_Viewport ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addViewport(ent);
    return true;
}

// INSERT records are read as DRW_InsertVxq and go to addInsertVxq.
bool vxqRW::processInsert() {
    DRW_InsertVxq ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addInsertVxq(ent);
    return true;
}

bool vxqRW::processLWPolyline() {
    DRW_LWPolyline ent;
    if (!readRecordBody(ent))
        return false;
    if (m_applyExt)
        ent.extrudeToWorld();
    m_iface->addLWPolyline(ent);
    return true;
}

// POLYLINE with its VERTEX records up to SEQEND; the SEQEND's own groups go to the polyline, which
// is handed on at the next record after it.
bool vxqRW::processPolyline() {
    // The groups before the first code 0 belong to the polyline. A polyline with no VERTEX records
    // ends at that first record, and m_nextEntity is left holding its name.
    DRW_Polyline ent;
    int code;
    for (;;) {
        if (!nextGroup(code))
            return false;
        if (code != 0) {
            ent.parseCode(code, m_reader.get());
            continue;
        }
        m_nextEntity = m_reader->heldString();
        if (m_nextEntity == "VERTEX") {
            // When the vertices end at SEQEND, the loop goes on feeding SEQEND's groups to the
            // polyline. The loop then breaks at the following record, which stays in m_nextEntity
            // for the dispatcher.
            if (!processVertex(&ent))
                return false;
            // processVertex leaves the record after the vertices in m_nextEntity.
            if (m_nextEntity != "SEQEND")
                break;
            continue; // the SEQEND groups follow and go to the polyline
        }
        break;
    }
    m_iface->addPolyline(ent);
    return true;
}

// owner must point at a DRW_Polyline; the static_cast is not checked. Each vertex is appended when
// the code 0 after it arrives, and a new shared object is made for the next VERTEX so earlier
// appended vertices are not overwritten. If the file ends inside a vertex, that vertex is not
// appended.
bool vxqRW::processVertex(DRW_Entity* owner) {
    DRW_Polyline* pl = static_cast<DRW_Polyline*>(owner);
    std::shared_ptr<DRW_Vertex> v = std::make_shared<DRW_Vertex>();
    int code;
    for (;;) {
        if (!nextGroup(code))
            return false;
        if (code != 0) {
            v->parseCode(code, m_reader.get());
            continue;
        }
        pl->appendVertex(v);
        m_nextEntity = m_reader->heldString();
        if (m_nextEntity == "VERTEX") {
            v = std::make_shared<DRW_Vertex>();
            continue;
        }
        return true;
    }
}

bool vxqRW::processText() {
    DRW_Text ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addText(ent);
    return true;
}

bool vxqRW::processMTextVxq() {
    DRW_MTextVxq ent;
    if (!readRecordBody(ent))
        return false;
    // Run after all groups are read, so the angle is derived from the complete record.
    ent.updateAngle();
    m_iface->addMTextVxq(ent);
    return true;
}

bool vxqRW::processCombine() {
    DRW_Combine ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addCombine(ent);
    return true;
}

bool vxqRW::processHatchVxq() {
    DRW_HatchVxq ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addHatchVxq(ent);
    return true;
}

bool vxqRW::processLuoxuanxian() {
    DRW_Luoxuanxian ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addLuoxuanxian(ent);
    return true;
}

bool vxqRW::processSpline() {
    DRW_Spline ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addSpline(ent);
    return true;
}

bool vxqRW::processImage() {
    DRW_ImageVxq ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addImageVxq(ent);
    return true;
}

bool vxqRW::processDimension() {
    DRW_Dimension dim;
    if (!readRecordBody(dim))
        return false;
    // Only the low four bits choose the kind. For example, type 33 gives 33 & 15 = 1, which is an
    // aligned dimension. Results 7 to 15 are read but handed to no interface method, and the read
    // still succeeds.
    switch (dim.type & 15) {
    case 0: {
        DRW_DimLinear d(dim);
        m_iface->addDimLinear(d);
        break;
    }
    case 1: {
        DRW_DimAligned d(dim);
        m_iface->addDimAligned(d);
        break;
    }
    case 2: {
        DRW_DimAngular d(dim);
        m_iface->addDimAngular(d);
        break;
    }
    case 3: {
        DRW_DimDiametric d(dim);
        m_iface->addDimDiametric(d);
        break;
    }
    case 4: {
        DRW_DimRadial d(dim);
        m_iface->addDimRadial(d);
        break;
    }
    case 5: {
        DRW_DimAngular3p d(dim);
        m_iface->addDimAngular3P(d);
        break;
    }
    case 6: {
        DRW_DimOrdinate d(dim);
        m_iface->addDimOrdinate(d);
        break;
    }
    default: // another kind is read and dropped
        break;
    }
    return true;
}

bool vxqRW::processLeader() {
    DRW_Leader ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addDimLeader(ent);
    return true;
}

bool vxqRW::processIOControl() {
    DRW_IOControl ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addIOControl(ent);
    return true;
}

bool vxqRW::processScrew() {
    DRW_Screw ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addScrew(ent);
    return true;
}

bool vxqRW::processScalePlate() {
    DRW_ScalePlate ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addScalePlate(ent);
    return true;
}

bool vxqRW::processClock() {
    DRW_Clock ent;
    if (!readRecordBody(ent))
        return false;
    m_iface->addClock(ent);
    return true;
}
