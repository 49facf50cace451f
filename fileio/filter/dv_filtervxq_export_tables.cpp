// Export of the header, tables, blocks, objects and laser parameters of a document.

#include "engine/base/dv_tolerances.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/entities/dv_text.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/vxq/vxqrw.h"

using namespace DV_FilterVXQUtil;

void DV_FilterVXQ::writeHeader(DRW_HeaderVars& data) {
    if (!m_graphic)
        return;
    DV_VariableDict copy = *m_graphic->variableDict();
    if (!copy.getVariableDict().contains("$DWGCODEPAGE")) {
        m_codePage = QString::fromLatin1(DV_System::charsetForLocale(QLocale::system().name().toLatin1()));
        copy.addVariable("$DWGCODEPAGE", m_codePage, 3);
    }
    // Sorted, so that the same drawing always gives the same bytes.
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
    m_graphic->computeBounds();
    const DV_Vector mn = m_graphic->getMin(), mx = m_graphic->getMax();
    if (mn.valid && mx.valid) {
        data.addCoord("$EXTMIN", DRW_Coord{mn.x, mn.y, 0.0}, 0);
        data.addCoord("$EXTMAX", DRW_Coord{mx.x, mx.y, 0.0}, 0);
    }
    if (DV_Layer* layer = m_graphic->getActiveLayer())
        data.addStr("$CLAYER", utf8(layer->getName()), 8);
}

void DV_FilterVXQ::prepareUnnamedBlocks() {
    m_unnamedBlocks.clear();
    m_unnamedOrder.clear();
    int maxD = 0, maxU = 0;
    for (int i = 0; i < m_graphic->countBlocks(); ++i) {
        const QString name = m_graphic->blockAt(i)->getName();
        const QString head = name.left(2).toUpper();
        if (head == "*D")
            maxD = std::max(maxD, name.mid(2).toInt());
        else if (head == "*U")
            maxU = std::max(maxU, name.mid(2).toInt());
    }
    for (DV_Entity* e : *m_graphic) {
        if (e->isUndone())
            continue;
        const int t = e->entityType();
        QString name;
        if (t >= DV2::EntityDimAligned && t <= DV2::EntityLeader)
            name = QString("*D%1").arg(++maxD);
        else if (t == DV2::EntityHatch && m_version == 1009 && !static_cast<DV_Hatch*>(e)->isSolid())
            name = QString("*U%1").arg(++maxU);
        if (!name.isEmpty()) {
            m_unnamedBlocks.insert(e, name);
            m_unnamedOrder.append(e);
        }
    }
}

void DV_FilterVXQ::writeBlockRecords() {
    if (!m_graphic || !m_writer)
        return;
    prepareUnnamedBlocks();
    for (DV_Entity* e : m_unnamedOrder)
        m_writer->writeBlockRecord(utf8(m_unnamedBlocks.value(e)));
    for (int i = 0; i < m_graphic->countBlocks(); ++i) {
        DV_Block* b = m_graphic->blockAt(i);
        if (b->isUndone())
            continue;
        DV_DEBUG::instance()->printDebug("writing block record: %s", b->getName().toLocal8Bit().constData());
        m_writer->writeBlockRecord(utf8(b->getName()));
    }
}

void DV_FilterVXQ::writeBlocks() {
    if (!m_graphic || !m_writer)
        return;
    for (DV_Entity* owner : m_unnamedOrder) {
        DRW_Block block;
        block.layer = "0";
        block.name = utf8(m_unnamedBlocks.value(owner));
        block.basePoint = DRW_Coord{0.0, 0.0, 0.0};
        block.flags = 1;
        m_writer->writeBlock(&block);
        if (owner->isContainer())
            for (DV_Entity* e : *static_cast<DV_EntityContainer*>(owner))
                if (!e->isUndone())
                    writeEntity(e);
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
        m_writer->writeBlock(&block);
        for (DV_Entity* e : *b)
            if (!e->isUndone())
                writeEntity(e);
    }
}

void DV_FilterVXQ::writeLTypes() {
    if (!m_writer)
        return;
    struct Row {
        const char* name;
        const char* desc;
        double total;
        std::vector<double> pattern;
    };
    static const Row rows[] = {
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
    for (const Row& row : rows) {
        DRW_LType lt;
        lt.name = row.name;
        lt.desc = row.desc;
        lt.dashCount = int(row.pattern.size());
        lt.patternLength = row.total;
        lt.dashes = row.pattern;
        m_writer->writeLineType(&lt);
    }
}

void DV_FilterVXQ::writeLayers() {
    if (!m_graphic || !m_writer)
        return;
    for (int i = 0; i < m_graphic->countLayers(); ++i) {
        DV_Layer* layer = m_graphic->layerAt(i);
        DRW_Layer r;
        r.lineType = "CONTINUOUS";
        r.color = 7;
        r.trueColor = -1;
        r.plotFlag = true;
        r.lineWeight = widthDefault;
        r.flags = 0;
        r.name = utf8(layer->getName());
        const DV_Pen pen = layer->getPen();
        colorToNumber(pen.getColor(), &r.color, &r.trueColor);
        r.lineWeight = widthToNumber(pen.getWidth());
        r.lineType = utf8(lineTypeToName(pen.getLineType()));
        r.flags = (layer->isFrozen() ? 1 : 0) + (layer->isLocked() ? 4 : 0);
        r.plotFlag = layer->isPrint();
        if (layer->isConstruction()) {
            r.extendedData.push_back(std::make_shared<DRW_Variant>(1001, std::string("VX-CAD")));
            r.extendedData.push_back(std::make_shared<DRW_Variant>(1070, 1));
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_FilterVXQ::writeLayers: layer %s saved as construction layer",
                                        layer->getName().toLocal8Bit().constData());
        }
        m_writer->writeLayer(&r);
    }
}

