#pragma once
// The small engine behind the selection tools: select all, invert, single, connected chain,
// crossed by a line and window. Built on the stack over one container and the view to
// refresh; owns nothing.

class DV_AtomicEntity;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_ViewPort;
class DV_Vector;

class DV_SelectionOps {
public:
    DV_SelectionOps(DV_EntityContainer* container, DV_ViewPort* graphicView);

    // Every visible child, locked ones included.
    void selectAll(bool select = true);
    void invertSelection();
    // Toggles one unlocked entity.
    void selectSingle(DV_Entity* e);
    // The chain of atomic entities joined end to end with e takes e's new state.
    void selectConnected(DV_AtomicEntity* e);
    // Children crossed by the segment from v1 to v2 get the state select.
    void selectCrossedByLine(const DV_Vector& v1, const DV_Vector& v2, bool select);
    void selectInWindow(const DV_Vector& v1, const DV_Vector& v2, bool select, bool cross);

private:
    void redraw() const;
    // Erases e, sets its state, draws it again.
    void refresh(DV_Entity* e, bool select) const;

    DV_EntityContainer* container = nullptr;
    DV_Graphic* graphic = nullptr;
    DV_ViewPort* graphicView = nullptr;
};
