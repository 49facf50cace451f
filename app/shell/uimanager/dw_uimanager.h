#pragma once
// The dialog manager of the program: owns the long-lived dialogs and the docked panels'
// pointers, applies shortcuts and the start-up mode, checks the user level before it shows a
// dialog, and answers the marking side's questions (mark conditions, offsets, output text).
// Everything that touches a widget runs on the GUI thread; what the marking threads read is a
// snapshot taken on the GUI thread when a run starts (takeMarkSnapshot) and atomic flags kept
// in step with the dialogs' visibility.

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QHash>

#include <atomic>
#include <functional>
#include <vector>

#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_vector.h"
#include "datalinks/labelprint/bartenderconfig.h"
#include "datalinks/markrecord/pw_dlgmarkrecordmgr.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/laserparams/pw_dlglaserconfig.h"
#include "motion/autofocusapp.h"
#include "production/docbatch/docmentsmarkconfig.h"
#include "ui/dialogs/pw_dlgjiagongcanshu.h"
#include "ui/dialogs/pw_dlgportconfig.h"
#include "ui/dialogs/pw_dlgredlightconfig.h"
#include "ui/dialogs/pw_dlgworking.h"
#include "ui/dialogs/pw_keyboardtextdialog.h"
#include "ui/settings/pw_dlgabout.h"
#include "ui/settings/pw_dlgresourcemgr.h"
#include "ui/settings/pw_dlgusermgr.h"
#include "ui/widgets/pw_dazivezurwidget.h"
#include "ui/widgets/pw_jiagongwidget.h"
#include "ui/widgets/pw_objectlist.h"
#include "ui/widgets/pw_objectproperty.h"

class AxisEntitysMarkConfig;
class AxisTwoStitchMarkConfig;
class AxisStitchMarkConfig;
class DV_Document;
class DV_Entity;
class DV_EntityContainer;
class PW_DazivEzurWidget;
class PW_DlgAbout;
class PW_DlgJiagongCanshu;
class PW_DlgPortConfig;
class BigareaMarkConfig;
class ProjectCodingConfig;
class PW_DlgResourceMgr;
class PW_DlgUserMgr;
class PW_DlgRedlightConfig;
class PW_DlgWorking;
class PW_KeyboardTextDialog;
class PW_ObjectList;
class PW_ObjectProperty;
class QDialog;
class QWidget;
class VX_Device;

// Settings of the correction test pattern, from the processing-parameter dialog.
struct CorrectionTestSettings {
    bool localCorrection = false;
    int pointCount = 9;
    int patternKind = 0;
    int rectSize = 100;
    double crossSize = 5;
    double circleDiameter = 2;
    double circleSpacing = 0.1;
    double offsetX = 0;
    double offsetY = 0;
    double angle = 0;
    double localCorrectionSize = 100;
};

// What a marking run reads of the user interface, copied on the GUI thread.
struct MarkSnapshot {
    double offsetX = 0;
    double offsetY = 0;
    double angle = 0;
    // Accumulated big-area offset of a sub card; applied only while the big-area dialog shows.
    double bigareaOffsetX = 0;
    double bigareaOffsetY = 0;
    double bigareaAngle = 0;
    bool bigareaVisible = false;
    CorrectionTestSettings correction;
    MarkPanelState panel;
};

class DW_UIManager : public QObject, public NQ_UiManagerInterface {
    Q_OBJECT
public:
    static DW_UIManager* instance();

    // Least user levels of the dialogs.
    enum { LevelOperator = 1, LevelEngineer = 2 };

    // ---- start-up ----
    void initDialogs(QWidget* parent);
    void applyShortcuts();
    void openStartupMode();
    void connectCommandParser();

    // Which start-up mode the machine ini asks for (the first that holds wins).
    enum StartupMode {
        StartupNone,
        StartupDocmentsMark,
        StartupAxisStitchMark,
        StartupAxisEntitysMark,
        StartupBigarea,
        StartupAutoFocus,
        StartupModule
    };
    // moduleId receives the process module for StartupModule; moduleActionEnabled tells
    // whether the module's action exists and is enabled.
    static StartupMode
    startupModeFromSettings(int* moduleId, const std::function<bool(const QString&)>& moduleActionEnabled);
    StartupMode lastStartupMode() const { return startupMode; }

