// The exported interface's object: adding and editing entities, names, files, previews and
// text contents of the current document.
#include "app/shell/sdk/dw_vxcadsdk.h"
#include "app/shell/sdk/dw_vxcadsdk_util.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_undo.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_selectionops.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "interaction/input/dv_creation.h"
#include "interaction/view/dv_graphicview.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"

namespace vxsdk {

// Returns the view of the window the canvas manager reports, or null when there is none; callers
// that redraw through it check for null first, unlike redrawAll.
DV_GraphicView* activeView() {
    DW_MDIWindow* w = DW_CanvasManager::instance()->getMDIWindow();
    return w ? w->getView() : nullptr;
}

// A filled entity keeps its name on both the removed boundary and the hatch over it: the
// hatch exports look for the hatch, and a live entity comes before a removed one.
DV_Hatch* findHatch(const QString& name) {
    // Scans the whole entity list in order: the first live hatch with the name returns at once,
    // otherwise the first removed one met is kept; null with no document or no match.
    DV_Document* doc = currentDocument();
    if (!doc)
        return nullptr;
    DV_Hatch* removed = nullptr;
    for (DV_Entity* e : doc->getEntityList()) {
        auto* h = (e && e->getName() == name) ? dynamic_cast<DV_Hatch*>(e) : nullptr;
        if (!h)
            continue;
        if (!h->isUndone())
            return h;
        if (!removed)
            removed = h;
    }
    return removed;
}

DV_Entity* findLiveFirst(const QString& name) {
    // Tries findEntity with its flag false and, only when that finds nothing, again with the flag
    // true.
    DV_Entity* e = findEntity(name, false);
    return e ? e : findEntity(name, true);
}

DV_MText* textOf(DV_Entity* e, DV_Hatch** filled) {
    // filled is cleared first, so a caller sees null for a plain text or no match; it is set only
    // when the text comes from a hatch whose isTextFill is true, and then that hatch's boundary
    // text is returned.
    if (filled)
        *filled = nullptr;
    if (!e)
        return nullptr;
    if (e->entityType() == DV2::EntityMText)
        return dynamic_cast<DV_MText*>(e);
    if (e->entityType() == DV2::EntityHatch) {
        auto* h = dynamic_cast<DV_Hatch*>(e);
        if (h && h->isTextFill()) {
            if (filled)
                *filled = h;
            return h->boundaryMText();
        }
    }
    return nullptr;
}

DV_Hatch* fillEntity(DV_Document* doc, DV_Entity* e, const QString& name) {
    // Hatches are refused, so a hatch is never filled again; null document or entity also gives
    // null.
    if (!doc || !e || e->entityType() == DV2::EntityHatch)
        return nullptr;
    // One data record per set; only set 0 is configured below, the others keep their default
    // construction.
    std::vector<DV_HatchData> sets(DV_Hatch::setCount);
    // The fill of the interface: one set of fine parallel lines, no contour pass.
    sets[0].enable = true;
    sets[0].enableContour = false;
    sets[0].spacing = 0.05;
    sets[0].angle = 0.0;
    sets[0].fillMode = 0;
    sets[0].margin = 0.0;
    sets[0].penNumber = e->penIndex();
    // The new hatch and the hidden source are both added to this one scope, so the fill and the
    // removal of its boundary are recorded together.
    DV_UndoScope scope(doc, true);
    auto* h = new DV_Hatch(doc, sets);
    // The source becomes the hatch's boundary, and initContour(0) builds the contour for set 0
    // from it.
    h->setOriginalEntities({e});
    h->initContour(0);
    h->setLayerToActive();
    h->setPenIndex(e->penIndex());
    h->setName(name);
    doc->addEntity(h);
    scope.addUndoable(h);
    // The source is deselected, recorded, then marked undone: it stays in the document as the
    // removed boundary, which unhatchEntity can bring back.
    e->setSelected(false);
    scope.addUndoable(e);
    e->setUndoState(true);
    // Updated only after the boundary is hidden and recorded.
    h->update();
    return h;
}

void redrawAll() {
    // Goes through the canvas manager, so it needs no view.
    DW_CanvasManager::instance()->redrawAll();
}

} // namespace vxsdk

using namespace vxsdk;

