/*
 * Drives a drawing tool through its steps: each status asks for a point or an entity, and every
 * given step is appended to points or picked/pickedAt before stepDone moves on or triggers. Mouse
 * moves, clicks, typed coordinates and commands all feed the same addPoint/pickEntity path. On
 * each move the subclass's build runs with forPreview set and its result fills the preview. On the
 * last step the same build runs without the mouse and commit adds the result to the container
 * under one undo scope. A right click undoes the last step, Escape cancels the tool, and option
 * words typed on the command line change subclass settings, possibly through a value typed next.
 */
#include "interaction/actions/dv_actiondrawbase.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

DV_ActionDrawBase::DV_ActionDrawBase(const char* name, DV_EntityContainer& container,
                                     DV_GraphicView& graphicView)
    : DV_PreviewActionInterface(name, container, graphicView) {}

// Only a restart at status 0 clears the collected steps and any waiting option word; init(-1),
// used to finish or cancel, leaves them as they were.
void DV_ActionDrawBase::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s == 0) {
        points.clear();
        picked.clear();
        pickedAt.clear();
        pendingOption.clear();
    }
}

DV_ActionDrawBase::StepKind DV_ActionDrawBase::stepKind(int) const { return PointStep; }
QList<DV2::EntityType> DV_ActionDrawBase::acceptedTypes(int) const { return {}; }
bool DV_ActionDrawBase::optionNeedsValue(const QString&) const { return false; }
void DV_ActionDrawBase::setOption(const QString&, double) {}
bool DV_ActionDrawBase::applyOption(const QString&) { return false; }

// A null catch is always rejected; an empty acceptedTypes list lets any non-null entity through.
bool DV_ActionDrawBase::acceptEntity(DV_Entity* e, int status) const {
    if (!e) return false;
    const QList<DV2::EntityType> types = acceptedTypes(status);
    return types.isEmpty() || types.contains(e->entityType());
}

QString DV_ActionDrawBase::stepHint(int status) const {
    return stepKind(status) == EntityStep ? tr("Select entity") : tr("Specify point");
}

void DV_ActionDrawBase::mouseMoveEvent(QMouseEvent* e) {
    // Moves while the tool is finished (status -1) or past its last step change nothing.
    if (status < 0 || status >= stepCount()) return;
    // Entity steps use the raw cursor converted to graph coordinates without snapping, since the
    // pick happens under the cursor; with no view the widget position is used as it stands.
    if (stepKind(status) == EntityStep) {
        lastMouse = graphicView ? graphicView->screenToGraph(DV_Vector(e->localPos().x(), e->localPos().y()))
                                : DV_Vector(e->localPos().x(), e->localPos().y());
        refreshPreview(lastMouse);
        return;
    }
    lastMouse = snapPoint(e);
    refreshPreview(lastMouse);
}

void DV_ActionDrawBase::refreshPreview(const DV_Vector& mouse) {
    // The old preview goes first, so a build that returns nothing leaves the view empty rather
    // than showing the previous shape.
    deletePreview();
    const QList<DV_Entity*> shown = build(mouse, true);
    for (DV_Entity* e : shown) preview->addEntity(e);
    if (!shown.isEmpty()) drawPreview();
}

void DV_ActionDrawBase::mouseReleaseEvent(QMouseEvent* e) {
    // A right click steps back at any status; at status 0 or while finished it cancels the tool.
    if (e->button() == Qt::RightButton) {
        stepBack();
        return;
    }
    if (e->button() != Qt::LeftButton || status < 0) return;
    if (stepKind(status) == EntityStep) {
        const QList<DV2::EntityType> types = acceptedTypes(status);
        // With a type list only those types can be caught; otherwise any entity near the click.
        DV_Entity* hit = types.isEmpty() ? catchEntity(e, DV2::ResolveNone)
                                         : catchEntity(e, types, DV2::ResolveNone);
        // The click position is kept with the pick, in graph coordinates, so builds can tell which
        // side or end of the entity was meant.
        const DV_Vector at = graphicView ? DV_Vector(graphicView->screenToGraphX(e->x()),
                                                     graphicView->screenToGraphY(e->y()))
                                         : DV_Vector(e->x(), e->y());
        pickEntity(hit, at);
    } else {
        addPoint(snapPoint(e));
    }
}

void DV_ActionDrawBase::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e || status < 0) return;
    const DV_Vector p = e->getCoordinate();
    if (stepKind(status) == EntityStep) {
        // A typed point picks the entity under it, for keyboard-only work.
        const QList<DV2::EntityType> types = acceptedTypes(status);
        DV_Entity* hit = nullptr;
        // The first type in acceptedTypes order that catches something wins, so a subclass's list
        // order decides between overlapping entities.
        for (DV2::EntityType t : types)
            if ((hit = catchEntity(p, t, DV2::ResolveNone))) break;
        if (types.isEmpty()) hit = catchEntity(p, DV2::ResolveNone);
        pickEntity(hit, p);
    } else {
        addPoint(p);
    }
}

void DV_ActionDrawBase::addPoint(const DV_Vector& p) {
    // An invalid point (for example a snap that found nothing) is dropped and the step stays open.
    if (!p.valid) return;
    points.append(p);
    // Moving the relative zero makes the next relative coordinate typed count from this point.
    moveRelativeZero(p);
    stepDone();
}