    // ---- user level ----
    static int userLevel();
    // Enables the dialog by level; a dialog the level does not allow is not shown at all:
    // the refusal is reported and false returned.
    bool allowDialog(QWidget* dialog, int minLevel, const char* where);

    // ---- settings dialogs ----
    void showJiagongCanshuDlg();
    void showPortConfigDlg() override;
    void showRedlightConfigDlg();
    void showRedlightDlg() override { showRedlightConfigDlg(); }
    void showLaserConfigDlg() override;
    void showMotionSettingDlg() override;
    void showAboutDlg(bool show) override;
    void showShortcutDlg() override;
    void logonOrLogout() override;
    void showOutputTextDlg() override;
    void showDocmentsMarkDlg() override;
    void showAxisStitchMarkDlg() override;
    void showAxisTwoStitchMarkDlg() override;
    void showAxisEntitysMarkDlg() override;
    // The axis-entities dialog, created and connected on first use (hidden, no template loaded).
    AxisEntitysMarkConfig* getAxisEntitysMarkDlg();
    bool isAxisEntitysMarkDlgVisible() const;
    void setAxisEntitysRunning(bool running);
    void setAxisEntitysUnitText(const QString& text);
    // Marks (mode 0) or previews (mode 1) a production template by its extension; false when
    // no mode takes the file.
    bool markTemplateFile(const QString& path, int mode);
    // Hands the template dispatcher the production dialogs that run ".vxae", ".vxas" and
    // ".vxzpl" files.
    void registerTemplateRunners();
    // The two-axis stitch dialog, created and connected on first use (hidden).
    AxisTwoStitchMarkConfig* getAxisTwoStitchMarkDlg();
    bool isAxisTwoStitchShown() const;
    void showAxisTwoStitchMarkIfEnabled();
    AxisStitchMarkConfig* getAxisStitchMarkDlg();
    bool isAxisStitchMarkDlgVisible() const;
    void showBarTenderConfigDlg() override;
    // The label print dialog for callers that run templates: created when the bridge starts,
    // none (without a message) when it does not.
    BarTenderConfig* getBarTenderConfig();
    void showCommandParseDlg() override;
    void showAutofocusDlg() override;
    void showBigareaMarkDlg() override;
    void showProjectCodingDlg() override;
    bool confirm(const QString& title, const QString& question) override;
    bool isPortConfigShown() const override { return isPortConfigVisible(); }
    // Resource management at level 2; true when it was accepted (and stored).
    bool showResourceMgrDlg();
    // Autofocus window: created on first use and kept.
    void openAutoFocusDlg();
    bool openAutoFocusIfEnabled();
    // A focus height decoded by the remote-command parser: made on the GUI thread, it goes to
    // the autofocus window (created on first use).
    void onFocusHeight(double height);
    // Mark records of the active drawing.
    int showMarkRecordMgr(DV_Document* doc);
    void activateMarkRecordDocument(DV_Document* doc);
    void forgetMarkRecordDocument(DV_Document* doc);
    bool insertMarkRecord(const MarkRecordEntry& entry);
    bool isMarkContentRecorded(const QString& content);
    // The same, opened on its font page (the text dialog's user-font button).
    bool showUserFontPage();
    bool showResourceMgrFontPage() { return showUserFontPage(); }
    // Branding, built for one run with the given parent.
    void showManufacturerDlg(QWidget* parent);
    void onUserMgr() { logonOrLogout(); }
    // The marking panel reads its four button shortcuts again.
    void refreshMarkPanelShortcuts() { applyJiagongShortcuts(); }

    // ---- marking conditions, big area, output text ----
    bool checkMarkCondition();
    bool handleBigmarkTriggleMark(bool* markSelf);
    void stopBigareaSubcardMark();
    bool isBigareaEnabled() const;
    // The data-output text of group "outputtext" for the document (empty settings: empty).
    static QString buildOutputText(const DV_Document* doc);
    void sendOutputText(DV_Document* doc);
    static bool writeChannelText(VX_Device* channel, const QString& text);
    // The default channels' states as the data-output dialog shows them.
    static QString channelStateText();
    // The notice shown when no answer came (for tests); empty when none was shown.
    QString lastOutputNotice() const { return outputNotice; }

