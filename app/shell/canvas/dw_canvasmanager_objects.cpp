// The object list and property panel link of the canvas manager: refreshes both panels from
// the active drawing, names unnamed entities, and carries out the edits the panels report.

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_selectionops.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_graphicview.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/objects/dv_screw.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/base/dv_math.h"
#include "ui/widgets/pw_objectproperty.h"

namespace {
// Refreshes of the object list closer together than this are merged into one deferred refresh.
constexpr qint64 objectListMinIntervalMs = 100;
// At most one timer with this object name exists among the manager's children; findChild locates
// it both here and in isObjectListUpdatePending.
const char* const deferTimerName = "objectListDeferTimer";

// The first not-undone direct child with the id, in child order.
DV_Entity* firstMatch(DV_EntityContainer* c, int entityId) {
    // With duplicate ids the earliest not-undone child wins. A null container or no match gives
    // null.
    if (!c)
        return nullptr;
    for (DV_Entity* e : *c)
        if (e && !e->isUndone() && e->getEntityId() == entityId)
            return e;
    return nullptr;
}

// Replaces e by a changed copy in one undo cycle, so that the list's edits can be undone like
// any other edit. With reorder the copy goes in front of before (null: last).
DV_Entity* replaceUndoable(DV_Document* doc, DV_Entity* e, const std::function<void(DV_Entity*)>& change,
                           bool reorder = false, DV_Entity* before = nullptr) {
    if (!doc || !e)
        return nullptr;
    // The change is made on the clone before anything enters the drawing, so a clone that fails
    // leaves the drawing and the undo history untouched.
    DV_Entity* c = e->clone();
    if (!c)
        return nullptr;
    DV_UndoScope scope(doc, true);
    change(c);
    // The original is undone and deselected, not deleted. Adding it and the clone to one scope
    // makes a single undo step bring the original back and hide the clone.
    if (!e->DV_Undoable::isUndone())
        e->changeUndoState();
    e->setSelected(false);
    scope.addUndoable(e);
    c->setParent(doc);
    doc->addEntity(c);
    // Without reorder the clone stays where addEntity put it; with it, the clone goes in front of
    // before, or last when before is null.
    if (reorder)
        doc->moveEntity(c, before);
    c->update();
    scope.addUndoable(c);
    doc->setModified(true);
    return c;
}

void markModifiedIfNamed(DV_Document* doc) {
    // Untitled drawings are never flagged, and an already modified one is not flagged again.
    if (doc && !doc->getFilename().isEmpty() && !doc->isModified())
        doc->setModified(true);
}
} // namespace

