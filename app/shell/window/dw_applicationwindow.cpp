/*
 * The main ribbon window runs the program's start-up and shutdown around the canvas-manager and
 * control-card singletons. startUp keeps a fixed order: locale, fonts, ribbon, dialogs, start-up
 * files, show or hide, card detection, mark threads. runEndSteps is the single shutdown path
 * shared by quit, exit/restart, the tray's exit and the close event; m_ending records that it
 * succeeded, so a later close is accepted without repeating it. In background-run mode, closing
 * hides the window behind a tray icon that is built on first use. Card messages are queued and
 * shown one per timer tick, while title, undo/redo/zoom enables, keys and file drops go through
 * the canvas manager.
 */
#include "app/shell/window/dw_applicationwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/startup/dw_main.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/text/dv_fontlist.h"
#include "marking/control/dw_controlcardmanager.h"
#include "platform/ribbon/ribbonbar.h"
#include "platform/ribbon/ribbonsystempopup.h"

// Set by the constructor, so it points at the most recently constructed window.
DW_ApplicationWindow* appMainWindow = nullptr;

namespace {
// One drop opens at most this many drawings plus one.
constexpr int maxDroppedFiles = 32;
// Serves both as the timer's interval and as how long each status message stays in the bar.
constexpr int statusMessageMs = 1500;

// Only ".vxq" is matched, plus ".dxf" when dxfToo is true; the check ignores case.
bool endsWithDrawingExtension(const QString& path, bool dxfToo) {
    return path.endsWith(QLatin1String(".vxq"), Qt::CaseInsensitive) ||
           (dxfToo && path.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive));
}

// Resolves the window-modified placeholder the way Qt does for window titles.
QString resolveModifiedPlaceholder(const QString& title, bool modified) {
    const QString placeholder = QStringLiteral("[*]");
    QString out = title;
    // Each pass finds a run of consecutive "[*]" markers. An odd run ends in a real placeholder,
    // which becomes "*" when modified and is removed otherwise. An even run is escaped text and is
    // skipped. Example: "a[*]" gives "a*" or "a", while "[*][*]x" is skipped and then folded to
    // "[*]x".
    int index = out.indexOf(placeholder);
    while (index != -1) {
        int count = 1;
        while (out.midRef(index + count * 3, 3) == placeholder)
            ++count;
        if (count % 2) {
            const int last = index + (count - 1) * 3;
            out.replace(last, 3,
                        modified ? QCoreApplication::translate("DW_ApplicationWindow", "*") : QString());
            index = out.indexOf(placeholder, last + (modified ? 1 : 0));
        } else {
            index = out.indexOf(placeholder, index + count * 3);
        }
    }
    // Folds each escaped pair left in the text back to a literal "[*]".
    out.replace(QStringLiteral("[*][*]"), placeholder);
    return out;
}
} // namespace

DW_ApplicationWindow::DW_ApplicationWindow(QWidget* parent) : RibbonWindow(parent) {
    appMainWindow = this;
    setAcceptDrops(true);

    // The timer repeats rather than firing once, so each tick shows one queued message until the
    // queue is empty.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(false);
    connect(
        m_statusTimer, &QTimer::timeout, this, [this]() { showNextStatusMessage(); }, Qt::DirectConnection);

    // The window is the context of these connections so that the manager, which outlives
    // it, never calls into a destroyed window.
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    connect(
        cm, &DW_CanvasManager::updateRibbonbarSignal, this,
        [this]() {
            // Skips the refresh while a ribbon update is already in progress.
            if (!isUpdatingRibbon())
                updateRibbonBar();
        },
        Qt::DirectConnection);
    connect(
        cm, &DW_CanvasManager::updateRibbonRecentFileSignal, this,
        [this](QStringList list) { updateRibbonRecentFile(list); }, Qt::DirectConnection);
    connect(
        cm, &DW_CanvasManager::updateTitleSignal, this, [this](QString title) { updateTitle(title); },
        Qt::DirectConnection);
}

DW_ApplicationWindow::~DW_ApplicationWindow() {
    DV_DEBUG::instance()->printDebug("DW_ApplicationWindow::~DW_ApplicationWindow");
    // The tray icon is created without a parent, so the window has to delete it here.
    delete m_trayIcon;
}

// True only when the "log/backgroundrun" setting is 1. Close handling instead asks the
// control-card manager for its own background-run state.
bool DW_ApplicationWindow::isBackgroundRunSetting() {
    return DV_System::instance()
               ->getLaserParam(QStringLiteral("log"), QStringLiteral("backgroundrun"), 0)
               .toInt() == 1;
}

