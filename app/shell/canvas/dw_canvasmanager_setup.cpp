// Canvas manager: main-window set-up, window state, and the view-wide commands.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QtDebug>

#include "app/shell/canvas/nq_actionfileexportmakercam.h"
#include "app/shell/canvas/dw_canvashooks.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_dialogfactory.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/handler/nq_actionfactory.h"
#include "platform/mountwatcher.h"
#include "ui/dialogs/pw_boardfolders.h"
#include "ui/dialogs/pw_linuxfilemanagedialog.h"
#include "interaction/handler/nq_actiongroupmanager.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/control/dw_controlcardmanager.h"

#if __has_include("app/shell/window/dw_applicationwindow.h") && __has_include("app/shell/window/nq_widgetfactory.h")
#include "app/shell/window/dw_applicationwindow.h"
#include "app/shell/window/nq_centralwidget.h"
#include "app/shell/window/nq_widgetfactory.h"
// Defined only when both window-layer headers exist; without it the main window gets a bare
// QMdiArea and no sidebars, docks, toolbars from the factory or menus.
#define DW_HAVE_WINDOW_LAYER 1
#endif
#include "ui/widgets/pw_commandwidget.h"
#include "ui/widgets/pw_recentfiles.h"
#include "ui/widgets/pw_snaptoolbar.h"
#include "app/shell/canvas/pw_graphicview.h"
#define DW_HAVE_PW_GRAPHICVIEW 1

QWidget* DW_CanvasManager::getMainWindow() const { return mainQWindow; }

// Runs once; mount and unmount become linuxUSBMount(true) and linuxUSBMount(false), and the
// board-folder dialogs get this manager as the mount source and a live count of open documents.
void DW_CanvasManager::watchRemovableDevice() {
    if (usbWatcher)
        return;
    // Owned by the application object, so it goes while the event loop's machinery exists.
    usbWatcher = new VX_MountWatcher(QStringLiteral("/home/usb"), QCoreApplication::instance());
    connect(usbWatcher, &VX_MountWatcher::mounted, this, [this] { emit linuxUSBMount(true); });
    connect(usbWatcher, &VX_MountWatcher::unmounted, this, [this] { emit linuxUSBMount(false); });
    PW_BoardFolders::mountSource() = this;
    PW_BoardFolders::documentCount() = [this] { return int(documentCounter); };
}

// File management needs user level 2 or more; lower levels are refused with only a log entry.
void DW_CanvasManager::slotFileManagerConfig() {
    if (!checkUserLevel(2, QStringLiteral("file management")))
        return;
    PW_LinuxFileManageDialog dialog(getMainWindow(), Qt::Drawer);
    PW_BoardFolders::runBox(&dialog);
}

// The QMainWindow is the same object, taken by static_cast; without the window layer nothing is
// set up and mainQWindow stays null.
void DW_CanvasManager::initMainWindow(DW_ApplicationWindow* window) {
#ifdef DW_HAVE_WINDOW_LAYER
    initMainWindow(window, static_cast<QMainWindow*>(window));
#else
    Q_UNUSED(window);
#endif
}