QString DW_CanvasManager::defaultEntityName(DV_Entity* e) {
    if (!e)
        return QString();
    // Most types are numbered by getEntityId, but texts use getId, and a text-fill hatch uses its
    // boundary text's getId. A line with entity id 7 becomes "Line7" before translation.
    const qlonglong id = qlonglong(e->getEntityId());
    auto name = [](const char* pattern, qlonglong n) {
        // A field width of 0 means no padding, so the number is written in base 10 at its natural
        // length.
        return DW_CanvasManager::tr(pattern).arg(n, 0, 10, QChar(' '));
    };
    switch (e->entityType()) {
    case DV2::EntityInsert:
        return name("Group%1", id);
    case DV2::EntityPoint:
        return name("Point%1", id);
    case DV2::EntityLine:
        return name("Line%1", id);
    case DV2::EntityCombine:
        return name("Combine%1", id);
    case DV2::EntityScalePlate:
        return name("ScalePlate%1", id);
    case DV2::EntityScrew:
        return name("Screw%1", id);
    case DV2::EntityPolyline:
        return name(static_cast<DV_Polyline*>(e)->isRectangle() ? "Rectangle%1" : "Polygon%1", id);
    case DV2::EntityArc:
        return name("Arc%1", id);
    case DV2::EntityCircle:
        return name("Circle%1", id);
    case DV2::EntityEllipse:
        return name("Ellipse%1", id);
    case DV2::EntityMText:
        return name("Text%1", qlonglong(e->getId()));
    case DV2::EntityHatch: {
        auto* h = static_cast<DV_Hatch*>(e);
        if (h->isTextFill())
            if (DV_MText* t = h->boundaryMText())
                return name("Text%1", qlonglong(t->getId()));
        return name("Hatch%1", id);
    }
    case DV2::EntityImage:
        return name("Image%1", id);
    case DV2::EntitySpline:
        return name("Spline%1", id);
    case DV2::EntitySplinePoints:
        return name("SplinePoints%1", id);
    case DV2::EntityClock:
        return name("Delayer%1", id);
    case DV2::EntityIOControl:
        // Only control types 0 to 3 have a name. Any other type gives an empty string, which
        // leaves the entity unnamed.
        switch (static_cast<DV_IOControl*>(e)->controlType()) {
        case 0:
            return name("DI%1", id);
        case 1:
            return name("DO%1", id);
        case 2:
            return name("Axis%1", id);
        case 3:
            return name("AxisXY%1", id);
        default:
            return QString();
        }
    case DV2::EntityLuoxuanxian:
        return name("Screwalien%1", id);
    case DV2::EntityMultiArc:
        return name("MultiArc%1", id);
    default:
        // An empty result makes onObjectListUpdate leave the name empty.
        return QString();
    }
}

bool DW_CanvasManager::isObjectListUpdatePending() const {
    // The refresh counts as pending only while the deferred timer exists and is running.
    auto* t = findChild<QTimer*>(deferTimerName);
    return t && t->isActive();
}

void DW_CanvasManager::onObjectListUpdate(bool showInterface) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 since = now - lastObjectListUpdate;
    // If the clock went backwards, since is negative and a full refresh runs at once. For example,
    // last refresh at 1000 ms and a call at 1040 ms gives since 40, so the timer is started for 60
    // ms.
    if (since >= 0 && since < objectListMinIntervalMs) {
        // Too soon after the last refresh: run once when the interval has passed, so the last
        // change is always shown.
        auto* t = findChild<QTimer*>(deferTimerName);
        if (!t) {
            t = new QTimer(this);
            t->setObjectName(deferTimerName);
            t->setSingleShot(true);
            connect(t, &QTimer::timeout, this, [this, t] {
                // The stored flag is cleared before the refresh runs, so the next deferral starts
                // from false.
                const bool show = t->property("showInterface").toBool();
                t->setProperty("showInterface", false);
                onObjectListUpdate(show);
            });
        }
        DV_DEBUG::instance()->printDebug("DW_CanvasManager::onObjectListUpdate deferred");
        // showInterface is only ever raised while waiting, so if any merged call asked for the
        // interface, the deferred refresh shows it.
        if (showInterface)
            t->setProperty("showInterface", true);
        // A running timer is not restarted: a call at 1070 ms in the example still fires at 1100
        // ms, not later.
        if (!t->isActive())
            t->start(int(objectListMinIntervalMs - since));
        return;
    }
    // A full refresh makes any waiting deferred one unnecessary, so it is stopped.
    if (auto* t = findChild<QTimer*>(deferTimerName))
        t->stop();
    lastObjectListUpdate = now;
    DW_UIManager* ui = DW_UIManager::instance();
    // This runs before the drawing check, so it happens on every refresh, even with no drawing
    // open.
    ui->checkLaserFrenqcy();
    DV_Document* doc = getDocument();
    if (!doc) {
        // Without a drawing the list must not keep pointers into a closed one.
        ui->setObjectListDocument(nullptr);
        ui->setPropertyEntity(nullptr);
        ui->hideAllPropertyGroups();
        // Nor the values of an object of a closed drawing.
        ui->setPropertyGeometry(0, 0, 0, 0, true);
        return;
    }
    QElapsedTimer timer;
    timer.start();
    ui->setObjectListDocument(doc);
    std::vector<DV_Entity*> entities;
    std::vector<int> selected, unselected;
    QList<DV_Entity*> selection;
    // index counts only entities that are not undone, so the selected and unselected numbers are
    // positions in entities, not in the drawing. With children A, B (undone), C and C selected,
    // selected is {1}.
    int index = 0;
    for (DV_Entity* e : *doc) {
        if (!e || e->isUndone())
            continue;
        entities.push_back(e);
        if (e->isSelected()) {
            selection << e;
            selected.push_back(index);
        } else {
            unselected.push_back(index);
        }
        // Default names are written into unnamed entities during the refresh itself, without
        // marking the drawing modified.
        if (e->getName().isEmpty()) {
            const QString n = defaultEntityName(e);
            if (!n.isEmpty())
                e->setName(n);
        }
        ++index;
    }
    ui->setObjectListEntities(entities);
    ui->syncObjectListSelection(selected, unselected);
    onObjectPropertyShow(selection, showInterface);
    const qint64 cost = timer.elapsed();
    // Only refreshes that take at least 101 ms are logged.
    if (cost >= 101)
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "onObjectListUpdate process cost: %lld ms(%d entity)",
                                    static_cast<long long>(cost), int(entities.size()));
}