void DV_ActionDrawBase::pickEntity(DV_Entity* e, const DV_Vector& at) {
    // A rejected pick only prints a message; status and the picked lists stay unchanged.
    if (!acceptEntity(e, status)) {
        message(tr("No suitable entity found."));
        return;
    }
    picked.append(e);
    pickedAt.append(at);
    stepDone();
}

void DV_ActionDrawBase::stepDone() {
    // Example: with stepCount 3, giving the step at status 2 triggers, while at status 1 it moves
    // to status 2.
    if (status + 1 >= stepCount()) {
        trigger();
        if (repeat) {
            init(0);
        } else {
            init(-1);
        }
        return;
    }
    setStatus(status + 1);
    // Redraws the preview at once for the new step, so it shows without waiting for another mouse
    // move.
    if (lastMouse.valid) refreshPreview(lastMouse);
}

void DV_ActionDrawBase::stepBack() {
    deletePreview();
    pendingOption.clear();
    if (status <= 0) {
        init(-1);
        return;
    }
    // Forget what the previous step gave.
    const int prev = status - 1;
    // The kind of the previous step decides which list loses its last entry; for example at status
    // 2 with a point step at 1, the second point is removed.
    if (stepKind(prev) == EntityStep) {
        if (!picked.isEmpty()) picked.removeLast();
        if (!pickedAt.isEmpty()) pickedAt.removeLast();
    } else if (!points.isEmpty()) {
        points.removeLast();
    }
    setStatus(prev);
}

void DV_ActionDrawBase::trigger() {
    DV_PreviewActionInterface::trigger();
    // The final build uses lastMouse only for tools that read it when forPreview is false; the
    // others build from the given steps alone.
    commit(build(lastMouse, false));
}

void DV_ActionDrawBase::commit(const QList<DV_Entity*>& entities) {
    // commit owns the list it gets: with nothing to add or no container every entity is deleted
    // here.
    if (entities.isEmpty() || !container) {
        qDeleteAll(entities);
        return;
    }
    // Undo is recorded only when a document exists; each added entity joins the same scope, so one
    // undo removes the whole result.
    DV_UndoScope scope(document, document != nullptr);
    for (DV_Entity* e : entities) {
        e->setParentPointer(container);
        e->setLayerToActive();
        e->setPenToActive();
        // Built without a parent, so it still has pen 0: it gets the laser pen of the container
        // it is placed in, as an entity made inside it would.
        e->setPenIndex(container->penIndex());
        container->addEntity(e);
        scope.addUndoable(e);
    }
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(false);
    }
}

void DV_ActionDrawBase::message(const QString& text) const {
    DV_DialogFactory::instance()->getFactoryObject()->commandMessage(text);
}

void DV_ActionDrawBase::moveRelativeZero(const DV_Vector& p) {
    if (graphicView) graphicView->moveRelativeZero(p);
}

QStringList DV_ActionDrawBase::getAvailableCommands() {
    QStringList out;
    // Each option word is passed through command() to get the text offered to the user.
    for (const QString& w : optionWords()) out << command(w);
    return out;
}

void DV_ActionDrawBase::commandEvent(DV_CommandEvent* e) {
    if (!e) return;
    const QString c = e->getCommand().trimmed();
    // While an option word waits, the next typed text is read as an expression and nothing else; a
    // bad expression keeps the word waiting so the user can type again.
    if (!pendingOption.isEmpty()) {
        bool ok = false;
        const double v = DV_Math::eval(c, &ok);
        if (ok) {
            setOption(pendingOption, v);
            pendingOption.clear();
            if (lastMouse.valid) refreshPreview(lastMouse);
        } else {
            message(tr("Not a valid expression"));
        }
        e->accept();
        return;
    }
    if (checkCommand(QStringLiteral("help"), c)) {
        message(availableCommandsMessage() + QLatin1Char(' ') + getAvailableCommands().join(QStringLiteral(", ")));
        e->accept();
        return;
    }
    // The first matching word decides; a word without a value whose applyOption returns false lets
    // the loop try later words, and when nothing handles the command the event is left unaccepted.
    for (const QString& w : optionWords()) {
        if (!checkCommand(w, c)) continue;
        if (optionNeedsValue(w)) {
            pendingOption = w;
            message(tr("Enter value for %1:").arg(command(w)));
            e->accept();
            return;
        }
        if (applyOption(w)) {
            e->accept();
            return;
        }
    }
}

void DV_ActionDrawBase::keyPressEvent(QKeyEvent* e) {
    // Escape cancels the whole tool whatever step it is at, unlike a right click.
    if (e && e->key() == Qt::Key_Escape) {
        deletePreview();
        init(-1);
        e->accept();
        return;
    }
    DV_PreviewActionInterface::keyPressEvent(e);
}

void DV_ActionDrawBase::updateMouseButtonHints() {
    if (status < 0) {
        DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(QString(), QString());
        return;
    }
    // The right-button label follows stepBack: at status 0 a right click cancels, later it goes
    // back one step.
    DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(
        stepHint(status), status == 0 ? tr("Cancel") : tr("Back"));
}

void DV_ActionDrawBase::updateMouseCursor() {
    if (graphicView) graphicView->setMouseCursor(Qt::CrossCursor);
}

void DV_ActionDrawBase::showOptions() {
    // Tools without option words show no option bar.
    if (!optionWords().isEmpty())
        DV_DialogFactory::instance()->getFactoryObject()->requestOptions(this, true, optionsShowToolValues());
}

void DV_ActionDrawBase::hideOptions() {
    if (!optionWords().isEmpty()) DV_DialogFactory::instance()->getFactoryObject()->requestOptions(this, false);
}
