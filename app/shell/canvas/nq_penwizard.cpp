/*
 * A dock that connects the three signals of a ColorWizard to the drawing of one MDI window. A
 * selection request selects every top-level entity whose pen colour matches. A change request
 * gives each selected entity the active pen in that colour and then deselects it. A double-click
 * sets the drawing's active pen colour. The window is held in a QPointer, so once that window is
 * destroyed every slot finds no drawing and does nothing.
 */
#include "app/shell/canvas/nq_penwizard.h"

#include <QFrame>
#include <QVBoxLayout>

#include "app/shell/canvas/dw_mdiwindow.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_graphicview.h"
#include "ui/widgets/colorwizard.h"

namespace {
// The active pen with a plain colour: neither by layer nor by block.
DV_Pen pwPenWithColour(DV_Graphic* g, const QColor& colour) {
    DV_Pen pen = g->getActivePen();
    // Only red, green and blue are copied, so the alpha of colour is dropped.
    pen.setColor(DV_Color(colour.red(), colour.green(), colour.blue()));
    return pen;
}
} // namespace

NQ_PenWizard::NQ_PenWizard(const QString& title, QWidget* parent) : QDockWidget(title, parent) {
    auto* frame = new QFrame(this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    wizard = new ColorWizard(frame);
    layout->addWidget(wizard);
    setWidget(frame);
    connect(wizard, &ColorWizard::requestingColorChange, this, &NQ_PenWizard::setColorForSelected);
    connect(wizard, &ColorWizard::requestingSelection, this, &NQ_PenWizard::selectByColor);
    connect(wizard, &ColorWizard::colorDoubleClicked, this, &NQ_PenWizard::setActivePenColor);
}

void NQ_PenWizard::setMDIWindow(DW_MDIWindow* w) { window = w; }

void NQ_PenWizard::selectByColor(QColor colour) {
    DV_Graphic* g = window ? window->getGraphic() : nullptr;
    if (!g) return;
    // Colours are compared by their "#rrggbb" names, so alpha plays no part. Entities that were
    // already selected stay selected, and nothing is deselected here.
    for (DV_Entity* e : g->getEntityList())
        if (e && e->getPen(true).getColor().name() == colour.name())
            e->setSelected(true);
    if (DV_GraphicView* v = window->getView()) v->redraw(DV_GraphicView::RedrawDrawing);
}

void NQ_PenWizard::setColorForSelected(QColor colour) {
    DV_Graphic* g = window ? window->getGraphic() : nullptr;
    if (!g) return;
    const DV_Pen pen = pwPenWithColour(g, colour);
    for (DV_Entity* e : g->getEntityList()) {
        if (e && e->isSelected()) {
            // Each selected entity gets the whole active pen, so its width and line type change
            // too, not just its colour.
            e->setPen(pen);
            e->setSelected(false);
        }
    }
    if (DV_GraphicView* v = window->getView()) v->redraw(DV_GraphicView::RedrawDrawing);
}

void NQ_PenWizard::setActivePenColor(QColor colour) {
    DV_Graphic* g = window ? window->getGraphic() : nullptr;
    if (!g) return;
    // Only the active pen changes; existing entities keep their pens and the view is not redrawn.
    g->setActivePen(pwPenWithColour(g, colour));
}