namespace {

void clearSelection(DV_Document* doc) {
    // Walks every entity, removed ones included; doc must not be null.
    for (DV_Entity* e : doc->getEntityList())
        if (e && e->isSelected())
            e->setSelected(false);
}

// The fill option of the adding exports: the new entity alone selected and filled.
void applyFillOption(DV_Document* doc, DV_Entity* e, bool fill) {
    // With fill false the selection is left untouched. With fill true the hatch takes the entity's
    // own name, so both share it, and fillEntity's result is ignored: the adding export still
    // returns Ok when no hatch is made.
    if (!fill)
        return;
    clearSelection(doc);
    e->setSelected(true);
    fillEntity(doc, e, e->getName());
}

DV_MTextData exportTextData(const QString& text, const QString& font) {
    // Only text and font vary; by the argument order addCircleText uses, this is height 9, width
    // 1, both alignment fields 1, direction 0 and line spacing 1.3.
    return DV_MTextData(9.0, 1.0, 1, 1, 0, 1, 1.3, text, font);
}

// Indexed by BarcodeArgs::type from 0 to 20; the chosen name is passed as the font of the
// barcode's text data.
const char* const barcodeTypeNames[] = {
    "Code 39",  "Code 93",  "Code 128A", "Code 128B",   "Code 128C", "Code 128Auto", "EAN 128A",
    "EAN 128B", "EAN 128C", "EAN 13",    "EAN 8",       "UPCA",      "UPCE",         "25",
    "INTER25",  "CODABAR",  "PDF417",    "Data Matrix", "USERDEF",   "QR Code",      "MINIDATAMTX"};

QString barcodeTypeName(int type) {
    // Any type outside 0..20, such as -1 or 21, gives "Code 93", the same name as index 1.
    if (type < 0 || type > 20)
        return QStringLiteral("Code 93");
    return QString::fromLatin1(barcodeTypeNames[type]);
}

QString sixDigits(double v) {
    // Six significant digits: 0.123456789 gives "0.123457", 1e-7 gives "1e-07".
    return QString::number(v, 'g', 6);
}

void selectAlone(DV_Document* doc, DV_Entity* e) {
    // e must not be null.
    clearSelection(doc);
    e->setSelected(true);
}

DV_Vector boxMiddle(const DV_Entity* e) {
    // Middle of the stored bounding box: min (0,0) and max (10,4) give (5,2); it is only as
    // current as those bounds.
    return (e->getMin() + e->getMax()) * 0.5;
}

} // namespace

// ---- adding ----

