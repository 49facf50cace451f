/*
 * Routes mouse, key and typed input from a view to a list of tool actions. The last unfinished
 * entry is current; a default action stands in when none is. Finished actions stay listed until
 * cleanUp deletes them and resumes the new top, so most handlers call cleanUp after delivering an
 * event that may end a tool. The handler owns the default action and every listed action. It
 * tracks the view's relative zero for '@' coordinates and keeps the QAction that started a tool
 * checked while tools run.
 */
#include "interaction/input/dv_eventhandler.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

// The relative zero is only followed when the parent is a graphic view.
DV_EventHandler::DV_EventHandler(QObject* parent) : QObject(parent) {
    if (auto* view = qobject_cast<DV_GraphicView*>(parent))
        connect(view, &DV_GraphicView::relative_zero_changed, this, &DV_EventHandler::setRelativeZero);
}

// The default action and every listed action are owned here and are deleted with the handler.
DV_EventHandler::~DV_EventHandler() {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_EventHandler::~DV_EventHandler");
    delete defaultAction;
    defaultAction = nullptr;
    log->printDebug("DV_EventHandler::~DV_EventHandler: Deleting all actions..");
    for (DV_ActionInterface* a : currentActions) delete a;
    currentActions.clear();
    log->printDebug("DV_EventHandler::~DV_EventHandler: Deleting all actions..: OK");
    log->printDebug("DV_EventHandler::~DV_EventHandler: OK");
}

void DV_EventHandler::setRelativeZero(const DV_Vector& point) { relativeZero = point; }

// Finished entries waiting for cleanUp do not count.
bool DV_EventHandler::hasAction() const {
    for (DV_ActionInterface* a : currentActions)
        if (!a->isFinished()) return true;
    return false;
}

DV_ActionInterface* DV_EventHandler::getCurrentAction() const {
    // A tool that finished inside a key handler stays listed until the next clean-up; the
    // one beneath it is current from then on.
    for (int i = currentActions.size() - 1; i >= 0; --i)
        if (!currentActions.at(i)->isFinished()) return currentActions.at(i);
    return defaultAction;
}

bool DV_EventHandler::hasFinishedAction() const {
    for (DV_ActionInterface* a : currentActions)
        if (a->isFinished()) return true;
    return false;
}

DV_ActionInterface* DV_EventHandler::getDefaultAction() const { return defaultAction; }

// True for any listed entry, finished or not, until cleanUp removes it. The default action is
// never listed, so it gives false.
bool DV_EventHandler::isValid(DV_ActionInterface* action) const {
    return currentActions.contains(action);
}

// The default action counts as a selection mode, so with no unfinished tool this is true when a
// default action exists.
bool DV_EventHandler::inSelectionMode() const {
    DV_ActionInterface* a = getCurrentAction();
    if (!a) return false;
    switch (a->rtti()) {
    case DV2::ActionDefault:
    case DV2::ActionSelectSingle:
    case DV2::ActionSelectContour:
    case DV2::ActionSelectWindow:
    case DV2::ActionDeselectWindow:
    case DV2::ActionSelectIntersected:
    case DV2::ActionDeselectIntersected:
    case DV2::ActionSelectLayer:
        return true;
    default: return false;
    }
}

// Fakes a right-button release at (0,0) and gives it to the current tool, or to the default action
// when no tool is active. If no tool is left afterwards, the triggering QAction is unchecked and
// forgotten.
void DV_EventHandler::back() {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::RightButton, Qt::RightButton,
                  Qt::NoModifier);
    if (hasAction()) {
        DV_ActionInterface* a = getCurrentAction();
        DV_DEBUG::instance()->printDebug("call action %s", a->getName().toLatin1().constData());
        a->mouseReleaseEvent(&e);
        cleanUp();
    } else if (defaultAction) {
        defaultAction->mouseReleaseEvent(&e);
    }
    if (!hasAction() && triggeringAction) {
        triggeringAction->setChecked(false);
        triggeringAction = nullptr;
    }
}

// A synthesized Enter press goes to the current action, which may be the default one.
void DV_EventHandler::enter() {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    if (DV_ActionInterface* a = getCurrentAction()) a->keyPressEvent(&e);
    if (hasFinishedAction()) cleanUp();
}

// The event is accepted whenever any action, the default one included, receives it.
void DV_EventHandler::mousePressEvent(QMouseEvent* e) {
    if (DV_ActionInterface* a = getCurrentAction()) {
        a->mousePressEvent(e);
        e->accept();
    } else {
        DV_DEBUG::instance()->printDebug("currently no action defined");
        e->ignore();
    }
}

