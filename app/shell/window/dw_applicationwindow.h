#pragma once
// The main window of VX-CAD: hosts the document area, docks and tool bars the canvas manager
// builds, and the ribbon. Brings the program up (startUp), ends it in order (quit, close,
// restart), keeps a tray icon in background-run mode and takes dropped drawings.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include "app/shell/window/ribbonwindow.h"

class QAction;
class QMenu;
class QTimer;
namespace Qtitan {
class RibbonPage;
class RibbonPageSystemRecentFileList;
} // namespace Qtitan

class DW_ApplicationWindow;
// The process-wide application window: set by its constructor, never cleared.
extern DW_ApplicationWindow* appMainWindow;

class DW_ApplicationWindow : public RibbonWindow {
    Q_OBJECT
public:
    explicit DW_ApplicationWindow(QWidget* parent = nullptr);
    ~DW_ApplicationWindow() override;

    // Brings the whole program up once after construction; true when a board answered.
    bool startUp(bool show, const QStringList& files, bool noCardMessageOff);
    // Closes the documents and runs the end steps without leaving the event loop; false when
    // the user cancelled.
    bool endSession();
    // Ends the program and, with restart, starts it again; false when the user cancelled.
    bool exitApplication(bool restart);
    void createTrayActions();

    // The ribbon (built once by startUp) and its state in the settings.
    void createRibbon();
    void createSystemMenu();
    void createQuickAccessBar();
    void createRibbonPages();
    void createModuleGroup(Qtitan::RibbonPage* page);
    void saveRibbonState();
    void restoreRibbonState();
    QString titleBackground() const { return m_titleBackground; }
    void setTitleBackground(const QString& path);
    void applyTitleBackground();
    void updateThemeActions() override;

    void setUndoEnable(bool enable);
    void setRedoEnable(bool enable);

    // Read access for the status queue, the tray and the ribbon pages.
    QStringList statusQueue() const { return m_statusQueue; }
    QTimer* statusTimer() const { return m_statusTimer; }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    QMenu* trayMenu() const { return m_trayMenu; }
    Qtitan::RibbonPageSystemRecentFileList* recentFileList() const { return m_recentFiles; }
    Qtitan::RibbonPage* homePage() const { return m_pageHome; }
    Qtitan::RibbonPage* drawingsPage() const { return m_pageDrawings; }
    Qtitan::RibbonPage* viewPage() const { return m_pageView; }
    Qtitan::RibbonPage* settingPage() const { return m_pageSetting; }
    Qtitan::RibbonPage* projectPage() const { return m_pageProject; }
    Qtitan::RibbonPage* helpPage() const { return m_pageHelp; }
    // The text updateTitle last drew into the logo image.
    QString logoText() const { return m_logoText; }
    // Messages for the status bar, one every 1.5 s.
    void queueStatusMessages(const QStringList& messages);

public slots:
    void slotAppQuit();
    void updateRibbonRecentFile(QStringList list);
    void slotupdateRibbonBar();
    void updateTitle(QString newTitle);
    void onActivatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void slotActionMain();
    void slotActionExitApp();
    void relayAction(QAction* q_action);
    void slotFocus();
    void slotKillAllActions();
    void slotToggleTab();
    void slotEnableActions(bool enable);
    void toggleFullscreen(bool checked);
    void setPreviousZoomEnable(bool enable);
    void reloadStyleSheet();
    void createToolbar(QString toolbar_name);
    void destroyToolbar(QString toolbar_name);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    void changeEvent(QEvent* event) override;

private:
    // The shared end steps: close all, store settings, ribbon state, shutdown, exit hook.
    bool runEndSteps();
    void showNextStatusMessage();
    static bool isBackgroundRunSetting();

    Qtitan::RibbonPage* m_pageHome = nullptr;
    Qtitan::RibbonPage* m_pageDrawings = nullptr;
    Qtitan::RibbonPage* m_pageView = nullptr;
    Qtitan::RibbonPage* m_pageSetting = nullptr;
    Qtitan::RibbonPage* m_pageProject = nullptr;
    Qtitan::RibbonPage* m_pageHelp = nullptr;
    Qtitan::RibbonPageSystemRecentFileList* m_recentFiles = nullptr;
    bool m_previousZoomEnable = false;
    bool m_undoEnable = false;
    bool m_redoEnable = false;
    QString m_titleBackground;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr;
    QAction* m_actionMain = nullptr;
    QAction* m_actionExitApp = nullptr;
    QTimer* m_statusTimer = nullptr;
    QStringList m_statusQueue;
    QString m_logoText;
    bool m_ending = false;
};