void DW_CanvasManager::onObjectPropertyShow(QList<DV_Entity*> entities, bool showInterface) {
    showObjectProperties(entities, showInterface);
    // The pen panel follows the (last) selected object's pen.
    if (entities.isEmpty() || !entities.last())
        return;
    // The pen index is read as a signed 8-bit value, so a stored 200 becomes -56 and fails the
    // range check. Only the last entity in the list decides the pen panel.
    const int pen = static_cast<std::int8_t>(entities.last()->penIndex());
    if (pen >= 0 && pen < DV_System::penCount())
        DW_UIManager::instance()->onPenItemChanged(pen);
}

void DW_CanvasManager::showObjectProperties(const QList<DV_Entity*>& entities, bool showInterface) {
    DW_UIManager* ui = DW_UIManager::instance();
    // Every page is hidden first. Each early return below leaves them hidden, and only the page of
    // a single usable entity is shown again.
    ui->hideAllPropertyGroups();
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    if (!view || !view->getContainer())
        return;
    if (entities.size() != 1) {
        // None or several: position and size are not edited from the panel.
        ui->setPropertyGeometry(0, 0, 0, 0, true);
        return;
    }
    DV_Entity* e = entities.first();
    // A hidden or undone single entity returns without resetting the geometry fields, unlike the
    // several-entities and locked cases.
    if (!e || e->isUndone() || !e->isVisible())
        return;
    if (e->isLocked()) {
        ui->setPropertyGeometry(0, 0, 0, 0, true);
        return;
    }
    ui->setPropertyEntity(e);
    PW_ObjectProperty* panel = ui->objectProperty();
    const DV2::EntityType type = e->entityType();
    if (type == DV2::EntityClock || type == DV2::EntityIOControl) {
        // A step shows where it stands, as a 5 x 5 mark.
        const DV_Vector c = e->centerPoint();
        ui->setPropertyGeometry(c.x, c.y, 5, 5, false);
    } else {
        const DV_Vector c = e->centerPoint();
        const DV_Vector s = e->getSize();
        ui->setPropertyGeometry(c.x, c.y, s.x, s.y, false);
    }
    if (!panel)
        return;
    switch (type) {
    case DV2::EntityLine: {
        const DV_LineData& d = static_cast<DV_Line*>(e)->getData();
        panel->setLinePageHidden(false);
        panel->setLinePoints(d.startpoint.x, d.startpoint.y, d.endpoint.x, d.endpoint.y);
        break;
    }
    case DV2::EntityScalePlate:
        panel->setScalePlatePageHidden(false);
        break;
    case DV2::EntityScrew:
        panel->setScrewPageHidden(false);
        panel->setScrewValues(static_cast<DV_Screw*>(e)->data());
        break;
    case DV2::EntityPolyline: {
        auto* p = static_cast<DV_Polyline*>(e);
        if (p->isRectangle()) {
            panel->setFilletPageHidden(false);
            panel->setFilletRadii(p->cornerValue(0), p->cornerValue(1), p->cornerValue(2), p->cornerValue(3));
        }
        break;
    }
    case DV2::EntityArc: {
        auto* a = static_cast<DV_Arc*>(e);
        panel->setCirclePageHidden(false);
        // Arc angles are converted from radians to degrees here, while the circle values below are
        // passed as stored.
        panel->setCircleValues(a->getRadius(), DV_Math::rad2deg(a->getStartAngle()), DV_Math::rad2deg(a->getEndAngle()),
                               a->isReversed() ? 1 : 0);
        break;
    }
    case DV2::EntityCircle: {
        const DV_CircleData& d = static_cast<DV_Circle*>(e)->getData();
        panel->setCirclePageHidden(false);
        panel->setCircleValues(d.radius, d.startAngle, d.sweepAngle, d.direction);
        break;
    }
    case DV2::EntityMText:
    case DV2::EntityHatch: {
        DV_MText* t = nullptr;
        if (type == DV2::EntityMText) {
            t = static_cast<DV_MText*>(e);
        } else if (static_cast<DV_Hatch*>(e)->isTextFill()) {
            t = static_cast<DV_Hatch*>(e)->boundaryMText();
        } else if (showInterface) {
            if (QAction* hatch = getAction("DrawHatch"))
                hatch->trigger();
        }
        if (!t)
            break;
        panel->setTextPageHidden(false);
        panel->setTextPage(t->getData(), t->isVariableTextEnabled(), t->variableTextItems());
        if (showInterface)
            panel->showTextConfigDlg(t->getStyle());
        break;
    }
    case DV2::EntityImage:
        panel->setImagePageHidden(false);
        if (showInterface)
            panel->onEditBitmapDlg();
        break;
    case DV2::EntityClock:
        panel->setClockPageHidden(false);
        panel->setClockDelay(static_cast<DV_Clock*>(e)->delay());
        break;
    case DV2::EntityIOControl:
        panel->setIOControlPageHidden(false);
        break;
    case DV2::EntityMultiArc: {
        const DV_MultiArcData& d = static_cast<DV_MultiArc*>(e)->getData();
        panel->setMultiArcPageHidden(false);
        // The panel is given the sweep, end minus start, not the end angle: start 30 and end 120
        // gives 90.
        panel->setMultiArcValues(d.radius, d.startAngle, d.endAngle - d.startAngle, d.reversed, d.segmented,
                                 d.segmentCount, d.segmentAngle, d.radialLines);
        break;
    }
    default:
        break;
    }
}

