// Canvas manager: singleton, accessors, action map and the view-wide commands.
#include "app/shell/canvas/dw_canvasmanager.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtDebug>

#include "app/shell/canvas/dw_mdiwindow.h"
#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_graphicview.h"

DW_CanvasManager* DW_CanvasManager::instance() {
    // Built on the first call and destroyed at program exit; it has no QObject parent.
    static DW_CanvasManager manager;
    return &manager;
}

DW_CanvasManager::DW_CanvasManager() : QObject(nullptr) {}

// Everything else belongs to the main window's object tree.
DW_CanvasManager::~DW_CanvasManager() = default;

DW_MDIWindow* DW_CanvasManager::getMDIWindow() const {
    if (!mdiAreaCAD) return nullptr;
    // Null before the MDI area exists, with no active sub-window, or when the active one is not a
    // drawing window.
    return qobject_cast<DW_MDIWindow*>(mdiAreaCAD->currentSubWindow());
}

DV_Document* DW_CanvasManager::getDocument() const {
    DW_MDIWindow* w = getMDIWindow();
    return w ? w->getDocument() : nullptr;
}

DV_Graphic* DW_CanvasManager::getGraphic() const {
    DV_Document* doc = getDocument();
    if (!doc) return nullptr;
    // The document may itself be the graphic; otherwise the graphic it belongs to is asked for.
    if (auto* g = dynamic_cast<DV_Graphic*>(doc)) return g;
    return doc->getGraphic();
}

PW_GraphicView* DW_CanvasManager::getGraphicView() const {
    DW_MDIWindow* w = getMDIWindow();
    return w ? w->getGraphicView() : nullptr;
}

void DW_CanvasManager::setUndoEnabled(bool enabled) {
    // The flag is stored even when no action is mapped yet. value() does not add the name to the
    // map, unlike getAction.
    undoEnabled = enabled;
    if (QAction* a = actionMap.value("EditUndo")) a->setEnabled(enabled);
}

void DW_CanvasManager::setRedoEnabled(bool enabled) {
    redoEnabled = enabled;
    if (QAction* a = actionMap.value("EditRedo")) a->setEnabled(enabled);
}

QAction* DW_CanvasManager::getAction(const QString& name) {
    // operator[] remembers an unknown name with a null action, as the callers expect.
    return actionMap[name];
}

void DW_CanvasManager::setAction(const QString& name, QAction* action) { actionMap[name] = action; }

// Snap lookups go through getAction, so an unknown snap name is added with a null action.
QAction* DW_CanvasManager::snapAction(const QString& name) { return getAction(name); }
QAction* DW_CanvasManager::getSnapCenterAction() { return snapAction("SnapCenter"); }
QAction* DW_CanvasManager::getSnapEndAction() { return snapAction("SnapEnd"); }
QAction* DW_CanvasManager::getSnapEntityAction() { return snapAction("SnapEntity"); }
QAction* DW_CanvasManager::getSnapGridAction() { return snapAction("SnapGrid"); }
QAction* DW_CanvasManager::getSnapIntersectionAction() { return snapAction("SnapIntersection"); }
QAction* DW_CanvasManager::getRestrictOrthogonalAction() { return snapAction("RestrictOrthogonal"); }
QAction* DW_CanvasManager::getExclusiveSnapAction() { return snapAction("ExclusiveSnapMode"); }

QList<DW_MDIWindow*> DW_CanvasManager::drawingWindows() const {
    QList<DW_MDIWindow*> out;
    if (!mdiAreaCAD) return out;
    for (QMdiSubWindow* s : mdiAreaCAD->subWindowList())
        if (auto* w = qobject_cast<DW_MDIWindow*>(s)) out << w;
    return out;
}

void DW_CanvasManager::redrawAll() {
    // Windows without a view are skipped.
    for (DW_MDIWindow* w : drawingWindows())
        if (DV_GraphicView* v = w->getView()) v->redraw(DV_GraphicView::RedrawAll);
}
