#pragma once
// The snap tool bar: one checkable action per snap mode and restriction. Their check states
// are the current snap mode; every change goes through the action handler, which sets the
// buttons and hands the mode to the active view. The mode is kept in the settings between
// runs ("/Snap" "/SnapMode").

#include <QMap>
#include <QString>
#include <QToolBar>

#include "interaction/handler/nq_snaptoolbarinterface.h"

class NQ_ActionGroupManager;
class PW_ActionHandler;
class QAction;

class PW_SnapToolBar : public QToolBar, public NQ_SnapToolBarInterface {
    Q_OBJECT
public:
    // The actions become members of agm's groups (of this bar when agm is null).
    PW_SnapToolBar(QWidget* parent, PW_ActionHandler* ah, NQ_ActionGroupManager* agm);
    ~PW_SnapToolBar() override;

    DV_SnapMode getSnaps() const override;
    void setLockRelativeZeroChecked(bool on) override { setLockRelativeZero(on); }

    virtual void setActionHandler(PW_ActionHandler* ah);
    PW_ActionHandler* getActionHandler() const { return actionHandler; }

    void setLockRelativeZero(bool on);
    bool isRelativeZeroLocked() const;

    // Writes the mode as a decimal text under "/Snap" "/SnapMode".
    void saveSnapMode();
    void saveSettings() { saveSnapMode(); }

    // Thirteen actions by the names the shortcut settings use ("SnapSwith", "SnapOnEntity", ...).
    const QMap<QString, QAction*>& getActionMap() const { return actionMap; }
    // The action of a map key, else the one of that object name; null for neither.
    QAction* getAction(const QString& name) const;

    QAction* getExclusiveSnapAction() const { return exclusiveSnapMode; }
    QAction* getSnapFreeAction() const { return snapFree; }
    QAction* getSnapGridAction() const { return snapGrid; }
    QAction* getSnapEndAction() const { return snapEnd; }
    QAction* getSnapOnEntityAction() const { return snapOnEntity; }
    QAction* getSnapCenterAction() const { return snapCenter; }
    QAction* getSnapMiddleAction() const { return snapMiddle; }
    QAction* getSnapDistanceAction() const { return snapDistance; }
    QAction* getSnapIntersectionAction() const { return snapIntersection; }
    QAction* getRestrictHorizontalAction() const { return restrictHorizontal; }
    QAction* getRestrictVerticalAction() const { return restrictVertical; }
    QAction* getRestrictOrthogonalAction() const { return restrictOrthogonal; }
    QAction* getRestrictNothingAction() const { return restrictNothing; }
    QAction* getSetRelativeZeroAction() const { return setRelativeZero; }
    QAction* getLockRelativeZeroAction() const { return lockRelativeZero; }

public slots:
    void setSnaps(const DV_SnapMode& mode) override;
    void actionTriggered();
    void slotRestrictOrthogonal(bool checked);
    void slotRestrictNothing(bool checked);

private:
    QAction* makeAction(QObject* owner, const QString& text, const char* icon, const char* name,
                        bool checkable);

    PW_ActionHandler* actionHandler = nullptr;
    QAction* exclusiveSnapMode = nullptr;
    QAction* snapFree = nullptr;
    QAction* snapGrid = nullptr;
    QAction* snapEnd = nullptr;
    QAction* snapOnEntity = nullptr;
    QAction* snapCenter = nullptr;
    QAction* snapMiddle = nullptr;
    QAction* snapDistance = nullptr;
    QAction* snapIntersection = nullptr;
    QAction* restrictHorizontal = nullptr;
    QAction* restrictVertical = nullptr;
    QAction* restrictOrthogonal = nullptr;
    QAction* restrictNothing = nullptr;
    QAction* setRelativeZero = nullptr;
    QAction* lockRelativeZero = nullptr;
    QMap<QString, QAction*> actionMap;
    bool correctionPending = false;
};
