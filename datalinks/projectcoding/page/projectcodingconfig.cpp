/*
 * Builds the project coding dialog and drives it: the form is laid out, the block page is loaded
 * into a web view, and project files are read and written as INI settings holding the page's
 * workspace and the run counters. The page is reached only through runJavaScript, so loading,
 * saving and running all finish in callbacks, and pageLoaded together with projectSettings decides
 * when a workspace can be pushed into the page. A run asks the page for its program text, keeps or
 * cuts out the init section, flattens it and hands the statements to ProjectCodingRunner through
 * RunHost, sharing runState with it. Remembered options are stored as laser parameters under the
 * coding module's group.
 */
#include "datalinks/projectcoding/page/projectcodingconfig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

#include "datalinks/projectcoding/projectcodingprogram.h"
#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_system.h"
#include "ui/dialogs/dlghourglass.h"
#include "ui/dialogs/pw_dlgworking.h"

QString ProjectCodingConfig::pageFolder;
std::function<QString(const QString&, const QString&, bool)> ProjectCodingConfig::fileHook;
std::function<bool(ProjectCodingConfig::MessageKind, const QString&, const QString&)>
    ProjectCodingConfig::messageHook;

namespace {

const int kProjectCodingModule = 9;
// The page's program text marks its init section as markInit[...]; startRun cuts at this prefix
// and at the first ']' after it.
const char* const kInitStart = "markInit[";
const char* const kProjectFilter = "VXPC(*.vxpc)";
// Target count shown for a new project, and the default when a project file has no targetCounts.
const char* const kTargetDefault = "99999999";

// Every laser parameter here (path, enable, loadTemplate) is kept under the application name of
// module kProjectCodingModule, looked up again on each call.
QString codingGroup() {
    return AppModuleInfo::fromId(kProjectCodingModule).appName;
}

// True only when the stored value reads as the integer 1; a missing or non-numeric value reads as
// 0 and gives false.
bool codingParamIsOne(const char* key) {
    return DV_System::instance()->getLaserParam(codingGroup(), QLatin1String(key)).toInt() == 1;
}

// Accepts any non-empty path ending in .vxpc in any case, so "A.VXPC" passes; the empty path of a
// cancelled file dialog is refused, which is how open and save ignore a cancel.
bool isProjectPath(const QString& path) {
    return !path.isEmpty() && path.endsWith(QLatin1String(".vxpc"), Qt::CaseInsensitive);
}

// A single-quoted JavaScript string literal holding text unchanged.
QString codingJsLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    // Backslash and quote are escaped so the text cannot end the literal early; CR, LF and the
    // Unicode line and paragraph separators are written as escapes so the literal stays on one
    // line of script. Example: it's becomes 'it\'s'.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\'':
            out += QLatin1String("\\'");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}

// Square 24-pixel icon button for the file row; icon is a resource path.
QToolButton* codingFileButton(QWidget* parent, const char* icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(24, 24);
    b->setToolTip(tip);
    return b;
}

QPushButton* codingBigButton(QWidget* parent, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setMinimumSize(56, 56);
    return b;
}

QFrame* codingSeparator(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setFixedWidth(5);
    return f;
}

QLabel* codingLabel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setMinimumWidth(45);
    return l;
}

// Without devices nothing moves and every step reports a failure.
class NoCodingDevices : public ProjectCodingDevices {
public:
    int openAndMarkFile(const QString&, bool) override { return -1; }
    int markTemplateFile(const QString&, bool, QWidget*) override { return -1; }
    bool isMarkRunning() override { return false; }
    int writeOutputBit(quint16, quint16, int) override { return -1; }
    int readInputBit(quint16, quint16&) override { return -1; }
    int axisMoveTo(int, double, bool) override { return -1; }
    int axisMoveXY(double, double, bool) override { return -1; }
    bool isAxisRunning(int) override { return false; }
    int axisHome(int) override { return -1; }
    bool isCurrentAxisRunning() override { return false; }
    void startHoming() override {}
    bool hasLaserBoard() override { return false; }
    int stopMark() override { return -1; }
    void stopAxis(int) override {}
};