// Only a release handled by a listed tool triggers cleanUp. A release passed to the default action
// is neither accepted nor ignored here.
void DV_EventHandler::mouseReleaseEvent(QMouseEvent* e) {
    if (hasAction()) {
        DV_ActionInterface* a = getCurrentAction();
        DV_DEBUG::instance()->printDebug("call action %s", a->getName().toLatin1().constData());
        a->mouseReleaseEvent(e);
        cleanUp();
        e->accept();
    } else if (defaultAction) {
        defaultAction->mouseReleaseEvent(e);
    } else {
        e->ignore();
    }
}

void DV_EventHandler::mouseDoubleClickEvent(QMouseEvent* e) {
    if (DV_ActionInterface* a = getCurrentAction()) {
        a->mouseDoubleClickEvent(e);
        e->accept();
    } else {
        DV_DEBUG::instance()->printDebug("currently no action defined");
        e->ignore();
    }
}

void DV_EventHandler::mouseMoveEvent(QMouseEvent* e) {
    if (DV_ActionInterface* a = getCurrentAction()) a->mouseMoveEvent(e);
}

// Leaving the view suspends the current action, and entering it again resumes it.
void DV_EventHandler::mouseLeaveEvent() {
    if (DV_ActionInterface* a = getCurrentAction()) a->suspend();
}

void DV_EventHandler::mouseEnterEvent() {
    if (DV_ActionInterface* a = getCurrentAction()) a->resume();
}

void DV_EventHandler::keyPressEvent(QKeyEvent* e) {
    if (DV_ActionInterface* a = getCurrentAction()) a->keyPressEvent(e);
    else e->ignore();
    // Escape and Enter end tools; the one beneath takes over at once.
    if (hasFinishedAction()) cleanUp();
}

void DV_EventHandler::keyReleaseEvent(QKeyEvent* e) {
    if (DV_ActionInterface* a = getCurrentAction()) a->keyReleaseEvent(e);
    else e->ignore();
    if (hasFinishedAction()) cleanUp();
}

// Events already accepted are skipped. With coordinate input disabled, the raw text goes to the
// current action unparsed. With no tool active, the default action gets it and no clean-up runs.
void DV_EventHandler::commandEvent(DV_CommandEvent* e) {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_EventHandler::commandEvent");
    if (!e || e->isAccepted()) return;
    if (!coordinateInputEnabled) {
        // A tool that waits for text takes whatever is typed, coordinates included.
        if (DV_ActionInterface* a = getCurrentAction()) a->commandEvent(e);
        if (hasFinishedAction()) cleanUp();
        return;
    }
    if (!hasAction()) {
        if (defaultAction) defaultAction->commandEvent(e);
        log->printDebug("DV_EventHandler::commandEvent: OK");
        return;
    }

    // A leading '@' makes the point relative to relativeZero. A comma marks x,y; otherwise '<'
    // marks length<angle in degrees. When both appear, the comma wins. "3,4" gives (3,4), and
    // "@10<90" gives about (0,10) plus relativeZero.
    const QString t = e->getCommand();
    const bool relative = t.startsWith(QLatin1Char('@'));
    const int start = relative ? 1 : 0;
    const int comma = t.indexOf(QLatin1Char(','));
    const int less = t.indexOf(QLatin1Char('<'));
    if (comma >= 0 || less >= 0) {
        const bool cartesian = comma >= 0;
        const int i = cartesian ? comma : less;
        if (cartesian) log->printDebug("DV_EventHandler::commandEvent: 001");
        bool ok1 = false, ok2 = false;
        const double a = DV_Math::eval(t.mid(start, i - start), &ok1);
        if (cartesian) log->printDebug("DV_EventHandler::commandEvent: 002");
        const double b = DV_Math::eval(t.mid(i + 1), &ok2);
        if (cartesian) log->printDebug("DV_EventHandler::commandEvent: 003");
        if (ok1 && ok2) {
            DV_Vector pos = cartesian ? DV_Vector(a, b)
                                      : DV_Vector(a * std::cos(b * DV_Math::Pi / 180.0),
                                                  a * std::sin(b * DV_Math::Pi / 180.0));
            if (relative) pos = DV_Vector(pos.x + relativeZero.x, pos.y + relativeZero.y);
            if (cartesian) log->printDebug("DV_EventHandler::commandEvent: 004");
            DV_CoordinateEvent ce(pos);
            // hasAction was true above, so getCurrentAction returns a listed tool here, not null.
            getCurrentAction()->coordinateEvent(&ce);
            if (cartesian) log->printDebug("DV_EventHandler::commandEvent: 005");
        } else {
            DV_DialogFactory::instance()->getFactoryObject()->commandMessage(
                tr("Expression Syntax Error"));
        }
        e->accept();
        if (cartesian) log->printDebug("DV_EventHandler::commandEvent: 006");
    } else {
        // Text with neither separator goes to the tool as a command.
        getCurrentAction()->commandEvent(e);
    }
    // A typed point or word may have ended the tool.
    if (hasFinishedAction()) cleanUp();
    log->printDebug("DV_EventHandler::commandEvent: OK");
}

