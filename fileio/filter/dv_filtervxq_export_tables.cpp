// Export of the header, tables, blocks, objects and laser parameters of a document.

#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <QLocale>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/filter/dv_exportrecords.h"
#include "fileio/vxq/vxqrw.h"

using namespace DV_FilterVXQUtil;

// Works on a copy of the variable dictionary, so adding $DWGCODEPAGE here never changes the
// document's own variables; m_codePage is set from the system locale only when the drawing has no
// code page of its own.
void DV_FilterVXQ::writeHeader(DRW_HeaderVars& data) {
    if (!m_graphic)
        return;
    DV_VariableDict copy = *m_graphic->variableDict();
    if (!copy.getVariableDict().contains("$DWGCODEPAGE")) {
        m_codePage = QString::fromLatin1(DV_System::charsetForLocale(QLocale::system().name().toLatin1()));
        copy.addVariable("$DWGCODEPAGE", m_codePage, 3);
    }
    DV_ExportRecords::addHeaderVariables(copy, &data);
    // Bounds are recomputed first so that getMin and getMax reflect the current entities; when
    // either corner is invalid, neither $EXTMIN nor $EXTMAX is written.
    m_graphic->computeBounds();
    const DV_Vector mn = m_graphic->getMin(), mx = m_graphic->getMax();
    if (mn.valid && mx.valid) {
        data.addCoord("$EXTMIN", DRW_Coord{mn.x, mn.y, 0.0}, 0);
        data.addCoord("$EXTMAX", DRW_Coord{mx.x, mx.y, 0.0}, 0);
    }
    if (DV_Layer* layer = m_graphic->getActiveLayer())
        data.addStr("$CLAYER", utf8(layer->getName()), 8);
}

// nameUnnamedBlocks fills m_unnamedBlocks and m_unnamedOrder, which writeBlocks also reads, so the
// block records have to be written before the blocks themselves.
void DV_FilterVXQ::writeBlockRecords() {
    if (!m_graphic || !m_writer)
        return;
    DV_ExportRecords::nameUnnamedBlocks(*m_graphic, m_version, &m_unnamedBlocks, &m_unnamedOrder);
    DV_ExportRecords::forEachBlockRecord(*m_graphic, m_unnamedBlocks, m_unnamedOrder,
                                         [this](const std::string& name) { m_writer->writeBlockRecord(name); });
}

void DV_FilterVXQ::writeBlocks() {
    if (!m_graphic || !m_writer)
        return;
    // Each block is written before its entities. A block without an entity container is written
    // empty, and entities in the undone state are left out.
    DV_ExportRecords::forEachBlock(*m_graphic, m_unnamedBlocks, m_unnamedOrder,
                                   [this](DRW_Block& block, DV_EntityContainer* entities) {
                                       m_writer->writeBlock(&block);
                                       if (entities)
                                           for (DV_Entity* e : *entities)
                                               if (!e->isUndone())
                                                   writeEntity(e);
                                   });
}

void DV_FilterVXQ::writeLTypes() {
    if (!m_writer)
        return;
    for (DRW_LType& lt : DV_ExportRecords::lineTypes())
        m_writer->writeLineType(&lt);
}

void DV_FilterVXQ::writeLayers() {
    if (!m_graphic || !m_writer)
        return;
    // The numeric colour, line weight and line type taken from the layer's pen overwrite whatever
    // layerRecord put into those fields. A construction layer is still written like any other
    // layer; only a warning is logged.
    for (int i = 0; i < m_graphic->countLayers(); ++i) {
        DV_Layer* layer = m_graphic->layerAt(i);
        DRW_Layer r = DV_ExportRecords::layerRecord(*layer);
        const DV_Pen pen = layer->getPen();
        colorToNumber(pen.getColor(), &r.color, &r.trueColor);
        r.lineWeight = widthToNumber(pen.getWidth());
        r.lineType = utf8(lineTypeToName(pen.getLineType()));
        if (layer->isConstruction())
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_FilterVXQ::writeLayers: layer %s saved as construction layer",
                                        layer->getName().toLocal8Bit().constData());
        m_writer->writeLayer(&r);
    }
}

void DV_FilterVXQ::writeTextstyles() {
    if (!m_graphic || !m_writer)
        return;
    for (const QString& name : DV_ExportRecords::textStyleNames(*m_graphic)) {
        DRW_Textstyle r = DV_ExportRecords::textStyleRecord(name);
        m_writer->writeTextstyle(&r);
    }
}

void DV_FilterVXQ::writeVports() {
    if (!m_graphic || !m_writer)
        return;
    DRW_Vport r = DV_ExportRecords::vportRecord(*m_graphic);
    m_writer->writeVport(&r);
}

