// DXF export driver: the entry point, the header, tables, block records, blocks, objects and the
// common attributes of every written entity. The writer owns the file and the section order.

#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <QFile>
#include <QLocale>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"
#include "exchange/dxfrw.h"
#include "fileio/filter/dv_exportrecords.h"
#include "fileio/filters/dv_filterdxf.h"

using namespace DV_FilterVXQUtil;

// Sets the state the writer's callbacks read: m_graphic and m_currentContainer point at the
// drawing, and both anonymous block maps are emptied so names from an earlier export are not
// reused. writer.write then calls back into this filter's write methods while m_exportWriter
// points at the local writer.
bool DV_FilterDXFRW::fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) {
    DV_DEBUG::instance()->printDebug("DV_FilterDXFDW::fileExport: exporting file '%s'...",
                                     fileName.toUtf8().constData());
    DV_DEBUG::instance()->printDebug("DV_FilterDXFDW::fileExport: file type '%d'", int(type));
    m_graphic = &graphic;
    m_currentContainer = &graphic;
    m_anonymousBlockNames.clear();
    m_anonymousOrder.clear();

    // Each listed format fixes both the numeric version in m_acadVersion and the library version;
    // any other type falls to 1021 and AC1021.
    DRW_Version version = AC1021;
    switch (type) {
    case DV2::FormatDXFRW12: m_acadVersion = 1009; version = AC1009; break;
    case DV2::FormatDXFRW14: m_acadVersion = 1014; version = AC1014; break;
    case DV2::FormatDXFRW2000: m_acadVersion = 1015; version = AC1015; break;
    case DV2::FormatDXFRW2004: m_acadVersion = 1018; version = AC1018; break;
    default: m_acadVersion = 1021; version = AC1021; break;
    }

    dxfRW writer(QFile::encodeName(fileName).constData());
    m_exportWriter = &writer;
    const bool ok = writer.write(this, version, false);
    // The writer is a local object, so the pointer is cleared as soon as writing ends; each write
    // method checks it and does nothing when it is null.
    m_exportWriter = nullptr;
    if (!ok) {
        DV_DEBUG::instance()->printDebug("DV_FilterDXFDW::fileExport: can't write file");
        return false;
    }
    return true;
}

void DV_FilterDXFRW::getEntityAttributes(DRW_Entity* record, DV_Entity* entity) {
    const DV_Pen pen = entity->getPen(false);
    // colorToNumber returns the indexed colour and fills the 24-bit colour through its pointer
    // argument.
    record->color = DV_FilterDXF::colorToNumber(pen.getColor(), &record->color24);
    record->lineType = utf8(DV_FilterDXF::lineTypeToName(pen.getLineType()));
    record->lWeight = static_cast<DRW_LineWidth>(DV_FilterDXF::widthToNumber(pen.getWidth()));
    // Each entity keeps its layer; parts and copies without one go on layer "0".
    const DV_Layer* layer = entity->getLayer();
    record->layer = layer ? utf8(DV_FilterDXF::toDxfString(layer->getName())) : std::string("0");
    record->penNumber = entity->penIndex();
    // An empty entity name leaves the record's own entityName untouched.
    if (!entity->getName().isEmpty())
        record->entityName = utf8(entity->getName());
}

void DV_FilterDXFRW::writeHeader(DRW_HeaderVars& data) {
    if (!m_graphic)
        return;
    // The header is built from a copy of the variable dictionary, so the code page added here
    // never lands in the drawing itself. When the drawing has no $DWGCODEPAGE, one is derived from
    // the system locale and also kept in m_codePage.
    DV_VariableDict copy = *m_graphic->variableDict();
    if (!copy.getVariableDict().contains("$DWGCODEPAGE")) {
        m_codePage = QString::fromLatin1(DV_System::charsetForLocale(QLocale::system().name().toLocal8Bit()));
        copy.addVariable("$DWGCODEPAGE", m_codePage, 0);
    }
    DV_ExportRecords::addHeaderVariables(copy, &data);
    const DV_Vector mn = m_graphic->getMin(), mx = m_graphic->getMax();
    // The drawing's extents are written as 2D points with z set to 0.
    data.addCoord("$EXTMIN", DRW_Coord{mn.x, mn.y, 0.0}, 0);
    data.addCoord("$EXTMAX", DRW_Coord{mx.x, mx.y, 0.0}, 0);
    // $CLAYER is written only when the drawing has an active layer.
    if (DV_Layer* layer = m_graphic->getActiveLayer())
        data.addStr("$CLAYER", utf8(layer->getName()), 8);
}