void DV_EventHandler::enableCoordinateInput() { coordinateInputEnabled = true; }
void DV_EventHandler::disableCoordinateInput() { coordinateInputEnabled = false; }

// The previous default action is finished and deleted. The new one is not initialised here.
void DV_EventHandler::setDefaultAction(DV_ActionInterface* action) {
    if (defaultAction) {
        defaultAction->finish(true);
        delete defaultAction;
    }
    defaultAction = action;
}

// The previous current action, possibly the default one, is suspended and its options hidden. The
// new tool is listed and initialised. If it finished during init, it gets no predecessor or
// options, and cleanUp removes it at once.
void DV_EventHandler::setCurrentAction(DV_ActionInterface* action) {
    if (!action) return;
    DV_ActionInterface* p = getCurrentAction();
    if (p) {
        p->suspend();
        p->hideOptions();
    }
    currentActions.append(action);
    action->init(0);
    if (!action->isFinished()) {
        action->showOptions();
        action->setPredecessor(p);
    }
    cleanUp();
    debugActions();
    if (triggeringAction) triggeringAction->setChecked(true);
}

// Once the sweep has run, every remaining entry is unfinished, so last() is the current action.
// Otherwise the default action takes over.
void DV_EventHandler::cleanUp() {
    for (auto it = currentActions.begin(); it != currentActions.end();) {
        if ((*it)->isFinished()) {
            delete *it;
            it = currentActions.erase(it);
        } else {
            ++it;
        }
    }
    if (hasAction()) {
        currentActions.last()->resume();
        currentActions.last()->showOptions();
    } else if (defaultAction) {
        defaultAction->resume();
        defaultAction->showOptions();
    }
    DV_DEBUG::instance()->printDebug("DV_EventHandler::cleanUp: OK");
}

// Only these five selection types are finished and deleted; the deselect tools are kept. No resume
// or clean-up of the rest follows.
void DV_EventHandler::killSelectActions() {
    for (auto it = currentActions.begin(); it != currentActions.end();) {
        const int type = (*it)->rtti();
        if (type == DV2::ActionSelectSingle || type == DV2::ActionSelectContour ||
            type == DV2::ActionSelectWindow || type == DV2::ActionSelectIntersected ||
            type == DV2::ActionSelectLayer) {
            if (!(*it)->isFinished()) (*it)->finish(true);
            delete *it;
            it = currentActions.erase(it);
        } else {
            ++it;
        }
    }
}

// Listed actions are only finished here; they are deleted on the next cleanUp. The default action
// is finished and then initialised again.
void DV_EventHandler::killAllActions() {
    DV_DEBUG::instance()->printDebug("DV_EventHandler::killAllActions");
    if (triggeringAction) {
        triggeringAction->setChecked(false);
        triggeringAction = nullptr;
    }
    for (DV_ActionInterface* a : currentActions)
        if (!a->isFinished()) a->finish(true);
    if (defaultAction) {
        if (!defaultAction->isFinished()) defaultAction->finish(true);
        DV_DEBUG::instance()->printDebug("DV_EventHandler::killAllActions");
        defaultAction->init(0);
    }
}

// The last entry is labelled Current even if it has finished.
void DV_EventHandler::debugActions() const {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("---");
    for (int i = 0; i < currentActions.size(); ++i) {
        if (i == currentActions.size() - 1) log->printDebug("Current");
        log->printDebug("Action %03d: %s [%s]", i,
                        currentActions.at(i)->getName().toLatin1().constData(),
                        currentActions.at(i)->isFinished() ? "finished" : "active");
    }
}

// Replacing a triggering QAction unchecks the old one and finishes every running action first.
void DV_EventHandler::setQAction(QAction* action) {
    if (triggeringAction) {
        triggeringAction->setChecked(false);
        killAllActions();
    }
    triggeringAction = action;
}

// Only unfinished listed actions receive the mode; the default action always does.
void DV_EventHandler::setSnapMode(const DV_SnapMode& mode) {
    for (DV_ActionInterface* a : currentActions)
        if (!a->isFinished()) a->setSnapMode(mode);
    if (defaultAction) defaultAction->setSnapMode(mode);
}

// The restriction reaches the tools inside the snap mode given through setSnapMode.
void DV_EventHandler::setSnapRestriction(int) {}