int DW_VXCadSDK::addText(const QString& text, const QString& name, double x, double y, double z,
                         int alignment, double angle, int pen, bool fill) {
    DV_Document* doc = currentDocument();
    // NotFound only when there is no document; every other case returns Ok.
    if (!doc)
        return NotFound;
    auto* t = new DV_MText(doc, exportTextData(text, QString::fromUtf8("微软雅黑")));
    t->setAlignment(alignment);
    t->setTransformOffset(DV_Vector(x, y, z));
    t->setTransformAngle(angle);
    // Only the low 8 bits of the pen are kept: 257 becomes 1 and -1 becomes 255; every adding
    // export does the same.
    t->setPenIndex(pen & 0xff);
    t->setName(name);
    // Updated before it is added and before applyFillOption, so a fill works on the built text.
    t->update();
    doc->addEntity(t);
    applyFillOption(doc, t, fill);
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::addBarcode(const BarcodeArgs& a) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // The name serves twice: as the font of the text data and to pick the two-dimensional branch
    // below.
    const QString type = barcodeTypeName(a.type);
    auto* t = new DV_MText(doc, exportTextData(a.text, type));
    t->setName(a.name);
    t->setAlignment(a.alignment);
    t->setTransformOffset(DV_Vector(a.x, a.y, a.z));
    t->setPenIndex(a.pen & 0xff);

    // The style is reset to defaults and given fixed values, which one of the two branches below
    // partly overrides.
    DV_BarcodeParams p;
    DV_BarcodeStyle& s = p.style;
    s = DV_BarcodeStyle();
    s.barHeight = 24.5;
    s.moduleSize = 0.33;
    s.fitWidth = s.fitHeight = -1.0;
    s.reserved = 1.0;
    s.wrapperValue = 0.0;
    s.pattern = QStringLiteral("1&1&1#2&2&2#3&3&3#4&4&4");
    s.sizeOption = 7;
    s.option2 = s.option3 = s.moduleShape = s.dotPercent = s.pdfValueA = s.pdfValueB = 0;
    // Option bit 0x1000 shows the text; bit 0x8 turns on the border and copies the quiet zones in
    // the order left, right, top, bottom, otherwise the margins keep their defaults.
    p.showText = (a.options & 0x1000) ? 1 : 0;
    p.textFont = a.textFont;
    // Percent to factor: 80 gives 0.8.
    p.textWidthFactor = a.textWidthPercent / 100.0;
    p.textHeight = a.textHeight;
    p.textLetterSpacing = a.spacing;
    p.offsetX = a.hOffset;
    p.offsetY = a.vOffset;
    p.boxWidth = p.boxHeight = 0.0;
    p.customTextOn = false;
    s.quietFrame = false;
    const bool reverse = (a.options & 0x8) != 0;
    s.drawBorder = reverse;
    if (reverse) {
        s.marginLeft = a.quiet[0];
        s.marginRight = a.quiet[1];
        s.marginTop = a.quiet[2];
        s.marginBottom = a.quiet[3];
    }
    // Matched by name, so an out-of-range type, mapped to "Code 93", takes the linear branch.
    if (type == "Data Matrix" || type == "QR Code" || type == "PDF417") {
        s.moduleSize = a.baseWidth;
        s.wrapperValue = 0.0;
        s.sizeOption = 0;
        s.option2 = a.matrix;
        s.option3 = a.errorLevel;
        s.moduleShape = a.fillIndex;
        s.dotPercent = a.modulePercent;
    } else {
        s.barHeight = a.barHeight;
        s.moduleSize = a.baseWidth;
        s.reserved = a.midLetterSpacing;
        // Four bar and space pairs replace the default widths of 1: bars[0] 1.5 and spaces[0] 2
        // make the first entry "1&1.5&2".
        s.pattern = QStringLiteral("1&%1&%2#2&%3&%4#3&%5&%6#4&%7&%8")
                        .arg(sixDigits(a.bars[0]), sixDigits(a.spaces[0]), sixDigits(a.bars[1]),
                             sixDigits(a.spaces[1]), sixDigits(a.bars[2]), sixDigits(a.spaces[2]),
                             sixDigits(a.bars[3]), sixDigits(a.spaces[3]));
    }
    // The parameters are set before the text and update, so the text is generated with them.
    t->setBarcodeParams(p);
    t->setText(a.text);
    t->update();
    doc->addEntity(t);
    applyFillOption(doc, t, a.fill != 0);
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::addCircleText(const QString& text, const QString& name, double x, double y, double z,
                               int pen, int fill, double diameter, double referenceAngle, bool rangeOn,
                               double range, bool reverse, bool handstand, int arcMode) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // Circle text takes its size, font and alignment from defaultTextParams, not from
    // exportTextData.
    const TextParams d = defaultTextParams();
    const int a = d.alignment;
    // An alignment of 1 to 9 is split into row and column: 5 gives 1 and 1, 9 gives 2 and 2, 1
    // gives 0 and 0.
    DV_MTextData data(d.height, d.width, (a - 1) / 3, (a - 1) % 3, d.direction, 1, d.lineSpacing, text,
                      d.font);
    auto* t = new DV_MText(doc, data);
    // The layout is read from the new text, changed and written back; fields not set here keep
    // their values.
    DV_ArcLayout l = t->layoutBlock();
    l.enable = true;
    l.diameter = diameter;
    l.referenceAngle = referenceAngle;
    l.enableanglerange = rangeOn;
    l.angleRange = range;
    l.isreverse = reverse;
    l.ishandstand = handstand;
    l.arcmode = arcMode;
    t->setLayoutBlock(l);
    t->setTransformOffset(DV_Vector(x, y, z));
    t->setPenIndex(pen & 0xff);
    t->setName(name);
    t->update();
    doc->addEntity(t);
    applyFillOption(doc, t, fill != 0);
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::addCurve(const double* points, int count, const QString& name, int pen, int fill,
                          int maxPoints) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // A curve needs points; more than the list takes are refused rather than cut.
    if (!points || count < 2 || (maxPoints >= 0 && count > maxPoints))
        return NotFound;
    auto* s = new NQ_SplinePoints(doc, NQ_SplinePointsData(false, false));
    // Pair i is read from points[2i] and points[2i+1] with z 0: count 3 reads points[0] to
    // points[5].
    for (int i = 0; i < count; ++i)
        s->addPoint(DV_Vector(points[2 * i], points[2 * i + 1], 0.0));
    // The curve is always closed, whatever the points.
    s->setClosed(true);
    s->setName(name);
    s->setPenIndex(pen & 0xff);
    doc->addEntity(s);
    applyFillOption(doc, s, fill != 0);
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::addFile(const QString& file, const QString& name, double x, double y, double z, double scale,
                         int pen, bool fill) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // The file is checked before parsing; a missing or unreadable file, or a failed open, gives
    // NotFound.
    const QFileInfo fi(file);
    if (!fi.isFile() || !fi.isReadable())
        return NotFound;
    // The file is loaded into a separate graphic and transformed there; only clones of its
    // matching entities enter the document.
    DV_Graphic temp;
    if (!temp.open(file, DV2::FormatUnknown))
        return NotFound;
    // Bounds are computed through all content first, so boxMiddle is its true middle and the move
    // centers it on the origin.
    temp.computeBoundsDeep();
    temp.move(-boxMiddle(&temp));
    DV_Graphic* target = DW_CanvasManager::instance()->getGraphic();
    const int unit = target ? target->getUnit() : temp.getUnit();
    // Factor for one unit of the file in the target's unit; with no target graphic both units are
    // the same and the factor is 1.
    const double f = DV_Units::convert(1.0, temp.getUnit(), unit);
    // Scaled about the origin, where the content is now centered, so the unit change keeps that
    // center.
    temp.scale(DV_Vector(0, 0), DV_Vector(f, f));
    temp.scale(DV_Vector(x, y, z), DV_Vector(scale, scale));
    clearSelection(doc);
    // Only entities named name are copied; if none match, nothing is added and Ok is still
    // returned. Only text clones get the fill option.
    for (DV_Entity* e : temp.childrenAsList()) {
        if (!e || e->getName() != name)
            continue;
        DV_Entity* c = e->clone();
        c->setParent(doc);
        c->move(DV_Vector(x, y, z));
        c->setPenIndex(pen & 0xff);
        doc->addEntity(c);
        if (c->entityType() == DV2::EntityMText)
            applyFillOption(doc, c, fill);
    }
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::addDelay(double ms) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // Milliseconds are truncated toward zero: 2.9 gives 2 and -1.5 gives -1; the delay is placed
    // at the origin.
    auto* c = new DV_Clock(doc, DV_ClockData(DV_Vector(0, 0, 0), static_cast<std::int32_t>(std::trunc(ms))));
    doc->addEntity(c);
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::addWritePort(int output, bool high, bool pulse, double ms) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // Mode from the two flags: high 0, low 1, high with pulse 2, low with pulse 3; ms is truncated
    // as in addDelay and the other fields are fixed.
    const int mode = (high ? 0 : 1) + (pulse ? 2 : 0);
    DV_IOControlData d(DV_Vector(0, 0, 0), output, 1, mode, static_cast<std::int32_t>(std::trunc(ms)),
                       QString(), 10.0, 10.0, 2, 1, 4);
    doc->addEntity(new DV_IOControl(doc, d));
    redrawAll();
    return Ok;
}