void DW_CanvasManager::onSelectedObjectUpdate(QList<DV_Entity*> entities) {
    if (entities.isEmpty())
        return;
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* container = view ? view->getContainer() : nullptr;
    // Selections reported for a list that shows a different drawing are ignored.
    if (!container || DW_UIManager::instance()->objectListDocument() != container)
        return;
    // The list may hold pointers the drawing no longer has: act only on current children.
    QList<DV_Entity*> live;
    for (DV_Entity* e : entities)
        if (e && std::find(container->begin(), container->end(), e) != container->end() && !e->isUndone())
            live << e;
    if (live.isEmpty())
        return;
    DV_SelectionOps ops(container, view);
    // Everything is deselected first, so the drawing's selection ends up exactly as the list's
    // live entries.
    ops.selectAll(false);
    for (DV_Entity* e : live)
        ops.selectSingle(e);
    // The property panel is refreshed without showing its dialogs, using the filtered list.
    onObjectPropertyShow(live, false);
}

void DW_CanvasManager::onObjectVisibleChanged(int entityid, bool visibel) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::onObjectVisibleChanged entityid:%d visibel:%d",
                                     entityid, int(visibel));
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_Document* doc = w ? w->getDocument() : nullptr;
    DV_Entity* e = firstMatch(doc, entityid);
    if (!view || !e || e->isVisible() == visibel)
        return;
    const bool selected = e->isSelected();
    // Hiding also deselects the copy, and showing again restores the selection the entity had
    // before.
    replaceUndoable(doc, e, [&](DV_Entity* c) {
        c->setVisible(visibel);
        // A hidden entity cannot stay selected.
        c->setSelected(visibel && selected);
    });
    view->redraw(DV_GraphicView::RedrawAll);
    onObjectListUpdate(false);
}

