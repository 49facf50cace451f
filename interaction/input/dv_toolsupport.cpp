/*
 * Thin wrappers that send a tool's prompts, messages and selection report to the interface object
 * of the dialog factory, and turn mouse events into drawing units through an optional graphic
 * view.
 */
#include "interaction/input/dv_toolsupport.h"

#include <QMouseEvent>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

namespace DV_ToolSupport {

DV_DialogFactoryInterface* ui() { return DV_DialogFactory::instance()->getFactoryObject(); }

void hints(const QString& left, const QString& right) { ui()->updateMouseWidget(left, right); }

void message(const QString& text) { ui()->commandMessage(text); }

void reportSelection(const DV_EntityContainer* container) {
    if (!container) return;
    ui()->updateSelectionWidget(int(container->countSelected(true)), container->selectedLength());
}

// A null event gives an invalid vector; without a view the local pixel position is returned as it
// is, so callers get screen units in that case.
DV_Vector mouseGraph(const DV_GraphicView* view, const QMouseEvent* e) {
    if (!e) return DV_Vector(false);
    const DV_Vector p(e->localPos().x(), e->localPos().y());
    return view ? view->screenToGraph(p) : p;
}

double toPixels(const DV_GraphicView* view, double length) {
    return view ? view->graphToScreenDX(length) : length;
}

void setCursor(DV_GraphicView* view, int cursor) {
    if (view) view->setMouseCursor(cursor);
}

int userLevel() { return DV_System::instance()->userLevel; }

} // namespace DV_ToolSupport
