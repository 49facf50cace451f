/*
 * A single UI manager creates the shell's dialogs and panels, wires them to the canvas manager,
 * and gates them by user level. initDialogs has to run first, because most other methods return
 * early while their dialog pointer is still null. Marking threads never touch widgets. Instead,
 * the GUI thread copies panel and correction values into a mutex-guarded MarkSnapshot through
 * takeMarkSnapshot. It also mirrors the visibility of some dialogs into atomic flags kept current
 * by an event filter. Off the GUI thread, the getters read the snapshot instead of the widgets.
 */
#include "app/shell/uimanager/dw_uimanager.h"
#include "app/shell/uimanager/dw_shellmarkinghost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QSysInfo>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <cmath>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_shelldblinkhost.h"
#include "app/shell/uimanager/dw_projectcodingdevices.h"
#include "app/shell/uimanager/dw_shellmodules.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "comm/mst_settingsio.h"
#include "comm/cmd_sensors.h"
#include "comm/pars_controller.h"
#include "comm/ui/pw_commandparsedialog.h"
#include "datalinks/labelprint/labelbridgeclient.h"
#include "datalinks/markrecord/pw_dlgmarkrecordmgr.h"
#include "comm/vx_device.h"
#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_mtext.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/laserparams/pw_dlglaserconfig.h"
#include "motion/autofocusapp.h"
#include "ui/dialogs/pw_dlgjiagongcanshu.h"
#include "ui/dialogs/pw_dlgoutputtext.h"
#include "ui/dialogs/pw_dlgportconfig.h"
#include "production/bigarea/bigareamarkconfig.h"
#include "ui/dialogs/pw_dlgredlightconfig.h"
#include "ui/dialogs/pw_dlgworking.h"
#include "ui/dialogs/pw_keyboardtextdialog.h"
#include "ui/settings/pw_dlgabout.h"
#include "ui/settings/pw_dlgresourcemgr.h"
#include "ui/settings/pw_dlgshortcut.h"
#include "ui/settings/pw_dlgusermgr.h"
#include "ui/settings/pw_manufacturerconfig.h"
#include "ui/settings/pw_shortcutactions.h"
#include "ui/settings/pw_userlevels.h"
#include "marking/lasercore/dw_laserdevice.h"
#include "ui/widgets/pw_dazivezurwidget.h"
#include "ui/widgets/pw_objectlist.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/vartext/pw_vartextpanel.h"
#include "ui/widgets/pw_objectproperty.h"
#include "ui/widgets/pw_snaptoolbar.h"