void DV_FilterVXQ::writeDimstyles() {
    if (!m_graphic || !m_writer)
        return;
    DRW_Dimstyle r = DV_ExportRecords::dimstyleRecord(*m_graphic);
    m_writer->writeDimstyle(&r);
}

void DV_FilterVXQ::writeObjects() {
    if (!m_graphic || !m_writer)
        return;
    DRW_PlotSettings r = DV_ExportRecords::plotSettingsRecord(*m_graphic);
    m_writer->writePlotSettings(&r);
}

void DV_FilterVXQ::writeAppId() {
    if (!m_writer)
        return;
    DRW_AppId r = DV_ExportRecords::appIdRecord();
    m_writer->writeAppId(&r);
}

// Pads or trims the list to exactly DV_System::penCount() entries. With 3 entries and a count of
// 5, two copies of the "default" laser parameters are appended; with 7 entries, the last two are
// dropped. The defaults are loaded only when padding is needed.
DV_PenParamsList DV_FilterVXQ::penListForFile(const DV_PenParamsList& list) {
    DV_PenParamsList pens = list;
    const int penCount = DV_System::penCount();
    if (pens.size() < penCount) {
        const DV_LaserParams defaults = DV_System::instance()->loadLaserParams("default");
        while (pens.size() < penCount)
            pens.append(defaults);
    }
    while (pens.size() > penCount)
        pens.removeLast();
    return pens;
}

void DV_FilterVXQ::writeLaserParam() {
    // The document comes from the current container. When the container has no document and is the
    // graphic itself, the graphic serves as the document. Without a document or a writer, nothing
    // is written.
    DV_Document* doc = m_currentContainer ? m_currentContainer->getDocument() : nullptr;
    if (!doc && m_currentContainer == m_graphic)
        doc = m_graphic;
    if (!doc || !m_writer)
        return;
    DRW_LaserParam r;
    const DV_PenParamsList pens = penListForFile(doc->getLaserParams());
    const DV_LaserParams defaults = DV_System::instance()->loadLaserParams("default");
    for (int i = 0; i < pens.size(); ++i) {
        const DV_LaserParams& p = pens[i];
        DRW_VariantList list;
        // Field 0 goes out as a string under code 10531. Fields 1 and up go out as numbers under
        // 10501 + f, so field 1 uses 10502 and field 4 uses 10505, the same codes that
        // addLaserParam reads back.
        list.emplace_back(10531, utf8(p.value(0)));
        for (int f = 1; f < DV_LaserParams::FieldCount; ++f) {
            bool ok = false;
            // The text is trimmed before parsing, so " 12 " is written as 12; NaN and infinite
            // values are treated like unparsable text. Example: "abc" with a default of "30"
            // writes 30 and warns; if the default is not a number either, 0 is written and the
            // warning says so.
            double value = p.value(f).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(value)) {
                // Never a silent 0 for a laser parameter: the default value goes out and the user
                // hears which one could not be written.
                const double fallback = defaults.value(f).toDouble(&ok);
                warn(QString("Pen %1: parameter \"%2\" is not a number (\"%3\"); %4 was written.")
                         .arg(i)
                         .arg(DV_LaserParams::key(f))
                         .arg(p.value(f))
                         .arg(ok ? defaults.value(f) : QString("0")));
                value = ok ? fallback : 0.0;
            }
            list.emplace_back(10501 + f, value);
        }
        r.penParams.push_back(list);
    }
    // Mark panel flags and counters are written as integers under codes 10548 to 10555, and mark
    // record settings under 10556 to 10564, matching the codes that addLaserParam reads back.
    const MarkPanelState& s = doc->getMarkSettings();
    r.markSettings = {DRW_Variant(10548, int(s.redLightContour)),   DRW_Variant(10549, int(s.selectedMarkOnly)),
                      DRW_Variant(10550, int(s.redLightContinuous)), DRW_Variant(10551, int(s.syncRowPointer)),
                      DRW_Variant(10552, int(s.productionTarget)),  DRW_Variant(10553, int(s.completedTotal)),
                      DRW_Variant(10554, int(s.achievedCount)),     DRW_Variant(10555, int(s.markMode))};
    const DV_MarkRecordSettings& m = doc->markRecordSettings();
    r.graphicValues = {DRW_Variant(10556, m.enabled),          DRW_Variant(10557, m.checkDuplicates),
                       DRW_Variant(10558, m.askAllowDuplicate), DRW_Variant(10559, m.skipDuplicateCodes),
                       DRW_Variant(10560, m.coverOldRecords),   DRW_Variant(10561, m.maxRecordCount),
                       DRW_Variant(10562, m.recordMode),        DRW_Variant(10563, utf8(m.databaseFile)),
                       DRW_Variant(10564, utf8(m.entityNames))};
    m_writer->writeLaserParam(&r);
}