// ---- editing ----

int DW_VXCadSDK::copyEntity(const QString& name, const QString& newName) {
    DV_Document* doc = currentDocument();
    DV_Entity* e = findEntity(name);
    if (!doc || !e)
        return NotFound;
    // The clone keeps the source's name until setName; the pen is copied explicitly.
    DV_Entity* c = e->clone();
    // A copy of its own: new id and external id, so lookups by id never find the original.
    c->initId();
    c->resetIdentity();
    c->setPenIndex(e->penIndex());
    c->setParent(doc);
    c->setName(newName);
    doc->addEntity(c);
    // The original's selection is flipped; the view, if any, is redrawn in place of redrawAll.
    e->toggleSelected();
    if (DV_GraphicView* v = activeView())
        v->redraw(DV_ViewPort::RedrawAll);
    return Ok;
}

int DW_VXCadSDK::deleteEntity(const QString& name) {
    DV_Document* doc = currentDocument();
    DV_Entity* e = findEntity(name);
    if (!doc || !e)
        return NotFound;
    // Removed as the editor removes entities (one undo step): the undo history may still
    // name this entity, so it is never freed under it.
    {
        // The scope closes at the brace, before the redraw; the entity stays in the list, marked
        // undone.
        DV_UndoScope scope(doc, true);
        e->setSelected(false);
        scope.addUndoable(e);
        e->setUndoState(true);
    }
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::groupEntities(const QStringList& names, const QString& groupName, int pen) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // A missing name returns at once, leaving the names before it selected and nothing grouped.
    clearSelection(doc);
    for (const QString& n : names) {
        DV_Entity* e = doc->findByName(n);
        if (!e)
            return NotFound;
        e->setSelected(true);
    }
    // The block name joins the ids of the selected, visible, live entities in document order: ids
    // 12 and 7 give "127". Hidden or removed named entities are left out, and none left gives
    // NotFound.
    QString block;
    for (DV_Entity* e : doc->getEntityList())
        if (e && e->isSelected() && e->isVisible() && !e->isUndone())
            block += QString::number(e->getId());
    if (block.isEmpty())
        return NotFound;
    block = freeBlockName(DW_CanvasManager::instance()->getGraphic(), block);
    DV_GraphicView* view = activeView();
    // The view may be null here; a failed insert gives NotFound.
    DV_Creation creation(doc, view, true);
    DV_Insert* insert = creation.createInsert(block);
    if (!insert)
        return NotFound;
    insert->update();
    // Afterwards only the new insert is selected, and it carries the group name.
    clearSelection(doc);
    insert->setSelected(true);
    insert->setName(groupName);
    // The new block belongs to this group alone: its entities take the pen too, so that the
    // pen survives saving (a reference is rebuilt from its block when read).
    if (DV_Block* b = insert->getBlockForInsert())
        b->setPenIndex(pen & 0xff);
    insert->setPenIndex(pen & 0xff);
    if (view) {
        view->redraw(DV_ViewPort::RedrawDrawing);
        view->notifyEntityListChanged(false);
    }
    return Ok;
}

