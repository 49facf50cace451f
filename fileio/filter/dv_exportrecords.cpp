/*
 * Converts the drawing model into exchange-library records for export: sorted header variables,
 * anonymous block names, block records and blocks, a fixed linetype table, layer, text style,
 * viewport, dimension style, plot settings and application id records, and per-entity field
 * copies. nameUnnamedBlocks fills a name map and an order list. forEachBlockRecord and
 * forEachBlock then take both, emitting the generated blocks first and the drawing's own blocks
 * after, so it must run before either of them. The callers receive records through the write
 * callbacks and decide how to serialise them.
 */
#include "fileio/filter/dv_exportrecords.h"

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"
#include "exchange/drw_header.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filter/dv_filtervxq_util.h"

using namespace DV_FilterVXQUtil;

namespace DV_ExportRecords {

// Keys are sorted first so that header variables always come out in alphabetical order. Each value
// is added with its own stored group code, and values of any other type are skipped.
void addHeaderVariables(const DV_VariableDict& dict, DRW_HeaderVars* data) {
    QStringList keys = dict.getVariableDict().keys();
    keys.sort();
    for (const QString& key : keys) {
        const DV_DictValue& v = dict.getVariableDict()[key];
        const std::string name = utf8(key);
        switch (v.type) {
        case DV_DictValue::String: data->addStr(name, utf8(v.stringValue), v.code); break;
        case DV_DictValue::Int: data->addInt(name, v.intValue, v.code); break;
        case DV_DictValue::Double: data->addDouble(name, v.doubleValue, v.code); break;
        case DV_DictValue::Vector:
            data->addCoord(name, DRW_Coord{v.vectorValue.x, v.vectorValue.y, v.vectorValue.z}, v.code);
            break;
        default: break;
        }
    }
}

// Existing block names starting with *D or *U, in either case, set the counters. The highest
// numeric suffix wins, and a non-numeric suffix counts as 0. For example, blocks *D3 and *d7 give
// maxD = 7, so the first new dimension block is *D8. Only top-level entities that are not undone
// get names. This covers dimension types from EntityDimAligned through EntityLeader, plus
// non-solid hatches when version is 1009.
void nameUnnamedBlocks(const DV_Graphic& graphic, int version, QHash<DV_Entity*, QString>* names,
                       QList<DV_Entity*>* order) {
    // Both outputs are cleared so that repeated calls do not accumulate names.
    names->clear();
    order->clear();
    int maxD = 0, maxU = 0;
    for (int i = 0; i < graphic.countBlocks(); ++i) {
        const QString name = graphic.blockAt(i)->getName();
        const QString head = name.left(2).toUpper();
        if (head == "*D")
            maxD = std::max(maxD, name.mid(2).toInt());
        else if (head == "*U")
            maxU = std::max(maxU, name.mid(2).toInt());
    }
    for (DV_Entity* e : graphic) {
        if (e->isUndone())
            continue;
        const int t = e->entityType();
        QString name;
        if (t >= DV2::EntityDimAligned && t <= DV2::EntityLeader)
            name = QString("*D%1").arg(++maxD);
        else if (t == DV2::EntityHatch && version == 1009 && !static_cast<DV_Hatch*>(e)->isSolid())
            name = QString("*U%1").arg(++maxU);
        if (!name.isEmpty()) {
            names->insert(e, name);
            order->append(e);
        }
    }
}

void forEachBlockRecord(const DV_Graphic& graphic, const QHash<DV_Entity*, QString>& names,
                        const QList<DV_Entity*>& order, const std::function<void(const std::string&)>& write) {
    // Generated names come first, in the order nameUnnamedBlocks recorded them. After them come
    // the drawing's blocks that are not undone.
    for (DV_Entity* e : order)
        write(utf8(names.value(e)));
    for (int i = 0; i < graphic.countBlocks(); ++i) {
        DV_Block* b = graphic.blockAt(i);
        if (b->isUndone())
            continue;
        DV_DEBUG::instance()->printDebug("writing block record: %s", b->getName().toLocal8Bit().constData());
        write(utf8(b->getName()));
    }
}

void forEachBlock(const DV_Graphic& graphic, const QHash<DV_Entity*, QString>& names, const QList<DV_Entity*>& order,
                  const std::function<void(DRW_Block& block, DV_EntityContainer* entities)>& write) {
    // Generated blocks sit on layer "0" at the origin with flags 1. The owner is passed as a
    // container only when it is one; otherwise the callback receives nullptr and must handle it.
    for (DV_Entity* owner : order) {
        DRW_Block block;
        block.layer = "0";
        block.name = utf8(names.value(owner));
        block.basePoint = DRW_Coord{0.0, 0.0, 0.0};
        block.flags = 1;
        write(block, owner->isContainer() ? static_cast<DV_EntityContainer*>(owner) : nullptr);
    }
    for (int i = 0; i < graphic.countBlocks(); ++i) {
        DV_Block* b = graphic.blockAt(i);
        if (b->isUndone())
            continue;
        DV_DEBUG::instance()->printDebug("writing block: %s", b->getName().toLocal8Bit().constData());
        DRW_Block block;
        block.layer = "0";
        block.name = utf8(b->getName());
        // Block base points are written flat, with z forced to 0.
        block.basePoint = DRW_Coord{b->getBasePoint().x, b->getBasePoint().y, 0.0};
        block.flags = 0;
        write(block, b);
    }
}

// Each total equals the sum of the absolute dash values. Positive entries are dashes, negative
// entries are gaps and 0 is a dot, so DASHDOT is 12.7 + 6.35 + 0 + 6.35 = 25.4. The first three
// rows have no pattern and a length of 0.
std::vector<DRW_LType> lineTypes() {
    struct Row {
        const char* name;
        const char* desc;
        double total;
        std::vector<double> pattern;
    };
    // The table is static, so it is built once and reused by every call.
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
    std::vector<DRW_LType> out;
    out.reserve(std::size(rows));
    for (const Row& row : rows) {
        DRW_LType lt;
        lt.name = row.name;
        lt.desc = row.desc;
        lt.flags = 0;
        lt.dashes = row.pattern;
        lt.dashCount = int(row.pattern.size());
        lt.patternLength = row.total;
        out.push_back(lt);
    }
    return out;
}

DRW_Layer layerRecord(const DV_Layer& layer) {
    DRW_Layer r;
    r.name = utf8(layer.getName());
    // Frozen adds 1 and locked adds 4, so a layer that is both gets flags 5.
    r.flags = (layer.isFrozen() ? 1 : 0) + (layer.isLocked() ? 4 : 0);
    r.plotFlag = layer.isPrint();
    // Construction layers are marked with extended data: an application name group 1001 followed
    // by integer group 1070 with value 1.
    if (layer.isConstruction()) {
        r.extendedData.push_back(std::make_shared<DRW_Variant>(1001, std::string("VX-CAD")));
        r.extendedData.push_back(std::make_shared<DRW_Variant>(1070, 1));
    }
    return r;
}

// Gathers distinct style names from text and mtext entities at top level and in every block,
// keeping the order in which they are first seen. Undone entities and empty names are skipped.
QStringList textStyleNames(const DV_Graphic& graphic) {
    QStringList styles;
    auto collect = [&styles](const DV_EntityContainer& c) {
        for (DV_Entity* e : c) {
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
    collect(graphic);
    for (int i = 0; i < graphic.countBlocks(); ++i)
        collect(*graphic.blockAt(i));
    return styles;
}

// The style name also serves as the font name. Every other field is a fixed value, and no big font
// is set.
DRW_Textstyle textStyleRecord(const QString& name) {
    DRW_Textstyle r;
    r.height = 0.0;
    r.widthFactor = 1.0;
    r.oblique = 0.0;
    r.generationFlags = 0;
    r.lastHeight = 1.0;
    r.bigFont.clear();
    r.fontFamily = 0;
    r.name = utf8(name);
    r.font = utf8(name);
    return r;
}

DRW_Vport vportRecord(DV_Graphic& graphic) {
    DRW_Vport r;
    r.name = "*Active";
    r.lowerLeft = DRW_Coord{0.0, 0.0, 0.0};
    r.UpperRight = DRW_Coord{1.0, 1.0, 0.0};
    r.viewCenter = DRW_Coord{0.651828, -0.16, 0.0};
    r.snapBase = DRW_Coord{0.0, 0.0, 0.0};
    r.snapSpacing = DRW_Coord{10.0, 10.0, 0.0};
    const DV_Vector grid = graphic.getVariableVector("$GRIDUNIT", DV_Vector(0.0, 0.0));
    bool replaced = false;
    double gx = grid.x, gy = grid.y;
    // A grid component smaller than the coarse tolerance is replaced by 10. The replacement is
    // then recorded by setting gridBehavior to 7 instead of 3.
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
    r.grid = graphic.isGridOn() ? 1 : 0;
    r.snapStyle = graphic.isIsometricGrid() ? 1 : 0;
    // Crosshair types of 3 or more are written as 0.
    r.snapIsopair = graphic.getCrosshairType() < 3 ? graphic.getCrosshairType() : 0;
    r.gridBehavior = replaced ? 7 : 3;

    auto& hooks = DV_FilterVXQ::viewHooks();
    DV_FilterVXQViewHooks::ViewState view;
    // The fixed view values above stay in place unless a hook is installed, succeeds and reports a
    // nonzero size and scale. For example, an 800x600 view with both factors at 2 and offsets of 0
    // gives height 300, ratio 1.333 and center (200, 150).
    if (hooks.viewState && hooks.viewState(&graphic, &view) && view.width > 0 && view.height > 0 &&
        view.factorX != 0.0 && view.factorY != 0.0) {
        r.height = double(view.height) / view.factorY;
        r.ratio = double(view.width) / double(view.height);
        r.viewCenter.x = (view.width - view.offsetX) / (view.factorX * 2.0);
        r.viewCenter.y = (view.height - view.offsetY) / (view.factorY * 2.0);
    }
    return r;
}

// Each dimension variable comes from the drawing, and the default shown is used when the drawing
// lacks it.
DRW_Dimstyle dimstyleRecord(const DV_Graphic& g) {
    DRW_Dimstyle r;
    r.name = "Standard";
    r.dimscale = g.getVariableDouble("$DIMSCALE", 1.0);
    r.dimasz = g.getVariableDouble("$DIMASZ", 2.5);
    r.dimexo = g.getVariableDouble("$DIMEXO", 0.625);
    r.dimexe = g.getVariableDouble("$DIMEXE", 1.25);
    r.dimfxl = g.getVariableDouble("$DIMFXL", 1.0);
    r.dimtxt = g.getVariableDouble("$DIMTXT", 2.5);
    r.dimtsz = g.getVariableDouble("$DIMTSZ", 2.5);
    r.dimlfac = g.getVariableDouble("$DIMLFAC", 1.0);
    r.dimgap = g.getVariableDouble("$DIMGAP", 0.625);
    r.dimtih = g.getVariableInt("$DIMTIH", 2);
    r.dimzin = g.getVariableInt("$DIMZIN", 1);
    r.dimazin = g.getVariableInt("$DIMAZIN", 0);
    r.dimclrd = g.getVariableInt("$DIMCLRD", 0);
    r.dimclre = g.getVariableInt("$DIMCLRE", 0);
    r.dimclrt = g.getVariableInt("$DIMCLRT", 0);
    r.dimadec = g.getVariableInt("$DIMADEC", 0);
    r.dimdec = g.getVariableInt("$DIMDEC", 2);
    r.dimaunit = g.getVariableInt("$DIMAUNIT", 0);
    r.dimlunit = g.getVariableInt("$DIMLUNIT", 2);
    r.dimdsep = g.getVariableInt("$DIMDSEP", 0);
    r.dimfxlon = g.getVariableInt("$DIMFXLON", 0);
    r.dimtxsty = utf8(g.getVariableString("$DIMTXSTY", "standard"));
    r.dimlwd = g.getVariableInt("$DIMLWD", -2);
    r.dimlwe = g.getVariableInt("$DIMLWE", -2);
    return r;
}

DRW_PlotSettings plotSettingsRecord(const DV_Graphic& graphic) {
    DRW_PlotSettings r;
    // The name is built from the page counts, so 2 pages across by 3 down gives "2x3". It is
    // reused as the page name.
    r.name = utf8(QString("%1x%2").arg(graphic.getPagesNumH()).arg(graphic.getPagesNumV()));
    r.pageName = r.name;
    r.marginLeft = graphic.getMarginLeft();
    r.marginBottom = graphic.getMarginBottom();
    r.marginRight = graphic.getMarginRight();
    r.marginTop = graphic.getMarginTop();
    return r;
}

DRW_AppId appIdRecord() {
    DRW_AppId r;
    r.name = "VX-CAD";
    return r;
}

void fillSolid(const DV_SolidData& d, DRW_Solid* r) {
    r->basePoint = c3(d.corner[0]);
    r->secPoint = c3(d.corner[1]);
    r->thirdPoint = c3(d.corner[2]);
    // An invalid fourth corner repeats the third, so a three-point solid still fills all four
    // record corners.
    r->fourPoint = c3(d.corner[3].valid ? d.corner[3] : d.corner[2]);
}

void fillEllipse(const DV_EllipseData& d, DRW_Ellipse* r) {
    r->basePoint = c3(d.center);
    r->secPoint = c3(d.majorP);
    r->ratio = d.ratio;
    // For a reversed ellipse, the start and end angles are swapped.
    r->staparam = d.reversed ? d.endAngle : d.startAngle;
    r->endparam = d.reversed ? d.startAngle : d.endAngle;
}

void fillMultiArc(const DV_MultiArcData& d, DRW_MultiArc* r) {
    r->basePoint = c3(d.center);
    r->radious = d.radius;
    r->startAngle = d.startAngle;
    r->endAngle = d.endAngle;
    r->reversed = d.reversed;
    r->sector = d.segmented;
    r->flag10916 = d.radialLines;
    r->count10914 = d.segmentCount;
    r->value10913 = d.segmentAngle;
}

void fillText(const DV_TextData& d, DRW_Text* r) {
    r->basePoint = c3(d.insertionPoint);
    r->height = d.height;
    r->widthscale = d.widthFactor;
    // The model keeps angles in radians and the record takes degrees, so pi/2 becomes 90.
    r->angle = DV_Math::rad2deg(d.angle);
    r->style = utf8(d.style);
    r->alignH = d.halign;
    r->alignV = d.valign;
    // A second point is set only for aligned text. Horizontal alignments 3 and 5 use the stored
    // second point, and every other alignment repeats the insertion point.
    if (d.halign != 0 || d.valign != 0)
        r->secPoint = c3(d.halign == 3 || d.halign == 5 ? d.secondPoint : d.insertionPoint);
}

void fillInsert(const DV_InsertData& d, DRW_Insert* r) {
    r->basePoint = DRW_Coord{d.insertionPoint.x, d.insertionPoint.y, d.insertionPoint.z};
    r->name = utf8(d.name);
    r->xscale = d.scaleFactor.x;
    r->yscale = d.scaleFactor.y;
    r->zscale = d.scaleFactor.z != 0.0 ? d.scaleFactor.z : 1.0; // a flat insert is still one deep
    // The angle is copied unchanged, with no degree conversion, unlike fillText.
    r->angle = d.angle;
    r->colcount = d.cols;
    r->rowcount = d.rows;
    r->colspace = d.spacing.x;
    r->rowspace = d.spacing.y;
}

bool fillLeader(const DV_Leader& leader, DRW_Leader* r) {
    // An empty leader is logged and reported as false, so the caller can drop it without writing a
    // record.
    if (leader.count() == 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "dropping leader with no vertices");
        return false;
    }
    r->style = "Standard";
    r->arrow = leader.hasArrowHead() ? 1 : 0;
    r->leadertype = 0;
    r->flag = 3;
    r->hookline = 0;
    r->hookflag = 0;
    r->textheight = 1.0;
    r->textwidth = 10.0;
    r->vertnum = int(leader.count());
    const DV_Entity* lastLine = nullptr;
    // Only line children contribute. Each adds its start point, and the last line then adds its
    // end point, so three lines give four vertices.
    for (DV_Entity* e : leader) {
        if (e->entityType() != DV2::EntityLine)
            continue;
        lastLine = e;
        r->vertexlist.push_back(std::make_shared<DRW_Coord>(c3(e->startPoint())));
    }
    if (lastLine)
        r->vertexlist.push_back(std::make_shared<DRW_Coord>(c3(lastLine->endPoint())));
    return true;
}

void fillImageDef(const DV_ImageData& d, DRW_ImageDef* def) {
    def->loaded = 1;
    def->pixelsU = d.size.x;
    def->pixelsV = d.size.y;
    def->pixelSizeU = 1.0;
    def->pixelSizeV = 1.0;
    def->resolutionUnits = 0;
}

// Each type value is a base number plus 32, for example 1 + 32 = 33 for aligned. Any other entity
// type, the leader included, returns an empty pointer, which callers must check.
std::unique_ptr<DRW_Dimension> dimensionRecord(DV_Entity* entity) {
    std::unique_ptr<DRW_Dimension> r;
    switch (entity->entityType()) {
    case DV2::EntityDimAligned: {
        auto* a = static_cast<DV_DimAligned*>(entity);
        r = std::make_unique<DRW_DimAligned>();
        r->type = 1 + 32;
        r->def1 = c3(a->getExtensionPoint1());
        r->def2 = c3(a->getExtensionPoint2());
        break;
    }
    case DV2::EntityDimRadial: {
        auto* a = static_cast<DV_DimRadial*>(entity);
        r = std::make_unique<DRW_DimRadial>();
        r->type = 4 + 32;
        r->circlePoint = c3(a->getDefinitionPoint2());
        r->length = a->getLeader();
        break;
    }
    case DV2::EntityDimDiametric: {
        auto* a = static_cast<DV_DimDiametric*>(entity);
        r = std::make_unique<DRW_DimDiametric>();
        r->type = 3 + 32;
        r->circlePoint = c3(a->getDefinitionPoint2());
        r->length = a->getLeader();
        break;
    }
    default: break;
    }
    return r;
}

std::vector<PolylineVertex> polylineVertices(const DV_Polyline& polyline) {
    std::vector<PolylineVertex> out;
    const DV_Entity* last = nullptr;
    // Only atomic segments are used. Arcs contribute their bulge, and other segments contribute 0.
    for (DV_Entity* seg : polyline) {
        if (!seg->isAtomic())
            continue;
        const double bulge = seg->entityType() == DV2::EntityArc ? static_cast<DV_Arc*>(seg)->bulge() : 0.0;
        out.push_back({seg->startPoint(), bulge});
        last = seg;
    }
    // An open polyline gets its final endpoint as an extra vertex, reusing the previous bulge. A
    // closed one does not repeat its first vertex, and an empty one yields no vertices.
    if (!polyline.isClosed() && last)
        out.push_back({last->endPoint(), out.back().bulge});
    return out;
}

// Builds a clamped uniform knot vector of controlCount + degree + 1 values: degree + 1 zeros,
// evenly spaced interior knots, then degree + 1 ones. For example, 5 control points at degree 3
// give 0,0,0,0,0.5,1,1,1,1. If the count is negative, the result is empty.
std::vector<double> clampedKnots(int controlCount, int degree) {
    const int k = controlCount + degree + 1;
    std::vector<double> knots;
    knots.reserve(std::size_t(std::max(k, 0)));
    for (int i = 1; i <= k; ++i) {
        if (i <= degree + 1)
            knots.push_back(0.0);
        else if (i > k - (degree + 1))
            knots.push_back(1.0);
        else
            knots.push_back(double(i - degree - 1) / double(k - 2 * degree - 1));
    }
    return knots;
}

std::shared_ptr<DRW_Arc> arcEdge(const DV_Arc& arc) {
    auto r = std::make_shared<DRW_Arc>();
    const DV_ArcData& d = arc.getData();
    r->basePoint = c3(d.center);
    r->radious = d.radius;
    // A reversed arc has its angles mirrored and is marked clockwise, so a start of pi/2 becomes
    // 3*pi/2.
    r->staangle = d.reversed ? DV_Math::TwoPi - d.startAngle : d.startAngle;
    r->endangle = d.reversed ? DV_Math::TwoPi - d.endAngle : d.endAngle;
    r->isccw = d.reversed ? 0 : 1;
    return r;
}

std::shared_ptr<DRW_Ellipse> ellipseEdge(const DV_Ellipse& ellipse) {
    auto r = std::make_shared<DRW_Ellipse>();
    const DV_EllipseData& d = ellipse.getData();
    r->basePoint = c3(d.center);
    r->secPoint = c3(d.majorP);
    r->ratio = d.ratio;
    const double axis = d.majorP.angle();
    // Each parameter is the polar angle of the point around the center, measured from the major
    // axis and wrapped into [0, 2*pi). For example, with the axis at 0, a point directly above the
    // center gives pi/2, and -pi/4 becomes 7*pi/4.
    auto parameter = [&](const DV_Vector& p) {
        double a = (p - d.center).angle() - axis;
        if (a < 0)
            a += DV_Math::TwoPi;
        return a;
    };
    r->staparam = parameter(ellipse.startPoint());
    r->endparam = parameter(ellipse.endPoint());
    r->isccw = d.reversed ? 0 : 1;
    return r;
}

} // namespace DV_ExportRecords
