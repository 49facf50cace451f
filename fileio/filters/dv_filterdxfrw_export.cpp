// DXF export driver: the entry point, the header, tables, block records, blocks, objects and the
// common attributes of every written entity. The writer owns the file and the section order.

#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"
#include "exchange/dxfrw.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filters/dv_filterdxf.h"

using namespace DV_FilterVXQUtil;

bool DV_FilterDXFRW::fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) {
    DV_DEBUG::instance()->printDebug("DV_FilterDXFDW::fileExport: exporting file '%s'...",
                                     fileName.toUtf8().constData());
    DV_DEBUG::instance()->printDebug("DV_FilterDXFDW::fileExport: file type '%d'", int(type));
    m_graphic = &graphic;
    m_currentContainer = &graphic;
    m_anonymousBlockNames.clear();
    m_anonymousOrder.clear();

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
    m_exportWriter = nullptr;
    if (!ok) {
        DV_DEBUG::instance()->printDebug("DV_FilterDXFDW::fileExport: can't write file");
        return false;
    }
    return true;
}

void DV_FilterDXFRW::getEntityAttributes(DRW_Entity* record, DV_Entity* entity) {
    const DV_Pen pen = entity->getPen(false);
    record->color = DV_FilterDXF::colorToNumber(pen.getColor(), &record->color24);
    record->lineType = utf8(DV_FilterDXF::lineTypeToName(pen.getLineType()));
    record->lWeight = static_cast<DRW_LineWidth>(DV_FilterDXF::widthToNumber(pen.getWidth()));
    // Each entity keeps its layer; parts and copies without one go on layer "0".
    const DV_Layer* layer = entity->getLayer();
    record->layer = layer ? utf8(DV_FilterDXF::toDxfString(layer->getName())) : std::string("0");
    record->penNumber = entity->penIndex();
    if (!entity->getName().isEmpty())
        record->entityName = utf8(entity->getName());
}

void DV_FilterDXFRW::writeHeader(DRW_HeaderVars& data) {
    if (!m_graphic)
        return;
    DV_VariableDict copy = *m_graphic->variableDict();
    if (!copy.getVariableDict().contains("$DWGCODEPAGE")) {
        m_codePage = QString::fromLatin1(DV_System::charsetForLocale(QLocale::system().name().toLocal8Bit()));
        copy.addVariable("$DWGCODEPAGE", m_codePage, 0);
    }
    // In name order, so that the same drawing always gives the same bytes.
    QStringList keys = copy.getVariableDict().keys();
    keys.sort();
    for (const QString& key : keys) {
        const DV_DictValue& v = copy.getVariableDict()[key];
        const std::string name = utf8(key);
        switch (v.type) {
        case DV_DictValue::String: data.addStr(name, utf8(v.stringValue), v.code); break;
        case DV_DictValue::Int: data.addInt(name, v.intValue, v.code); break;
        case DV_DictValue::Double: data.addDouble(name, v.doubleValue, v.code); break;
        case DV_DictValue::Vector:
            data.addCoord(name, DRW_Coord{v.vectorValue.x, v.vectorValue.y, v.vectorValue.z}, v.code);
            break;
        default: break;
        }
    }
    const DV_Vector mn = m_graphic->getMin(), mx = m_graphic->getMax();
    data.addCoord("$EXTMIN", DRW_Coord{mn.x, mn.y, 0.0}, 0);
    data.addCoord("$EXTMAX", DRW_Coord{mx.x, mx.y, 0.0}, 0);
    if (DV_Layer* layer = m_graphic->getActiveLayer())
        data.addStr("$CLAYER", utf8(layer->getName()), 8);
}

void DV_FilterDXFRW::prepareBlocks() {
    m_anonymousBlockNames.clear();
    m_anonymousOrder.clear();
    int dimensions = 0, hatches = 0;
    for (int i = 0; i < m_graphic->countBlocks(); ++i) {
        const QString name = m_graphic->blockAt(i)->getName();
        const QString head = name.left(2).toUpper();
        if (head == "*D")
            dimensions = std::max(dimensions, name.mid(2).toInt());
        else if (head == "*U")
            hatches = std::max(hatches, name.mid(2).toInt());
    }
    for (DV_Entity* e : *m_graphic) {
        if (e->isUndone())
            continue;
        const int t = e->entityType();
        QString name;
        if (t >= DV2::EntityDimAligned && t <= DV2::EntityLeader)
            name = QString("*D%1").arg(++dimensions);
        else if (t == DV2::EntityHatch && m_acadVersion == 1009 && !static_cast<DV_Hatch*>(e)->isSolid())
            name = QString("*U%1").arg(++hatches);
        if (!name.isEmpty()) {
            m_anonymousBlockNames.insert(e, name);
            m_anonymousOrder.append(e);
        }
    }
}