void DW_CanvasManager::onObjectLockChanged(int entityid, bool lock) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::onObjectLockChanged");
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_Document* doc = w ? w->getDocument() : nullptr;
    DV_Entity* e = firstMatch(doc, entityid);
    // A request for the state the entity already has returns early, so it adds no undo step.
    if (!view || !e || e->isLocked() == lock)
        return;
    const bool selected = e->isSelected();
    replaceUndoable(doc, e, [&](DV_Entity* c) {
        c->setLocked(lock);
        c->setSelected(selected);
    });
    view->redraw(DV_GraphicView::RedrawAll);
    onObjectListUpdate(false);
}

void DW_CanvasManager::onObjectOrderChanged(int entityid, int beforeId) {
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_Document* doc = w ? w->getDocument() : nullptr;
    DV_Entity* e = firstMatch(doc, entityid);
    // A negative beforeId moves the entity to the end. An id that is given but not found cancels
    // the move, as does placing an entity before itself.
    DV_Entity* before = beforeId < 0 ? nullptr : firstMatch(doc, beforeId);
    if (!view || !e || e == before || (beforeId >= 0 && !before))
        return;
    // The clone is deselected in the change, and the loop below deselects every other child.
    replaceUndoable(doc, e, [](DV_Entity* c) { c->setSelected(false); }, true, before);
    // After a move nothing stays selected in the drawing.
    for (DV_Entity* child : *doc)
        if (child)
            child->setSelected(false);
    view->redraw(DV_GraphicView::RedrawAll);
    onObjectListUpdate(false);
}

void DW_CanvasManager::onObjectNameChanged(int entityid, QString name) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::onObjectNameChanged");
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    // findByEntityId is used here, not firstMatch. The rename is set directly on the entity,
    // without the undo cycle the other list edits use.
    DV_Entity* e = c ? c->findByEntityId(entityid) : nullptr;
    if (!e)
        return;
    e->setName(name);
    if (e->entityType() == DV2::EntityHatch) {
        auto* h = static_cast<DV_Hatch*>(e);
        // A text-fill hatch passes its new name to its boundary text, so defaultEntityName and the
        // list show the same name.
        if (h->isTextFill())
            if (DV_MText* t = h->boundaryMText())
                t->setName(name);
    }
    // w is not null here, because c could only be found through it.
    markModifiedIfNamed(w->getDocument());
}

void DW_CanvasManager::onSelectdEntityPenChanged(int pennum) {
    DV_Document* doc = getDocument();
    // The range is checked against DV_Entity::penCount, while onObjectPropertyShow checks against
    // DV_System::penCount.
    if (!doc || pennum < 0 || pennum >= DV_Entity::penCount)
        return;
    bool changed = false;
    for (DV_Entity* e : *doc) {
        // Locked, undone and unselected entities keep their pens. The change is made in place and
        // gets no undo step.
        if (e && !e->isUndone() && e->isSelected() && !e->isLocked()) {
            e->setPenIndex(pennum);
            changed = true;
        }
    }
    if (!changed)
        return;
    markModifiedIfNamed(doc);
    redrawAll();
    onObjectListUpdate(false);
}

