#pragma once
// Adds to the selection every direct child of the container that carries the laser pen of
// the first selected child, so that all objects of one pen can be edited together. Runs once
// when it starts and finishes at once; nothing is deselected and nothing goes to undo.

#include "interaction/input/dv_actioninterface.h"

class DV_ActionSelectSamePennum : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectSamePennum(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionSelectSamePennum() override;

    void init(int status = 0) override;
    void trigger() override;
};