namespace {
// Returns an empty string before the system is initialised, so every setting reads as blank and
// iniInt yields 0, which callers treat as disabled.
QString iniValue(const QString& group, const QString& key) {
    DV_System* sys = DV_System::instance();
    return sys->isInitialised() ? sys->getLaserParam(group, key, QString()) : QString();
}
// Both a missing key and non-numeric text give 0.
int iniInt(const QString& group, const QString& key) {
    return iniValue(group, key).toInt();
}

// Looks a widget up by object name among all descendants; a null parent gives null instead of a
// lookup.
template <class W> W* child(QObject* parent, const char* name) {
    return parent ? parent->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// What the shortcut editor changes: the canvas manager's action map and the snap tool bar.
class DW_ShortcutActions : public PW_ShortcutActions {
public:
    QAction* mapAction(const QString& name) override { return DW_CanvasManager::instance()->getAction(name); }
    // The snap tool bar may not exist yet, in which case no snap action is found.
    QAction* snapAction(const QString& name) override {
        PW_SnapToolBar* bar = DW_CanvasManager::instance()->getSnapToolBar();
        return bar ? bar->getAction(name) : nullptr;
    }
    // Writes through to the canvas manager's map, so later getAction lookups return the
    // replacement.
    void setMapAction(const QString& name, QAction* action) override {
        DW_CanvasManager::instance()->setAction(name, action);
    }
};
} // namespace

// Function-local static: built on the first call and alive until program exit, so the returned
// pointer stays valid.
DW_UIManager* DW_UIManager::instance() {
    static DW_UIManager manager;
    return &manager;
}

DW_UIManager::DW_UIManager() : QObject(nullptr) {}

// False when no QApplication exists, which sends callers down the snapshot path.
bool DW_UIManager::onGuiThread() const {
    return qApp && QThread::currentThread() == qApp->thread();
}

// Reports the unavailable feature through the shell hooks instead of opening anything.
void DW_UIManager::refuseMissing(const char* where, const QString& what) {
    NQ_ShellHooks::refuse(where, tr("%1 is not available in this build.").arg(what));
}

// ---- start-up ----

void DW_UIManager::initDialogs(QWidget* parent) {
    // Kept as the parent of later dialogs and message boxes; confirm refuses while it is null.
    mainParent = parent;
    // The manager registers itself before the hosts are installed, so the hosts can reach it
    // through the shell hooks.
    NQ_ShellHooks::setUiManager(this);
    DW_ShellMarkingHost::install();
    DW_ShellDbLinkHost::install();
    // Every measured focus height is forwarded to the autofocus window, which autofocusWindow
    // creates on demand, so readings that arrive before the dialog opens are kept.
    focusSensor::setHeightSink([](double h) { DW_UIManager::instance()->onFocusHeight(h); });
    DW_ShellModules::install();
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    // The provider must be installed before applyShortcuts, because that method looks up snap-bar
    // actions through PW_ShortcutActions::installed().
    static DW_ShortcutActions shortcutActions;
    PW_ShortcutActions::install(&shortcutActions);
    applyShortcuts();

    // Accepting and rejecting both end I/O debugging on the canvas side, so the debug mode never
    // outlives the dialog.
    portDlg = new PW_DlgPortConfig(parent, true);
    connect(portDlg, SIGNAL(inputDebug(bool)), cm, SLOT(slotInputDebug(bool)));
    connect(portDlg, SIGNAL(outputDebug(bool)), cm, SLOT(slotOutputDebug(bool)));
    connect(portDlg, SIGNAL(accepted()), cm, SLOT(slotCloseIODebug()));
    connect(portDlg, SIGNAL(rejected()), cm, SLOT(slotCloseIODebug()));
    // Mirrored into portVisible so marking threads can check visibility without touching the
    // widget.
    trackVisibility(portDlg, &portVisible);

    laserDlg = new PW_DlgLaserConfig(parent, true);
    markRecordDlg = new PW_DlgMarkRecordMgr(parent, true);
    connect(markRecordDlg, SIGNAL(singleRecordRemark(QString, QString)), cm,
            SLOT(sloSingleRecordRemark(QString, QString)));

    // Closing the running dialog notifies the canvas manager, and F2 in it triggers a mark.
    workingDlg = new PW_DlgWorking(parent, true);
    workingDlg->setWindowTitle(tr("Running"));
    connect(workingDlg, SIGNAL(f2Triggle()), cm, SLOT(slotDazivEzur()));
    connect(workingDlg, SIGNAL(rejected()), cm, SLOT(slotDlgWorkingClose()));
    connect(workingDlg, SIGNAL(updateRedlightDlgSignal(int, double)), cm,
            SLOT(slotUpdateRedlightDlg(int, double)));
    connect(workingDlg, SIGNAL(moveEntitysPosition(double, double)), cm,
            SLOT(slotMoveEntitysPosition(double, double)));
    // Closing the running dialog ends a pending asynchronous remote command with an error.
    connect(workingDlg, &QDialog::rejected, ParsController::instance(),
            [] { ParsController::instance()->onAsyncFinished(false); });
    // workingVisible follows the dialog's Show and Hide events.
    trackVisibility(workingDlg, &workingVisible);

    // Created up front here; showSerialNetWaitDlg only creates one when this pointer is still
    // null.
    serialNetDlg = new PW_DlgWorking(parent, true);
    serialNetDlg->setWindowTitle(tr("Waiting for serialport data"));
    connect(serialNetDlg, SIGNAL(rejected()), cm, SLOT(slotDlgSerialnetClose()));

    // Confirm and close are forwarded to the canvas manager, which reads the typed text.
    keyboardDlg = new PW_KeyboardTextDialog(parent, true, Qt::Dialog | Qt::WindowCloseButtonHint);
    keyboardDlg->setWindowTitle(tr("Please enter character information"));
    keyboardDlg->setText(QString());
    connect(keyboardDlg, SIGNAL(accepted()), cm, SLOT(slotDlgKeyboardTextConfirm()));
    connect(keyboardDlg, SIGNAL(rejected()), cm, SLOT(slotDlgKeyboardTextClose()));

    resourceDlg = new PW_DlgResourceMgr(parent, true);
    connect(resourceDlg, SIGNAL(autoSaveTimerSignal()), cm, SLOT(slotAutoSaveTimerUpdate()));
    // The shell's exit with restart.
    struct ExitAndRestart : PW_RestartService {
        void restartProgram() override {
            if (DW_ApplicationWindow* w = DW_CanvasManager::instance()->getApplicationWindow())
                w->exitApplication(true);
        }
    };
    // Static so the registered pointer stays valid after initDialogs returns.
    static ExitAndRestart restartService;
    PW_DlgResourceMgr::setRestartService(&restartService);

    // The logon decides the start-up level; the canvas manager sees it through the signal.
    userDlg = new PW_DlgUserMgr(parent, true);
    // The connections are made before initLogon so that any signal emitted during logon reaches
    // its receivers.
    connect(userDlg, SIGNAL(userModeChanged(int)), cm, SLOT(slotUserModeChanged(int)));
    // The quit code ends the program the usual way: save question, shutdown steps, card closed.
    connect(userDlg, &PW_DlgUserMgr::quitRequested, this, [] {
        if (DW_ApplicationWindow* w = DW_CanvasManager::instance()->getApplicationWindow())
            w->exitApplication(false);
    });
    userDlg->initLogon();

    aboutDlg = new PW_DlgAbout(parent, true);

    jiagongDlg = new PW_DlgJiagongCanshu(parent, true);
    trackVisibility(jiagongDlg, &jiagongVisible);
    redlightDlg = new PW_DlgRedlightConfig(parent, true);
    // The red-light dialog reads and writes the contour switch through these callbacks, which go
    // to the mark panel's checkbox, so both places show the same state.
    redlightDlg->setContourSwitch([this] { return isRedlightContour(); }, [this](bool on) { setRedlightContour(on); });
    trackVisibility(redlightDlg, &redlightVisible);
    // Fills the snapshot from the freshly built dialogs before any marking thread can read it.
    takeMarkSnapshot();
    registerTemplateRunners();
}

// Applies the key sequences stored in the "shortcut" group. Nothing happens before the system is
// initialised.
void DW_UIManager::applyShortcuts() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    PW_ShortcutActions* provider = PW_ShortcutActions::installed();
    for (const QString& key : sys->getLaserParamKeys("shortcut")) {
        // The canvas action map is searched first and the snap tool bar second; keys found in
        // neither are skipped.
        QAction* action = cm->getActionMap().value(key);
        // The snap tool bar keeps its own map; nothing is entered into the action map here.
        if (!action && provider)
            action = provider->snapAction(key);
        if (!action)
            continue;
        // Stored text is parsed in native format, the same form the shortcut editor shows.
        action->setShortcut(QKeySequence(sys->getLaserParam("shortcut", key), QKeySequence::NativeText));
        // Application-wide context lets the shortcut fire whichever shell window has focus.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
}

// Chooses one start-up mode by fixed priority: document batches, axis stitching, axis entities,
// big area, autofocus, then the modules. For example, docmentsmark enable=1 together with bigarea
// enable=2 gives StartupDocmentsMark. The big-area check accepts any positive value, while the
// other checks need exactly 1.
DW_UIManager::StartupMode
DW_UIManager::startupModeFromSettings(int* moduleId,
                                      const std::function<bool(const QString&)>& moduleActionEnabled) {
    if (iniInt("docmentsmark", "enable") == 1)
        return StartupDocmentsMark;
    if (iniInt("axisstitchmark", "enable") == 1)
        return StartupAxisStitchMark;
    if (iniInt("axisentitysmark", "enable") == 1)
        return StartupAxisEntitysMark;
    if (iniInt("bigarea", "enable") > 0)
        return StartupBigarea;
    if (MSTSettingsIO::readAutoFocus().start)
        return StartupAutoFocus;
    // Module ids 4 to 15 are tried in order. A module is skipped when it has no name or its enable
    // is not 1. The first module whose action the predicate reports as enabled wins, and only then
    // is moduleId written.
    for (int id = 4; id <= 15; ++id) {
        const AppModuleInfo info = AppModuleInfo::fromId(id);
        if (info.appName.isEmpty() || iniInt(info.appName, "enable") != 1)
            continue;
        // Without a predicate no module is ever chosen, so the result is StartupNone.
        if (moduleActionEnabled && moduleActionEnabled(info.appName)) {
            if (moduleId)
                *moduleId = id;
            return StartupModule;
        }
    }
    return StartupNone;
}

// Hides the about window, loads the device channels and connects the command parser before any
// start-up dialog opens, so commands can arrive while it shows.
void DW_UIManager::openStartupMode() {
    showAboutDlg(false);
    DeviceRegistry::instance()->loadChannels();
    connectCommandParser();
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    int moduleId = -1;
    // The predicate accepts a module only when its action exists in the canvas map and is enabled.
    startupMode = startupModeFromSettings(&moduleId, [cm](const QString& name) {
        QAction* a = cm->getActionMap().value(name);
        return a && a->isEnabled();
    });
    switch (startupMode) {
    case StartupDocmentsMark:
        showDocmentsMarkDlg();
        break;
    case StartupAxisStitchMark:
        showAxisStitchMarkDlg();
        break;
    case StartupAxisEntitysMark:
        showAxisEntitysMarkDlg();
        break;
    case StartupBigarea:
        showBigareaMarkDlg();
        // With card type 0 the big-area network server starts 100 ms later from the event loop,
        // after the dialog has been shown.
        if (iniInt("bigarea", "cardtype") == 0)
            QTimer::singleShot(100, this, &DW_UIManager::startBigareaServer);
        break;
    case StartupAutoFocus:
        showAutofocusDlg();
        break;
    case StartupModule:
        // Triggering the module's action opens it the same way a menu click does.
        if (QAction* a = cm->getActionMap().value(AppModuleInfo::fromId(moduleId).appName))
            a->activate(QAction::Trigger);
        break;
    case StartupNone:
        break;
    }
}

// Opens the default serial port and one network channel and routes their incoming data to the
// command parser. Qt::UniqueConnection keeps repeated calls from delivering the same data twice.
void DW_UIManager::connectCommandParser() {
    ParsController* pc = ParsController::instance();
    if (VX_Device* serial = defaultSerialPort()) {
        if (!serial->isOpen())
            serial->open();
        connect(serial, &VX_Device::readReady, pc, &ParsController::onDataReceived, Qt::UniqueConnection);
    }
    // Before initialisation the mode falls back to 0, the network client.
    const int mode = DV_System::instance()->isInitialised()
                         ? DV_System::instance()->getLaserParam("Communication", "NetMode", "0").toInt()
                         : 0;
    VX_Device* net = nullptr;
    if (mode == 1) {
        net = defaultNetServer();
        if (!net)
            return;
        // On Windows 7 SP1 the server is not opened here; only a two-second status-bar hint is
        // shown, and its readReady signal is still connected below.
        if (QSysInfo::productType() == "windows" && QSysInfo::productVersion() == "7sp1") {
            if (auto* mw = qobject_cast<QMainWindow*>(mainParent.data()))
                mw->statusBar()->showMessage(
                    tr("Protocol:64 bit system network in Win7 version is slow. recommend you "
                       "manually set the network to a static IP address!"),
                    2000);
        } else if (!net->isOpen()) {
            net->open();
        }
    } else if (mode == 0) {
        net = defaultNetClient();
        if (!net)
            return;
        if (!net->isOpen())
            net->open();
    } else {
        // Any NetMode other than 0 or 1 connects no network channel; the serial port stays
        // connected.
        return;
    }
    connect(net, &VX_Device::readReady, pc, &ParsController::onDataReceived, Qt::UniqueConnection);
}

// ---- user level ----

int DW_UIManager::userLevel() {
    return DV_System::instance()->userLevel;
}

// The dialog is enabled or disabled to match the check, so a refused dialog stays disabled until a
// later check allows it. For example, level 0 against LevelEngineer disables the dialog, reports
// the refusal and returns false.
bool DW_UIManager::allowDialog(QWidget* dialog, int minLevel, const char* where) {
    const bool allowed = userLevel() >= minLevel;
    if (dialog)
        dialog->setEnabled(allowed);
    if (!allowed)
        NQ_ShellHooks::refuse(where, tr("This operation needs a higher user level. Please log on."));
    return allowed;
}

// ---- settings dialogs ----

void DW_UIManager::showJiagongCanshuDlg() {
    // setModal plus show() returns at once; the dialog then blocks input to other windows until it
    // is closed.
    if (!jiagongDlg || !allowDialog(jiagongDlg, LevelEngineer, "DW_UIManager::showJiagongCanshuDlg"))
        return;
    jiagongDlg->setModal(true);
    jiagongDlg->show();
}

void DW_UIManager::showPortConfigDlg() {
    if (!portDlg || !allowDialog(portDlg, LevelEngineer, "DW_UIManager::showPortConfigDlg"))
        return;
    portDlg->setModal(true);
    portDlg->show();
}

// Values are applied only when the dialog is accepted; a rejected run changes nothing.
void DW_UIManager::showRedlightConfigDlg() {
    if (!redlightDlg || !allowDialog(redlightDlg, LevelEngineer, "DW_UIManager::showRedlightConfigDlg"))
        return;
    redlightDlg->init();
    if (NQ_DialogRunner::run(redlightDlg) != QDialog::Accepted)
        return;
    redlightDlg->updateData();
    // The pointer follows the new "enableposition", unless a mark is running.
    NQ_MarkingControlInterface* control = NQ_ShellHooks::markingControl();
    // A missing marking control counts as not marking, so the pointer is still reset.
    if (DW_LaserDeviceInterface* device = DW_LaserDeviceInterface::installed())
        if (!control || !control->isMarking())
            device->setRedlightPointer(0);
}

// After an accepted change the pen panel rechecks the laser frequency against the new
// configuration.
void DW_UIManager::showLaserConfigDlg() {
    if (!laserDlg || !allowDialog(laserDlg, LevelEngineer, "DW_UIManager::showLaserConfigDlg"))
        return;
    laserDlg->init();
    if (NQ_DialogRunner::run(laserDlg) != QDialog::Accepted)
        return;
    laserDlg->updateData();
    if (penPanel)
        penPanel->checkLaserFrenqcy();
}
void DW_UIManager::showMotionSettingDlg() {
    refuseMissing("DW_UIManager::showMotionSettingDlg", tr("Motion settings"));
}
void DW_UIManager::showAboutDlg(bool show) {
    if (!aboutDlg)
        return;
    if (show)
        aboutDlg->show();
    else
        aboutDlg->hide();
}
// A stack-local dialog. When the level check refuses it, the dialog is destroyed without being
// shown.
void DW_UIManager::showShortcutDlg() {
    PW_DlgShortcut dlg(mainParent, true);
    if (!allowDialog(&dlg, LevelEngineer, "DW_UIManager::showShortcutDlg"))
        return;
    // When the mark-panel shortcuts change, the mark panel's shortcuts are refreshed.
    connect(&dlg, &PW_DlgShortcut::notifyJiagongShortcutChanged, this, [this] { refreshMarkPanelShortcuts(); });
    NQ_DialogRunner::run(&dlg);
}
// Any level of 1 or above counts as logged on and is offered a confirmed logout; below that, the
// logon dialog runs.
void DW_UIManager::logonOrLogout() {
    if (!userDlg)
        return;
    if (userLevel() >= 1) {
        if (confirm(tr("Notice"), tr("Confirm logout?")))
            userDlg->logout();
        return;
    }
    NQ_DialogRunner::run(userDlg);
}
bool DW_UIManager::showResourceMgrDlg() {
    if (!resourceDlg || !allowDialog(resourceDlg, LevelEngineer, "DW_UIManager::showResourceMgrDlg"))
        return false;
    if (NQ_DialogRunner::run(resourceDlg) != QDialog::Accepted)
        return false;
    resourceDlg->updateData();
    return true;
}
// The page is selected before the level check, so a refused call still leaves page 5 current for
// the next opening.
bool DW_UIManager::showUserFontPage() {
    if (resourceDlg)
        resourceDlg->showPage(5);
    return showResourceMgrDlg();
}
// Opens without any user-level check.
void DW_UIManager::showManufacturerDlg(QWidget* parent) {
    PW_ManufacturerConfig dlg(parent, true);
    NQ_DialogRunner::run(&dlg);
}
// Gives, for example, "Serial port: open; network client: not configured" when no network client
// exists.
QString DW_UIManager::channelStateText() {
    auto state = [](VX_Device* d) {
        return d ? (d->isOpen() ? tr("open") : tr("closed")) : tr("not configured");
    };
    return tr("Serial port: %1; network client: %2")
        .arg(state(defaultSerialPort()), state(defaultNetClient()));
}

void DW_UIManager::showOutputTextDlg() {
    if (!allowDialog(nullptr, LevelOperator, "DW_UIManager::showOutputTextDlg"))
        return;
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    PW_DlgOutputText dlg(mainParent, true);
    connect(&dlg, SIGNAL(openNetworkDlg()), cm, SLOT(slotNetPortConfig()));
    connect(&dlg, SIGNAL(openSerialportDlg()), cm, SLOT(slotSerialPortConfig()));
    // The dialog itself is the connection's context object, so the connection is removed when the
    // stack dialog is destroyed at the end of this method.
    connect(cm, &DW_CanvasManager::refreshOutputTextDlgSignal, &dlg,
            [&dlg] { dlg.setChannelInfo(channelStateText()); });
    dlg.loadSettings();
    dlg.setChannelInfo(channelStateText());
    NQ_DialogRunner::run(&dlg);
}
// The dialog is built once. On creation it loads the template at the stored path when loadTemplate
// is 1. On later showings, loadTemplate 0 starts a new template and 1 keeps the current one.
void DW_UIManager::showDocmentsMarkDlg() {
    DV_System* sys = DV_System::instance();
    const int loadTemplate = iniInt("docmentsmark", "loadTemplate");
    if (!docmentsDlg) {
        docmentsDlg = new DocmentsMarkConfig(mainParent);
        connect(docmentsDlg, &DocmentsMarkConfig::openIOConfigDlgSignal, this, [this] { showPortConfigDlg(); });
        connect(docmentsDlg, &DocmentsMarkConfig::docmentsMark, DW_ControlcardManager::Instance(),
                [](QString path, int index) { DW_ControlcardManager::Instance()->docmentsMark(path, index); });
        // Closing the running dialog ends the batch.
        if (workingDlg) {
            // Both ways of closing the running dialog stop the batch. This is wired only if the
            // running dialog already exists when the batch dialog is built.
            connect(workingDlg, &QDialog::accepted, docmentsDlg, &DocmentsMarkConfig::on_pb_markstop_clicked);
            connect(workingDlg, &QDialog::rejected, docmentsDlg, &DocmentsMarkConfig::on_pb_markstop_clicked);
        }
        const QString path = sys->getLaserParam("docmentsmark", "path");
        if (loadTemplate == 1 && !path.isEmpty())
            docmentsDlg->loadTemplateFile(path);
    } else if (loadTemplate == 0) {
        docmentsDlg->on_pb_newtemplatefile_clicked();
    }
    if (!allowDialog(docmentsDlg, LevelOperator, "DW_UIManager::openDocmentsMarkDlg"))
        return;
    docmentsDlg->setModal(true);
    docmentsDlg->show();
    docmentsDlg->updatePreview();
}
// Built once, and only after the label bridge reports Ready; until then it returns null and the
// next call tries to start the bridge again.
BarTenderConfig* DW_UIManager::getBarTenderConfig() {
    if (bartenderDlg)
        return bartenderDlg;
    if (LabelBridgeClient::instance().start() != LabelBridgeClient::Ready)
        return nullptr;
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    // The static drawing callback is set before construction, so the new dialog can already read
    // the current document.
    BarTenderConfig::activeDrawing = [] { return DW_CanvasManager::instance()->getDocument(); };
    bartenderDlg = new BarTenderConfig(cm->getMainWindow());
    connect(bartenderDlg, &BarTenderConfig::syncOpenCadFile, cm, &DW_CanvasManager::fileOpenSync);
    // A mark request is ignored while no drawing is open.
    connect(bartenderDlg, &BarTenderConfig::bartenderMark, cm, [](const QString& path) {
        if (DW_CanvasManager::instance()->getDocument())
            DW_ControlcardManager::Instance()->slotBartenderMark(path);
    });
    return bartenderDlg;
}

void DW_UIManager::showBarTenderConfigDlg() {
    const int started = LabelBridgeClient::instance().start();
    if (started != LabelBridgeClient::Ready) {
        // The message depends on why the bridge did not start: missing runtime, plugin not
        // loadable, or any other start failure.
        const QString text = started == LabelBridgeClient::RuntimeMissing ? tr(". Net Framework4.0 not installed")
                             : started == LabelBridgeClient::BridgeNotLoadable ? tr("Label printer plugin loading error!")
                                                                              : tr("Bartender10.1 startup exception!");
        QMessageBox box(QMessageBox::Information, QStringLiteral("Error"), text, QMessageBox::Ok, mainParent);
        NQ_DialogRunner::run(&box);
        return;
    }
    BarTenderConfig* dlg = getBarTenderConfig();
    if (!dlg)
        return;
    dlg->refreshFromDocument();
    // Level 0 sees the dialog greyed out.
    dlg->setEnabled(userLevel() > 0);
    dlg->setModal(true);
    NQ_DialogRunner::run(dlg);
}
void DW_UIManager::showCommandParseDlg() {
    if (!allowDialog(nullptr, LevelOperator, "DW_UIManager::showCommandParseDlg"))
        return;
    PW_CommandParseDialog dlg(mainParent, true);
    NQ_DialogRunner::run(&dlg);
}
void DW_UIManager::showAutofocusDlg() {
    openAutoFocusDlg();
}

// Created once without modality. The parent passed on the first call is kept, and later parent
// arguments are ignored.
autofocusapp* DW_UIManager::autofocusWindow(QWidget* parent) {
    if (!autofocusDlg) {
        autofocusDlg = new autofocusapp(parent, false, Qt::WindowFlags());
        // A finished focusing starts the mark.
        connect(autofocusDlg, &autofocusapp::focusFinished, DW_CanvasManager::instance(),
                &DW_CanvasManager::slotDazivEzur);
    }
    return autofocusDlg;
}

void DW_UIManager::openAutoFocusDlg() {
    autofocusapp* w = autofocusWindow(mainParent);
    if (!allowDialog(w, LevelOperator, "DW_UIManager::openAutoFocusDlg"))
        return;
    w->open();
}

bool DW_UIManager::openAutoFocusIfEnabled() {
    if (!MSTSettingsIO::readAutoFocus().start)
        return false;
    openAutoFocusDlg();
    return true;
}

// Passes mainParent in case this call has to create the window.
void DW_UIManager::onFocusHeight(double height) {
    autofocusWindow(mainParent)->setMeasure(height);
}

// ---- mark records ----

int DW_UIManager::showMarkRecordMgr(DV_Document* doc) {
    if (!markRecordDlg || !doc)
        return QDialog::Rejected;
    // Below the engineer level the dialog shows greyed and can only be closed.
    markRecordDlg->setEnabled(userLevel() >= LevelEngineer);
    markRecordDlg->loadDocumentSettings(doc);
    const int r = NQ_DialogRunner::run(markRecordDlg);
    if (r == QDialog::Accepted && markRecordDlg->isEnabled())
        markRecordDlg->applyToDocument(doc);
    return r;
}

void DW_UIManager::activateMarkRecordDocument(DV_Document* doc) {
    if (markRecordDlg && doc)
        markRecordDlg->loadIfEnabled(doc);
}

void DW_UIManager::forgetMarkRecordDocument(DV_Document* doc) {
    if (markRecordDlg)
        markRecordDlg->forgetContainer(doc);
}

// False when the record dialog does not exist or the dialog refuses the entry.
bool DW_UIManager::insertMarkRecord(const MarkRecordEntry& entry) {
    return markRecordDlg && markRecordDlg->recordMark(entry);
}

bool DW_UIManager::isMarkContentRecorded(const QString& content) {
    return markRecordDlg && markRecordDlg->isContentRecorded(content);
}
BigareaMarkConfig* DW_UIManager::bigareaDialog() const {
    return bigareaDlg;
}

// Built and wired once; each later showing only reloads the drawing if its file has changed. The
// enabled state and user level are applied again on every showing.
void DW_UIManager::showBigareaMarkDlg() {
    if (!bigareaDlg) {
        bigareaDlg = new BigareaMarkConfig(mainParent);
        DW_CanvasManager* canvas = DW_CanvasManager::instance();
        connect(bigareaDlg, &BigareaMarkConfig::syncOpenCadFile, canvas, &DW_CanvasManager::fileOpenSync);
        // The test button triggers without the checks of a normal mark; the mark button and F2
        // go the normal way, which in big-area mode triggers the cards.
        connect(bigareaDlg, &BigareaMarkConfig::bigareaMarkTest, this, [this] {
            bool markSelf = false;
            // The sub-card mark runs only when the trigger was sent and the dialog asked this
            // station to mark as well.
            if (handleBigmarkTriggleMark(&markSelf) && markSelf)
                DW_ControlcardManager::Instance()->bigareaSubcardMark();
        });
        connect(bigareaDlg, &BigareaMarkConfig::bigareaStartMark, canvas, &DW_CanvasManager::slotDazivEzur);
        connect(bigareaDlg, &BigareaMarkConfig::markFinishedSignal, canvas, &DW_CanvasManager::slotHideWorkDlg);
    } else {
        bigareaDlg->refreshIfFileChanged();
    }
    bigareaDlg->setEnabled(userLevel() > 0);
    bigareaDlg->applyUserLevel();
    bigareaDlg->showLocalAddress();
    bigareaDlg->show();
    // With card type 0 the preview is refreshed 100 ms after showing. The dialog is the timer's
    // context, so the update is dropped if the dialog is destroyed first.
    if (iniInt("bigarea", "enable") > 0 && iniInt("bigarea", "cardtype") == 0)
        QTimer::singleShot(100, bigareaDlg, [d = bigareaDlg] { d->updatePreview(); });
}
void DW_UIManager::showProjectCodingDlg() {
    // Static so the devices object outlives every showing of the dialog that holds its pointer.
    static DW_ProjectCodingDevices devices;
    if (!projectCodingDlg) {
        projectCodingDlg = new ProjectCodingConfig(mainParent);
        projectCodingDlg->setDevices(&devices);
        connect(DW_CanvasManager::instance(), &DW_CanvasManager::apptemplateMarkStopSignal, projectCodingDlg,
                &ProjectCodingConfig::onStop);
    } else if (iniInt(AppModuleInfo::fromId(9).appName, "loadTemplate") == 0) {
        // Without the template option every showing starts from an empty project.
        projectCodingDlg->onNew();
    }
    projectCodingDlg->setEnabled(userLevel() > 0);
    // Application modality blocks every other window while the dialog is open.
    projectCodingDlg->setWindowModality(Qt::ApplicationModal);
    projectCodingDlg->show();
}

// Returns false without asking when there is no main window. Cancel is both the default and the
// escape button, so Enter or Esc never confirms.
bool DW_UIManager::confirm(const QString& title, const QString& question) {
    if (!mainParent)
        return false;
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Ok | QMessageBox::Cancel,
                    mainParent);
    box.button(QMessageBox::Ok)->setText(tr("Confirm"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return NQ_DialogRunner::run(&box) == QMessageBox::Ok;
}

// ---- marking conditions, big area ----

bool DW_UIManager::checkMarkCondition() {
    // The snapshot is refreshed only from the GUI thread; other threads judge by the last copy.
    if (onGuiThread())
        takeMarkSnapshot();
    const MarkPanelState s = markSnapshot().panel;
    // A negative target means no limit. Otherwise, for example, target 100 with 100 achieved
    // returns false and 99 returns true.
    if (s.productionTarget < 0)
        return true;
    DV_DEBUG::instance()->printDebug("DW_UIManager::checkMarkCondition le_markcurrent:%d",
                                     int(s.achievedCount));
    // The counter output belongs to the laser manager, which drives it once a board is open.
    return s.achievedCount < s.productionTarget;
}

// markSelf is cleared first, so it reads false on every early return. The result is false when big
// area is off or its dialog was never built.
bool DW_UIManager::handleBigmarkTriggleMark(bool* markSelf) {
    if (markSelf)
        *markSelf = false;
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handleBigmarkTriggleMark 1!");
    if (iniInt("bigarea", "enable") <= 0 || !bigareaDlg)
        return false;
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handleBigmarkTriggleMark 2!");
    const bool sent = bigareaDlg->triggerMark(markSelf);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handleBigmarkTriggleMark 4!");
    return sent;
}

void DW_UIManager::stopBigareaSubcardMark() {
    if (bigareaDlg)
        bigareaDlg->stopSubcardMark();
}

bool DW_UIManager::isBigareaEnabled() const {
    // Requires both the dialog and a positive enable setting.
    return bigareaDlg && iniInt("bigarea", "enable") > 0;
}

void DW_UIManager::startBigareaServer() {
    if (bigareaDlg)
        bigareaDlg->startNetwork();
}

// ---- output text ----

QString DW_UIManager::buildOutputText(const DV_Document* doc) {
    if (!doc)
        return QString();
    static const char* const headers[] = {"", ":", "<", "[", "{"};
    static const char* const commands[] = {"", "L", "D", "?", "X", "XP", "P"};
    static const char* const separators[] = {"", ",", "\\", " ", "/"};
    static const char* const ends[] = {"", "\r\n", ">", "]", "}"};
    // Index 0, negative or past the table yields nothing, so unset keys add no characters.
    auto pick = [](const char* const* table, int n, int i) {
        return i > 0 && i < n ? QString(table[i]) : QString();
    };
    QString text = pick(headers, 5, iniInt("outputtext", "msgheader"));
    text += pick(commands, 7, iniInt("outputtext", "msgcommand"));
    text += iniValue("outputtext", "entityname");
    text += pick(separators, 5, iniInt("outputtext", "separate"));
    // An id of 0, or text that does not parse as a number, adds no text. Otherwise the first live
    // multiline text with that id contributes its text.
    const qulonglong id = iniValue("outputtext", "orignalId").toULongLong();
    if (id != 0) {
        for (DV_Entity* e : *doc) {
            if (!e || e->isUndone() || e->entityType() != DV2::EntityMText)
                continue;
            if (qulonglong(e->getEntityId()) != id)
                continue;
            text += static_cast<const DV_MText*>(e)->getText();
            break;
        }
    }
    text += pick(ends, 5, iniInt("outputtext", "msgend"));
    return text;
}

bool DW_UIManager::writeChannelText(VX_Device* channel, const QString& text) {
    return channel && channel->write(text.toUtf8());
}

// The notice is cleared first so a previous timeout message never outlives a new send. enableType
// 1 selects the network client and 0 the serial port; any other value sends nothing.
void DW_UIManager::sendOutputText(DV_Document* doc) {
    outputNotice.clear();
    if (!doc)
        return;
    const int type = iniInt("outputtext", "enableType");
    if (type != 0 && type != 1)
        return;
    const QString text = buildOutputText(doc);
    const int timeout = iniInt("outputtext", "connecttimeout");
    VX_Device* channel = type == 1 ? static_cast<VX_Device*>(defaultNetClient())
                                   : static_cast<VX_Device*>(defaultSerialPort());
    if (!channel)
        return;
    // A timeout of 0 or more sends and waits for an answer, and an empty answer counts as a
    // timeout. A negative timeout writes without waiting. An unset timeout reads as 0 and so takes
    // the waiting path.
    if (timeout >= 0) {
        const QByteArray answer = requestOverDefaultChannel(type == 1 ? 1 : 0, text, timeout);
        if (answer.isEmpty()) {
            outputNotice = type == 1
                               ? tr("Received response message timeout, please check network settings")
                               : tr("Received response message timeout, please check serialport settings");
            if (mainParent) {
                QMessageBox box(QMessageBox::Question, tr("Notice"), outputNotice, QMessageBox::Ok,
                                mainParent);
                box.button(QMessageBox::Ok)->setText(tr("Confirm"));
                NQ_DialogRunner::run(&box);
            }
        }
    } else {
        writeChannelText(channel, text);
    }
}

// ---- running dialog and prompts ----

void DW_UIManager::showWorkingDlg(const QString& title, int mode, bool lineVisible, bool nudgeVisible,
                                  const QString& content) {
    // Nothing is shown during a background run, so marks run without the modal dialog.
    if (!workingDlg || DW_ControlcardManager::isBackgroundRun())
        return;
    // The title is translated at run time, so callers pass the untranslated source text.
    workingDlg->setWindowTitle(tr(title.toUtf8().constData()));
    setWorkingDlgMode(mode);
    workingDlg->setLineVisible(lineVisible);
    workingDlg->setNudgeControlsVisible(nudgeVisible);
    workingDlg->showContent(content);
    workingDlg->setModal(true);
    workingDlg->show();
}

// Only modes 3 and 0 are handled: 3 shows the content alone, 0 shows the line and clears the
// content. Other modes are ignored.
void DW_UIManager::updateWorkingDlgContent(int mode, const QString& content) {
    if (!workingDlg)
        return;
    if (mode == 3) {
        setWorkingDlgMode(3);
        workingDlg->setLineVisible(false);
        workingDlg->setNudgeControlsVisible(false);
        workingDlg->showContent(content);
    } else if (mode == 0) {
        setWorkingDlgMode(0);
        workingDlg->setLineVisible(true);
        workingDlg->setNudgeControlsVisible(false);
        workingDlg->showContent(QString());
    }
}

void DW_UIManager::setWorkingDlgTitle(const QString& text) {
    if (workingDlg)
        workingDlg->setWindowTitle(tr(text.toUtf8().constData()));
}

void DW_UIManager::setWorkingDlgMode(int mode) {
    // The atomic is written first so marking threads read the mode through workingDlgMode without
    // touching the widget.
    workingMode = mode;
    if (workingDlg)
        workingDlg->setMode(mode);
}

int DW_UIManager::workingDlgMode() const {
    return workingMode.load();
}

void DW_UIManager::acceptWorkingDlg() {
    if (workingDlg)
        workingDlg->accept();
}

void DW_UIManager::showWorkingDlgCentred() {
    if (!workingDlg || !mainParent)
        return;
    const QPoint topLeft = mainParent->mapToGlobal(QPoint(0, 0));
    // Centred horizontally over the main window and 180 px below its top. For example, a parent at
    // global (100, 50) that is 1000 wide with a 400-wide dialog gives (400, 230).
    const int x = topLeft.x() + int((mainParent->width() - workingDlg->width()) * 0.5);
    const int y = topLeft.y() + 180;
    workingDlg->move(x, y);
    workingDlg->show();
}

// The parent is used only if the dialog has to be created. Type 1 titles it for network data and 2
// for serial data; other types keep the previous title.
void DW_UIManager::showSerialNetWaitDlg(QWidget* parent, bool visible, int type) {
    if (!serialNetDlg) {
        serialNetDlg = new PW_DlgWorking(parent, true);
        connect(serialNetDlg, SIGNAL(rejected()), DW_CanvasManager::instance(),
                SLOT(slotDlgSerialnetClose()));
    }
    if (type == 1)
        serialNetDlg->setWindowTitle(tr("Waiting for network data.."));
    else if (type == 2)
        serialNetDlg->setWindowTitle(tr("Waiting for serialport data"));
    serialNetDlg->setVisible(visible);
}

// Hiding returns the typed text. Showing clears the text, sets the required length and returns an
// empty string. Focus ends on the input field.
QString DW_UIManager::showKeyboardTextDlg(QWidget* parent, bool visible, int length) {
    if (!keyboardDlg) {
        keyboardDlg = new PW_KeyboardTextDialog(parent, true, Qt::Dialog | Qt::WindowCloseButtonHint);
        keyboardDlg->setWindowTitle(tr("Please enter character information"));
    }
    if (!visible) {
        keyboardDlg->hide();
        return keyboardDlg->text();
    }
    keyboardDlg->setText(QString());
    keyboardDlg->setRequiredLength(length);
    keyboardDlg->show();
    keyboardDlg->okButton()->setFocus(Qt::OtherFocusReason);
    keyboardDlg->input()->setFocus(Qt::OtherFocusReason);
    return QString();
}

void DW_UIManager::setKeyboardText(const QString& text) {
    if (keyboardDlg)
        keyboardDlg->setText(text);
}

int DW_UIManager::keyboardTextDlgResult() const {
    // Without a dialog the result is 0, the value of QDialog::Rejected.
    return keyboardDlg ? keyboardDlg->result() : 0;
}

// ---- red light and offsets ----

void DW_UIManager::updateRedlightDlg(int type, double value) {
    // Runs only while the red-light dialog is visible. Type 1 sets the x offset and 2 the y
    // offset, each kept to 6 significant digits, so 0.1234567 is stored as "0.123457".
    if (!redlightDlg || !redlightDlg->isVisible())
        return;
    DV_System* sys = DV_System::instance();
    if (type == 1) {
        child<QDoubleSpinBox>(redlightDlg, "spinBox_offsetx")->setValue(value);
        sys->setLaserParam("redlight", "offsetx", QString::number(value, 'g', 6));
    } else if (type == 2) {
        child<QDoubleSpinBox>(redlightDlg, "spinBox_offsety")->setValue(value);
        sys->setLaserParam("redlight", "offsety", QString::number(value, 'g', 6));
    }
}

void DW_UIManager::loadRedlightOffsetsIntoDlg() {
    if (!redlightDlg || !redlightDlg->isVisible())
        return;
    child<QDoubleSpinBox>(redlightDlg, "spinBox_offsetx")
        ->setValue(iniValue("redlight", "offsetx").toDouble());
    child<QDoubleSpinBox>(redlightDlg, "spinBox_offsety")
        ->setValue(iniValue("redlight", "offsety").toDouble());
}

// Outside a mark, any mark mode above index 1 keeps the light on. During a mark, the dialog's
// keep-show option wins unless the galvo-position option is chosen; otherwise the mark panel's
// keep-show checkbox decides.
bool DW_UIManager::isKeepRedLight(bool forMarking) const {
    if (!forMarking)
        return markModeIndex() > 1;
    auto* keep = child<QCheckBox>(redlightDlg, "cb_enablekeepshow");
    auto* gv = child<QRadioButton>(redlightDlg, "rb_showgvpositon");
    if (keep && keep->isChecked() && !(gv && gv->isChecked()))
        return true;
    return isRedlightKeepShow();
}

// Writes to the dialog spin boxes when they exist and always to the settings. An angle of -99999
// or below leaves the stored angle untouched. Called off the GUI thread, the snapshot keeps the
// old offsets until the next GUI refresh.
void DW_UIManager::setMarkOffset(double x, double y, double angle) {
    DV_System* sys = DV_System::instance();
    if (auto* b = child<QDoubleSpinBox>(jiagongDlg, "laseroffsetx"))
        b->setValue(x);
    if (auto* b = child<QDoubleSpinBox>(jiagongDlg, "laseroffsety"))
        b->setValue(y);
    sys->setLaserParam("zazuziviz", "mark_offsetx", QString::number(x, 'g', 6));
    sys->setLaserParam("zazuziviz", "mark_offsety", QString::number(y, 'g', 6));
    if (angle > -99999) {
        if (auto* b = child<QDoubleSpinBox>(jiagongDlg, "laserangel"))
            b->setValue(angle);
        sys->setLaserParam("zazuziviz", "mark_angle", QString::number(angle, 'g', 6));
    }
    if (onGuiThread())
        takeMarkSnapshot();
}

bool DW_UIManager::visionPointsInput(int pointNum, const double pointBuf[][2]) {
    return jiagongDlg && jiagongDlg->vison_import(pointNum, pointBuf);
}

// Adds the received deltas to the stored big-area values; for example, a stored x of 1.0 plus dx
// 0.5 stores 1.5. The snapshot fields are updated under the mutex so that takeMarkSnapshot carries
// them forward.
void DW_UIManager::receiveMainCardData(double dx, double dy, double dangle) {
    DV_System* sys = DV_System::instance();
    const double x = sys->getLaserParam("zazuziviz", "bigarea_offsetx", "0.0").toDouble() + dx;
    const double y = sys->getLaserParam("zazuziviz", "bigarea_offsety", "0.0").toDouble() + dy;
    const double a = sys->getLaserParam("zazuziviz", "bigarea_angle", "0.0").toDouble() + dangle;
    sys->setLaserParam("zazuziviz", "bigarea_offsetx", QString::number(x, 'g', 6));
    sys->setLaserParam("zazuziviz", "bigarea_offsety", QString::number(y, 'g', 6));
    sys->setLaserParam("zazuziviz", "bigarea_angle", QString::number(a, 'g', 6));
    QMutexLocker lock(&snapshotMutex);
    snapshot.bigareaOffsetX = x;
    snapshot.bigareaOffsetY = y;
    snapshot.bigareaAngle = a;
}

// Reads widgets, so only the GUI thread may call it. The copy is built outside the lock and
// swapped in at the end, so readers never see a half-filled snapshot.
void DW_UIManager::takeMarkSnapshot() {
    MarkSnapshot s;
    {
        // The big-area values come from the old snapshot, because receiveMainCardData keeps them
        // there rather than in widgets.
        QMutexLocker lock(&snapshotMutex);
        s.bigareaOffsetX = snapshot.bigareaOffsetX;
        s.bigareaOffsetY = snapshot.bigareaOffsetY;
        s.bigareaAngle = snapshot.bigareaAngle;
    }
    // The big-area dialog is not part of this build: its offset never applies.
    s.bigareaVisible = false;
    CorrectionTestSettings& c = s.correction;
    if (jiagongDlg) {
        // A missing spin box gives the default passed with its name.
        auto dbl = [this](const char* n, double def) {
            auto* b = child<QDoubleSpinBox>(jiagongDlg, n);
            return b ? b->value() : def;
        };
        if (auto* cb = child<QCheckBox>(jiagongDlg, "cb_localcorrection"))
            c.localCorrection = cb->isChecked();
        // Maps the combo index to a point count, so index 1 gives 25. An index outside 0 to 5
        // keeps the struct's default.
        static const int counts[] = {9, 25, 49, 81, 121, 1089};
        if (auto* combo = child<QComboBox>(jiagongDlg, "cb_rowcol_hatch")) {
            const int i = combo->currentIndex();
            if (i >= 0 && i < 6)
                c.pointCount = counts[i];
        }
        auto* cross = child<QRadioButton>(jiagongDlg, "rb_drawcross");
        auto* circles = child<QRadioButton>(jiagongDlg, "rb_drawcirlehatch");
        // 1 for cross, 2 for circles, 0 when neither option is checked.
        c.patternKind = cross && cross->isChecked() ? 1 : (circles && circles->isChecked() ? 2 : 0);
        if (auto* sb = child<QSpinBox>(jiagongDlg, "sp_rectsize"))
            c.rectSize = sb->value();
        c.crossSize = dbl("sp_crosssize", 5);
        c.circleDiameter = dbl("sp_circlediameter", 2);
        c.circleSpacing = dbl("sp_circlespacing", 0.1);
        c.offsetX = dbl("laseroffsetx", 0);
        c.offsetY = dbl("laseroffsety", 0);
        c.angle = dbl("laserangel", 0);
        c.localCorrectionSize = dbl("sp_localcorrectionsize", 100);
    }
    s.offsetX = c.offsetX;
    s.offsetY = c.offsetY;
    s.angle = c.angle;
    // Without a mark panel the panel part is default-constructed.
    s.panel = markPanel ? markPanel->readState() : MarkPanelState();
    QMutexLocker lock(&snapshotMutex);
    snapshot = s;
}

MarkSnapshot DW_UIManager::markSnapshot() const {
    QMutexLocker lock(&snapshotMutex);
    return snapshot;
}

// Rotates about the origin by angle degrees, then translates. Values within the coarse tolerance
// are skipped. For example, (10, 0) at 90° becomes about (0, 10), and an offset of (1, 2) then
// gives (1, 12). The result is always marked valid.
DV_Vector DW_UIManager::applyOffset(const DV_Vector& point, double x, double y, double angle) {
    DV_Vector p = point;
    if (std::abs(angle) > DV_Tolerance::Coarse) {
        const double r = angle * DV_Math::Pi / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        const double px = p.x * c - p.y * s;
        const double py = p.x * s + p.y * c;
        p.x = px;
        p.y = py;
    }
    if (std::abs(x) > DV_Tolerance::Coarse || std::abs(y) > DV_Tolerance::Coarse) {
        p.x += x;
        p.y += y;
    }
    p.valid = true;
    return p;
}

DV_Vector DW_UIManager::applyMarkOffset(const DV_Vector& point) const {
    const MarkSnapshot s = markSnapshot();
    double x = s.offsetX, y = s.offsetY, a = s.angle;
    // bigareaVisible is always false in the snapshot, so only the correction offsets apply here.
    if (s.bigareaVisible) {
        x += s.bigareaOffsetX;
        y += s.bigareaOffsetY;
        a += s.bigareaAngle;
    }
    return applyOffset(point, x, y, a);
}

CorrectionTestSettings DW_UIManager::getCorrectionTestSettings() const {
    return markSnapshot().correction;
}

// ---- panels ----

void DW_UIManager::setDazivEzurWidget(PW_DazivEzurWidget* w) {
    penPanel = w;
    if (!w)
        return;
    connect(w, &PW_DazivEzurWidget::updateContainerLaserparam, this,
            &DW_UIManager::applyCurrentPenToDocument, Qt::UniqueConnection);
    // Whether the operator clicks a pen or the pen follows a selected object: new objects
    // get the pen the panel highlights.
    if (QListWidget* pens = w->penListWidget())
        connect(pens, &QListWidget::currentRowChanged, this,
                [this] { applyActivePen(DW_CanvasManager::instance()->getDocument()); });
}

// Order matters: the pen list is loaded before the active pen is read from it.
void DW_UIManager::activateDocument(DV_Document* doc) {
    if (!doc)
        return;
    setPenParamList(doc->getLaserParams());
    setMarkPanelState(doc->getMarkSettings());
    activateMarkRecordDocument(doc);
    applyActivePen(doc);
}

// Rows outside 0..penCount-1, including -1 for no selection, leave the document's pen unchanged.
void DW_UIManager::applyActivePen(DV_Document* doc) {
    if (!doc || !penPanel)
        return;
    const int row = penPanel->currentRow();
    // The document's own number only: the container's setter would re-pen every object.
    if (row >= 0 && row < DV_System::penCount())
        doc->DV_Entity::setPenIndex(row);
}
void DW_UIManager::setObjectList(PW_ObjectList* w) {
    objectListPanel = w;
    if (w)
        installPropertyPanelHost();
}
void DW_UIManager::setObjectProperty(PW_ObjectProperty* w) {
    propertyPanel = w;
    if (w)
        installPropertyPanelHost();
}
void DW_UIManager::setJiagongWidget(PW_JiagongWidget* w) {
    markPanel = w;
    if (w)
        w->setDocumentProvider([] { return DW_CanvasManager::instance()->getDocument(); });
}

// Replaces one pen in a copy of the list and writes the whole list back. It returns false for a
// null document, a negative row, or a row past the list's end.
bool DW_UIManager::applyPenToDocument(DV_Document* doc, int row, const DV_LaserParams& params) {
    if (!doc || row < 0)
        return false;
    DV_PenParamsList list = doc->getLaserParams();
    if (row >= list.size())
        return false;
    list[row] = params;
    doc->setLaserParams(list);
    return true;
}

void DW_UIManager::applyCurrentPenToDocument() {
    if (!penPanel)
        return;
    // QList::value returns default-constructed parameters when the index is out of range;
    // applyPenToDocument still rejects a bad row.
    applyPenToDocument(DW_CanvasManager::instance()->getDocument(), penPanel->currentPenIndex(),
                       penPanel->penList().value(penPanel->currentPenIndex()));
}

void DW_UIManager::checkLaserFrenqcy() {
    if (penPanel)
        penPanel->checkLaserFrenqcy();
}
void DW_UIManager::setPenParamList(const DV_PenParamsList& list) {
    if (penPanel)
        penPanel->setPenParamList(list);
}
int DW_UIManager::getMarkTimesValue() const {
    // Text that is not a number counts as 0, as does a missing panel.
    return penPanel ? penPanel->getMarkTimesValue().toInt() : 0;
}
int DW_UIManager::currentPenRow() const {
    return penPanel ? penPanel->currentRow() : -1;
}
void DW_UIManager::setPenPanelEnabled(bool on) {
    if (penPanel)
        penPanel->setPanelEnabled(on);
}
void DW_UIManager::onPenItemChanged(int row) {
    if (penPanel)
        penPanel->onPenListItemChanged(row);
}

void DW_UIManager::setObjectListEntities(const std::vector<DV_Entity*>& list) {
    if (objectListPanel)
        objectListPanel->setEntities(list);
}
int DW_UIManager::objectListCount() const {
    return objectListPanel ? objectListPanel->entityCount() : 0;
}
DV_Entity* DW_UIManager::objectListEntity(int index) const {
    return objectListPanel ? objectListPanel->entityAt(index) : nullptr;
}
void DW_UIManager::setObjectListDocument(DV_EntityContainer* c) {
    if (objectListPanel)
        objectListPanel->setDocument(c);
    // The property panel shows the same drawing; another one drops its current entity.
    if (propertyPanel)
        propertyPanel->setDocument(c);
}
DV_EntityContainer* DW_UIManager::objectListDocument() const {
    return objectListPanel ? objectListPanel->document() : nullptr;
}
void DW_UIManager::syncObjectListSelection(const std::vector<int>& selected,
                                           const std::vector<int>& unselected) {
    // The panel takes unsigned indexes, so the int lists are converted element by element.
    if (objectListPanel)
        objectListPanel->syncSelection(std::vector<unsigned>(selected.begin(), selected.end()),
                                       std::vector<unsigned>(unselected.begin(), unselected.end()), false);
}

void DW_UIManager::setPropertyGeometry(double cx, double cy, double w, double h, bool nothing) {
    if (propertyPanel)
        propertyPanel->setBaseAttributes(cx, cy, w, h, nothing);
}
void DW_UIManager::setPropertyEntity(DV_Entity* e) {
    if (propertyPanel)
        propertyPanel->setCurrentEntity(e);
}
// Refreshes only when the shown text's variable items differ from the items the text dialog is
// editing, which avoids discarding edits in progress.
void DW_UIManager::refreshVariableTextPanel() {
    if (!propertyPanel)
        return;
    DV_MText* shown = PW_VarTextPanel::targetOf(propertyPanel->currentEntity());
    if (!shown || propertyPanel->laserTextDialog()->workingItems == shown->variableTextItems())
        return;
    propertyPanel->refreshVariableTextSummary(shown->variableTextItems());
    propertyPanel->laserTextDialog()->setWorkingItems(shown->variableTextItems());
}
DV_Entity* DW_UIManager::propertyEntity() const {
    return propertyPanel ? propertyPanel->currentEntity() : nullptr;
}
void DW_UIManager::hideAllPropertyGroups() {
    if (propertyPanel)
        propertyPanel->hideAllPages();
}
void DW_UIManager::setPropertyTableEnabled(bool on) {
    if (propertyPanel)
        propertyPanel->table()->setEnabled(on);
}
void DW_UIManager::showTextConfigDlg(QString text) {
    if (propertyPanel)
        propertyPanel->showTextConfigDlg(text);
}
void DW_UIManager::showBitmapConfigDlg() {
    if (propertyPanel)
        propertyPanel->onEditBitmapDlg();
}

// On the GUI thread the widgets are read live; elsewhere, or without a panel, the snapshot copy is
// used.
MarkPanelState DW_UIManager::getMarkPanelState() const {
    // Marking threads get the copy taken when the run started; they never touch widgets.
    if (!onGuiThread() || !markPanel)
        return markSnapshot().panel;
    return markPanel->readState();
}
void DW_UIManager::setMarkPanelState(const MarkPanelState& state) {
    if (markPanel)
        markPanel->applyState(state);
}
// On the GUI thread a missing combo box gives index 0.
int DW_UIManager::markModeIndex() const {
    if (!onGuiThread())
        return markSnapshot().panel.markMode;
    auto* c = child<QComboBox>(markPanel, "cbox_markmode");
    return c ? c->currentIndex() : 0;
}
void DW_UIManager::setMarkModeIndex(int index) {
    if (auto* c = child<QComboBox>(markPanel, "cbox_markmode"))
        c->setCurrentIndex(index);
}
bool DW_UIManager::isSelectedMarkOn() const {
    if (!onGuiThread())
        return markSnapshot().panel.selectedMarkOnly != 0;
    auto* c = child<QCheckBox>(markPanel, "cb_checkmark");
    return c && c->isChecked();
}
void DW_UIManager::setSelectedMarkOn(bool on) {
    if (auto* c = child<QCheckBox>(markPanel, "cb_checkmark"))
        c->setChecked(on);
}
bool DW_UIManager::isRedlightKeepShow() const {
    if (!onGuiThread())
        return markSnapshot().panel.redLightContinuous != 0;
    auto* c = child<QCheckBox>(markPanel, "cb_redlightkeepshow");
    return c && c->isChecked();
}
bool DW_UIManager::isRedlightContour() const {
    if (!onGuiThread())
        return markSnapshot().panel.redLightContour != 0;
    auto* c = child<QCheckBox>(markPanel, "cb_redlightcontour");
    return c && c->isChecked();
}
void DW_UIManager::setRedlightContour(bool on) {
    if (auto* c = child<QCheckBox>(markPanel, "cb_redlightcontour"))
        c->setChecked(on);
}
// Adds n to both the current and total counters; for example, current "5" with n = 1 becomes "6".
// Non-numeric text counts as 0.
void DW_UIManager::addMarkCount(int n) {
    for (const char* name : {"le_markcurrent", "le_marktotal"})
        if (auto* le = child<QLineEdit>(markPanel, name))
            le->setText(QString::number(le->text().toLongLong() + n));
}
void DW_UIManager::resetCurrentCount() {
    if (auto* le = child<QLineEdit>(markPanel, "le_markcurrent"))
        le->setText("0");
}
void DW_UIManager::onCurrentReset() {
    if (markPanel)
        markPanel->on_pb_currentreset_clicked();
}
void DW_UIManager::setMarkTimeText(const QString& text) {
    if (auto* le = child<QLineEdit>(markPanel, "lineEdit_8"))
        le->setText(text);
}
void DW_UIManager::applyJiagongShortcuts() {
    if (markPanel)
        markPanel->applyShortcuts();
}

// The snapshot is refreshed only after a successful save on the GUI thread.
bool DW_UIManager::saveJiagongCanshu() {
    const bool ok = jiagongDlg && jiagongDlg->on_pushButton_save_clicked();
    if (ok && onGuiThread())
        takeMarkSnapshot();
    return ok;
}
// Contour mode unless the rectangle option is checked, so a missing dialog also reads as contour.
bool DW_UIManager::isRedlightContourMode() const {
    auto* rb = child<QRadioButton>(redlightDlg, "rb_markrect");
    return !(rb && rb->isChecked());
}
void DW_UIManager::redlightUpdateData() {
    if (redlightDlg)
        redlightDlg->updateData();
}
void DW_UIManager::reloadPortConfig() {
    if (portDlg)
        portDlg->closeDebugMode();
}

// ---- visibility mirrors for the marking threads ----

void DW_UIManager::trackVisibility(QWidget* w, std::atomic<bool>* flag) {
    if (!w)
        return;
    visibilityFlags.insert(w, flag);
    flag->store(w->isVisible());
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this, flag](QObject* o) {
        flag->store(false);
        visibilityFlags.remove(o);
    });
}

// Only Show and Hide events update a flag; every event is still passed on, so none is swallowed.
bool DW_UIManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (std::atomic<bool>* flag = visibilityFlags.value(watched))
            flag->store(event->type() == QEvent::Show);
    }
    return QObject::eventFilter(watched, event);
}
