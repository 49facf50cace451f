/*
 * Answers the marking layer's queries and requests by forwarding them to the UI manager, the
 * canvas manager and the production dialogs. install must run first: it registers this host and
 * the marking control, installs the remote-command hosts, and ties the end of each run to the
 * remote command reply and to the variable text panel. The BarTender and document-batch members
 * give false or do nothing when their dialog does not exist.
 */
#include "app/shell/uimanager/dw_shellmarkinghost.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_hooks.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "comm/pars_controller.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/control/dw_controlcardmanager.h"
#include "production/axisui/axisentitysmarkconfig.h"
#include "production/axisui/axisstitchmarkconfig.h"
#include "production/bigarea/bigareamarkconfig.h"

namespace {

DW_UIManager* hostUi() {
    return DW_UIManager::instance();
}

// Question and Warning map directly; every other icon becomes Information.
QMessageBox::Icon hostIcon(DW_MarkingHost::Icon icon) {
    switch (icon) {
    case DW_MarkingHost::Icon::Question:
        return QMessageBox::Question;
    case DW_MarkingHost::Icon::Warning:
        return QMessageBox::Warning;
    default:
        return QMessageBox::Information;
    }
}

// Whether a marking job runs, and stopping it, for the interaction layer.
class ShellMarkingControl : public NQ_MarkingControlInterface {
public:
    bool isMarking() const override { return DW_ControlcardManager::Instance()->isMarkRunning(); }
    void cancelMarkThread() override { DW_ControlcardManager::Instance()->cancelMarkThread(); }
};

} // namespace

void DW_ShellMarkingHost::install() {
    static DW_ShellMarkingHost host;
    static ShellMarkingControl control;
    DW_MarkingHost::install(&host);
    NQ_ShellHooks::setMarkingControl(&control);
    installRemoteMarking();
    // A finished run answers a remote mark command waiting for it.
    static const bool connected = [] {
        QObject::connect(DW_ControlcardManager::Instance(), &DW_ControlcardManager::runFinished,
                         ParsController::instance(), [] { ParsController::instance()->onAsyncFinished(true); });
        // The run moved the texts' parts on: the panel shows the parts of the next run.
        QObject::connect(DW_ControlcardManager::Instance(), &DW_ControlcardManager::runFinished, hostUi(),
                         [] { hostUi()->refreshVariableTextPanel(); });
        return true;
    }();
    Q_UNUSED(connected);
}

bool DW_ShellMarkingHost::isWorkingDlgVisible() const {
    return hostUi()->isWorkingDlgVisible();
}
int DW_ShellMarkingHost::workingDlgMode() const {
    return hostUi()->workingDlgMode();
}
void DW_ShellMarkingHost::showWorkingDlg(const QString& title, int mode, bool lineVisible, bool nudgeVisible,
                                         const QString& content) {
    hostUi()->showWorkingDlg(title, mode, lineVisible, nudgeVisible, content);
}
void DW_ShellMarkingHost::setWorkingDlgTitle(const QString& title) {
    hostUi()->setWorkingDlgTitle(title);
}
void DW_ShellMarkingHost::acceptWorkingDlg() {
    hostUi()->acceptWorkingDlg();
}

bool DW_ShellMarkingHost::isAxisStitchDlgVisible() const {
    return hostUi()->isAxisStitchMarkDlgVisible();
}
bool DW_ShellMarkingHost::isAxisEntitysDlgVisible() const {
    return hostUi()->isAxisEntitysMarkDlgVisible();
}
// False when no BarTender dialog exists.
bool DW_ShellMarkingHost::isBartenderDlgVisible() const {
    BarTenderConfig* dlg = hostUi()->barTenderDialog();
    return dlg && dlg->isVisible();
}
bool DW_ShellMarkingHost::hasBartenderJob() const {
    BarTenderConfig* dlg = hostUi()->barTenderDialog();
    return dlg && dlg->isLabelPrintPending();
}
void DW_ShellMarkingHost::bartenderPrint(bool print) {
    if (BarTenderConfig* dlg = hostUi()->barTenderDialog())
        dlg->slotBartenderPrint(print);
}

bool DW_ShellMarkingHost::isDocmentsMarkDlgVisible() const {
    DocmentsMarkConfig* dlg = hostUi()->docmentsMarkDialog();
    return dlg && dlg->isVisible();
}
void DW_ShellMarkingHost::docmentMarkFinished(int index) {
    if (DocmentsMarkConfig* dlg = hostUi()->docmentsMarkDialog())
        dlg->slotOneDocmentMarkFinish(index);
}
bool DW_ShellMarkingHost::isDocmentsBatchRunning() const {
    DocmentsMarkConfig* dlg = hostUi()->docmentsMarkDialog();
    return dlg && dlg->isBatchRunning();
}
// Stops a document batch by invoking the dialog's stop-button handler.
void DW_ShellMarkingHost::stopDocmentsBatch() {
    if (DocmentsMarkConfig* dlg = hostUi()->docmentsMarkDialog())
        dlg->on_pb_markstop_clicked();
}
void DW_ShellMarkingHost::showWorkingContent(int kind, const QString& text) {
    hostUi()->updateWorkingDlgContent(kind, text);
}

