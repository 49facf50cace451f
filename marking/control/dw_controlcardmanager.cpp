#include "marking/control/dw_controlcardmanager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_marktexts.h"

DW_StoppableThread::DW_StoppableThread(const QString& name, QObject* parent) : QThread(parent) {
    setObjectName(name);
}

void DW_StoppableThread::run() {
    // Idle loop: polls its stop flag the way the board loops poll theirs.
    while (!stopRequested) msleep(5);
}

bool DW_StoppableThread::stopAndWait(unsigned long timeoutMs) {
    interrupt();
    if (!isRunning()) return true;
    return wait(timeoutMs);
}

DW_ControlcardManager* DW_ControlcardManager::Instance() {
    static DW_ControlcardManager manager;
    return &manager;
}

DW_ControlcardManager::DW_ControlcardManager() : QObject(nullptr) {}

DW_ControlcardManager::~DW_ControlcardManager() {
    // The program may end without the orderly steps (tests, refused start): never leave a
    // running QThread behind, and never block the end for long.
    closeCard();
}

QString DW_ControlcardManager::noCardMessage() {
    return tr("can not detect the card and enter demonstration mode!");
}

bool DW_ControlcardManager::openCard(QStringList& messages) {
    // No board driver is built in: nothing can answer.
    cardOpen = false;
    messages << tr("no laser board or motion controller found");
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DW_ControlcardManager::openCard: no board answered");
    return false;
}

void DW_ControlcardManager::closeCard() {
    cancelMarkThread();
    stopIOStatThread();
    cardOpen = false;
}

void DW_ControlcardManager::createMarkThreads() {
    if (!markThread) markThread = new DW_StoppableThread("markProcessThread", this);
    if (!bigThread) bigThread = new DW_StoppableThread("bigEntityMarkThread", this);
}

void DW_ControlcardManager::createStateTimers() {
    if (!bufferStateTimer) bufferStateTimer = new QTimer(this);
    if (!axisStateTimer) axisStateTimer = new QTimer(this);
}

void DW_ControlcardManager::disableServos() {
    // Servo outputs exist only on an open motion controller.
    if (!cardOpen) return;
}

void DW_ControlcardManager::startIOStatThread() {
    if (!ioThread) ioThread = new DW_StoppableThread("ioStatThread", this);
    if (ioThread->isRunning()) return;
    ioThread->resetStop();
    ioThread->start();
}

bool DW_ControlcardManager::stopIOStatThread() {
    if (!ioThread) return true;
    if (!ioThread->stopAndWait(threadJoinTimeoutMs)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DW_ControlcardManager::stopIOStatThread: thread did not end in %lu ms",
                                    threadJoinTimeoutMs);
        return false;
    }
    return true;
}

void DW_ControlcardManager::cancelMarkThread() {
    for (DW_StoppableThread* t : {markThread, bigThread}) {
        if (t && !t->stopAndWait(threadJoinTimeoutMs))
            DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                        "DW_ControlcardManager::cancelMarkThread: %s did not end",
                                        qPrintable(t->objectName()));
    }
}

bool DW_ControlcardManager::isMarkRunning() const {
    return (markThread && markThread->isRunning()) || (bigThread && bigThread->isRunning());
}

bool DW_ControlcardManager::isBackgroundRun() {
    return DV_System::instance()->getLaserParam("log", "backgroundrun", "0").toInt() == 1;
}

bool DW_ControlcardManager::refuseWithoutCard(const char* where) {
    if (cardOpen) return false;
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s: no control card", where);
    emit markRefused(noCardMessage());
    return true;
}

bool DW_ControlcardManager::resetSerialNumbersByInput(DV_EntityContainer* drawing) {
    if (!drawing)
        return false;
    if (NQ_UiManagerInterface* ui = NQ_ShellHooks::uiManager())
        if (ui->isPortConfigShown())
            return false;
    // A copy: updating a text must not walk a list that changes under it.
    const std::vector<DV_Entity*> entities = drawing->getEntityList();
    return DV_MarkTexts::resetSerialNumbersByInput(entities);
}

bool DW_ControlcardManager::slotDazivEzur(DV_EntityContainer* container) {
    if (!container) {
        emit markRefused(tr("No marking data"));
        return false;
    }
    if (refuseWithoutCard("DW_ControlcardManager::slotDazivEzur")) return false;
    return false;
}

bool DW_ControlcardManager::singleRecordRemark(DV_EntityContainer* container, const QString& entityName,
                                               const QString& code) {
    DV_DEBUG::instance()->printDebug("DW_ControlcardManager::singleRecordRemark %s", qPrintable(entityName));
    Q_UNUSED(code);
    if (!container) {
        emit markRefused(tr("No marking data"));
        return false;
    }
    cancelMarkThread();
    if (refuseWithoutCard("DW_ControlcardManager::singleRecordRemark")) return false;
    return false;
}

void DW_ControlcardManager::startRedLightPreview() {
    refuseWithoutCard("DW_ControlcardManager::startRedLightPreview");
}

bool DW_ControlcardManager::handlePPRVCommand(DV_Document* doc, double, double) {
    if (!doc) return false;
    // Jumping the galvanometer needs an open board.
    refuseWithoutCard("DW_ControlcardManager::handlePPRVCommand");
    return false;
}

int DW_ControlcardManager::handleRPRVCommand(DV_Document* doc, double, double, double, double) {
    if (!doc) return 8;
    refuseWithoutCard("DW_ControlcardManager::handleRPRVCommand");
    return 2;  // the run did not start
}

bool DW_ControlcardManager::setInputDebug(bool on) {
    if (!ioThread || !ioThread->isRunning()) return false;
    if (on) ioDebugFlags &= ~0x3f;
    else ioDebugFlags |= 0x3f;
    return true;
}

bool DW_ControlcardManager::setOutputDebug(bool on) { return setInputDebug(on); }

void DW_ControlcardManager::moveRedlightOffset(double dx, double dy) {
    redOffsetX += dx;
    redOffsetY += dy;
}

void DW_ControlcardManager::laserAlarm(int alertId) {
    if (alarmShown) return;
    alarmShown = true;
    QString text;
    if (alertId == 1) text = tr("Laser high temperature abnormal warning");
    else if (alertId == 2) text = tr("Laser MO abnormal warning");
    const QString platform = QGuiApplication::platformName();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && platform != "offscreen" &&
        platform != "minimal") {
        QMessageBox box(QMessageBox::Warning, tr("warning"), text, QMessageBox::Ok);
        box.setButtonText(QMessageBox::Ok, tr("Confirm"));
        box.exec();
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "laser alarm %d: %s", alertId, qPrintable(text));
    }
    alarmShown = false;
}

void DW_ControlcardManager::slotLinkErrorDlg(QStatusBar* statusBar) {
    const QString msg = tr("Card disconnected, please check the connection status of the control card!!");
    if (statusBar) statusBar->showMessage(msg, 2000);
    closeCard();
}
