#pragma once
// Tools that place marking-run steps (clock pauses, IO-control steps): one step per click or
// typed point, each in its own undo cycle, the new step alone selected. They stay active until
// the right button or the event handler ends them.

#include "interaction/input/dv_previewactioninterface.h"

class DV_Entity;

class DV_ActionDrawMarkStep : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionDrawMarkStep(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDrawMarkStep() override;

    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    // The location the next step goes to; invalid until a click or a typed point.
    const DV_Vector& getPoint() const { return point; }

protected:
    // A new step at p, parented to the tool's container but not yet added.
    virtual DV_Entity* createStep(const DV_Vector& p) = 0;
    // Context of the tool's translated texts.
    virtual const char* trContext() const = 0;

private:
    DV_Vector point{false};
};

class DV_ActionDrawClock : public DV_ActionDrawMarkStep {
    Q_OBJECT
public:
    static constexpr int newDelay = 10; // milliseconds given to every new clock step

    DV_ActionDrawClock(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    DV_Entity* createStep(const DV_Vector& p) override;
    const char* trContext() const override { return "DV_ActionDrawClock"; }
};

class DV_ActionDrawIOControl : public DV_ActionDrawMarkStep {
    Q_OBJECT
public:
    // kind: 0 wait for input, 1 set output, 2 one axis, 3 X and Y; anything else is taken as 0.
    DV_ActionDrawIOControl(DV_EntityContainer& container, DV_GraphicView& graphicView, int kind);

    int kind() const { return m_kind; }
    // The action type a tool of this kind reports (243 to 246).
    static int actionTypeOfKind(int kind);

protected:
    DV_Entity* createStep(const DV_Vector& p) override;
    const char* trContext() const override { return "DV_ActionDrawIOControl"; }

private:
    int m_kind = 0;
};
