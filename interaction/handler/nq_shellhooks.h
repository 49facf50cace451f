#pragma once
// What the interaction core reaches of the application shell, the marking control and the
// process modules. The shell installs its objects here at start-up; while a hook is not
// installed, the commands that need it are refused with a message, never dropped.

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QWidget;

// Receivers of the file, view, dock-panel and settings commands: the canvas manager.
class NQ_CanvasManagerInterface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~NQ_CanvasManagerInterface() override = default;

    // Parent of every dialog the module launcher opens.
    virtual QWidget* getMainWindow() = 0;

public slots:
    virtual void slotFileExport() = 0;
    virtual bool slotFileCloseAll() = 0;
    virtual void slotFilePrintPDF() = 0;
    virtual void slotImportBlock() = 0;
    virtual void slotFileNewNew() = 0;
    virtual void fileOpenByDlg() = 0;
    virtual void slotFileSave() = 0;
    virtual void slotFileSaveAs() = 0;
    virtual void slotFilePrint() = 0;
    virtual void slotViewGrid(bool on) = 0;
    virtual void slotViewRuler(bool on) = 0;
    virtual void slotViewTool(bool on) = 0;
    virtual void slotViewDraft(bool on) = 0;
    virtual void slotViewStatusBar(bool on) = 0;
    virtual void toggleLeftDockArea(bool on) = 0;
    virtual void toggleRightDockArea(bool on) = 0;
    virtual void toggleTopDockArea(bool on) = 0;
    virtual void toggleBottomDockArea(bool on) = 0;
    virtual void toggleFloatingDockwidgets(bool on) = 0;
    virtual void slotMaskImage() = 0;
    virtual void slotShowJiaozhengCanshu() = 0;
    virtual void onMarkRecordMgr() = 0;
    virtual void slotSerialPortConfig() = 0;
    virtual void slotNetPortConfig() = 0;
    virtual void slotFileManagerConfig() = 0;
    virtual void slotManufacturerConfig() = 0;
    virtual void onSoftwareupgrade() = 0;
    virtual bool onResourceMgr() = 0;
    virtual void slotChangeNodeEditMode(QAction* action) = 0;

signals:
    void gridChanged(bool on);
    void rulerChanged(bool on);
    void draftChanged(bool on);
};

// The dialog manager: long-lived module windows and the settings dialogs.
class NQ_UiManagerInterface {
public:
    virtual ~NQ_UiManagerInterface() = default;

    virtual void showRedlightDlg() = 0;
    virtual void showLaserConfigDlg() = 0;
    virtual void showPortConfigDlg() = 0;
    virtual void showMotionSettingDlg() = 0;
    virtual void showAboutDlg(bool show) = 0;
    virtual void showShortcutDlg() = 0;
    virtual void logonOrLogout() = 0;
    virtual void showOutputTextDlg() = 0;
    virtual void showDocmentsMarkDlg() = 0;
    virtual void showAxisStitchMarkDlg() = 0;
    virtual void showAxisTwoStitchMarkDlg() = 0;
    virtual void showAxisEntitysMarkDlg() = 0;
    virtual void showBarTenderConfigDlg() = 0;
    virtual void showCommandParseDlg() = 0;
    virtual void showAutofocusDlg() = 0;
    virtual void showBigareaMarkDlg() = 0;
    virtual void showProjectCodingDlg() = 0;

    // A yes/no question; false when declined or when no window can ask.
    virtual bool confirm(const QString& title, const QString& question) = 0;
    // Whether the IO port settings are open: the operator is trying the inputs then, and an
    // input must not act on the drawing.
    virtual bool isPortConfigShown() const { return false; }
};

// The marking-control manager: whether a job is marking, and stopping it.
class NQ_MarkingControlInterface {
public:
    virtual ~NQ_MarkingControlInterface() = default;
    virtual bool isMarking() const = 0;
    // Interrupts and joins the marking threads; returns when they have ended.
    virtual void cancelMarkThread() = 0;
};

// The process modules whose dialogs the launcher builds itself (ids 4 to 8, 10 to 13, 15).
class NQ_ProcessModuleProvider {
public:
    virtual ~NQ_ProcessModuleProvider() = default;
    // A new dialog of the module, parented to parent; null when the module is not built.
    virtual QDialog* createModuleDialog(int moduleId, QWidget* parent) = 0;
    // Zooms the module's view to its marking field shortly after the dialog opens.
    virtual void scheduleFitView(QDialog* dialog) = 0;
};

// Installed objects; none is owned. All are null until the shell installs them.
class NQ_ShellHooks {
public:
    static NQ_CanvasManagerInterface* canvasManager();
    static void setCanvasManager(NQ_CanvasManagerInterface* manager);
    static NQ_UiManagerInterface* uiManager();
    static void setUiManager(NQ_UiManagerInterface* manager);
    static NQ_MarkingControlInterface* markingControl();
    static void setMarkingControl(NQ_MarkingControlInterface* control);
    static NQ_ProcessModuleProvider* moduleProvider();
    static void setModuleProvider(NQ_ProcessModuleProvider* provider);

    // A visible refusal: logged at warning level and shown through the dialog factory.
    static void refuse(const char* where, const QString& message);
};

// How the launcher runs a modal dialog; the window layer keeps the default (QDialog::exec),
// tests replace it to look at the dialog instead of blocking.
class NQ_DialogRunner {
public:
    static int run(QDialog* dialog);
    static void setRunner(std::function<int(QDialog*)> runner);
};