void DV_FilterDXFRW::writeBlockRecords() {
    if (!m_graphic || !m_exportWriter)
        return;
    // nameUnnamedBlocks fills m_anonymousBlockNames and m_anonymousOrder for the target version;
    // writeBlocks reads the same two members, so block records and blocks get matching names only
    // when both run against the maps of one export.
    DV_ExportRecords::nameUnnamedBlocks(*m_graphic, m_acadVersion, &m_anonymousBlockNames, &m_anonymousOrder);
    DV_ExportRecords::forEachBlockRecord(*m_graphic, m_anonymousBlockNames, m_anonymousOrder,
                                         [this](const std::string& name) { m_exportWriter->writeBlockRecord(name); });
}

void DV_FilterDXFRW::writeChildren(DV_EntityContainer* container) {
    // Entities marked undone are skipped; the others go to writeEntity in container order.
    for (DV_Entity* e : *container)
        if (!e->isUndone())
            writeEntity(e);
}

void DV_FilterDXFRW::writeBlocks() {
    if (!m_graphic || !m_exportWriter)
        return;
    DV_ExportRecords::forEachBlock(*m_graphic, m_anonymousBlockNames, m_anonymousOrder,
                                   [this](DRW_Block& block, DV_EntityContainer* entities) {
                                       m_exportWriter->writeBlock(block);
                                       // A block with no entity container is written as a header
                                       // alone.
                                       if (entities)
                                           writeChildren(entities);
                                   });
}

void DV_FilterDXFRW::writeEntities() {
    if (m_graphic && m_exportWriter)
        writeChildren(m_graphic);
}

void DV_FilterDXFRW::writeLTypes() {
    if (!m_exportWriter)
        return;
    // lineTypes takes no drawing argument, so only the writer is checked.
    for (DRW_LType& lt : DV_ExportRecords::lineTypes())
        m_exportWriter->writeLineType(lt);
}

void DV_FilterDXFRW::writeLayers() {
    if (!m_graphic || !m_exportWriter)
        return;
    for (int i = 0; i < m_graphic->countLayers(); ++i) {
        DV_Layer* layer = m_graphic->layerAt(i);
        // layerRecord supplies the record, then colour, weight and line type are overwritten from
        // the layer's pen the same way getEntityAttributes does for entities.
        DRW_Layer r = DV_ExportRecords::layerRecord(*layer);
        const DV_Pen pen = layer->getPen();
        r.color = DV_FilterDXF::colorToNumber(pen.getColor(), &r.trueColor);
        r.lineWeight = static_cast<DRW_LineWidth>(DV_FilterDXF::widthToNumber(pen.getWidth()));
        r.lineType = utf8(DV_FilterDXF::lineTypeToName(pen.getLineType()));
        // A construction layer is only reported; it is written like any other layer.
        if (layer->isConstruction())
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_FilterDXF::writeLayers: layer %s saved as construction layer",
                                        layer->getName().toUtf8().constData());
        m_exportWriter->writeLayer(r);
    }
}

void DV_FilterDXFRW::writeTextstyles() {
    if (!m_graphic || !m_exportWriter)
        return;
    for (const QString& name : DV_ExportRecords::textStyleNames(*m_graphic)) {
        DRW_Textstyle r = DV_ExportRecords::textStyleRecord(name);
        m_exportWriter->writeTextstyle(r);
    }
}

void DV_FilterDXFRW::writeVports() {
    if (!m_graphic || !m_exportWriter)
        return;
    // One viewport record, built from the drawing, is written.
    DRW_Vport r = DV_ExportRecords::vportRecord(*m_graphic);
    m_exportWriter->writeVport(r);
}

void DV_FilterDXFRW::writeDimstyles() {
    if (!m_graphic || !m_exportWriter)
        return;
    DRW_Dimstyle r = DV_ExportRecords::dimstyleRecord(*m_graphic);
    m_exportWriter->writeDimstyle(r);
}

void DV_FilterDXFRW::writeObjects() {
    if (!m_graphic || !m_exportWriter)
        return;
    // Plot settings are the one object this filter writes.
    DRW_PlotSettings r = DV_ExportRecords::plotSettingsRecord(*m_graphic);
    m_exportWriter->writePlotSettings(r);
}

void DV_FilterDXFRW::writeAppId() {
    if (!m_exportWriter)
        return;
    DRW_AppId r = DV_ExportRecords::appIdRecord();
    m_exportWriter->writeAppId(r);
}
