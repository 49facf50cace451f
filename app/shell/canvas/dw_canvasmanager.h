#pragma once
// The document and window manager of the program: knows the main window and its parts, keeps
// the action map, and answers which drawing window, document and view are active. Its slots
// are the targets of the menus, the ribbon, the remote commands and the production modes.
// Other shell files add their slots here and implement them in dw_canvasmanager_<topic>.cpp.

#include <QList>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

#include "engine/entities/dv_fileio.h"
#include "marking/objects/dv_screw.h"
#include "ui/widgets/twostackedlabels.h"

class DV_Document;
class DV_Entity;
class DV_Vector;
class DV_Graphic;
class DV_GraphicView;
class DW_ApplicationWindow;
class DW_DialogFactory;
class DW_MDIWindow;
class NQ_ActionGroupManager;
class PW_ActionHandler;
class PW_CoordinateWidget;
class PW_GraphicView;
class PW_MouseWidget;
class PW_RecentFiles;
class PW_SelectionWidget;
class PW_SnapToolBar;
class QAction;
class QCloseEvent;
class QMainWindow;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSettings;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;
class QLabel;
class VX_MountWatcher;

class DW_CanvasManager : public QObject {
    Q_OBJECT
public:
    static DW_CanvasManager* instance();
    ~DW_CanvasManager() override;

    // ---- accessors (GUI thread) ----
    QWidget* getMainWindow() const;
    DW_ApplicationWindow* getApplicationWindow() const { return mainWindow; }
    QMdiArea* getMdiArea() const { return mdiAreaCAD; }
    DW_MDIWindow* getMDIWindow() const;
    DV_Document* getDocument() const;
    DV_Graphic* getGraphic() const;
    PW_GraphicView* getGraphicView() const;
    PW_ActionHandler* getActionHandler() const { return actionHandler; }
    DW_DialogFactory* getDialogFactory() const { return dialogFactory; }
    QStringList getRecentFiles() const;
    unsigned getDocumentCounter() const { return documentCounter; }
    bool isStartupFinished() const { return startupFinished; }
    void setStartupFinished(bool finished) { startupFinished = finished; }
    void setUndoEnabled(bool enabled);
    // Starts watching "/home/usb" for the board build's removable device (once) and offers
    // linuxUSBMount(bool) to the board's file dialogs.
    void watchRemovableDevice();
    void setRedoEnabled(bool enabled);
    bool isUndoEnabled() const { return undoEnabled; }
    bool isRedoEnabled() const { return redoEnabled; }

    // Unknown names are remembered with a null action; callers test the result.
    QAction* getAction(const QString& name);
    void setAction(const QString& name, QAction* action);
    const QMap<QString, QAction*>& getActionMap() const { return actionMap; }
    QMap<QString, QAction*>& actionMapRef() { return actionMap; }

    QAction* getSnapCenterAction();
    QAction* getSnapEndAction();
    QAction* getSnapEntityAction();
    QAction* getSnapGridAction();
    QAction* getSnapIntersectionAction();
    QAction* getRestrictOrthogonalAction();
    QAction* getExclusiveSnapAction();
    PW_SnapToolBar* getSnapToolBar() const { return snapToolBar; }
    QToolBar* getToolOptionsBar() const { return toolOptions; }
    QToolBar* getCategoriesToolBar() const { return categoriesToolbar; }
    QMenu* getDrawingsMenu() const { return windowsMenu; }
    QMenu* getFileMenu() const { return fileMenu; }
    PW_RecentFiles* getRecentFilesList() const { return recentFiles; }

    // ---- set-up and settings ----
    void initMainWindow(DW_ApplicationWindow* window);
    // The same for any main window (tests, the exported interface's hidden window).
    void initMainWindow(DW_ApplicationWindow* window, QMainWindow* qwindow);
    void initSettings();
    void storeSettings();
    void redrawAll();

