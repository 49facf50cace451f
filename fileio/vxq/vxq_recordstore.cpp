/*
 * Fills a vxqRecordStore from the reader's callbacks and hands its records back to a writer.
 * Reading appends each record in arrival order. addBlock opens a block, and until endBlock every
 * kept entity goes into that block's list instead of the drawing's. Writing goes through m_writer,
 * which must be set before any write callback runs, and writeRecord picks the writer method from
 * each entity's eType. The two space blocks are held like any other, but they are skipped on
 * writing, together with the entities inside them.
 */
#include "fileio/vxq/vxq_recordstore.h"

#include "fileio/vxq/vxqrw.h"

// hasHeader lets writeHeader tell a header that was read from no header at all.
void vxqRecordStore::addHeader(const DRW_HeaderVars& data) {
    header = data;
    hasHeader = true;
}

void vxqRecordStore::addBlock(const DRW_Block& data) {
    blocks.push_back(Block{data, {}});
    // An index rather than a pointer, because later push_backs may reallocate the vector while the
    // index stays valid.
    m_block = static_cast<int>(blocks.size()) - 1;
}

// Entities that follow go to the drawing's list again; endBlockCalls only counts the calls.
void vxqRecordStore::endBlock() {
    m_block = -1;
    ++endBlockCalls;
}

// Exact, case-sensitive comparison, so "*MODEL_SPACE" is not treated as a space block.
bool vxqRecordStore::isSpaceBlock(const std::string& name) {
    return name == "*Model_Space" || name == "*Paper_Space";
}

// When no header was read, the writer's data is left as it came in.
void vxqRecordStore::writeHeader(DRW_HeaderVars& data) {
    if (hasHeader)
        data = header;
}

void vxqRecordStore::writeVports() {
    for (DRW_Vport& v : vports)
        m_writer->writeVport(&v);
}

void vxqRecordStore::writeLTypes() {
    for (DRW_LType& l : lineTypes)
        m_writer->writeLineType(&l);
}

void vxqRecordStore::writeLayers() {
    for (DRW_Layer& l : layers)
        m_writer->writeLayer(&l);
}

void vxqRecordStore::writeTextstyles() {
    for (DRW_Textstyle& s : textStyles)
        m_writer->writeTextstyle(&s);
}

void vxqRecordStore::writeAppId() {
    for (DRW_AppId& a : appIds)
        m_writer->writeAppId(&a);
}

void vxqRecordStore::writeDimstyles() {
    for (DRW_Dimstyle& d : dimStyles)
        m_writer->writeDimstyle(&d);
}

void vxqRecordStore::writeBlockRecords() {
    for (const Block& b : blocks)
        if (!isSpaceBlock(b.block.name))
            m_writer->writeBlockRecord(b.block.name);
}

// Each block's entities are written directly after its block record, in the order they were read.
void vxqRecordStore::writeBlocks() {
    for (Block& b : blocks) {
        if (isSpaceBlock(b.block.name))
            continue;
        m_writer->writeBlock(&b.block);
        for (const std::shared_ptr<DRW_Entity>& e : b.entities)
            writeRecord(m_writer, e.get(), imageDefs);
    }
}

void vxqRecordStore::writeEntities() {
    for (const std::shared_ptr<DRW_Entity>& e : entities)
        writeRecord(m_writer, e.get(), imageDefs);
}

void vxqRecordStore::writeObjects() {
    for (DRW_PlotSettings& p : plotSettings)
        m_writer->writePlotSettings(&p);
}

void vxqRecordStore::writeLaserParam() {
    for (DRW_LaserParam& lp : laserParams)
        m_writer->writeLaserParam(&lp);
}

