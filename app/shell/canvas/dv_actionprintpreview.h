#pragma once
// Idle tool of a print-preview window: dragging with the left button moves the drawing on
// the paper (the paper's insertion base), so the printed page shows it where it was dropped.

#include "engine/base/dv_vector.h"
#include "interaction/input/dv_actioninterface.h"

class DV_ActionPrintPreview : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionPrintPreview(DV_EntityContainer& document, DV_GraphicView& graphicView);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    // Moves the drawing on the paper by a drawing-unit offset.
    void moveOnPaper(const DV_Vector& offset);

private:
    DV_Vector last{false};
};