void DV_FilterVXQ::writeTextstyles() {
    if (!m_graphic || !m_writer)
        return;
    QStringList fonts;
    auto collect = [&fonts](DV_EntityContainer* c) {
        for (DV_Entity* e : *c) {
            if (e->isUndone())
                continue;
            QString name;
            if (e->entityType() == DV2::EntityMText)
                name = static_cast<DV_MText*>(e)->getStyle();
            else if (e->entityType() == DV2::EntityText)
                name = static_cast<DV_Text*>(e)->getStyle();
            if (!name.isEmpty() && !fonts.contains(name))
                fonts.append(name);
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
    for (const QString& f : fonts) {
        r.name = utf8(f);
        r.font = utf8(f);
        m_writer->writeTextstyle(&r);
    }
}

void DV_FilterVXQ::writeVports() {
    if (!m_graphic || !m_writer)
        return;
    DRW_Vport r;
    r.name = "*Active";
    r.lowerLeft = DRW_Coord{0.0, 0.0, 0.0};
    r.UpperRight = DRW_Coord{1.0, 1.0, 0.0};
    r.viewCenter = DRW_Coord{0.651828, -0.16, 0.0};
    r.snapBase = DRW_Coord{0.0, 0.0, 0.0};
    r.snapSpacing = DRW_Coord{10.0, 10.0, 0.0};
    const DV_Vector grid = m_graphic->getVariableVector("$GRIDUNIT", DV_Vector(0.0, 0.0));
    bool replaced = false;
    double gx = grid.x, gy = grid.y;
    if (std::fabs(gx) < DV_Tolerance::Coarse) {
        gx = 10.0;
        replaced = true;
    }
    if (std::fabs(gy) < DV_Tolerance::Coarse) {
        gy = 10.0;
        replaced = true;
    }
    r.gridSpacing = DRW_Coord{gx, gy, 0.0};
    r.viewDir = DRW_Coord{0.0, 0.0, 1.0};
    r.viewTarget = DRW_Coord{0.0, 0.0, 0.0};
    r.height = 5.13732;
    r.ratio = 2.4426877;
    r.lensHeight = 50.0;
    r.frontClip = r.backClip = r.snapAngle = r.twistAngle = 0.0;
    r.viewMode = 0;
    r.circleZoom = 100;
    r.fastZoom = 1;
    r.ucsIcon = 3;
    r.grid = m_graphic->isGridOn() ? 1 : 0;
    r.snapStyle = m_graphic->isIsometricGrid() ? 1 : 0;
    r.snapIsopair = m_graphic->getCrosshairType() < 3 ? m_graphic->getCrosshairType() : 0;
    r.gridBehavior = replaced ? 7 : 3;

    auto& hooks = viewHooks();
    DV_FilterVXQViewHooks::ViewState view;
    if (hooks.viewState && hooks.viewState(m_graphic, &view) && view.width > 0 && view.height > 0 &&
        view.factorX != 0.0 && view.factorY != 0.0) {
        r.height = double(view.height) / view.factorY;
        r.ratio = double(view.width) / double(view.height);
        r.viewCenter.x = (view.width - view.offsetX) / (view.factorX * 2.0);
        r.viewCenter.y = (view.height - view.offsetY) / (view.factorY * 2.0);
    }
    m_writer->writeVport(&r);
}

void DV_FilterVXQ::writeDimstyles() {
    if (!m_graphic || !m_writer)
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
    m_writer->writeDimstyle(&r);
}

void DV_FilterVXQ::writeObjects() {
    if (!m_graphic || !m_writer)
        return;
    DRW_PlotSettings r;
    r.name = utf8(QString("%1x%2").arg(m_graphic->getPagesNumH()).arg(m_graphic->getPagesNumV()));
    r.pageName = r.name;
    r.marginLeft = m_graphic->getMarginLeft();
    r.marginBottom = m_graphic->getMarginBottom();
    r.marginRight = m_graphic->getMarginRight();
    r.marginTop = m_graphic->getMarginTop();
    m_writer->writePlotSettings(&r);
}

void DV_FilterVXQ::writeAppId() {
    if (!m_writer)
        return;
    DRW_AppId r;
    r.name = "VX-CAD";
    m_writer->writeAppId(&r);
}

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
        list.emplace_back(10531, utf8(p.value(0)));
        for (int f = 1; f < DV_LaserParams::FieldCount; ++f) {
            bool ok = false;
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