    // ---- status-bar widgets and layout ----
    void addStatusBarWidgets(QStatusBar* bar);
    // Zooms the active view to the marking field with a 10 % margin.
    void zoomToMarkScope();
    // Makes the file the application's style sheet; false and nothing changed when unreadable.
    static bool loadStyleSheet(const QString& path);
    PW_CoordinateWidget* getCoordinateWidget() const { return coordinateWidget; }
    PW_MouseWidget* getMouseWidget() const { return mouseWidget; }
    PW_SelectionWidget* getSelectionWidget() const { return selectionWidget; }
    TwoStackedLabels* getGridStatusWidget() const { return gridStatusWidget; }

    // ---- documents ----
    // The drawing window whose document is doc, or null.
    DW_MDIWindow* findWindowByDocument(DV_Document* doc) const;
    // The drawing window whose file has exactly this path (compared as absolute native paths).
    DW_MDIWindow* findWindowByFileName(const QString& fileName) const;
    QList<DW_MDIWindow*> drawingWindows() const;
    void openStartupFiles(const QStringList& files);
    // Shows the open-failure messages that came while the main window was not yet shown.
    void showPendingOpenMessages();
    void showDocumentWindow(DW_MDIWindow* w);
    // Result: 0 cancel, 1 close without saving, 2 save, 3 save all; -1 when nothing to ask.
    int askSaveOnClose(DW_MDIWindow* w, bool several);
    // Replaces the question (tests, unattended runs); an empty function restores the dialog.
    using SaveQuestion = std::function<int(DW_MDIWindow* w, const QString& text, bool several)>;
    static SaveQuestion& saveQuestionHook();
    void updateFileCommands(DW_MDIWindow* w);
    // Closes every window without asking (modified drawings are discarded).
    void closeAllWithoutQuestion();
    // Closes w and its children; with ask, a modified drawing asks whether to save first.
    // False when the user cancelled or saving failed: the window then stays open.
    bool doClose(DW_MDIWindow* w, bool ask = true);

    // ---- remote document operations (channels, production) ----
    // The folder remote commands may read and write drawings in; empty refuses them all.
    static QString remoteDataFolder();
    // Path checked for remote use: absolute, inside the data folder, drawing extension.
    static bool isAllowedRemotePath(const QString& path, QString* reason = nullptr);
    // "remote"/"allowoverwrite" of the machine ini: a remote save may replace a file.
    static bool remoteOverwriteAllowed();
    bool saveActiveAs(const QString& fileName);
    // Open for a remote command: only a drawing inside the data folder; never shows a box.
    bool openFileRemote(const QString& fileName);
    bool closeFileByName(const QString& fileName);
    // Closes the drawing of exactly this absolute path; a modified one is refused
    // (modifiedRefused). On success fileName becomes the document's file name.
    bool closeFileByName(QString& fileName, bool& modifiedRefused);

    // Saves one window: true on success or when nothing had to be saved; cancelled on a
    // cancelled dialog.
    bool saveWindow(DW_MDIWindow* w, bool& cancelled, bool forceSaveAs = false);
    // After w's drawing was written to fileName: the recent files take it, the title shows it.
    void onFileSaved(DW_MDIWindow* w, const QString& fileName);
    void createAutoSaveTimer(QSettings& settings);
    QTimer* getAutoSaveTimer() const { return autoSaveTimer; }

signals:
    void windowsChanged(bool windowsLeft);
    void updateRibbonbarSignal();
    void updateTitleSignal(QString);
    void updateRibbonRecentFileSignal(QStringList);
    void gridChanged(bool on);
    void rulerChanged(bool on);
    void nodeEditModeChanged(bool on);
    void deNodeEditModeChanged(bool on);
    void draftChanged(bool on);
    void startDazivEzur(bool);
    void startKeepRedlightShow();
    void entityShowTextConfigDlg(QString);
    void refreshLaserTextDlgSignal();
    void refreshOutputTextDlgSignal();
    void showMarkTargetWarning();
    void notifyPenItemChanged(int);
    void bartenderPrint();
    void oneDocmentMarkFinish(int);
    void dedevoDocmentMarkFinish(int);
    void commandMarkfinished();
    void dedevoMarkStartSignal();
    void dedevoMarkStopSignal();
    void axisStitchMarkInterruptSignal();
    void axisEntitysMarkInterruptSignal();
    void apptemplateMarkStopSignal();
    // A removable device was mounted on (true) or removed from (false) "/home/usb".
    void linuxUSBMount(bool mounted);

public slots:
    // The board build's file manager, for levels above 1; built for one opening.
    void slotFileManagerConfig();
    // main window and view-wide commands
    void relayAction(QAction* q_action);
    void killAllActions();
    void slotActionHandleZoomIn();
    void slotActionHandleZoomOut();
    void slotEnter();
    bool restoreMainWindow();