bool DW_ApplicationWindow::startUp(bool show, const QStringList& files, bool noCardMessageOff) {
    DV_System* sys = DV_System::instance();
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    // A console is a Windows notion; on Linux the program's streams are already the terminal's.
    if (sys->getLaserParam(QStringLiteral("log"), QStringLiteral("console"), 0).toInt() == 1)
        std::fflush(stdout);
    // Numeric formatting and parsing in the C library use the "C" locale, so decimals use a point
    // whatever the system locale is.
    std::setlocale(LC_NUMERIC, "C");
    DV_FontList::instance()->initFonts();

    setFocus(Qt::OtherFocusReason);
    setWindowTitle(QString());
    const QString icon = QCoreApplication::applicationDirPath() + QStringLiteral("/app.ico");
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    const bool backgroundRun = isBackgroundRunSetting();
    if (backgroundRun)
        QGuiApplication::setQuitOnLastWindowClosed(false);

    // The canvas manager is bound to the window before the ribbon and dialogs are built, and
    // start-up files open only after the dialogs exist.
    cm->initMainWindow(this);
    createRibbon();
    restoreRibbonState();
    DW_UIManager::instance()->initDialogs(this);
    cm->openStartupFiles(files);

    if (show && !backgroundRun)
        showMaximized();
    else
        hide();
    // Processes pending events so the show or hide takes effect before the view is zoomed and
    // messages are shown.
    QCoreApplication::processEvents();

    cm->zoomToMarkScope();
    cm->showPendingOpenMessages();
    cm->execWhenCadrun();
    DW_ControlcardManager* card = DW_ControlcardManager::Instance();
    if (DW_ControlcardManager::isBackgroundRun())
        closeEvent(nullptr);
    cm->restoreMainWindow();
    QCoreApplication::processEvents();

    QStringList messages;
    // Card messages are queued for the status bar whether or not a card was found.
    const bool cardFound = card->initCard(messages);
    queueStatusMessages(messages);
    // The demonstration-mode notice is skipped when no card was found but noCardMessageOff is set.
    if (!cardFound && !noCardMessageOff) {
        QMessageBox box(QMessageBox::Information, QString(),
                        tr("can not detect the card and enter demonstration mode!"), QMessageBox::Ok, this,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.setButtonText(QMessageBox::Ok, tr("Confirm"));
        box.exec();
    }
    // Mark threads and state timers are created even when no card was detected. The caller
    // receives the detection result.
    card->createMarkThreads();
    card->createStateTimers();
    DW_UIManager::instance()->openStartupMode();
    cm->setStartupFinished(true);
    return cardFound;
}

void DW_ApplicationWindow::queueStatusMessages(const QStringList& messages) {
    m_statusQueue.append(messages);
    // An empty list with the timer idle leaves the timer stopped. Adding to a running queue does
    // not restart the timer, so the first message appears one interval after start.
    if (!m_statusQueue.isEmpty() && !m_statusTimer->isActive())
        m_statusTimer->start(statusMessageMs);
}

void DW_ApplicationWindow::showNextStatusMessage() {
    if (m_statusQueue.isEmpty()) {
        // The timer stops on the tick after the last message, so that message still gets its full
        // display time.
        m_statusTimer->stop();
        return;
    }
    statusBar()->showMessage(m_statusQueue.takeFirst(), statusMessageMs);
}

bool DW_ApplicationWindow::runEndSteps() {
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    // A false result from closing all drawings stops the sequence. Settings, ribbon state and
    // shutdown are then skipped, and the caller keeps running.
    if (!cm->slotFileCloseAll())
        return false;
    cm->storeSettings();
    saveRibbonState();
    appShutdown();
    cm->execWhenCadexit();
    return true;
}

bool DW_ApplicationWindow::endSession() {
    return runEndSteps();
}

void DW_ApplicationWindow::slotAppQuit() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotAppQuit()");
    statusBar()->showMessage(tr("Exiting application..."));
    if (!runEndSteps())
        return;
    // Marks the end steps as done, so the close event that follows the quit accepts without
    // running them again.
    m_ending = true;
    QCoreApplication::quit();
}

bool DW_ApplicationWindow::exitApplication(bool restart) {
    if (!runEndSteps())
        return false;
    m_ending = true;
    // exit only asks the event loop to stop. The restart then launches the same executable,
    // detached and with no arguments, before this call returns.
    QCoreApplication::exit(0);
    if (restart)
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    return true;
}

