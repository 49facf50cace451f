#pragma once
// The marking order and alignment tool. Lower and raise move the selection just before or
// just after a picked entity in the drawing's child order, which is the order the laser
// marks in; the alignment commands line up, centre, space or size the selection against
// the entity picked alone last (or the selection's box) at once.

#include "interaction/input/dv_previewactioninterface.h"

class DV_ActionOrder : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionOrder(DV_EntityContainer& container, DV_GraphicView& graphicView, int orderType);

    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    int getOrderType() const { return orderType; }
    // The alignment mode of an order type, -1 for lower and raise.
    static int alignMode(int orderType);

private:
    int orderType;
    DV_Entity* target = nullptr;
};
