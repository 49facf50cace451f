/*
 * Declares the input hub of a view. It holds a list of running tools, one default tool and the
 * QAction that started the current tool. It also records whether typed coordinate input is
 * accepted and where the relative zero point is. enterEvent and leaveEvent only forward to the
 * mouse enter and leave handlers.
 */
#pragma once
// Routes a view's mouse, key and typed input to the running tool; keeps the stack of
// running tools and the idle tool, resumes the tool beneath and deletes finished ones.

#include <QList>
#include <QObject>

#include "engine/base/dv_vector.h"

class DV_ActionInterface;
class DV_CommandEvent;
class DV_GraphicView;
struct DV_SnapMode;
class QAction;
class QKeyEvent;
class QMouseEvent;

class DV_EventHandler : public QObject {
    Q_OBJECT
public:
    explicit DV_EventHandler(QObject* parent = nullptr);
    ~DV_EventHandler() override;

    void back();
    void enter();

    void mousePressEvent(QMouseEvent* e);
    void mouseReleaseEvent(QMouseEvent* e);
    void mouseDoubleClickEvent(QMouseEvent* e);
    void mouseMoveEvent(QMouseEvent* e);
    void mouseLeaveEvent();
    void mouseEnterEvent();
    void enterEvent() { mouseEnterEvent(); }
    void leaveEvent() { mouseLeaveEvent(); }
    void keyPressEvent(QKeyEvent* e);
    void keyReleaseEvent(QKeyEvent* e);

    void commandEvent(DV_CommandEvent* e);
    void enableCoordinateInput();
    void disableCoordinateInput();
    bool isCoordinateInputEnabled() const { return coordinateInputEnabled; }

    void setDefaultAction(DV_ActionInterface* action);
    DV_ActionInterface* getDefaultAction() const;
    void setCurrentAction(DV_ActionInterface* action);
    DV_ActionInterface* getCurrentAction() const;
    bool isValid(DV_ActionInterface* action) const;
    bool hasAction() const;
    // A listed tool has finished and waits for the clean-up.
    bool hasFinishedAction() const;
    bool inSelectionMode() const;
    void killSelectActions();
    void killAllActions();
    void cleanUp();
    void debugActions() const;
    void setQAction(QAction* action);
    QAction* getQAction() const { return triggeringAction; }
    void setSnapMode(const DV_SnapMode& mode);
    void setSnapRestriction(int restriction);
    DV_Vector getRelativeZero() const { return relativeZero; }
    // Returns the member list by reference, so a caller that keeps the reference sees every later
    // addition or removal of a tool.
    const QList<DV_ActionInterface*>& getCurrentActions() const { return currentActions; }

public slots:
    void setRelativeZero(const DV_Vector& point);

private:
    QAction* triggeringAction = nullptr;
    DV_ActionInterface* defaultAction = nullptr;
    QList<DV_ActionInterface*> currentActions;
    bool coordinateInputEnabled = true;
    // Starts at the origin with its last constructor argument false. setRelativeZero is a slot, so
    // a signal carrying a point can move it.
    DV_Vector relativeZero{0.0, 0.0, 0.0, false};
};