void DW_ApplicationWindow::closeEvent(QCloseEvent* event) {
    if (DW_ControlcardManager::isBackgroundRun()) {
        // While the tray icon is showing, a repeated close returns without hiding again or
        // deciding the event.
        if (m_trayIcon && m_trayIcon->isVisible())
            return;
        // The tray icon, its actions and its menu are built once, on the first hide to the tray.
        if (!m_trayIcon) {
            m_trayIcon = new QSystemTrayIcon();
            m_trayIcon->setIcon(
                QIcon(DV_System::instance()->getAppDir() + QStringLiteral("/") + QStringLiteral("app.ico")));
            m_trayIcon->setToolTip(QString());
            connect(m_trayIcon, &QSystemTrayIcon::activated, this,
                    &DW_ApplicationWindow::onActivatedSysTrayIcon);
            createTrayActions();
            m_trayMenu = new QMenu(this);
            m_trayMenu->addAction(m_actionMain);
            m_trayMenu->addSeparator();
            m_trayMenu->addAction(m_actionExitApp);
            m_trayIcon->setContextMenu(m_trayMenu);
        }
        m_trayIcon->show();
        hide();
        if (event)
            event->ignore();
    } else if (event) {
        // After a successful end, the close is accepted directly. Otherwise the end steps run now,
        // and a cancel in them makes the window ignore the close and stay open.
        if (m_ending || endSession()) {
            m_ending = true;
            event->accept();
        } else {
            event->ignore();
        }
    }
    DV_DEBUG::instance()->printDebug("DW_ApplicationWindow::closeEvent(): OK");
}

void DW_ApplicationWindow::createTrayActions() {
    // Fixed texts of the tray menu, not translated.
    m_actionMain = new QAction(QStringLiteral("显示主界面"), this);
    connect(m_actionMain, &QAction::triggered, this, &DW_ApplicationWindow::slotActionMain);
    m_actionExitApp = new QAction(QStringLiteral("退出"), this);
    connect(m_actionExitApp, &QAction::triggered, this, &DW_ApplicationWindow::slotActionExitApp);
}

void DW_ApplicationWindow::onActivatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason) {
    // Only a double click on the tray icon brings the window back; other activation reasons are
    // ignored.
    if (reason == QSystemTrayIcon::DoubleClick)
        slotActionMain();
}

void DW_ApplicationWindow::slotActionMain() {
    show();
    if (m_trayIcon)
        m_trayIcon->hide();
}

void DW_ApplicationWindow::slotActionExitApp() {
    // Leaving from the tray ends like the quit command: modified drawings are asked about and
    // the threads, the board and the ini file are closed in order; a cancel keeps running.
    if (!runEndSteps())
        return;
    m_ending = true;
    if (m_trayIcon)
        m_trayIcon->hide();
    QCoreApplication::exit(0);
}

void DW_ApplicationWindow::updateRibbonRecentFile(QStringList list) {
    if (m_recentFiles)
        m_recentFiles->updateRecentFileActions(list);
}

void DW_ApplicationWindow::slotupdateRibbonBar() {
    updateRibbonBar();
}

void DW_ApplicationWindow::updateTitle(QString newTitle) {
    QString text = windowTitle();
    // A title equal to the bare application name replaces the text outright. Otherwise a text that
    // starts with that name gets " - [newTitle]" after its first 6 characters: "name - [old]" with
    // newTitle "part.vxq" becomes "name - [part.vxq]". A bare name with an empty newTitle changes
    // nothing and returns early.
    if (newTitle == QLatin1String("VX-CAD")) {
        text = newTitle;
    } else {
        if (text.startsWith(QLatin1String("VX-CAD")) && !newTitle.isEmpty())
            text = text.left(6) + QStringLiteral(" - [") + newTitle + QStringLiteral("]");
        if (text == QLatin1String("VX-CAD") && newTitle.isEmpty())
            return;
        text = resolveModifiedPlaceholder(text, isWindowModified());
    }
    // The title is drawn black and centred into a transparent 300×50 image, which becomes the
    // ribbon's logo pixmap. The window title itself is not changed here.
    QImage image(300, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignCenter, text);
    }
    m_logoText = text;
    ribbonBar()->setLogoPixmap(QPixmap::fromImage(image), Qt::AlignHCenter);
    updateRibbonBar();
}

void DW_ApplicationWindow::relayAction(QAction* q_action) {
    DW_CanvasManager::instance()->relayAction(q_action);
}

void DW_ApplicationWindow::slotFocus() {
    setFocus(Qt::OtherFocusReason);
}

void DW_ApplicationWindow::slotKillAllActions() {
    DW_CanvasManager::instance()->killAllActions();
}

void DW_ApplicationWindow::slotToggleTab() {
    DW_CanvasManager::instance()->toggleTab();
}