    // layout and views
    void zoomPage();
    void slotWindowsMenuActivated(bool);
    void slotWindowsMenuAboutToShow();
    void updateGridStatus(QString status);
    void optionsGeneral();
    void viewDraft(bool toggle);
    void updateGrids();
    void viewGrid(bool);
    void viewTool(bool);
    void viewRuler(bool);
    void toggleTab();
    void slotViewGrid(bool toggle);
    void slotViewRuler(bool toggle);
    void slotViewTool(bool toggle);
    void slotViewDraft(bool toggle);
    void slotViewStatusBar(bool toggle);
    void slotOptionsGeneral();
    void slotZoomAuto();
    void slotUserModeChanged(int);
    void toggleRightDockArea(bool state);
    void toggleLeftDockArea(bool state);
    void toggleTopDockArea(bool state);
    void toggleBottomDockArea(bool state);
    void toggleFloatingDockwidgets(bool state);
    void adjustDockwidgets();

    // documents and files
    void slotWindowActivated(QMdiSubWindow* w);
    void slotNotifyDocModify();
    DW_MDIWindow* fileNew(DV_Document* doc = nullptr);
    void fileClosing(DW_MDIWindow*);
    bool fileCloseAll();
    void updateWindowTitle(QWidget* w);
    void notifyDocUpdate();
    void fileOpenByDlg();
    void fileOpenSync(QString fileName);
    // Axis-entities mode: the dialog's request, run on the active drawing window; the unit
    // text after the motion settings changed the axis unit.
    void slotEntitysMark(QString path, int mode, int index);
    void slotYDKZUnitTypeChanged(int type);
    // Two-axis stitch mode: the dialog's request, run on the active document.
    void slotAxisTwoStitchMark(QString path, int mode, int stitchType, bool hasImage);
    void slotStitchMark(QString path, int type, bool changed, bool hasImage);
    void slotFileNewNew();
    bool openFile(QString fileName, DV2::FormatType type = DV2::FormatUnknown, bool msg = true);
    void slotFileOpenRecent(QAction* action);
    void slotFileClosing(DW_MDIWindow*);
    bool slotFileCloseAll();
    void slotNotifyDocUpdate();

    // saving
    bool fileSave();
    bool fileSaveAs();
    bool fileSaveAll();
    void slotFileSave();
    void slotFileSaveAs();
    bool slotFileSaveAll();
    void slotFileAutoSave();
    void autoSaveTimerUpdate();
    void slotAutoSaveTimerUpdate();