    // ---- running dialog and prompts ----
    void showWorkingDlg(const QString& title, int mode, bool lineVisible, bool nudgeVisible,
                        const QString& content);
    void updateWorkingDlgContent(int mode, const QString& content);
    void setWorkingDlgTitle(const QString& text);
    void setWorkingDlgMode(int mode);
    int workingDlgMode() const;
    void acceptWorkingDlg();
    bool isWorkingDlgVisible() const { return workingVisible.load(); }
    void showWorkingDlgCentred();
    void showSerialNetWaitDlg(QWidget* parent, bool visible, int type);
    QString showKeyboardTextDlg(QWidget* parent, bool visible, int length);
    void setKeyboardText(const QString& text);
    int keyboardTextDlgResult() const;

    // ---- red light and offsets ----
    void updateRedlightDlg(int type, double value);
    void loadRedlightOffsetsIntoDlg();
    bool isKeepRedLight(bool forMarking) const;
    void setMarkOffset(double x, double y, double angle);
    // Measured grid points from a vision system, for the processing-parameter dialog's tables;
    // false when no dialog exists or the count is refused. Any thread.
    bool visionPointsInput(int pointNum, const double pointBuf[][2]);
    void receiveMainCardData(double dx, double dy, double dangle);
    // Copies what a run reads of the dialogs and panels; GUI thread, when a run starts.
    void takeMarkSnapshot();
    MarkSnapshot markSnapshot() const;
    // Any thread: the point moved by the snapshot's mark offset and angle.
    DV_Vector applyMarkOffset(const DV_Vector& point) const;
    static DV_Vector applyOffset(const DV_Vector& point, double x, double y, double angle);
    CorrectionTestSettings getCorrectionTestSettings() const;

    // ---- panel registration (widget factory) ----
    void setDazivEzurWidget(PW_DazivEzurWidget* w);
    void setObjectList(PW_ObjectList* w);
    void setObjectProperty(PW_ObjectProperty* w);
    // What the object list and the property panel reach of the shell (canvas manager, motion axis).
    static void installPropertyPanelHost();
    void setJiagongWidget(PW_JiagongWidget* w);
    PW_ObjectList* objectList() const { return objectListPanel; }
    PW_ObjectProperty* objectProperty() const { return propertyPanel; }
    // After a run: the property panel lists the variable parts of the text it shows afresh
    // when the run moved them on (serial numbers, file rows, random strings).
    void refreshVariableTextPanel();
    PW_JiagongWidget* jiagongWidget() const { return markPanel; }
    PW_DazivEzurWidget* dazivEzurWidget() const { return penPanel; }

    // ---- pen panel ----
    void applyCurrentPenToDocument();
    // The same for an explicit document and pen row (the pen panel's signal uses the active ones).
    static bool applyPenToDocument(DV_Document* doc, int row, const DV_LaserParams& params);
    void checkLaserFrenqcy();
    void setPenParamList(const DV_PenParamsList& list);
    // A document window became active: the pen panel shows the document's own pens, the
    // marking strip its record, and the pen highlighted in the panel becomes the document's
    // pen for new objects.
    void activateDocument(DV_Document* doc);
    // The laser pen new objects of the document get: the pen panel's highlighted pen.
    void applyActivePen(DV_Document* doc);
    int getMarkTimesValue() const;
    int currentPenRow() const;
    void setPenPanelEnabled(bool on);

    // ---- object list ----
    void setObjectListEntities(const std::vector<DV_Entity*>& list);
    int objectListCount() const;
    DV_Entity* objectListEntity(int index) const;
    void setObjectListDocument(DV_EntityContainer* container);
    DV_EntityContainer* objectListDocument() const;
    void syncObjectListSelection(const std::vector<int>& selected, const std::vector<int>& unselected);
    int reloadObjectList() { return 0; }

    // ---- property panel ----
    void setPropertyGeometry(double cx, double cy, double width, double height, bool nothing);
    void setPropertyEntity(DV_Entity* e);
    DV_Entity* propertyEntity() const;
    void hideAllPropertyGroups();
    void setPropertyTableEnabled(bool on);

    // ---- marking panel ----
    MarkPanelState getMarkPanelState() const;
    void setMarkPanelState(const MarkPanelState& state);
    int markModeIndex() const;
    void setMarkModeIndex(int index);
    bool isSelectedMarkOn() const;
    void setSelectedMarkOn(bool on);
    bool isRedlightKeepShow() const;
    bool isRedlightContour() const;
    void setRedlightContour(bool on);
    void addMarkCount(int n);
    void resetCurrentCount();
    void onCurrentReset();
    void setMarkTimeText(const QString& text);
    void applyJiagongShortcuts();

