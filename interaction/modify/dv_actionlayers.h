/*
 * Declares the layer tools. Add, Edit, FreezeAll, LockAll, Remove and the toggle base all derive
 * from DV_ActionLayersImmediate, share its init and override only trigger. The four toggle classes
 * at the end only hand a name and a Flag value to the toggle base.
 */
#pragma once
// Layer tools: add, edit and remove layers through their dialogs, freeze or lock all, and
// toggle the visibility, lock, print or construction flag of the chosen layers.

#include "interaction/input/dv_actioninterface.h"

class DV_Layer;

class DV_ActionLayersImmediate : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionLayersImmediate(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
};

class DV_ActionLayersAdd : public DV_ActionLayersImmediate {
    Q_OBJECT
public:
    DV_ActionLayersAdd(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionLayersEdit : public DV_ActionLayersImmediate {
    Q_OBJECT
public:
    DV_ActionLayersEdit(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionLayersFreezeAll : public DV_ActionLayersImmediate {
    Q_OBJECT
public:
    DV_ActionLayersFreezeAll(bool freeze, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;

private:
    // Passed as is to the drawing's freeze-all call.
    bool freeze;
};

class DV_ActionLayersLockAll : public DV_ActionLayersImmediate {
    Q_OBJECT
public:
    DV_ActionLayersLockAll(bool lock, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;

private:
    // Passed as is to the drawing's lock-all call; when true, the selection is cleared first.
    bool lock;
};

class DV_ActionLayersRemove : public DV_ActionLayersImmediate {
    Q_OBJECT
public:
    DV_ActionLayersRemove(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

// The four toggles differ only in the flag they switch and what they redraw.
class DV_ActionLayersToggle : public DV_ActionLayersImmediate {
    Q_OBJECT
public:
    // The value order is also the index into trigger's trace texts, so a new flag needs a text
    // there too.
    enum Flag { View, Lock, Print, Construction };
    DV_ActionLayersToggle(const char* name, Flag flag, DV_EntityContainer& container, DV_GraphicView& graphicView,
                          DV_Layer* layer);
    void trigger() override;

private:
    Flag flag;
    // The fallback layer, used only when no layer is both bulk-editable and marked; it may be
    // null.
    DV_Layer* layer;
};

class DV_ActionLayersToggleView : public DV_ActionLayersToggle {
    Q_OBJECT
public:
    DV_ActionLayersToggleView(DV_EntityContainer& container, DV_GraphicView& graphicView, DV_Layer* layer);
};

class DV_ActionLayersToggleLock : public DV_ActionLayersToggle {
    Q_OBJECT
public:
    DV_ActionLayersToggleLock(DV_EntityContainer& container, DV_GraphicView& graphicView, DV_Layer* layer);
};

class DV_ActionLayersTogglePrint : public DV_ActionLayersToggle {
    Q_OBJECT
public:
    DV_ActionLayersTogglePrint(DV_EntityContainer& container, DV_GraphicView& graphicView, DV_Layer* layer);
};

class NQ_ActionLayersToggleConstruction : public DV_ActionLayersToggle {
    Q_OBJECT
public:
    NQ_ActionLayersToggleConstruction(DV_EntityContainer& container, DV_GraphicView& graphicView, DV_Layer* layer);
};