QString DW_VXCadSDK::freeBlockName(const DV_Graphic* graphic, const QString& name) {
    // Block names are made of entity ids written one after another: ids 1 and 23 spell the
    // same name as ids 12 and 3.
    if (!graphic || !graphic->findBlock(name))
        return name;
    // Null graphic or a free name returns it unchanged; otherwise the first free suffix: with
    // "127" and "127_1" taken, "127_2".
    int n = 1;
    while (graphic->findBlock(name + "_" + QString::number(n)))
        ++n;
    return name + "_" + QString::number(n);
}

int DW_VXCadSDK::ungroupEntity(const QString& name) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    DV_Insert* insert = nullptr;
    // The loop does not stop, so the last live insert with the name in list order is the one
    // ungrouped.
    for (DV_Entity* e : doc->getEntityList())
        if (e && !e->isUndone() && e->getName() == name && e->entityType() == DV2::EntityInsert)
            insert = dynamic_cast<DV_Insert*>(e);
    if (!insert)
        return NotFound;
    // Each child is cloned into the document on the active layer; the insert is then only marked
    // undone.
    for (DV_Entity* part : insert->childrenAsList()) {
        if (!part)
            continue;
        DV_Entity* c = part->clone();
        c->setParent(doc);
        c->setLayerToActive();
        doc->addEntity(c);
    }
    insert->setUndoState(true);
    if (DV_GraphicView* view = activeView()) {
        view->redraw(DV_ViewPort::RedrawDrawing);
        view->notifyEntityListChanged(false);
    }
    return Ok;
}

int DW_VXCadSDK::hatchEntity(const QString& name, const QString& hatchName) {
    DV_Document* doc = currentDocument();
    // Hatches are refused; an empty hatchName gives the hatch the entity's own name. Ok only when
    // fillEntity made a hatch.
    DV_Entity* e = findLiveFirst(name);
    if (!doc || !e || e->entityType() == DV2::EntityHatch)
        return NotFound;
    selectAlone(doc, e);
    DV_Hatch* h = fillEntity(doc, e, hatchName.isEmpty() ? e->getName() : hatchName);
    redrawAll();
    return h ? Ok : NotFound;
}

int DW_VXCadSDK::unhatchEntity(const QString& name) {
    DV_Document* doc = currentDocument();
    DV_Hatch* h = findHatch(name);
    // findHatch may return a removed hatch; that case is refused.
    if (!doc || !h || h->isUndone())
        return NotFound;
    // Only the found hatch is selected, so the gathering below picks it alone; listed keeps each
    // boundary entity once.
    selectAlone(doc, h);
    QList<DV_Hatch*> hatches;
    QList<DV_Entity*> boundary;
    std::set<const DV_Entity*> listed;
    for (DV_Entity* c : doc->getEntityList()) {
        auto* ch = dynamic_cast<DV_Hatch*>(c);
        if (!ch || ch->isUndone() || !ch->isSelected())
            continue;
        hatches << ch;
        // Two hatches over one boundary entity give it back once.
        for (DV_Entity* b : ch->getOriginalEntities())
            if (listed.insert(b).second)
                boundary << b;
    }
    // Hatches are hidden first, then each boundary is reattached, made live and visible.
    for (DV_Hatch* ch : hatches)
        ch->setUndoState(true);
    for (DV_Entity* b : boundary) {
        b->setParent(doc);
        b->setUndoState(false);
        b->setVisible(true);
        // A boundary that is still a child of the document only comes back into view.
        const auto& list = doc->getEntityList();
        if (std::find(list.begin(), list.end(), b) == list.end())
            doc->addEntity(b);
    }
    redrawAll();
    return Ok;
}