    // ---- processing parameters, red light, IO ports ----
    bool isJiagongCanshuVisible() const { return jiagongVisible.load(); }
    bool saveJiagongCanshu();
    bool isRedlightDlgVisible() const { return redlightVisible.load(); }
    bool isRedlightContourMode() const;
    void redlightUpdateData();
    bool isPortConfigVisible() const { return portVisible.load(); }
    void reloadPortConfig();

    static AppModuleInfo getAppModuleInfo(int id) { return AppModuleInfo::fromId(id); }

    // Dialog pointers, for the canvas manager and the tests.
    PW_DlgWorking* workingDialog() const { return workingDlg; }
    PW_DlgWorking* serialNetWaitDialog() const { return serialNetDlg; }
    PW_KeyboardTextDialog* keyboardTextDialog() const { return keyboardDlg; }
    PW_DlgPortConfig* portConfigDialog() const { return portDlg; }
    BigareaMarkConfig* bigareaDialog() const;
    PW_DlgJiagongCanshu* jiagongCanshuDialog() const { return jiagongDlg; }
    PW_DlgRedlightConfig* redlightDialog() const { return redlightDlg; }
    PW_DlgUserMgr* userMgrDialog() const { return userDlg; }
    PW_DlgAbout* aboutDialog() const { return aboutDlg; }
    PW_DlgResourceMgr* resourceMgrDialog() const { return resourceDlg; }
    PW_DlgLaserConfig* laserConfigDialog() const { return laserDlg; }
    PW_DlgMarkRecordMgr* markRecordDialog() const { return markRecordDlg; }
    DocmentsMarkConfig* docmentsMarkDialog() const { return docmentsDlg; }
    // The label print dialog once it was made (never made here).
    BarTenderConfig* barTenderDialog() const { return bartenderDlg; }

public slots:
    void startBigareaServer();
    void showTextConfigDlg(QString text);
    void showBitmapConfigDlg();
    void onPenItemChanged(int row);

private:
    DW_UIManager();
    void trackVisibility(QWidget* w, std::atomic<bool>* flag);
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool onGuiThread() const;
    void refuseMissing(const char* where, const QString& what);
    autofocusapp* autofocusWindow(QWidget* parent);

    QPointer<QWidget> mainParent;
    QPointer<PW_DazivEzurWidget> penPanel;
    QPointer<PW_ObjectList> objectListPanel;
    QPointer<PW_ObjectProperty> propertyPanel;
    QPointer<PW_JiagongWidget> markPanel;
    QPointer<PW_DlgRedlightConfig> redlightDlg;
    QPointer<PW_DlgWorking> workingDlg;
    QPointer<PW_DlgJiagongCanshu> jiagongDlg;
    QPointer<PW_DlgPortConfig> portDlg;
    QPointer<BigareaMarkConfig> bigareaDlg;
    QPointer<ProjectCodingConfig> projectCodingDlg;
    QPointer<PW_KeyboardTextDialog> keyboardDlg;
    QPointer<PW_DlgWorking> serialNetDlg;
    QPointer<PW_DlgUserMgr> userDlg;
    QPointer<PW_DlgAbout> aboutDlg;
    QPointer<PW_DlgResourceMgr> resourceDlg;
    QPointer<PW_DlgLaserConfig> laserDlg;
    QPointer<PW_DlgMarkRecordMgr> markRecordDlg;
    QPointer<BarTenderConfig> bartenderDlg;
    QPointer<autofocusapp> autofocusDlg;
    QPointer<DocmentsMarkConfig> docmentsDlg;
    QPointer<AxisEntitysMarkConfig> axisEntitysDlg;
    QPointer<AxisTwoStitchMarkConfig> axisTwoStitchDlg;
    QPointer<AxisStitchMarkConfig> axisStitchDlg;

    std::atomic<bool> workingVisible{false};
    std::atomic<bool> jiagongVisible{false};
    std::atomic<bool> redlightVisible{false};
    std::atomic<bool> portVisible{false};
    std::atomic<int> workingMode{0};
    QHash<QObject*, std::atomic<bool>*> visibilityFlags;

    mutable QMutex snapshotMutex;
    MarkSnapshot snapshot;
    StartupMode startupMode = StartupNone;
    QString outputNotice;
};