void DW_CanvasManager::initMainWindow(DW_ApplicationWindow* window, QMainWindow* qwindow) {
    mainWindow = window;
    mainQWindow = qwindow;
    DW_CanvasHooks::install();
    watchRemovableDevice();
    // A refused run (no board, nothing to mark) is told to the operator, not only logged.
    static const bool refusalsShown = [this] {
        connect(DW_ControlcardManager::Instance(), &DW_ControlcardManager::markRefused, this,
                [](const QString& reason) { NQ_ShellHooks::refuse("DW_ControlcardManager", reason); });
        connect(DW_ControlcardManager::Instance(), &DW_ControlcardManager::messResetSnnumber, this,
                &DW_CanvasManager::slotResetSnnumber, Qt::QueuedConnection);
        return true;
    }();
    Q_UNUSED(refusalsShown);
    // The history of the active drawing drives the undo and redo commands.
    DV_Undo::setUndoStateHook([this](bool undo, bool redo) {
        setUndoEnabled(undo);
        setRedoEnabled(redo);
    });

    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/Appearance");
    // With the setting at 1 the minimise, maximise, stay-on-top and customise hints are removed;
    // the context-help button is always removed.
    const int hideMinMax = store->readNumEntry("/HideMinmaxButtonEnable", 0);
    store->endGroup();
    Qt::WindowFlags flags = qwindow->windowFlags();
    if (hideMinMax == 1)
        flags &= ~(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    flags &= ~Qt::WindowContextHelpButtonHint;
    qwindow->setWindowFlags(flags);

    // Tool 12 is registered only if no tool with that id exists yet.
    if (!NQ_ToolRegistry::hasTool(12)) registerExportMakerCamTool(); // the CAM/plain SVG export

    actionGroupManager = new NQ_ActionGroupManager(qwindow);
    // Every group but "File" is enabled only while a drawing window is active.
    actionGroupManager->followWindows(this);
    actionHandler = new PW_ActionHandler(qwindow);
#ifdef DW_HAVE_WINDOW_LAYER
    auto* central = new NQ_CentralWidget(qwindow);
    qwindow->setCentralWidget(central);
    mdiAreaCAD = central->getMdiArea();
#else
    mdiAreaCAD = new QMdiArea(qwindow);
    qwindow->setCentralWidget(mdiAreaCAD);
#endif
    // Tabs sit on the left side, and the corner settings let the left and right dock areas run the
    // full window height.
    mdiAreaCAD->setDocumentMode(true);
    qwindow->setAcceptDrops(true);
    qwindow->setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    qwindow->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    qwindow->setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    qwindow->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    mdiAreaCAD->setTabShape(QTabWidget::Triangular);
    mdiAreaCAD->setTabPosition(QTabWidget::West);

    QSettings settings;
    {
        // The factory only lives for this block; what remains is the filled actionMap.
        NQ_ActionFactory factory(qwindow, actionHandler);
        factory.mainWindow = qwindow;
        factory.usingTheme = settings.value("Widgets/AllowTheme", false).toBool();
        factory.fillActionMap(actionMap, actionGroupManager);
    }

#ifdef DW_HAVE_WINDOW_LAYER
    NQ_WidgetFactory widgets(qwindow, actionMap, actionGroupManager);
    if (settings.value("Startup/EnableLeftSidebar", true).toBool()) widgets.createLeftSidebar();
    if (settings.value("Startup/EnableCADToolbars", true).toBool()) widgets.createCADToolbars();
    widgets.createRightSidebar(actionHandler);
    categoriesToolbar = widgets.createCategoriesToolbar();
    widgets.createStandardToolbars(actionHandler);
    widgets.createJiagongDock();
    widgets.createCommandDock(actionHandler);
    snapToolBar = widgets.getSnapToolBar();
#endif
    // Snap actions are keyed by object name, replacing any same-named entry, while the toolbar's
    // own keys are added only where the map has no entry yet.
    if (snapToolBar) {
        for (QAction* a : snapToolBar->actions())
            if (!a->objectName().isEmpty()) actionMap[a->objectName()] = a;
        // The shortcut settings name some snap actions by keys of their own ("SnapSwith",
        // "SnapOnEntity"); the map holds those too so the stored shortcuts find them.
        const QMap<QString, QAction*>& snaps = snapToolBar->getActionMap();
        for (auto it = snaps.cbegin(); it != snaps.cend(); ++it)
            if (!actionMap.contains(it.key())) actionMap.insert(it.key(), it.value());
    }

    settings.beginGroup("CustomToolbars");
    const QStringList customBars = settings.childKeys();
    // Each key under CustomToolbars names a toolbar and holds a list of action names; names that
    // do not resolve to an action are skipped.
    for (const QString& key : customBars) {
        auto* bar = new QToolBar(key, qwindow);
        bar->setObjectName(key);
        for (const QString& name : settings.value(key).toStringList())
            if (QAction* a = getAction(name)) bar->addAction(a);
        qwindow->addToolBar(Qt::TopToolBarArea, bar);
    }
    settings.endGroup();

#ifdef DW_HAVE_WINDOW_LAYER
    widgets.createMenus(qwindow->menuBar());
#endif
    // Looked up after the factory's widgets and menus exist; a missing action stays null, which
    // initSettings and storeSettings both allow for.
    leftDockAreaToggle = getAction("LeftDockAreaToggle");
    rightDockAreaToggle = getAction("RightDockAreaToggle");
    topDockAreaToggle = getAction("TopDockAreaToggle");
    bottomDockAreaToggle = getAction("BottomDockAreaToggle");
    floatingDockwidgetsToggle = getAction("FloatingDockwidgetsToggle");
#ifdef DW_HAVE_WINDOW_LAYER
    toolOptions = widgets.getToolOptionsBar();
    windowsMenu = widgets.getWindowsMenu();
    fileMenu = widgets.getFileMenu();
#endif
    // Guarantees a tool-options bar, because the dialog factory below is handed it.
    if (!toolOptions) {
        toolOptions = new QToolBar(tr("Tool Options"), qwindow);
        toolOptions->setObjectName("tool_options_toolbar");
        qwindow->addToolBar(Qt::TopToolBarArea, toolOptions);
    }

    if (QAction* close = getAction("FileClose"))
        connect(close, &QAction::triggered, mdiAreaCAD, &QMdiArea::closeActiveSubWindow);
    // Slots run in connection order, so the lambda below sees the window slotWindowActivated has
    // just handled; a null sub, when every window is deactivated, is skipped.
    connect(mdiAreaCAD, &QMdiArea::subWindowActivated, this, &DW_CanvasManager::slotWindowActivated);
    // After the activation set the view on the action handler: the view's tools get the mode
    // the snap buttons show.
    connect(mdiAreaCAD, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && snapToolBar && actionHandler && getGraphicView())
            actionHandler->slotSetSnaps(snapToolBar->getSnaps());
    });

    dialogFactory = new DW_DialogFactory(qwindow, toolOptions);
    DV_DialogFactory::instance()->setFactoryObject(dialogFactory);
    // Tool prompts and messages go to the command line the window factory docked.
    if (auto* commandLine = qwindow->findChild<PW_CommandWidget*>())
        dialogFactory->setCommandWidget(commandLine);

    // No recent menu exists without a file menu, and recentMenu is then passed as null.
    recentFiles = new PW_RecentFiles(qwindow, 9);
    if (fileMenu) {
        recentMenu = new QMenu(tr("Recent Files"), fileMenu);
        fileMenu->addMenu(recentMenu);
    }
    recentFiles->addFiles(recentMenu, this);

    // Must follow the toggle look-ups above, because initSettings sets their checked states.
    initSettings();
    createAutoSaveTimer(settings);

    // The string-based connections are made only when the slot exists in the meta-object, so a
    // missing slot causes no failed connect.
    if (metaObject()->indexOfSlot("slotShowMarkTargetWarning()") >= 0)
        connect(this, SIGNAL(showMarkTargetWarning()), this, SLOT(slotShowMarkTargetWarning()));
    if (metaObject()->indexOfSlot("slotKeepRedlightShow()") >= 0)
        connect(this, SIGNAL(startKeepRedlightShow()), this, SLOT(slotKeepRedlightShow()));

    // Label by level: 1 shows "engineer", 2 "administrators", any other level "Logon".
    if (QAction* user = getAction("UserMgr")) {
        user->setData(QSize(500, 0));
        user->setIconText(tr("Logon"));
        const int level = DV_System::instance()->userLevel;
        if (level == 1) user->setIconText(tr("engineer"));
        else if (level == 2) user->setIconText(tr("administrators"));
    }

    // The timer ticks every second even when resetSNByTimer is absent and nothing is connected.
    snTimer = new QTimer(this);
    if (metaObject()->indexOfSlot("resetSNByTimer()") >= 0)
        connect(snTimer, SIGNAL(timeout()), this, SLOT(resetSNByTimer()));
    snTimer->start(1000);

    // Starts with no drawing window active, so window-bound action groups begin disabled.
    emit windowsChanged(false);
}