// Returns the writer method's result. Kinds whose eType fixes the record class are cast
// statically. MText, Insert, Hatch and Image are checked with dynamic_cast because the store also
// keeps plain DRW_MText, DRW_Insert, DRW_Hatch and DRW_Image records, and a record under these
// kinds that is not the Vxq class gives false.
bool vxqRecordStore::writeRecord(vxqRW* w, DRW_Entity* ent, const std::vector<DRW_ImageDef>& imageDefs) {
    switch (ent->eType) {
    case EPOINT:
        return w->writePoint(static_cast<DRW_Point*>(ent));
    case ELINE:
        return w->writeLine(static_cast<DRW_Line*>(ent));
    case EARC:
        return w->writeArc(static_cast<DRW_Arc*>(ent));
    case ECIRCLE:
        return w->writeCircle(static_cast<DRW_Circle*>(ent));
    case EMULTIARC:
        return w->writeMultiArc(static_cast<DRW_MultiArc*>(ent));
    case EELLIPSE:
        return w->writeEllipse(static_cast<DRW_Ellipse*>(ent));
    case ESOLID:
        return w->writeSolid(static_cast<DRW_Solid*>(ent));
    case ELWPOLYLINE:
        return w->writeLWPolyline(static_cast<DRW_LWPolyline*>(ent));
    case ESPLINE:
        return w->writeSpline(static_cast<DRW_Spline*>(ent));
    case ETEXT:
        return w->writeText(static_cast<DRW_Text*>(ent));
    case EMTEXT:
        if (auto* m = dynamic_cast<DRW_MTextVxq*>(ent))
            return w->writeMTextVxq(m);
        return false;
    case EDIMALIGNED:
    case EDIMLINEAR:
    case EDIMRADIAL:
    case EDIMDIAMETRIC:
    case EDIMANGULAR:
    case EDIMANGULAR3P:
    case EDIMORDINATE:
        return w->writeDimension(static_cast<DRW_Dimension*>(ent));
    case ELEADER:
        return w->writeLeader(static_cast<DRW_Leader*>(ent));
    case EINSERT:
        if (auto* i = dynamic_cast<DRW_InsertVxq*>(ent))
            return w->writeInsert(i);
        return false;
    case ECOMBINE:
        return w->writeCombine(static_cast<DRW_Combine*>(ent));
    case EHATCH:
        if (auto* h = dynamic_cast<DRW_HatchVxq*>(ent))
            return w->writeHatchVxq(h);
        return false;
    case ELUOXUANXIAN:
        return w->writeLuoxuanxian(static_cast<DRW_Luoxuanxian*>(ent));
    case ECLOCK:
        return w->writeClock(static_cast<DRW_Clock*>(ent));
    case EIOCONTROL:
        return w->writeIOControl(static_cast<DRW_IOControl*>(ent));
    case ESCREW:
        return w->writeScrew(static_cast<DRW_Screw*>(ent));
    case ESCALEPLATE:
        return w->writeScalePlate(static_cast<DRW_ScalePlate*>(ent));
    case EIMAGE: {
        auto* img = dynamic_cast<DRW_ImageVxq*>(ent);
        if (!img)
            return false;
        // The definition read last under the image's handle names its file.
        const DRW_ImageDef* known = nullptr;
        // There is no break, so a later definition with the same handle replaces an earlier match.
        for (const DRW_ImageDef& d : imageDefs)
            if (d.handle == img->ref)
                known = &d;
        // Without a matching definition, the writer receives an empty file name.
        DRW_ImageDef* def = w->writeImage(img, known ? known->fileName : std::string());
        // The writer returns the definition it made; the pixel counts, pixel sizes, loaded state
        // and resolution units are copied into it from the definition that was read.
        if (def && known) {
            def->pixelsU = known->pixelsU;
            def->pixelsV = known->pixelsV;
            def->pixelSizeU = known->pixelSizeU;
            def->pixelSizeV = known->pixelSizeV;
            def->loaded = known->loaded;
            def->resolutionUnits = known->resolutionUnits;
        }
        // True only when the writer produced a definition, whether or not a matching one was
        // known.
        return def != nullptr;
    }
    // Every kind not listed above, such as polylines, rays and viewports, writes nothing and gives
    // false.
    default:
        return false;
    }
}