void DV_FilterDXFRW::writeBlockRecords() {
    if (!m_graphic || !m_exportWriter)
        return;
    prepareBlocks();
    for (DV_Entity* e : m_anonymousOrder)
        m_exportWriter->writeBlockRecord(utf8(m_anonymousBlockNames.value(e)));
    for (int i = 0; i < m_graphic->countBlocks(); ++i) {
        DV_Block* b = m_graphic->blockAt(i);
        if (b->isUndone())
            continue;
        DV_DEBUG::instance()->printDebug("writing block record: %s", b->getName().toLocal8Bit().constData());
        m_exportWriter->writeBlockRecord(utf8(b->getName()));
    }
}

void DV_FilterDXFRW::writeChildren(DV_EntityContainer* container) {
    for (DV_Entity* e : *container)
        if (!e->isUndone())
            writeEntity(e);
}

void DV_FilterDXFRW::writeBlocks() {
    if (!m_graphic || !m_exportWriter)
        return;
    for (DV_Entity* owner : m_anonymousOrder) {
        DRW_Block block;
        block.layer = "0";
        block.name = utf8(m_anonymousBlockNames.value(owner));
        block.basePoint = DRW_Coord{0.0, 0.0, 0.0};
        block.flags = 1;
        m_exportWriter->writeBlock(block);
        if (owner->isContainer())
            writeChildren(static_cast<DV_EntityContainer*>(owner));
    }
    for (int i = 0; i < m_graphic->countBlocks(); ++i) {
        DV_Block* b = m_graphic->blockAt(i);
        if (b->isUndone())
            continue;
        DV_DEBUG::instance()->printDebug("writing block: %s", b->getName().toLocal8Bit().constData());
        DRW_Block block;
        block.layer = "0";
        block.name = utf8(b->getName());
        block.basePoint = DRW_Coord{b->getBasePoint().x, b->getBasePoint().y, 0.0};
        block.flags = 0;
        m_exportWriter->writeBlock(block);
        writeChildren(b);
    }
}

void DV_FilterDXFRW::writeEntities() {
    if (m_graphic && m_exportWriter)
        writeChildren(m_graphic);
}