// One shared instance, holding no state, serves every dialog that has no devices set.
ProjectCodingDevices& noCodingDevices() {
    static NoCodingDevices none;
    return none;
}

} // namespace

// The runner's view of the window: devices, the running dialog, the page and message boxes.
class ProjectCodingConfig::RunHost : public ProjectCodingRunner::Host {
public:
    explicit RunHost(ProjectCodingConfig& dialog) : dialog(dialog) {}

    // Falls back to the shared no-device object while setDevices has not been given a pointer, so
    // the runner and onStop never test for null.
    ProjectCodingDevices& dev() { return dialog.devices ? *dialog.devices : noCodingDevices(); }

    ProjectCodingDevices& devices() override { return dev(); }
    QWidget* templateParent() override { return &dialog; }
    void runJavaScript(const QString& code) override { dialog.webView->page()->runJavaScript(code); }

    void showWorking(const QString& text) override {
        dialog.runningDialog->showContent(text);
        dialog.runningDialog->show();
    }
    void hideWorking() override { dialog.runningDialog->hide(); }
    void warn(const QString& title, const QString& text) override {
        dialog.message(ProjectCodingConfig::Warning, title, text);
    }
    bool askYesNo(const QString& title, const QString& text) override {
        // The Complete field is brought up to date from runState before the question box appears,
        // so the user answers while looking at the current count.
        dialog.showCounts();
        return dialog.message(ProjectCodingConfig::Question, title, text);
    }

private:
    ProjectCodingConfig& dialog;
};

ProjectCodingConfig::ProjectCodingConfig(QWidget* parent) : QDialog(parent) {
    // The browser refuses to start as root with its sandbox on, and without a window system
    // there is no OpenGL for it to draw with.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (QGuiApplication::platformName() == QLatin1String("offscreen") &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // buildForm creates webView and the other widgets, which loadPage and the later RunHost calls
    // use.
    buildForm();
    runHost = new RunHost(*this);

    // Loading is asynchronous: pageLoaded stays false until _loadHtmlFinish, so the openProject
    // below only fills the fields, and the workspace is pushed into the page once the load
    // finishes.
    loadPage();

    DV_System* sys = DV_System::instance();
    const QString path = sys->getLaserParam(codingGroup(), QStringLiteral("path"));
    // The checkbox signals are already connected, so when these calls change a box they write the
    // value just read back through _onStartupOpen and _onLoadTemplate.
    cb_startupOpen->setChecked(codingParamIsOne("enable"));
    cb_loadTemplate->setChecked(codingParamIsOne("loadTemplate"));
    // With loadTemplate on, the last remembered project path is opened; a path that is not a .vxpc
    // file is ignored by openProject.
    if (codingParamIsOne("loadTemplate"))
        openProject(path);
}

// Only the settings object and RunHost are owned directly; the widgets, timer and dialogs are
// children of this dialog and are destroyed with it.
ProjectCodingConfig::~ProjectCodingConfig() {
    delete projectSettings;
    delete runHost;
}

