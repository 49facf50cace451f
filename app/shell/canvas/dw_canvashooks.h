#pragma once
// The canvas manager as the interaction core sees it. Commands are forwarded by slot name,
// so a command whose shell part is not built yet is refused visibly instead of failing to
// link; the check-mark signals are relayed from the manager.

#include "interaction/handler/nq_shellhooks.h"

class DW_CanvasManager;

class DW_CanvasHooks : public NQ_CanvasManagerInterface {
    Q_OBJECT
public:
    explicit DW_CanvasHooks(DW_CanvasManager* manager);
    // Installs the one adapter (created on first use) with the core.
    static DW_CanvasHooks* install();

    QWidget* getMainWindow() override;

    // Runs the manager's slot of that name (no argument, or one bool / QAction*); false when
    // the manager has no such slot, after a visible refusal.
    bool forward(const char* slot);
    bool forward(const char* slot, bool on);
    bool forwardAction(const char* slot, QAction* action);

public slots:
    void slotFileExport() override;
    bool slotFileCloseAll() override;
    void slotFilePrintPDF() override;
    void slotImportBlock() override;
    void slotFileNewNew() override;
    void fileOpenByDlg() override;
    void slotFileSave() override;
    void slotFileSaveAs() override;
    void slotFilePrint() override;
    void slotViewGrid(bool on) override;
    void slotViewRuler(bool on) override;
    void slotViewTool(bool on) override;
    void slotViewDraft(bool on) override;
    void slotViewStatusBar(bool on) override;
    void toggleLeftDockArea(bool on) override;
    void toggleRightDockArea(bool on) override;
    void toggleTopDockArea(bool on) override;
    void toggleBottomDockArea(bool on) override;
    void toggleFloatingDockwidgets(bool on) override;
    void slotMaskImage() override;
    void slotShowJiaozhengCanshu() override;
    void onMarkRecordMgr() override;
    void slotSerialPortConfig() override;
    void slotNetPortConfig() override;
    void slotFileManagerConfig() override;
    void slotManufacturerConfig() override;
    void onSoftwareupgrade() override;
    bool onResourceMgr() override;
    void slotChangeNodeEditMode(QAction* action) override;

private:
    DW_CanvasManager* manager;
};