MarkPanelState DW_ShellMarkingHost::markPanelState() const {
    return hostUi()->getMarkPanelState();
}
bool DW_ShellMarkingHost::isCorrectionDlgVisible() const {
    return hostUi()->isJiagongCanshuVisible();
}
bool DW_ShellMarkingHost::isPortConfigDlgVisible() const {
    return hostUi()->isPortConfigVisible();
}
bool DW_ShellMarkingHost::isRedlightConfigDlgVisible() const {
    return hostUi()->isRedlightDlgVisible();
}
bool DW_ShellMarkingHost::checkMarkCondition() {
    return hostUi()->checkMarkCondition();
}
void DW_ShellMarkingHost::saveCorrectionSettings() {
    hostUi()->saveJiagongCanshu();
}
void DW_ShellMarkingHost::refreshRedlightOffsets() {
    hostUi()->loadRedlightOffsetsIntoDlg();
}
int DW_ShellMarkingHost::markTimesValue() const {
    return hostUi()->getMarkTimesValue();
}
void DW_ShellMarkingHost::addMarkCount(int n) {
    hostUi()->addMarkCount(n);
}
void DW_ShellMarkingHost::resetCurrentCount() {
    hostUi()->resetCurrentCount();
}
void DW_ShellMarkingHost::setMarkTimeCost(const QString& text) {
    hostUi()->setMarkTimeText(text);
}
// A process module counts as active while the application's active modal widget has the object
// name AppTemplate.
bool DW_ShellMarkingHost::isProcessModuleActive() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String("AppTemplate");
}

// Takes a fresh snapshot of the mark panel and copies it into the run's view. When the big-area
// panel is visible, its offsets and angle are added: offset X 1.0 with big-area 0.5 gives 1.5. The
// return jump comes from the keep-red-light setting, queried for the red-light-once case when
// runKind names it. The test pattern fields are copied one to one from the correction settings.
DW_MarkRunView DW_ShellMarkingHost::runView(int runKind) {
    DW_UIManager* ui = hostUi();
    // The snapshot is taken before it is read, so the view uses the panel's current values.
    ui->takeMarkSnapshot();
    const MarkSnapshot s = ui->markSnapshot();
    DW_MarkRunView v;
    v.offsetX = s.offsetX;
    v.offsetY = s.offsetY;
    v.angleDeg = s.angle;
    if (s.bigareaVisible) {
        v.offsetX += s.bigareaOffsetX;
        v.offsetY += s.bigareaOffsetY;
        v.angleDeg += s.bigareaAngle;
    }
    v.returnJump = ui->isKeepRedLight(runKind == DW_RunKind::RedlightOnce);
    const CorrectionTestSettings& c = s.correction;
    v.testPattern.kind = c.patternKind;
    v.testPattern.pointCount = c.pointCount;
    v.testPattern.squareSize = c.rectSize;
    v.testPattern.crossSize = c.crossSize;
    v.testPattern.circleDiameter = c.circleDiameter;
    v.testPattern.hatchSpacing = c.circleSpacing;
    v.testPattern.ownField = c.localCorrection;
    v.testPattern.ownFieldSize = c.localCorrectionSize;
    return v;
}

DV_EntityContainer* DW_ShellMarkingHost::currentDocument() {
    return DW_CanvasManager::instance()->getDocument();
}
void DW_ShellMarkingHost::notifyDocUpdate() {
    DW_CanvasManager::instance()->notifyDocUpdate();
}
void DW_ShellMarkingHost::redrawAll() {
    DW_CanvasManager::instance()->redrawAll();
}

// No record dialog, or any answer other than recorded or not recorded, gives Unavailable.
DW_MarkingHost::RecordCheck DW_ShellMarkingHost::checkMarkRecord(const QString& content) {
    PW_DlgMarkRecordMgr* store = hostUi()->markRecordDialog();
    if (!store)
        return RecordCheck::Unavailable;
    switch (store->checkContent(content)) {
    case PW_DlgMarkRecordMgr::ContentRecorded:
        return RecordCheck::Recorded;
    case PW_DlgMarkRecordMgr::ContentNotRecorded:
        return RecordCheck::NotRecorded;
    default:
        return RecordCheck::Unavailable;
    }
}
bool DW_ShellMarkingHost::addMarkRecord(int entityType, const QString& name, const QString& content) {
    MarkRecordEntry e;
    e.entityType = entityType;
    e.entityName = name;
    e.content = content;
    return hostUi()->insertMarkRecord(e);
}

