/*
 * Lets the user drag the drawing across the paper in a print-preview window. A left press records
 * the point, each move with the left button held adds the step since the last point to the paper
 * insertion base and redraws, and the release ends the drag. last is valid only while a drag runs.
 */
#include "app/shell/canvas/dv_actionprintpreview.h"

#include <QMouseEvent>

#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryinterface.h"
#include "interaction/view/dv_graphicview.h"

DV_ActionPrintPreview::DV_ActionPrintPreview(DV_EntityContainer& document, DV_GraphicView& graphicView)
    : DV_ActionInterface("Print Preview", document, graphicView) {
    setActionType(DV2::ActionDefault); // an idle tool: it is never finished by the view
}

void DV_ActionPrintPreview::moveOnPaper(const DV_Vector& offset) {
    DV_Graphic* g = container ? container->getGraphic() : nullptr;
    if (!g)
        return;
    // Steps add up: the base is moved by each offset, not set to an absolute point.
    g->setPaperInsertionBase(g->getPaperInsertionBase() + offset);
    if (graphicView)
        graphicView->redraw(0xffff);
}

void DV_ActionPrintPreview::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        last = snapFree(e);
}

void DV_ActionPrintPreview::mouseMoveEvent(QMouseEvent* e) {
    // A move without an earlier left press in this tool does nothing.
    if (!last.valid || !(e->buttons() & Qt::LeftButton))
        return;
    const DV_Vector now = snapFree(e);
    // With last at (10,10) and the cursor at (12,7) the base moves by (2,-3); last then becomes
    // (12,7), so the next move adds only the new step.
    moveOnPaper(now - last);
    last = now;
}

void DV_ActionPrintPreview::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        last = DV_Vector(false);
}

void DV_ActionPrintPreview::updateMouseButtonHints() {
    DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(tr("Move the drawing on the paper"),
                                                                        QString());
}

void DV_ActionPrintPreview::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(10);
}
