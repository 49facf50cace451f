#pragma once
// The project coding window: a block program composed on a web page, kept in a ".vxpc"
// project, flattened into statements and run on the devices, with a run counter and clock.
// The page is reached only by running JavaScript in it; its answers come back later as the
// results of those calls.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <functional>

#include "datalinks/projectcoding/projectcodingrunner.h"

class DlgHourglass;
class PW_DlgWorking;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QTimer;
class QToolButton;
class QWebEngineView;

class ProjectCodingConfig : public QDialog {
    Q_OBJECT
public:
    explicit ProjectCodingConfig(QWidget* parent = nullptr);
    ~ProjectCodingConfig() override;

    // Not owned; without devices every device step fails and nothing moves.
    void setDevices(ProjectCodingDevices* devices);

    void openProject(const QString& path);
    void saveProject(const QString& path);
    // Flattens the program text and runs its statements with the run clock going.
    void runProgram(const QString& text);

    bool isPageLoaded() const { return pageLoaded; }
    int runMode() const { return runState.mode; }
    // A program (init, run or preview) is being executed.
    bool isRunning() const { return runClock.isValid(); }
    QString projectPath() const;
    // The run clock as the Time field shows it: "mm:ss:zzz" below one hour, "hh:mm:ss" from then.
    static QString runClockText(qint64 ms);

    // The folder holding "Blockly/index.html"; the program's own folder unless set (tests).
    static QString pageFolder;
    // Replace the file dialogs and message boxes (tests; the shell leaves them unset). The
    // message answer matters for questions only: true is Yes.
    enum MessageKind { Information, Warning, Question };
    static std::function<QString(const QString& caption, const QString& filter, bool save)> fileHook;
    static std::function<bool(MessageKind kind, const QString& title, const QString& text)> messageHook;

public slots:
    void onStop();
    void onNew();
    void _loadHtmlStart();
    void _loadHtmlFinish(bool success);
    void _onOpen();
    void _onSave();
    void _onSaveAs();
    void _onStartupOpen(int state);
    void _onLoadTemplate(int state);
    void _onTargetChecked(int state);
    void _onMarkInit();
    void _onRedLightPos();
    void _onR();
    void _onRun();
    void _onTimeout();

private:
    class RunHost;

    void buildForm();
    void loadPage();
    void restoreWorkspace();
    void startRun(int mode, bool initOnly);
    void openProjectSettings(const QString& path);
    QString chooseFile(const QString& caption, bool save);
    bool message(MessageKind kind, const QString& title, const QString& text);
    void showCounts();

    QLineEdit* le_path;
    QToolButton* tb_open;
    QToolButton* tb_save;
    QToolButton* tb_saveAs;
    QToolButton* tb_new;
    QCheckBox* cb_startupOpen;
    QCheckBox* cb_loadTemplate;
    QWebEngineView* webView;
    QPushButton* pb_init;
    QPushButton* pb_redLight;
    QLineEdit* le_target;
    QCheckBox* cb_target;
    QLineEdit* le_complete;
    QPushButton* pb_r;
    QCheckBox* cb_autoInit;
    QLineEdit* le_time;
    QPushButton* pb_run;
    QPushButton* pb_stop;

    // run mode, preview done and stop request, shared with the statement runner
    ProjectCodingRunner::State runState;
    bool pageLoaded = false;
    QSettings* projectSettings = nullptr;
    DlgHourglass* busyWindow = nullptr;
    PW_DlgWorking* runningDialog;
    QTimer* displayTimer;
    QElapsedTimer runClock;
    ProjectCodingDevices* devices = nullptr;
    RunHost* runHost;
};