int DW_VXCadSDK::moveEntity(const QString& name, double dx, double dy) {
    DV_Entity* e = findEntity(name);
    if (!e)
        return NotFound;
    // The position passed on is the new center: center (5,5) with dx 2 and dy -1 gives (7,4),
    // keyed by entity id.
    const DV_Vector c = e->centerPoint();
    DW_CanvasManager::instance()->onObjectPositionChanged(static_cast<int>(e->getEntityId()), c.x + dx,
                                                          c.y + dy);
    return Ok;
}

int DW_VXCadSDK::rotateEntity(const QString& name, double cx, double cy, double degrees) {
    DV_Document* doc = currentDocument();
    DV_Entity* e = findEntity(name);
    if (!doc || !e)
        return NotFound;
    selectAlone(doc, e);
    DV_RotateData d;
    d.center = DV_Vector(cx, cy);
    // Degrees are rounded to six significant digits first: 90.1234567 becomes 90.1235.
    d.angle = DV_Math::deg2rad(QString::number(degrees, 'g', 6).toDouble());
    DV_GraphicView* view = activeView();
    DV_Modification(doc, view, true).rotate(d);
    // e is the only selection during the rotation; the found pointer's selection is flipped
    // afterwards.
    e->toggleSelected();
    if (view)
        view->redraw(DV_ViewPort::RedrawAll);
    return Ok;
}

int DW_VXCadSDK::scaleEntity(const QString& name, double x, double y, double fx, double fy) {
    DV_Document* doc = currentDocument();
    DV_Entity* e = findEntity(name);
    if (!doc || !e)
        return NotFound;
    selectAlone(doc, e);
    const DV_Vector size = e->getMax() - e->getMin();
    // Only one check applies: a line with near-zero width keeps fx at 1, otherwise a line with
    // near-zero height keeps fy at 1.
    if (e->entityType() == DV2::EntityLine && std::fabs(size.x) < 1e-6)
        fx = 1.0;
    else if (e->entityType() == DV2::EntityLine && std::fabs(size.y) < 1e-6)
        fy = 1.0;
    DV_GraphicView* view = activeView();
    DV_ScaleData d;
    // Scaled about its box middle, then moved below.
    d.referencePoint = boxMiddle(e);
    d.factor = DV_Vector(fx, fy);
    const QString id = e->getName();
    DV_Modification(doc, view, true).scale(d);
    // Bounds are recomputed so boxMiddle of the scaled entity is current.
    doc->computeBounds();
    // The scaled entity replaced the found one: the selection holds it.
    DV_Entity* scaled = nullptr;
    // The last live selected entity in list order is taken.
    for (DV_Entity* c : doc->getEntityList())
        if (c && c->isSelected() && !c->isUndone())
            scaled = c;
    if (scaled) {
        DV_MoveData m;
        // The box middle lands on (x,y): middle (3,3) with target (10,0) gives offset (7,-3).
        m.offset = DV_Vector(x, y) - boxMiddle(scaled);
        DV_Modification(doc, view, true).move(m);
    }
    e->toggleSelected();
    if (view)
        view->redraw(DV_ViewPort::RedrawAll);
    return Ok;
}

int DW_VXCadSDK::mirrorEntity(const QString& name, double x, double y, bool aboutHorizontal,
                              bool aboutVertical) {
    DV_Document* doc = currentDocument();
    DV_Entity* e = findEntity(name);
    if (!doc || !e)
        return NotFound;
    // Bounds are taken once, before any mirror: the horizontal axis is y = y across lo.x to hi.x,
    // the vertical one x = x across lo.y to hi.y. With y 0, point (2,3) goes to (2,-3).
    const DV_Vector lo = e->getMin(), hi = e->getMax();
    DV_GraphicView* view = activeView();
    auto mirrorSelected = [&](DV_Entity* target, const DV_Vector& a, const DV_Vector& b) {
        selectAlone(doc, target);
        DV_MirrorData d;
        d.axisPoint1 = a;
        d.axisPoint2 = b;
        DV_Modification(doc, view, true).mirror(d);
    };
    DV_Entity* current = e;
    if (aboutHorizontal) {
        mirrorSelected(current, DV_Vector(lo.x, y), DV_Vector(hi.x, y));
        // Looked up again by name after the first mirror; if that fails the vertical mirror is
        // skipped.
        current = findEntity(name);
    }
    if (aboutVertical && current)
        mirrorSelected(current, DV_Vector(x, lo.y), DV_Vector(x, hi.y));
    e->toggleSelected();
    if (view)
        view->redraw(DV_ViewPort::RedrawAll);
    return Ok;
}