void DW_ApplicationWindow::slotEnableActions(bool enable) {
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    QAction* zoomPrevious = cm->getAction(QStringLiteral("ZoomPrevious"));
    // Without a "ZoomPrevious" action the function returns before touching undo and redo.
    if (!zoomPrevious)
        return;
    // Each action is enabled only when both the global switch and the flag last stored by its
    // setter are true. Re-enabling therefore restores only the actions the setters left enabled.
    zoomPrevious->setEnabled(enable && m_previousZoomEnable);
    if (QAction* undo = cm->getAction(QStringLiteral("EditUndo")))
        undo->setEnabled(enable && m_undoEnable);
    if (QAction* redo = cm->getAction(QStringLiteral("EditRedo")))
        redo->setEnabled(enable && m_redoEnable);
}

void DW_ApplicationWindow::toggleFullscreen(bool checked) {
    if (checked)
        showFullScreen();
    else
        showMaximized();
}

void DW_ApplicationWindow::setPreviousZoomEnable(bool enable) {
    // The flag is stored even when the action does not exist, so slotEnableActions can use it
    // later.
    m_previousZoomEnable = enable;
    if (QAction* a = DW_CanvasManager::instance()->getAction(QStringLiteral("ZoomPrevious")))
        a->setEnabled(enable);
}

void DW_ApplicationWindow::setUndoEnable(bool enable) {
    m_undoEnable = enable;
    if (QAction* a = DW_CanvasManager::instance()->getAction(QStringLiteral("EditUndo")))
        a->setEnabled(enable);
}

void DW_ApplicationWindow::setRedoEnable(bool enable) {
    m_redoEnable = enable;
    if (QAction* a = DW_CanvasManager::instance()->getAction(QStringLiteral("EditRedo")))
        a->setEnabled(enable);
}

void DW_ApplicationWindow::reloadStyleSheet() {
    // The sheet the manager loaded at start-up is the one named under "Widgets/StyleSheet".
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    DW_CanvasManager::loadStyleSheet(settings.value(QStringLiteral("Widgets/StyleSheet")).toString());
}

bool DW_ApplicationWindow::eventFilter(QObject* obj, QEvent* event) {
    // File-open requests from the platform are handed to the canvas manager and consumed. All
    // other events go to the base filter.
    if (event->type() == QEvent::FileOpen) {
        auto* open = static_cast<QFileOpenEvent*>(event);
        DW_CanvasManager::instance()->openFile(open->file(), DV2::FormatUnknown, true);
        return true;
    }
    return QObject::eventFilter(obj, event);
}

void DW_ApplicationWindow::keyPressEvent(QKeyEvent* e) {
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        cm->slotActionHandleZoomIn();
        break;
    case Qt::Key_Minus:
        cm->slotActionHandleZoomOut();
        break;
    case Qt::Key_Escape:
        // Escape first ends every running action and then sends the same enter as the Return key.
        cm->killAllActions();
        cm->slotEnter();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cm->slotEnter();
        break;
    default:
        DV_DEBUG::instance()->printDebug("DW_ApplicationWindow::KeyPressEvent: IGNORED");
        // Keys not listed here are marked ignored and passed to the base widget handler.
        e->ignore();
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    DV_DEBUG::instance()->printDebug("DW_ApplicationWindow::KeyPressEvent: Accepted");
}

void DW_ApplicationWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // Only existing ".vxq" files count here; ".dxf" is not accepted at drag entry. The first
        // match is accepted and opened at once, and the loop stops.
        if (path.isEmpty() || !QFileInfo::exists(path) || !endsWithDrawingExtension(path, false))
            continue;
        event->acceptProposedAction();
        DW_CanvasManager::instance()->openFile(path, DV2::FormatUnknown, true);
        break;
    }
}

void DW_ApplicationWindow::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    if (!event->mimeData()->hasUrls())
        return;
    int opened = 0;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // Unlike drag entry, a drop also opens ".dxf" files. Paths that are empty, missing or of
        // another type are skipped and do not count toward the limit.
        if (path.isEmpty() || !QFileInfo::exists(path) || !endsWithDrawingExtension(path, true))
            continue;
        DW_CanvasManager::instance()->openFile(path, DV2::FormatUnknown, true);
        if (++opened > maxDroppedFiles)
            break;
    }
}

bool DW_ApplicationWindow::nativeEvent(const QByteArray& eventType, void* message, long* result) {
    // Suspend and resume messages exist only on Windows; other platforms pass everything on.
    return Qtitan::RibbonMainWindow::nativeEvent(eventType, message, result);
}

void DW_ApplicationWindow::changeEvent(QEvent*) {}