// A style is applied only when AllowStyle is non-zero and the factory knows the name; the style
// sheet is read as Latin-1, and its path is kept only when the file opened.
void DW_CanvasManager::initSettings() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::initSettings()");
    QSettings settings;
    settings.beginGroup("Widgets");
    if (settings.value("AllowStyle", 0).toInt() != 0) {
        const QString style = settings.value("Style", "").toString();
        if (QStyle* s = QStyleFactory::create(style)) QApplication::setStyle(s);
    }
    const QString sheet = settings.value("StyleSheet", "").toString();
    if (!sheet.isEmpty()) {
        QFile f(sheet);
        if (f.exists() && f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qApp->setStyleSheet(QString::fromLatin1(f.readAll()));
            styleSheetPath = sheet;
        }
    }
    settings.endGroup();
    if (QAction* draft = actionMap.value("ViewDraft"))
        draft->setChecked(settings.value("Appearance/DraftMode", false).toBool());
    settings.beginGroup("Geometry");
    // Default states: top dock area and floating dock widgets off, the other three areas on.
    const struct { QAction* toggle; const char* key; bool def; } toggles[] = {
        {leftDockAreaToggle, "LeftDockArea", true},     {rightDockAreaToggle, "RightDockArea", true},
        {topDockAreaToggle, "TopDockArea", false},      {bottomDockAreaToggle, "BottomDockArea", true},
        {floatingDockwidgetsToggle, "FloatingDockwidgets", false}};
    for (const auto& t : toggles)
        if (t.toggle) t.toggle->setChecked(settings.value(t.key, t.def).toBool());
    settings.endGroup();
}