    // ---- object list and property panel (dw_canvasmanager_objects.cpp) ----
public slots:
    void onObjectListUpdate(bool showInterface);
    void onObjectListUpdate() { onObjectListUpdate(false); }
    void onObjectPropertyShow(QList<DV_Entity*> entities, bool showInterface);
    void onObjectPropertyShow(QList<DV_Entity*> entities) { onObjectPropertyShow(entities, false); }
    void onSelectedObjectUpdate(QList<DV_Entity*> entities);
    void onObjectVisibleChanged(int entityid, bool visibel);
    void onObjectLockChanged(int entityid, bool lock);
    void onObjectNameChanged(int entityid, QString name);
    // The object list moved a row: the entity goes in front of beforeId (-1: to the end).
    void onObjectOrderChanged(int entityid, int beforeId);
    void onSelectdEntityPenChanged(int pennum);
    void onObjectPositionChanged(int entityid, double x, double y);
    void onObjectSizeChanged(int entityid, double x, double y);
    void onObjectLinePositionChanged(int entityid, double x1, double y1, double x2, double y2);
    void onObjectCornerBulgeChanged(int entityid, int tl, int tr, int bl, int br);
    void onObjectDiameterChanged(int entityid, double diamter);
    void onObjectBiliStateChanged(int entityid, int state);
    void onObjectAttriChanged();
    void objectAttriChanged();
    void nodeEditMode(bool);
    void slotNodeEditMode(bool isNodeEditMode);
    void deNodeEditMode(bool);
    void slotDeNodeEditMode(bool isNomalMode);
    void changeNodeEditMode(QAction* action);
    void slotChangeNodeEditMode(QAction* action);
public:
    // The default name of an entity whose name is empty (empty for kinds that keep none).
    static QString defaultEntityName(DV_Entity* e);
    bool hasStepEntities() const;
    // Updates waiting behind the 100 ms limit run once the limit has passed.
    bool isObjectListUpdatePending() const;

    // ---- edits on behalf of the panels and the view (dw_canvasmanager_edit.cpp) ----
public slots:
    void onObjectScrewValueChanged(int entityid, DV_ScrewData data);
    void slotUnmaskImage();
public:
    // In the active document, in one undo step: the old entity goes, the new one (owned by
    // the document from then on) comes in its place in the marking order, selected.
    void replaceEntity(DV_Entity* oldEntity, DV_Entity* newEntity);
    // "Cancel mask" for the one selected masked image, or null; the caller owns it.
    QAction* unmaskImageAction();

    // ---- mark records (dw_canvasmanager_records.cpp) ----
public slots:
    void onMarkRecordMgr();
    // Marking one recorded content again needs a board run.
    void sloSingleRecordRemark(QString entityName, QString code);

    // ---- marking and production commands (dw_canvasmanager_marking.cpp) ----
public slots:
    void slotDazivEzur();
    void slotDazivEzurTest();
    void slotRedLightPreview();
    void slotStopMark();
    void slotDlgWorkingClose();
    void slotHideWorkDlg();
    void slotWorkingDlgShowContent(int mode, QString tips);
    void slotUpdateRedlightDlg(int type, double value);
    void slotMoveEntitysPosition(double dx, double dy);
    void slotResetCounter();
    void slotShowMarkTargetWarning();
    void handleOutputText();
    void slotDlgKeyboardTextConfirm();
    void slotDlgKeyboardTextClose();
    void slotDlgSerialnetClose();
    void slotLinkErrorDlg();
    void slotJiguangqiAlert(int alertId);
    void slotInputDebug(bool on);
    void slotOutputDebug(bool on);
    void slotCloseIODebug();
    void slotShowJiaozhengCanshu();
    void slotNetPortConfig();
    void resetSNByTimer();
    // The serial-number reset input: the active drawing's serial parts marked for it restart.
    void slotResetSnnumber();
    void slotSerialPortConfig();
    void slotJiagongShortcutChanged();
    void slotBack();
public:
    QString showKeyboardTextDlg(bool show, int length);
    void showSerialNetWaitDlg(bool show, int type);
    bool processPPRVCommand(const DV_Vector& point);
    int processRPRVCommand(const DV_Vector& size, const DV_Vector& centre);
    bool processSMARCommand(const DV_Vector& offset, double angle);
    // Clears the input waits of the shown container's texts; clearKeyboard empties the
    // keyboard dialog's input for each plain text released.
    void releaseTextWaits(bool clearKeyboard);