void DV_FilterDXFRW::writeLTypes() {
    if (!m_exportWriter)
        return;
    struct LineTypeRow {
        const char* name;
        const char* desc;
        double total;
        std::vector<double> pattern;
    };
    static const LineTypeRow rows[] = {
        {"CONTINUOUS", "Solid line", 0, {}},
        {"ByLayer", "Solid line", 0, {}},
        {"ByBlock", "Solid line", 0, {}},
        {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . .", 6.35, {0, -6.35}},
        {"DOTTINY", "Dot (.15x) .....................................", 0.9525, {0, -0.9525}},
        {"DOT2", "Dot (.5x) .....................................", 3.175, {0, -3.175}},
        {"DOTX2", "Dot (2x) .  .  .  .  .  .  .  .  .  .  .  .  .", 12.7, {0, -12.7}},
        {"DASHED", "Dashed _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 19.05, {12.7, -6.35}},
        {"DASHEDTINY", "Dashed (.15x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 2.8575, {1.905, -0.9525}},
        {"DASHED2", "Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 9.525, {6.35, -3.175}},
        {"DASHEDX2", "Dashed (2x) ____  ____  ____  ____  ____  ___", 38.1, {25.4, -12.7}},
        {"DASHDOT", "Dash dot __ . __ . __ . __ . __ . __ . __ . __", 25.4, {12.7, -6.35, 0, -6.35}},
        {"DASHDOTTINY", "Dash dot (.15x) _._._._._._._._._._._._._._._.", 3.81, {1.905, -0.9525, 0, -0.9525}},
        {"DASHDOT2", "Dash dot (.5x) _._._._._._._._._._._._._._._.", 12.7, {6.35, -3.175, 0, -3.175}},
        {"DASHDOTX2", "Dash dot (2x) ____  .  ____  .  ____  .  ___", 50.8, {25.4, -12.7, 0, -12.7}},
        {"DIVIDE", "Divide ____ . . ____ . . ____ . . ____ . . ____", 31.75, {12.7, -6.35, 0, -6.35, 0, -6.35}},
        {"DIVIDETINY", "Divide (.15x) __..__..__..__..__..__..__..__.._", 4.7625,
         {1.905, -0.9525, 0, -0.9525, 0, -0.9525}},
        {"DIVIDE2", "Divide (.5x) __..__..__..__..__..__..__..__.._", 15.875, {6.35, -3.175, 0, -3.175, 0, -3.175}},
        {"DIVIDEX2", "Divide (2x) ________  .  .  ________  .  .  _", 63.5, {25.4, -12.7, 0, -12.7, 0, -12.7}},
        {"BORDER", "Border __ __ . __ __ . __ __ . __ __ . __ __ .", 44.45, {12.7, -6.35, 12.7, -6.35, 0, -6.35}},
        {"BORDERTINY", "Border (.15x) __.__.__.__.__.__.__.__.__.__.__.", 6.6675,
         {1.905, -0.9525, 1.905, -0.9525, 0, -0.9525}},
        {"BORDER2", "Border (.5x) __.__.__.__.__.__.__.__.__.__.__.", 22.225,
         {6.35, -3.175, 6.35, -3.175, 0, -3.175}},
        {"BORDERX2", "Border (2x) ____  ____  .  ____  ____  .  ___", 88.9, {25.4, -12.7, 25.4, -12.7, 0, -12.7}},
        {"CENTER", "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", 50.8, {31.75, -6.35, 6.35, -6.35}},
        {"CENTERTINY", "Center (.15x) ___ _ ___ _ ___ _ ___ _ ___ _ ___", 7.62,
         {4.7625, -0.9525, 0.9525, -0.9525}},
        {"CENTER2", "Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___", 28.575, {19.05, -3.175, 3.175, -3.175}},
        {"CENTERX2", "Center (2x) ________  __  ________  __  _____", 101.6, {63.5, -12.7, 12.7, -12.7}},
    };
    DRW_LType lt;
    for (const LineTypeRow& row : rows) {
        lt.name = row.name;
        lt.desc = row.desc;
        lt.flags = 0;
        lt.dashes = row.pattern;
        lt.dashCount = int(row.pattern.size());
        lt.patternLength = row.total;
        m_exportWriter->writeLineType(lt);
    }
}

void DV_FilterDXFRW::writeLayers() {
    if (!m_graphic || !m_exportWriter)
        return;
    DRW_Layer r;
    for (int i = 0; i < m_graphic->countLayers(); ++i) {
        DV_Layer* layer = m_graphic->layerAt(i);
        r.lineType = "CONTINUOUS";
        r.color = 7;
        r.trueColor = -1;
        r.plotFlag = true;
        r.lineWeight = widthDefault;
        r.resetExtData();
        r.name = utf8(layer->getName());
        const DV_Pen pen = layer->getPen();
        r.color = DV_FilterDXF::colorToNumber(pen.getColor(), &r.trueColor);
        r.lineWeight = static_cast<DRW_LineWidth>(DV_FilterDXF::widthToNumber(pen.getWidth()));
        r.lineType = utf8(DV_FilterDXF::lineTypeToName(pen.getLineType()));
        r.flags = (layer->isFrozen() ? 1 : 0) + (layer->isLocked() ? 4 : 0);
        r.plotFlag = layer->isPrint();
        if (layer->isConstruction()) {
            r.extendedData.push_back(std::make_shared<DRW_Variant>(1001, std::string("VX-CAD")));
            r.extendedData.push_back(std::make_shared<DRW_Variant>(1070, 1));
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_FilterDXF::writeLayers: layer %s saved as construction layer",
                                        layer->getName().toUtf8().constData());
        }
        m_exportWriter->writeLayer(r);
    }
}

void DV_FilterDXFRW::writeTextstyles() {
    if (!m_graphic || !m_exportWriter)
        return;
    QStringList styles;
    auto collect = [&styles](DV_EntityContainer* c) {
        for (DV_Entity* e : *c) {
            if (e->isUndone())
                continue;
            QString name;
            if (e->entityType() == DV2::EntityMText)
                name = static_cast<DV_MText*>(e)->getStyle();
            else if (e->entityType() == DV2::EntityText)
                name = static_cast<DV_Text*>(e)->getStyle();
            if (!name.isEmpty() && !styles.contains(name))
                styles.append(name);
        }
    };
    collect(m_graphic);
    for (int i = 0; i < m_graphic->countBlocks(); ++i)
        collect(m_graphic->blockAt(i));
    DRW_Textstyle r;
    r.height = 0.0;
    r.widthFactor = 1.0;
    r.oblique = 0.0;
    r.generationFlags = 0;
    r.lastHeight = 1.0;
    r.bigFont.clear();
    r.fontFamily = 0;
    for (const QString& s : styles) {
        r.name = utf8(s);
        r.font = utf8(s);
        m_exportWriter->writeTextstyle(r);
    }
}

void DV_FilterDXFRW::writeVports() {
    if (!m_graphic || !m_exportWriter)
        return;
    DRW_Vport r;
    r.name = "*Active";
    const DV_Vector grid = m_graphic->getVariableVector("$GRIDUNIT", DV_Vector(0.0, 0.0));
    r.gridBehavior = 3;
    double gx = grid.x, gy = grid.y;
    if (std::fabs(gx) < DV_Tolerance::Coarse) {
        gx = 10.0;
        r.gridBehavior = 7;
    }
    if (std::fabs(gy) < DV_Tolerance::Coarse) {
        gy = 10.0;
        r.gridBehavior = 7;
    }
    r.gridSpacing = DRW_Coord{gx, gy, 0.0};
    r.grid = m_graphic->isGridOn() ? 1 : 0;
    r.snapStyle = m_graphic->isIsometricGrid() ? 1 : 0;
    r.snapIsopair = m_graphic->getCrosshairType() < 3 ? m_graphic->getCrosshairType() : 0;

    auto& hooks = DV_FilterVXQ::viewHooks();
    DV_FilterVXQViewHooks::ViewState view;
    if (hooks.viewState && hooks.viewState(m_graphic, &view) && view.width > 0 && view.height > 0 &&
        view.factorX != 0.0 && view.factorY != 0.0) {
        r.height = view.height / view.factorY;
        r.ratio = double(view.width) / double(view.height);
        r.viewCenter.x = (view.width - view.offsetX) / (2.0 * view.factorX);
        r.viewCenter.y = (view.height - view.offsetY) / (2.0 * view.factorY);
    }
    m_exportWriter->writeVport(r);
}

void DV_FilterDXFRW::writeDimstyles() {
    if (!m_graphic || !m_exportWriter)
        return;
    DRW_Dimstyle r;
    r.name = "Standard";
    const DV_Graphic* g = m_graphic;
    r.dimscale = g->getVariableDouble("$DIMSCALE", 1.0);
    r.dimasz = g->getVariableDouble("$DIMASZ", 2.5);
    r.dimexo = g->getVariableDouble("$DIMEXO", 0.625);
    r.dimexe = g->getVariableDouble("$DIMEXE", 1.25);
    r.dimfxl = g->getVariableDouble("$DIMFXL", 1.0);
    r.dimtxt = g->getVariableDouble("$DIMTXT", 2.5);
    r.dimtsz = g->getVariableDouble("$DIMTSZ", 2.5);
    r.dimlfac = g->getVariableDouble("$DIMLFAC", 1.0);
    r.dimgap = g->getVariableDouble("$DIMGAP", 0.625);
    r.dimtih = g->getVariableInt("$DIMTIH", 2);
    r.dimzin = g->getVariableInt("$DIMZIN", 1);
    r.dimazin = g->getVariableInt("$DIMAZIN", 0);
    r.dimclrd = g->getVariableInt("$DIMCLRD", 0);
    r.dimclre = g->getVariableInt("$DIMCLRE", 0);
    r.dimclrt = g->getVariableInt("$DIMCLRT", 0);
    r.dimadec = g->getVariableInt("$DIMADEC", 0);
    r.dimdec = g->getVariableInt("$DIMDEC", 2);
    r.dimaunit = g->getVariableInt("$DIMAUNIT", 0);
    r.dimlunit = g->getVariableInt("$DIMLUNIT", 2);
    r.dimdsep = g->getVariableInt("$DIMDSEP", 0);
    r.dimfxlon = g->getVariableInt("$DIMFXLON", 0);
    r.dimtxsty = utf8(g->getVariableString("$DIMTXSTY", "standard"));
    r.dimlwd = g->getVariableInt("$DIMLWD", -2);
    r.dimlwe = g->getVariableInt("$DIMLWE", -2);
    m_exportWriter->writeDimstyle(r);
}

void DV_FilterDXFRW::writeObjects() {
    if (!m_graphic || !m_exportWriter)
        return;
    DRW_PlotSettings r;
    r.name = utf8(QString("%1x%2").arg(m_graphic->getPagesNumH()).arg(m_graphic->getPagesNumV()));
    r.pageName = r.name;
    r.marginLeft = m_graphic->getMarginLeft();
    r.marginBottom = m_graphic->getMarginBottom();
    r.marginRight = m_graphic->getMarginRight();
    r.marginTop = m_graphic->getMarginTop();
    m_exportWriter->writePlotSettings(r);
}

void DV_FilterDXFRW::writeAppId() {
    if (!m_exportWriter)
        return;
    DRW_AppId r;
    r.name = "VX-CAD";
    m_exportWriter->writeAppId(r);
}