namespace {
// Selects only e in its container and returns a modification on it (with undo).
bool selectOnly(DV_EntityContainer* c, DV_GraphicView* view, DV_Entity* e) {
    // The result tells whether e ended up as the only selection. A locked or null entity is
    // refused before any selection changes.
    if (!c || !e || e->isLocked())
        return false;
    DV_SelectionOps ops(c, view);
    ops.selectAll(false);
    ops.selectSingle(e);
    return e->isSelected();
}
} // namespace

void DW_CanvasManager::onObjectPositionChanged(int entityid, double x, double y) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::onObjectPositionChanged entityid:%d x:%f y:%f",
                                     entityid, x, y);
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    DV_Entity* e = firstMatch(c, entityid);
    if (!selectOnly(c, view, e))
        return;
    DV_MoveData data;
    data.number = 0;
    // The offset takes the entity's centre to the requested point: centre (10, 5) and request (30,
    // 5) give a move of (20, 0).
    data.offset = DV_Vector(x, y) - e->centerPoint();
    DV_Modification(c, view, true).move(data);
    redrawAll();
    onObjectListUpdate(false);
}

void DW_CanvasManager::onObjectSizeChanged(int entityid, double x, double y) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::onObjectSizeChanged entityid:%d width:%f height:%f",
                                     entityid, x, y);
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    DV_Entity* e = firstMatch(c, entityid);
    // Sizes that are zero or negative are rejected before the selection is touched.
    if (!e || x <= 0.0 || y <= 0.0)
        return;
    const DV_Vector size = e->getSize();
    // A dimension no larger than the fine tolerance keeps a factor of 1, so the division by a
    // near-zero size is avoided.
    double fx = size.x > DV_Tolerance::Fine ? x / size.x : 1.0;
    double fy = size.y > DV_Tolerance::Fine ? y / size.y : 1.0;
    if (DV_System::instance()->getLaserParam("bililocked", "enable") == "1") {
        // Ratio locked: the dimension that changed sets both factors.
        const double f = std::abs(fx - 1.0) >= std::abs(fy - 1.0) ? fx : fy;
        fx = fy = f;
    }
    if (!selectOnly(c, view, e))
        return;
    DV_ScaleData data;
    data.number = 0;
    // Scaling about the centre keeps the entity's centre in place.
    data.referencePoint = e->centerPoint();
    data.factor = DV_Vector(fx, fy);
    DV_Modification(c, view, true).scale(data);
    redrawAll();
    onObjectListUpdate(false);
}

void DW_CanvasManager::onObjectLinePositionChanged(int entityid, double x1, double y1, double x2, double y2) {
    DV_DEBUG::instance()->printDebug(
        "DW_CanvasManager::onObjectLinePositionChanged entityid:%d x1:%lf y1:%lf x2:%lf y2:%lf", entityid, x1,
        y1, x2, y2);
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    DV_Entity* e = firstMatch(c, entityid);
    if (!e || e->entityType() != DV2::EntityLine || !selectOnly(c, view, e))
        return;
    // A copy of the line's data is taken before the first move, because the end point's old
    // position must come from the line as it was.
    const DV_LineData d = static_cast<DV_Line*>(e)->getData();
    DV_Modification m(c, view, true);
    // Each point moves by the difference from its old position: a start point of (0, 0) and x1, y1
    // of (2, 3) give a move of (2, 3).
    DV_MoveRefData start{d.startpoint, DV_Vector(x1, y1) - d.startpoint};
    m.moveRef(start);
    // moveRef replaces the line by a new one; the end point moves on the selected replacement.
    DV_MoveRefData end{d.endpoint, DV_Vector(x2, y2) - d.endpoint};
    DV_Modification(c, view, true).moveRef(end);
    redrawAll();
    onObjectListUpdate(false);
}

void DW_CanvasManager::onObjectDiameterChanged(int, double) {}