    // ---- printing, export and print preview (dw_canvasmanager_print.cpp) ----
public slots:
    void slotFileExport();
    void fileExport();
    bool fileExport(const QString& name, const QString& format, QSize size, QSize borders,
                    bool black, bool bw = true);
    void slotFilePrint();
    void slotFilePrintPDF();
    void filePrint(bool printPDF = false);
    void filePrintPreview(bool on);

    // ---- run and exit programs, power-off, upgrade (dw_canvasmanager_hooks.cpp) ----
public slots:
    void execWhenCadrun();
    void execWhenCadexit();
    void shutdownpc();
    void onSoftwareupgrade();
public:
    void selfUpgradeFromUsb();
    // Lets the native file filter read the active viewport into a document's view on loading
    // and write the view into it on saving.
    static void installFileViewHooks();

    // ---- block import (dw_canvasmanager_blockimport.cpp) ----
public slots:
    void importBlock();
    void slotImportBlock();
public:
    static QStringList blockImportFilters();
    // Replaces running the import dialog (tests): returns whether it was accepted.
    using BlockImportDialog = std::function<bool(QFileDialog* dialog)>;
    static BlockImportDialog& blockImportDialogHook();

    // ---- settings, users and branding (dw_canvasmanager_settings.cpp) ----
public slots:
    void slotManufacturerConfig();
    // True when resource management was accepted; the current view is then redrawn.
    bool onResourceMgr();

private:
    DW_CanvasManager();
    DW_CanvasManager(const DW_CanvasManager&) = delete;
    DW_CanvasManager& operator=(const DW_CanvasManager&) = delete;

    QAction* snapAction(const QString& name);
    void showStatus(const QString& text, int timeout = 0);
    void showOpenMessage(const QString& title, const QString& text);
    // The property panel's part of onObjectPropertyShow.
    void showObjectProperties(const QList<DV_Entity*>& entities, bool showInterface);
    void titleAfterSave(DW_MDIWindow* w);
    bool checkUserLevel(int minLevel, const QString& what) const;
    void addRecentFile(const QString& fileName);
    void removeLastRecentFile();
    void refreshRecentMenu();

    DW_ApplicationWindow* mainWindow = nullptr;
    QMainWindow* mainQWindow = nullptr;
    QMenu* recentMenu = nullptr;
    bool startupFinished = false;
    QMdiArea* mdiAreaCAD = nullptr;
    PW_ActionHandler* actionHandler = nullptr;
    PW_SnapToolBar* snapToolBar = nullptr;
    NQ_ActionGroupManager* actionGroupManager = nullptr;
    QAction* leftDockAreaToggle = nullptr;
    QAction* rightDockAreaToggle = nullptr;
    QAction* topDockAreaToggle = nullptr;
    QAction* bottomDockAreaToggle = nullptr;
    QAction* floatingDockwidgetsToggle = nullptr;
    DW_DialogFactory* dialogFactory = nullptr;
    QMap<QString, QAction*> actionMap;
    PW_RecentFiles* recentFiles = nullptr;
    QString styleSheetPath;
    QToolBar* toolOptions = nullptr;
    PW_CoordinateWidget* coordinateWidget = nullptr;
    PW_MouseWidget* mouseWidget = nullptr;
    PW_SelectionWidget* selectionWidget = nullptr;
    TwoStackedLabels* gridStatusWidget = nullptr;
    QToolBar* categoriesToolbar = nullptr;
    QMenu* windowsMenu = nullptr;
    QMenu* fileMenu = nullptr;
    bool undoEnabled = false;
    bool redoEnabled = false;
    qint64 lastObjectListUpdate = 0;
    QTimer* autoSaveTimer = nullptr;
    QTimer* snTimer = nullptr;
    unsigned documentCounter = 0;
    QList<QPair<QString, QString>> pendingOpenMessages;
    QPointer<VX_MountWatcher> usbWatcher;
};