int DW_VXCadSDK::reverseAllOrder() {
    DW_UIManager* ui = DW_UIManager::instance();
    if (!currentDocument())
        return NotFound;
    std::vector<int> ids;
    // Ids are collected in object-list order before any change.
    for (int i = 0; i < ui->objectListCount(); ++i)
        if (DV_Entity* e = ui->objectListEntity(i))
            ids.push_back(static_cast<int>(e->getEntityId()));
    // Each entry in turn goes in front of the one that leads now: the order ends reversed.
    for (size_t k = 1; k < ids.size(); ++k)
        DW_CanvasManager::instance()->onObjectOrderChanged(ids[k], ids[k - 1]);
    return Ok;
}

namespace {

// The live top-level entity after e in the document, skipping skip; null at the end.
DV_Entity* nextInDocument(DV_Document* doc, const DV_Entity* e, const DV_Entity* skip) {
    // After e is passed, the next live entity that is not skip is returned: list A,B,C with e A
    // and skip B gives C. e missing or last gives null.
    bool seen = false;
    for (DV_Entity* c : doc->getEntityList()) {
        if (!c || c->isUndone() || c == skip)
            continue;
        if (seen)
            return c;
        if (c == e)
            seen = true;
    }
    return nullptr;
}

} // namespace

int DW_VXCadSDK::moveEntityBefore(int index1, int index2) {
    DW_UIManager* ui = DW_UIManager::instance();
    // Both indexes refer to the object list; the same entity on both leaves the order unchanged.
    DV_Entity* a = ui->objectListEntity(index1);
    DV_Entity* b = ui->objectListEntity(index2);
    if (!a || !b || !currentDocument())
        return NotFound;
    if (a != b)
        DW_CanvasManager::instance()->onObjectOrderChanged(static_cast<int>(a->getEntityId()),
                                                           static_cast<int>(b->getEntityId()));
    return Ok;
}

int DW_VXCadSDK::moveEntityAfter(int index1, int index2) {
    DW_UIManager* ui = DW_UIManager::instance();
    DV_Entity* a = ui->objectListEntity(index1);
    DV_Entity* b = ui->objectListEntity(index2);
    DV_Document* doc = currentDocument();
    if (!a || !b || !doc)
        return NotFound;
    if (a != b) {
        // After b means before b's successor, skipping a so it never picks itself: A,B,C moving A
        // after B puts A before C. -1 is passed when b is last.
        DV_Entity* next = nextInDocument(doc, b, a);
        DW_CanvasManager::instance()->onObjectOrderChanged(static_cast<int>(a->getEntityId()),
                                                           next ? static_cast<int>(next->getEntityId()) : -1);
    }
    return Ok;
}

int DW_VXCadSDK::changeEntityName(const QString& name, const QString& newName) {
    DV_Entity* e = findEntity(name);
    if (!e)
        return NotFound;
    // Only the found entity is renamed; a duplicate name is not checked.
    e->setName(newName);
    return Ok;
}

int DW_VXCadSDK::setEntityName(int index, const QString& name) {
    DV_Entity* e = DW_UIManager::instance()->objectListEntity(index);
    if (!e)
        return NotFound;
    e->setName(name);
    return Ok;
}

int DW_VXCadSDK::getEntityName(int index, QString& name) {
    // The object list is refreshed first so the index matches the current document; setEntityName
    // does not refresh.
    DW_CanvasManager::instance()->onObjectListUpdate(false);
    DV_Entity* e = DW_UIManager::instance()->objectListEntity(index);
    if (!e)
        return NotFound;
    name = e->getName();
    return Ok;
}

int DW_VXCadSDK::entityCount() const {
    // Counts the object list, not the document's entity list.
    return DW_UIManager::instance()->objectListCount();
}

int DW_VXCadSDK::entitySize(const QString& name, double& minX, double& minY, double& maxX, double& maxY,
                            double& z) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    DV_Vector lo, hi;
    // An empty name recomputes and returns the whole document's bounds; a named entity, found by
    // findByName, gives its stored bounds. z is always 0.
    if (name.isEmpty()) {
        doc->computeBounds();
        lo = doc->getMin();
        hi = doc->getMax();
    } else {
        DV_Entity* e = doc->findByName(name);
        if (!e)
            return NotFound;
        lo = e->getMin();
        hi = e->getMax();
    }
    minX = lo.x;
    minY = lo.y;
    maxX = hi.x;
    maxY = hi.y;
    z = 0.0;
    return Ok;
}

