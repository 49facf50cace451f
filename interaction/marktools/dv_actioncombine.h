#pragma once
// One-shot tools that join the selection into one combined entity, or split the selected
// combined entities back into ordinary entities. Each does its whole job when it starts,
// inside one undo cycle, and finishes at once.

#include "interaction/input/dv_actioninterface.h"

class DV_ActionCombineAdd : public DV_ActionInterface {
    Q_OBJECT
public:
    // The action type this tool reports of itself.
    static constexpr int ownActionType = 208;

    DV_ActionCombineAdd(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionCombineAdd() override;

    void init(int status = 0) override;
    void trigger() override;
};

class DV_ActionCombineExplode : public DV_ActionInterface {
    Q_OBJECT
public:
    static constexpr int ownActionType = 209;

    DV_ActionCombineExplode(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionCombineExplode() override;

    void init(int status = 0) override;
    void trigger() override;
};