// Both restores are attempted; false means at least one of them failed, for example when nothing
// has been stored yet.
bool DW_CanvasManager::restoreMainWindow() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::restoreMainWindow()");
    if (!mainQWindow) return false;
    QSettings settings;
    settings.beginGroup("Geometry");
    bool ok = true;
    if (!mainQWindow->restoreGeometry(settings.value("GeometryOfWidgets").toByteArray())) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "restoreMainWindow::restoreGeometry(GeometryOfWidgets) fail!");
        ok = false;
    }
    if (!mainQWindow->restoreState(settings.value("StateOfWidgets").toByteArray(), 0)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "restoreMainWindow::restoreState(GeometryOfWidgets) fail!");
        ok = false;
    }
    settings.endGroup();
    return ok;
}

// Dock toggles are stored as 1 or 0; the state is saved with version 0, the same version
// restoreMainWindow passes to restoreState.
void DW_CanvasManager::storeSettings() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::storeSettings()");
    if (!mainQWindow) return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Geometry");
    s->writeEntry("/WindowWidth", mainQWindow->width());
    s->writeEntry("/WindowHeight", mainQWindow->height());
    s->writeEntry("/WindowX", mainQWindow->x());
    s->writeEntry("/WindowY", mainQWindow->y());
    auto flag = [](QAction* a) { return a && a->isChecked() ? 1 : 0; };
    s->writeEntry("/LeftDockArea", flag(leftDockAreaToggle));
    s->writeEntry("/RightDockArea", flag(rightDockAreaToggle));
    s->writeEntry("/TopDockArea", flag(topDockAreaToggle));
    s->writeEntry("/BottomDockArea", flag(bottomDockAreaToggle));
    s->writeEntry("/FloatingDockwidgets", flag(floatingDockwidgetsToggle));
    s->writeEntry("/StateOfWidgets", QVariant(mainQWindow->saveState(0)));
    s->writeEntry("/GeometryOfWidgets", QVariant(mainQWindow->saveGeometry()));
    s->endGroup();
    if (snapToolBar) snapToolBar->saveSnapMode();
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::storeSettings(): OK");
}

// The action goes to the active graphic view; without one only a warning is printed.
void DW_CanvasManager::relayAction(QAction* q_action) {
#ifdef DW_HAVE_PW_GRAPHICVIEW
    if (PW_GraphicView* view = getGraphicView()) {
        view->noteToolAction(q_action);
        return;
    }
#else
    Q_UNUSED(q_action);
#endif
    qWarning() << "relayAction: graphicView is nullptr";
}

// Ends every tool, clears the selection, pushes the new count and length to the selection widget
// and redraws everything; it returns early unless both a view and a document exist.
void DW_CanvasManager::killAllActions() {
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_Document* doc = w ? w->getDocument() : nullptr;
    if (!view || !doc) return;
    view->killAllActions();
    DV_SelectionOps(doc, view).selectAll(false);
    DV_DialogFactory::instance()->getFactoryObject()->updateSelectionWidget(
        static_cast<int>(doc->countSelected()), doc->selectedLength());
    view->redraw(DV_GraphicView::RedrawAll);
    // onObjectListUpdate(false) is invoked by name only when such a slot exists.
    if (metaObject()->indexOfSlot("onObjectListUpdate(bool)") >= 0)
        QMetaObject::invokeMethod(this, "onObjectListUpdate", Q_ARG(bool, false));
}

void DW_CanvasManager::slotEnter() {
    DW_MDIWindow* w = getMDIWindow();
    if (DV_GraphicView* v = w ? w->getView() : nullptr) v->enter();
}

void DW_CanvasManager::slotActionHandleZoomIn() {
    if (actionHandler) actionHandler->slotZoomIn();
}

void DW_CanvasManager::slotActionHandleZoomOut() {
    if (actionHandler) actionHandler->slotZoomOut();
}

// Empty when the recent-files list has not been created yet.
QStringList DW_CanvasManager::getRecentFiles() const {
    return recentFiles ? recentFiles->getFiles() : QStringList();
}

// Empty names are ignored; each added name also rebuilds the menu.
void DW_CanvasManager::addRecentFile(const QString& fileName) {
    if (fileName.isEmpty() || !recentFiles) return;
    recentFiles->add(fileName);
    refreshRecentMenu();
}

void DW_CanvasManager::removeLastRecentFile() {
    if (recentFiles) recentFiles->removeLast();
    refreshRecentMenu();
}

void DW_CanvasManager::refreshRecentMenu() {
    if (recentFiles) recentFiles->updateRecentFilesMenu();
}
