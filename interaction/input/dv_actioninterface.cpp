/*
 * Implements the behaviour every tool inherits. The reference constructor forwards to the pointer
 * constructor, which caches the container's graphic and document when a container is given. The
 * status drives the tool's life: setStatus refreshes hints and cursor on every change, and a
 * negative status runs finish. Unless the tool is the default one, finish marks it finished and
 * tears down its options and snapper. The input handlers are empty, and key events are ignored so
 * that Qt passes them on. The command helpers forward to the DV_Commands singleton.
 */
#include "interaction/input/dv_actioninterface.h"

#include <QKeyEvent>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_entitycontainer.h"
#include "interaction/input/dv_commands.h"

DV_ActionInterface::DV_ActionInterface(const char* name, DV_EntityContainer& container,
                                       DV_GraphicView& graphicView)
    : DV_ActionInterface(name, &container, &graphicView) {}

DV_ActionInterface::DV_ActionInterface(const char* name, DV_EntityContainer* container,
                                       DV_GraphicView* graphicView)
    : QObject(nullptr), DV_Snapper(container, graphicView), name(QString::fromLatin1(name)) {
    // With a null container, graphic and document stay null and their getters return null.
    if (container) {
        graphic = container->getGraphic();
        document = container->getDocument();
    }
    DV_DEBUG::instance()->printDebug(
        "DV_ActionInterface::DV_ActionInterface: Setting up action: \"%s\": OK", name);
}

DV_ActionInterface::~DV_ActionInterface() = default;

int DV_ActionInterface::rtti() const { return actionType; }

// setStatus has already refreshed hints and cursor and, for a negative s, finished the tool, so
// that branch only clears the snap indicator. For s >= 0 the snapper is reset and hints and cursor
// are refreshed again after it.
void DV_ActionInterface::init(int s) {
    setStatus(s);
    if (s < 0) {
        clearSnapIndicator();
        return;
    }
    DV_Snapper::init();
    updateMouseButtonHints();
    updateMouseCursor();
}

void DV_ActionInterface::mouseMoveEvent(QMouseEvent*) {}
void DV_ActionInterface::mousePressEvent(QMouseEvent*) {}
void DV_ActionInterface::mouseReleaseEvent(QMouseEvent*) {}
void DV_ActionInterface::mouseDoubleClickEvent(QMouseEvent*) {}
void DV_ActionInterface::keyPressEvent(QKeyEvent* e) {
    // Ignoring the event lets Qt propagate the key to the parent widget, so a tool that does not
    // handle keys does not swallow them.
    if (e) e->ignore();
}
void DV_ActionInterface::keyReleaseEvent(QKeyEvent* e) {
    if (e) e->ignore();
}
void DV_ActionInterface::coordinateEvent(DV_CoordinateEvent*) {}
void DV_ActionInterface::commandEvent(DV_CommandEvent*) {}
QStringList DV_ActionInterface::getAvailableCommands() { return {}; }

void DV_ActionInterface::setStatus(int s) {
    status = s;
    updateMouseButtonHints();
    updateMouseCursor();
    // Hints and cursor are updated with the new status already stored, and only then does finish
    // run for a negative status.
    if (s < 0) finish(true);
}

int DV_ActionInterface::getStatus() const { return status; }
void DV_ActionInterface::trigger() {}
void DV_ActionInterface::updateMouseButtonHints() {}
void DV_ActionInterface::updateMouseCursor() {}
bool DV_ActionInterface::isFinished() const { return finished; }
// Only stores -1. Unlike setStatus(-1) it neither calls finish nor sets finished, so isFinished
// stays false afterwards.
void DV_ActionInterface::setFinished() { status = -1; }

void DV_ActionInterface::finish(bool) {
    // The idle tool lives as long as its view.
    if (rtti() != DV2::ActionDefault) {
        // status and finished are set before hideOptions and the snapper teardown, so isFinished
        // already returns true while those run.
        status = -1;
        finished = true;
        hideOptions();
        DV_Snapper::finish();
    }
    DV_DEBUG::instance()->printDebug("DV_ActionInterface::finish: OK");
}

void DV_ActionInterface::setPredecessor(DV_ActionInterface* p) { predecessor = p; }
void DV_ActionInterface::setActionType(int type) { actionType = type; }

void DV_ActionInterface::suspend() { DV_Snapper::suspend(); }

// Restores the cursor, hints and snap indicator when the tool becomes active again.
void DV_ActionInterface::resume() {
    updateMouseCursor();
    updateMouseButtonHints();
    drawSnapIndicator();
}

bool DV_ActionInterface::checkCommand(const QString& cmd, const QString& str) {
    return DV_Commands::instance()->checkCommand(cmd, str);
}

QString DV_ActionInterface::command(const QString& cmd) {
    return DV_Commands::instance()->command(cmd);
}

QString DV_ActionInterface::availableCommandsMessage() {
    return DV_Commands::availableCommandsMessage();
}