void ProjectCodingConfig::buildForm() {
    setWindowTitle(tr("ProjectCoding"));
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    resize(1000, 715);

    auto* pathLabel = new QLabel(tr("Project"), this);
    le_path = new QLineEdit(this);
    le_path->setObjectName(QStringLiteral("le_path"));
    tb_open = codingFileButton(this, ":/focus/open.png", tr("Open"));
    tb_save = codingFileButton(this, ":/focus/save.png", tr("Save"));
    tb_saveAs = codingFileButton(this, ":/focus/save_as.png", tr("Save as"));
    tb_new = codingFileButton(this, ":/focus/new.png", tr("New"));
    cb_startupOpen = new QCheckBox(tr("open when start up"), this);
    cb_loadTemplate = new QCheckBox(tr("load template when open interface"), this);
    webView = new QWebEngineView(this);
    pb_init = codingBigButton(this, tr("Init"));
    pb_redLight = codingBigButton(this, QStringLiteral("%1\n%2").arg(tr("redline"), tr("postion")));
    auto* targetLabel = codingLabel(this, tr("Target"));
    // The count fields are not edited by hand: the target field is enabled only while cb_target is
    // checked, and the Complete field is reset by R and refreshed from runState.
    le_target = new QLineEdit(QLatin1String(kTargetDefault), this);
    le_target->setFixedWidth(130);
    le_target->setEnabled(false);
    cb_target = new QCheckBox(this);
    auto* completeLabel = codingLabel(this, tr("Complete"));
    le_complete = new QLineEdit(QStringLiteral("0"), this);
    le_complete->setFixedWidth(130);
    le_complete->setEnabled(false);
    pb_r = new QPushButton(QStringLiteral("R"), this);
    pb_r->setFixedWidth(22);
    cb_autoInit = new QCheckBox(tr("Automatic initialization after opening"), this);
    auto* timeLabel = codingLabel(this, tr("Time"));
    le_time = new QLineEdit(QStringLiteral("00:00:00"), this);
    le_time->setFixedWidth(100);
    le_time->setEnabled(false);
    pb_run = codingBigButton(this, tr("Run"));
    pb_stop = codingBigButton(this, tr("Stop"));

    runningDialog = new PW_DlgWorking(this, true);
    runningDialog->setWindowTitle(tr("Running"));
    runningDialog->setLineVisible(false);
    runningDialog->setNudgeControlsVisible(false);
    // Refreshes the Time field every 20 ms while runProgram runs; see _onTimeout.
    displayTimer = new QTimer(this);

    auto* top = new QHBoxLayout;
    top->addWidget(pathLabel);
    top->addWidget(le_path);
    top->addWidget(tb_open);
    top->addWidget(tb_save);
    top->addWidget(tb_saveAs);
    top->addWidget(tb_new);
    top->addStretch();
    top->addWidget(cb_startupOpen);
    top->addWidget(cb_loadTemplate);

    auto* counts = new QGridLayout;
    counts->addWidget(targetLabel, 0, 0);
    counts->addWidget(le_target, 0, 1);
    counts->addWidget(cb_target, 0, 2);
    counts->addWidget(completeLabel, 1, 0);
    counts->addWidget(le_complete, 1, 1);
    counts->addWidget(pb_r, 1, 2);

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(timeLabel);
    timeRow->addWidget(le_time);
    auto* timeColumn = new QVBoxLayout;
    timeColumn->addWidget(cb_autoInit);
    timeColumn->addLayout(timeRow);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(5);
    bottom->addWidget(pb_init);
    bottom->addStretch();
    bottom->addWidget(pb_redLight);
    bottom->addWidget(codingSeparator(this));
    bottom->addLayout(counts);
    bottom->addWidget(codingSeparator(this));
    bottom->addLayout(timeColumn);
    bottom->addWidget(pb_run);
    bottom->addWidget(pb_stop);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    // Stretch 1 gives the page all the spare height.
    main->addWidget(webView, 1);
    main->addLayout(bottom);

    connect(tb_open, &QToolButton::clicked, this, &ProjectCodingConfig::_onOpen);
    connect(tb_save, &QToolButton::clicked, this, &ProjectCodingConfig::_onSave);
    connect(tb_saveAs, &QToolButton::clicked, this, &ProjectCodingConfig::_onSaveAs);
    connect(tb_new, &QToolButton::clicked, this, &ProjectCodingConfig::onNew);
    connect(cb_startupOpen, &QCheckBox::stateChanged, this, &ProjectCodingConfig::_onStartupOpen);
    connect(cb_loadTemplate, &QCheckBox::stateChanged, this, &ProjectCodingConfig::_onLoadTemplate);
    connect(webView, &QWebEngineView::loadStarted, this, &ProjectCodingConfig::_loadHtmlStart);
    connect(webView, &QWebEngineView::loadFinished, this, &ProjectCodingConfig::_loadHtmlFinish);
    connect(pb_init, &QPushButton::clicked, this, &ProjectCodingConfig::_onMarkInit);
    connect(pb_redLight, &QPushButton::clicked, this, &ProjectCodingConfig::_onRedLightPos);
    connect(cb_target, &QCheckBox::stateChanged, this, &ProjectCodingConfig::_onTargetChecked);
    connect(pb_r, &QPushButton::clicked, this, &ProjectCodingConfig::_onR);
    connect(pb_run, &QPushButton::clicked, this, &ProjectCodingConfig::_onRun);
    connect(pb_stop, &QPushButton::clicked, this, &ProjectCodingConfig::onStop);
    // Closing or cancelling the running dialog is a stop request, the same as the Stop button.
    connect(runningDialog, &QDialog::rejected, this, &ProjectCodingConfig::onStop);
    connect(displayTimer, &QTimer::timeout, this, &ProjectCodingConfig::_onTimeout);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // On screens under 800 pixels high the 1000x715 window is maximized instead.
    if (screen && screen->geometry().height() < 800)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void ProjectCodingConfig::setDevices(ProjectCodingDevices* d) {
    devices = d;
}

QString ProjectCodingConfig::projectPath() const {
    return le_path->text();
}

void ProjectCodingConfig::loadPage() {
    // pageFolder wins when set; otherwise the page is expected beside the executable.
    const QString folder = pageFolder.isEmpty() ? QCoreApplication::applicationDirPath() : pageFolder;
    const QUrl url = QUrl::fromLocalFile(folder + QStringLiteral("/Blockly/index.html"));
    if (!url.isValid())
        return;
    // The file is read here and passed with its own URL as base, so the page's relative scripts
    // and styles resolve against the Blockly folder; an unreadable file gives an empty page.
    QByteArray html;
    QFile file(url.toLocalFile());
    if (file.open(QIODevice::ReadOnly))
        html = file.readAll();
    webView->setHtml(QString::fromUtf8(html), url);
}

void ProjectCodingConfig::_loadHtmlStart() {
    // Each load gets a fresh hourglass; a previous one is released with deleteLater and replaced.
    if (busyWindow)
        busyWindow->deleteLater();
    busyWindow = new DlgHourglass(this);
    busyWindow->setText(tr("Workspace is loading, please wait"));
    busyWindow->show();
}

void ProjectCodingConfig::_loadHtmlFinish(bool success) {
    // On failure pageLoaded keeps its value and the hourglass is not hidden.
    if (!success) {
        qDebug() << "Failed to load the page.";
        return;
    }
    pageLoaded = true;
    // This call covers a project opened before the page finished loading.
    restoreWorkspace();
    if (busyWindow)
        busyWindow->hide();
    qDebug() << "Page loaded successfully";
}

void ProjectCodingConfig::restoreWorkspace() {
    // Both a project and a loaded page are needed; openProject and _loadHtmlFinish each call this,
    // so whichever of the two happens second pushes the workspace.
    if (!projectSettings || !pageLoaded)
        return;
    const QString text = projectSettings->value(QStringLiteral("BlocklyWorkspace")).toString();
    // A file without BlocklyWorkspace gives an empty string, so loadWorkspace('') is called.
    webView->page()->runJavaScript(QStringLiteral("loadWorkspace(%1)").arg(codingJsLiteral(text)));
    // A project saved with autoInit runs its init section as soon as its workspace is in the page.
    if (projectSettings->value(QStringLiteral("autoInit"), false).toBool())
        startRun(ProjectCodingRunner::Init, true);
}

void ProjectCodingConfig::openProjectSettings(const QString& path) {
    // The previous project's settings are dropped, and projectSettings then points at the file
    // about to be read or written.
    delete projectSettings;
    projectSettings = new QSettings(path, QSettings::IniFormat);
    projectSettings->setIniCodec("UTF-8");
}

void ProjectCodingConfig::openProject(const QString& path) {
    if (!isProjectPath(path))
        return;
    // onNew first clears the page and every field, so values missing from the file fall back to
    // the defaults below rather than to the previous project's values.
    onNew();
    le_path->setText(path);
    openProjectSettings(path);
    cb_autoInit->setChecked(projectSettings->value(QStringLiteral("autoInit"), false).toBool());
    le_complete->setText(
        projectSettings->value(QStringLiteral("finishCounts"), QStringLiteral("0")).toString());
    le_target->setText(
        projectSettings->value(QStringLiteral("targetCounts"), QLatin1String(kTargetDefault)).toString());
    const bool targetChecked = projectSettings->value(QStringLiteral("targetChecked"), false).toBool();
    cb_target->setChecked(targetChecked);
    le_target->setEnabled(targetChecked);
    restoreWorkspace();
}

void ProjectCodingConfig::onNew() {
    // Before the page has loaded there is nothing to discard (and no function to call).
    if (pageLoaded)
        webView->page()->runJavaScript(QStringLiteral("discardBlocks()"));
    le_path->clear();
    le_complete->setText(QStringLiteral("0"));
    le_target->setText(QLatin1String(kTargetDefault));
    le_target->setEnabled(false);
    cb_target->setChecked(false);
    cb_autoInit->setChecked(false);
    le_time->setText(QStringLiteral("00:00:00"));
    // The two option boxes do not belong to the project: they are re-read from the remembered
    // parameters.
    cb_startupOpen->setChecked(codingParamIsOne("enable"));
    cb_loadTemplate->setChecked(codingParamIsOne("loadTemplate"));
}

void ProjectCodingConfig::saveProject(const QString& path) {
    // Cancelled or wrong-suffix paths are ignored without a message.
    if (!isProjectPath(path))
        return;
    // Before the page has loaded its answer would be no workspace at all.
    if (!pageLoaded) {
        message(Warning, QStringLiteral("tips"), tr("Workspace is loading, please wait"));
        return;
    }
    // projectSettings now points at the file being saved, so a later restoreWorkspace reads this
    // file.
    openProjectSettings(path);
    // The file and the counts are those of the moment the save began: the page answers later,
    // when another project may be open.
    const bool autoInit = cb_autoInit->isChecked();
    const QString finishCounts = le_complete->text();
    const QString targetCounts = le_target->text();
    const bool targetChecked = cb_target->isChecked();
    // The dialog may be closed before the page answers; the guard below makes the callback return
    // in that case.
    QPointer<ProjectCodingConfig> self(this);
    webView->page()->runJavaScript(QStringLiteral("saveWorkspace()"), [=](const QVariant& result) {
        if (!self)
            return;
        // An invalid result means the script produced no value, for example when the call failed
        // in the page.
        if (!result.isValid()) {
            self->message(Warning, QStringLiteral("tips"), tr("Save failed"));
            return;
        }
        const QString workspace = result.toString();
        qDebug() << "saveWorkspace function returned:" << workspace;
        // A fresh QSettings on the captured path is used rather than projectSettings, which may by
        // now belong to another project.
        QSettings file(path, QSettings::IniFormat);
        file.setIniCodec("UTF-8");
        file.setValue(QStringLiteral("BlocklyWorkspace"), workspace);
        file.setValue(QStringLiteral("autoInit"), autoInit);
        file.setValue(QStringLiteral("finishCounts"), finishCounts);
        file.setValue(QStringLiteral("targetCounts"), targetCounts);
        file.setValue(QStringLiteral("targetChecked"), targetChecked);
        // sync writes the file now, so status reports a write error before the result is shown.
        file.sync();
        if (file.status() != QSettings::NoError)
            self->message(Warning, QStringLiteral("tips"), tr("Save failed"));
        else
            self->message(Information, QStringLiteral("tips"), tr("Save successfully"));
    });
}

QString ProjectCodingConfig::chooseFile(const QString& caption, bool save) {
    const QString filter = QLatin1String(kProjectFilter);
    // A set fileHook replaces the dialog entirely and receives the .vxpc filter; a cancelled
    // dialog returns an empty string, which callers reject through isProjectPath.
    if (fileHook)
        return fileHook(caption, filter, save);
    return save ? QFileDialog::getSaveFileName(this, caption, QString(), filter)
                : QFileDialog::getOpenFileName(this, caption, QString(), filter);
}

bool ProjectCodingConfig::message(MessageKind kind, const QString& title, const QString& text) {
    // Information and Warning always answer true; only Question asks Yes or No and returns true
    // for Yes.
    if (messageHook)
        return messageHook(kind, title, text);
    switch (kind) {
    case Information:
        QMessageBox::information(this, title, text);
        return true;
    case Warning:
        QMessageBox::warning(this, title, text);
        return true;
    case Question:
        // Falls out of the switch to the Yes/No box below.
        break;
    }
    return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void ProjectCodingConfig::_onOpen() {
    const QString path = chooseFile(tr("Open project file"), false);
    openProject(path);
    // The chosen path is remembered even when it is empty or was refused by openProject.
    DV_System::instance()->setLaserParam(codingGroup(), QStringLiteral("path"), path);
}

void ProjectCodingConfig::_onSave() {
    if (!pageLoaded) {
        message(Warning, QStringLiteral("tips"), tr("Workspace is loading, please wait"));
        return;
    }
    // A .vxpc path already in the field is saved to directly; otherwise a file is chosen.
    QString path = le_path->text();
    if (!isProjectPath(path))
        path = chooseFile(tr("Saved the project file"), true);
    // The field and the remembered path take the chosen value before saveProject checks it.
    le_path->setText(path);
    DV_System::instance()->setLaserParam(codingGroup(), QStringLiteral("path"), path);
    saveProject(path);
}

void ProjectCodingConfig::_onSaveAs() {
    if (!pageLoaded) {
        message(Warning, QStringLiteral("tips"), tr("Workspace is loading, please wait"));
        return;
    }
    // Save As writes the chosen file but leaves the Project field and the remembered path
    // unchanged.
    saveProject(chooseFile(tr("Saved the project file"), true));
}

void ProjectCodingConfig::_onStartupOpen(int state) {
    // stateChanged passes 0 for unchecked and a non-zero value otherwise; it is stored as "1" or
    // "0" so codingParamIsOne can read it back.
    DV_System::instance()->setLaserParam(codingGroup(), QStringLiteral("enable"),
                                         state ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProjectCodingConfig::_onLoadTemplate(int state) {
    DV_System::instance()->setLaserParam(codingGroup(), QStringLiteral("loadTemplate"),
                                         state ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProjectCodingConfig::_onTargetChecked(int state) {
    le_target->setEnabled(state != 0);
}

// The run state is reset before the page is asked, so an earlier stop request does not cancel this
// run; the program text arrives later, in the callback.
void ProjectCodingConfig::startRun(int mode, bool initOnly) {
    runState.mode = mode;
    runState.stopRequested = false;
    runState.previewDone = false;
    QPointer<ProjectCodingConfig> self(this);
    webView->page()->runJavaScript(QStringLiteral("executeCode()"), [self, initOnly](const QVariant& result) {
        if (!self)
            return;
        const QString text = result.toString();
        // The init section runs from markInit[ to the first ']' after it. Example: for
        // a\nmarkInit[b]\nc, start is 2, bodyStart is 11 and end is 12.
        const int start = text.indexOf(QLatin1String(kInitStart));
        const int end = start >= 0 ? text.indexOf(QLatin1Char(']'), start) : -1;
        const int bodyStart = start + int(qstrlen(kInitStart));
        // Init runs only the section body (b in the example); Red-light and Run remove the whole
        // section with its brackets, here leaving a\n\nc, and run the rest.
        if (initOnly) {
            // A page answer without the marker, including no answer at all (which reads as empty
            // text), only warns.
            if (start < 0 || end < 0) {
                self->message(Warning, QStringLiteral("tips"), tr("Not find init module"));
                return;
            }
            self->runProgram(text.mid(bodyStart, end - bodyStart));
        } else {
            QString program = text;
            if (start >= 0 && end >= 0)
                program.remove(start, end - start + 1);
            self->runProgram(program);
        }
    });
}

void ProjectCodingConfig::_onMarkInit() {
    startRun(ProjectCodingRunner::Init, true);
}

void ProjectCodingConfig::_onRedLightPos() {
    startRun(ProjectCodingRunner::RedLight, false);
}

void ProjectCodingConfig::_onRun() {
    startRun(ProjectCodingRunner::Run, false);
}

void ProjectCodingConfig::_onR() {
    // Clears both the shared counter and its field, so the next run counts from zero.
    runState.complete = 0;
    le_complete->setText(QStringLiteral("0"));
}

void ProjectCodingConfig::showCounts() {
    le_complete->setText(QString::number(runState.complete));
}

void ProjectCodingConfig::runProgram(const QString& text) {
    // The program text is also written to code.txt in the application folder, replacing earlier
    // content; if the file cannot be opened the write is skipped and the run goes on.
    QFile code(DV_System::instance()->getAppDir() + QDir::separator() + QStringLiteral("code.txt"));
    if (code.open(QIODevice::ReadWrite | QIODevice::Truncate))
        code.write(text.toUtf8());
    code.close();

    const QStringList statements =
        ProjectCodingProgram::flatten(text, [this] { return runState.stopRequested; });
    if (runState.stopRequested)
        return;
    // Counts are read from the fields at run start; a non-numeric value reads as 0.
    runState.complete = le_complete->text().toInt();
    runState.target = le_target->text().toInt();
    runState.targetChecked = cb_target->isChecked();
    displayTimer->start(20);
    // A valid runClock is what isRunning reports; the clock is invalidated once the runner
    // returns.
    runClock.start();
    // The runner gets RunHost for the devices, the page and the dialogs, together with this
    // runState, so whatever it stores there is read back by showCounts below.
    ProjectCodingRunner(*runHost, runState).runStatements(statements);
    displayTimer->stop();
    runClock.invalidate();
    showCounts();
}

QString ProjectCodingConfig::runClockText(qint64 ms) {
    // Example: 3723456 ms gives hours 1 and seconds 123, so the text is 01:02:03; 65432 ms gives
    // hours 0 and seconds 65, so the text is 01:05:432 in the mm:ss:zzz form.
    const qint64 hours = ms / 3600000;
    const int seconds = int((ms / 1000) % 3600);
    const QTime time(int(hours), seconds / 60, seconds % 60, int(ms % 1000));
    return time.toString(hours == 0 ? QStringLiteral("mm:ss:zzz") : QStringLiteral("hh:mm:ss"));
}

void ProjectCodingConfig::_onTimeout() {
    // Ticks after a run has ended leave the field unchanged.
    if (runClock.isValid())
        le_time->setText(runClockText(runClock.elapsed()));
}

void ProjectCodingConfig::onStop() {
    // The flag is shared through runState with flatten's stop check and with the runner.
    runState.stopRequested = true;
    ProjectCodingDevices& dev = runHost->dev();
    dev.stopMark();
    // Axes 0 to 4 are checked and only running ones are stopped; without devices no axis reports
    // running.
    for (int axis = 0; axis <= 4; ++axis)
        if (dev.isAxisRunning(axis))
            dev.stopAxis(axis);
    // Stopping the timer and invalidating the clock makes isRunning false at once.
    displayTimer->stop();
    runClock.invalidate();
}