int DW_VXCadSDK::loadFile(const QString& file) {
    // Opened through the canvas manager in the VXQ format; any failure gives FileFailed.
    return DW_CanvasManager::instance()->openFile(file, DV2::FormatVXQ, true) ? Ok : FileFailed;
}

int DW_VXCadSDK::saveFile(const QString& file) {
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    DV_Document* doc = currentDocument();
    // Mark settings are copied into the document before the checks, so even a refused save updates
    // them.
    if (doc)
        doc->setMarkSettings(DW_UIManager::instance()->getMarkPanelState());
    DW_MDIWindow* w = cm->getMDIWindow();
    if (!w || !doc || file.isEmpty())
        return FileFailed;
    // The wait cursor is restored right after saveAs, whatever its result.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    doc->setGraphicView(w->getView());
    const bool ok = doc->saveAs(file, DV2::FormatVXQ, true);
    QApplication::restoreOverrideCursor();
    if (!ok)
        return FileFailed;
    // The canvas manager is told the document's own filename after the save.
    cm->onFileSaved(w, doc->getFilename());
    return Ok;
}

int DW_VXCadSDK::clearDocument() {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NotFound;
    // The history names the entities that go: it goes with them.
    doc->clearHistory();
    doc->clear();
    redrawAll();
    return Ok;
}

QImage* DW_VXCadSDK::preview(const QString& name, int width, int height) {
    DV_Document* doc = currentDocument();
    if (!doc || width <= 0 || height <= 0)
        return nullptr;
    // A non-positive scope falls back to 100 units.
    const double scope = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    const double field = scope > 0.0 ? scope : 100.0;
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    // The selection changes as a side effect and stays: the named entity alone, none if it is not
    // found, or all with an empty name.
    if (!name.isEmpty()) {
        clearSelection(doc);
        if (DV_Entity* e = doc->findByName(name))
            e->setSelected(true);
    } else {
        DV_SelectionOps(doc, nullptr).selectAll(true);
    }
    {
        // The painter lives in this block and is ended before the pixmap is converted.
        DV_PainterQt painter(&pixmap);
        painter.setBackground(Qt::white);
        DV_StaticGraphicView view(width, height, &painter, DV_Vector(0, 0));
        view.setBackground(DV_Color(255, 255, 255));
        view.setContainer(doc);
        // Scope units map onto the image size: scope 100 and width 400 give 4 pixels per unit,
        // centered on the origin.
        view.setFactorX(width / field);
        view.setFactorY(height / field);
        view.centerX(0.0);
        view.centerY(0.0);
        double patternOffset = 0.0;
        view.drawEntity(&painter, doc, patternOffset);
        painter.end();
    }
    // The caller owns the new image; null comes only from no document or a non-positive size.
    return new QImage(pixmap.toImage().convertToFormat(QImage::Format_ARGB32));
}

int DW_VXCadSDK::getTextByName(const QString& name, QString& text) {
    DV_Entity* e = findEntity(name);
    if (!e)
        return NotFound;
    // The static cast relies on this type check; any hatch, text fill or not, answers through
    // boundaryTextString.
    if (e->entityType() == DV2::EntityMText) {
        text = static_cast<DV_MText*>(e)->getText();
        return Ok;
    }
    if (auto* h = dynamic_cast<DV_Hatch*>(e)) {
        text = h->boundaryTextString();
        return Ok;
    }
    return NotFound;
}

int DW_VXCadSDK::changeTextByName(const QString& name, const QString& text) {
    DV_Entity* e = findEntity(name);
    if (!e)
        return NotFound;
    if (auto* t = dynamic_cast<DV_MText*>(e)) {
        t->setText(text);
        t->update();
        redrawAll();
        return Ok;
    }
    if (auto* h = dynamic_cast<DV_Hatch*>(e)) {
        // A hatch that refuses the new boundary text gives NotFound.
        if (!h->setBoundaryText(text))
            return NotFound;
        h->update();
        redrawAll();
        return Ok;
    }
    return NotFound;
}

int DW_VXCadSDK::textResetSn(const QString& name) {
    DV_Entity* e = findEntity(name);
    // A null entity fails both casts, so a missing name gives NotFound; a hatch answers only when
    // it is a text fill, and no redraw follows.
    if (auto* t = dynamic_cast<DV_MText*>(e)) {
        t->resetSerialNumbers(true);
        t->update();
        return Ok;
    }
    auto* h = dynamic_cast<DV_Hatch*>(e);
    if (h && h->isTextFill()) {
        h->textResetSerialNumbers(true);
        h->update();
        return Ok;
    }
    return NotFound;
}