// The box is modal to the main window, has one Confirm button, and is run through NQ_DialogRunner.
void DW_ShellMarkingHost::notice(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(hostIcon(icon), title, text, QMessageBox::NoButton, DW_CanvasManager::instance()->getMainWindow());
    box.addButton(QObject::tr("Confirm"), QMessageBox::AcceptRole);
    NQ_DialogRunner::run(&box);
}

// True only when Confirm was clicked; Cancel or closing the box gives false.
bool DW_ShellMarkingHost::ask(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(hostIcon(icon), title, text, QMessageBox::NoButton, DW_CanvasManager::instance()->getMainWindow());
    QPushButton* confirm = box.addButton(QObject::tr("Confirm"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
    NQ_DialogRunner::run(&box);
    return box.clickedButton() == confirm;
}

// Shows an orange, frameless, always-on-top label for ms milliseconds. The window has no parent
// and deletes itself on close. The timer uses the window as its context, so if the window was
// closed earlier the timer goes with it.
void DW_ShellMarkingHost::flashNotice(const QString& text, int ms) {
    auto* w = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(text, w);
    label->setStyleSheet(QStringLiteral("QLabel{background-color:rgb(255, 165, 0);}"));
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(0);
    layout->addWidget(label);
    w->show();
    w->raise();
    QTimer::singleShot(ms, w, &QWidget::close);
}

bool DW_ShellMarkingHost::isShutdownPeerAllowed(const QString& peerAddress) {
    return DW_Hooks::isShutdownPeerAllowed(peerAddress);
}

void DW_ShellMarkingHost::shutdownPc() {
    DW_CanvasManager::instance()->shutdownpc();
}

// Goes to the big-area dialog's log when that dialog exists, else to the base host's handler.
void DW_ShellMarkingHost::appendBigareaLog(const QString& text) {
    if (BigareaMarkConfig* dlg = hostUi()->bigareaDialog())
        dlg->appendLog(text);
    else
        DW_MarkingHost::appendBigareaLog(text);
}

// Empty when no big-area dialog exists.
std::vector<DW_MarkingHost::BigareaCell> DW_ShellMarkingHost::bigareaCells(DV_EntityContainer* drawing, double w,
                                                                           double h, int columns, int rows) {
    BigareaMarkConfig* dlg = hostUi()->bigareaDialog();
    return dlg ? dlg->batchCells(drawing, w, h, columns, rows) : std::vector<BigareaCell>();
}

// Returns false when big-area mode is off or the configured card type is not 0. Otherwise this
// card reports its own mark as done, and the run is held (true) until every sub card has marked.
bool DW_ShellMarkingHost::bigareaHoldsRun() {
    BigareaMarkConfig* dlg = hostUi()->bigareaDialog();
    // A sub card reports when its mark thread ends; only the main card waits here.
    if (!hostUi()->isBigareaEnabled() || DV_System::instance()->getLaserParam("bigarea", "cardtype").toInt() != 0)
        return false;
    dlg->reportMarkDone();
    return !dlg->allSubcardsMarked();
}

// Reported only in big-area mode.
void DW_ShellMarkingHost::bigareaMarkFailed() {
    if (hostUi()->isBigareaEnabled())
        hostUi()->bigareaDialog()->reportOwnMarkFailed();
}

// Outside big-area mode, a visible axis-stitch dialog takes the mark first, then an axis-entities
// dialog. Each is started through its mark-button handler, and the command counts as taken. If
// neither dialog is visible, the base host decides. In big-area mode the command is always taken,
// and this card marks only when the trigger handler succeeds and sets markSelf.
bool DW_ShellMarkingHost::productionDialogTakesMark() {
    if (!hostUi()->isBigareaEnabled()) {
        DW_UIManager* ui = DW_UIManager::instance();
        if (ui->isAxisStitchMarkDlgVisible()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "triggleDazivEzur AxisstitchmarkDlgOnTop!");
            ui->getAxisStitchMarkDlg()->on_pb_mark_clicked();
            return true;
        }
        if (!ui->isAxisEntitysMarkDlgVisible())
            return DW_MarkingHost::productionDialogTakesMark();
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "triggleDazivEzur AxisentitysmarkDlgOnTop!");
        ui->getAxisEntitysMarkDlg()->on_pb_mark_clicked();
        return true;
    }
    // In big-area mode the mark command triggers the cards (on a sub card it does nothing).
    bool markSelf = false;
    if (hostUi()->handleBigmarkTriggleMark(&markSelf) && markSelf)
        DW_ControlcardManager::Instance()->bigareaSubcardMark();
    return true;
}

// Opens with the format detected from the file, through the same canvas call the database-link
// host uses.
bool DW_ShellMarkingHost::openDocumentFile(const QString& path) {
    return DW_CanvasManager::instance()->openFile(path, DV2::FormatUnknown, true);
}