void DW_CanvasManager::onObjectBiliStateChanged(int, int) {
    // Only the list is refreshed; the state itself is not changed here.
    onObjectListUpdate(false);
}

void DW_CanvasManager::onObjectAttriChanged() {
    DW_MDIWindow* w = getMDIWindow();
    if (DV_GraphicView* view = w ? w->getView() : nullptr)
        view->redraw(DV_GraphicView::RedrawAll);
    onObjectListUpdate(false);
}

void DW_CanvasManager::objectAttriChanged() {
    onObjectAttriChanged();
}

void DW_CanvasManager::nodeEditMode(bool on) {
    slotNodeEditMode(on);
}
void DW_CanvasManager::deNodeEditMode(bool on) {
    slotDeNodeEditMode(on);
}
void DW_CanvasManager::changeNodeEditMode(QAction* action) {
    slotChangeNodeEditMode(action);
}

void DW_CanvasManager::slotNodeEditMode(bool) {
    DV_Graphic* g = getGraphic();
    if (!g)
        return;
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotNodeEditMode()");
    // The node edit and kill-all actions are set as opposite states, so only one appears checked.
    g->setNodeEditMode(true);
    if (QAction* a = actionMap.value("NodeEditMode"))
        a->setChecked(true);
    if (QAction* a = actionMap.value("EditKillAllActions"))
        a->setChecked(false);
    redrawAll();
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotNodeEditMode() OK");
}

void DW_CanvasManager::slotDeNodeEditMode(bool) {
    DV_Graphic* g = getGraphic();
    if (!g)
        return;
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotDeNodeEditMode()");
    g->setNodeEditMode(false);
    if (QAction* a = actionMap.value("EditKillAllActions"))
        a->setChecked(true);
    if (QAction* a = actionMap.value("NodeEditMode"))
        a->setChecked(false);
    // Leaving node edit mode also refreshes the grids before the redraw, which entering it does
    // not do.
    updateGrids();
    redrawAll();
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotDeNodeEditMode() OK");
}

void DW_CanvasManager::slotChangeNodeEditMode(QAction* action) {
    DV_Graphic* g = getGraphic();
    if (!g || !action)
        return;
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotChangeNodeEditMode()");
    // Any other action leaves the mode unchanged, but the view is still redrawn.
    if (action == actionMap.value("EditKillAllActions"))
        g->setNodeEditMode(false);
    else if (action == actionMap.value("NodeEditMode"))
        g->setNodeEditMode(true);
    redrawAll();
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotChangeNodeEditMode() OK");
}

bool DW_CanvasManager::hasStepEntities() const {
    DV_Document* doc = getDocument();
    if (!doc)
        return false;
    for (DV_Entity* e : *doc) {
        if (!e || e->isUndone() || !e->isVisible())
            continue;
        // Only visible, not-undone clock or IO control entities count as steps.
        if (e->entityType() == DV2::EntityClock || e->entityType() == DV2::EntityIOControl)
            return true;
    }
    return false;
}

void DW_CanvasManager::onObjectCornerBulgeChanged(int entityid, int tl, int tr, int bl, int br) {
    DV_DEBUG::instance()->printDebug(
        "DW_CanvasManager::onObjectCornerBulgeChanged entityid:%d tl:%d tr:%d bl:%d br:%d", entityid, tl, tr,
        bl, br);
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    DV_Entity* e = firstMatch(c, entityid);
    // The rounding works on the selection, so e has to become the only selected entity first; a
    // locked entity is refused.
    if (!selectOnly(c, view, e))
        return;
    DV_CornerRoundData data;
    // The four values go into corner[0] to corner[3] in the order tl, tr, bl, br.
    data.corner[0] = tl;
    data.corner[1] = tr;
    data.corner[2] = bl;
    data.corner[3] = br;
    DV_Modification(c, view, true).rectRound(data);
    redrawAll();
    onObjectListUpdate(false);
}
