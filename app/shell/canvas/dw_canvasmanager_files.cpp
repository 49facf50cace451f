// Canvas manager: drawing windows, opening, closing and the active-window bookkeeping.
#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/startup/dw_messages.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "marking/control/dw_controlcardmanager.h"
#include "ui/dialogs/pw_exitdialog.h"
#include "ui/dialogs/pw_filedialog.h"

#include "app/shell/canvas/pw_graphicview.h"
#define DW_HAVE_PW_GRAPHICVIEW 1

namespace {
// Sets both the absolute and the relative coordinate display back to the origin.
void resetCoordinates() {
    DV_DialogFactory::instance()->getFactoryObject()->updateCoordinateWidget(DV_Vector(0.0, 0.0),
                                                                             DV_Vector(0.0, 0.0));
}

QString sameFileKey(const QString& name) {
    if (name.isEmpty()) return QString();
    // Two spellings of the same path become equal, for example "a/../b.dxf" and "b.dxf" when both
    // resolve against the same working folder; symbolic links and letter case are not folded.
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

// Calls a slot another shell file provides; quietly nothing while that part is not built.
void callIfPresent(QObject* o, const char* slot, bool arg) {
    // For the slot "onObjectListUpdate" the lookup key becomes "onObjectListUpdate(bool)", the
    // signature form indexOfMethod matches.
    const QByteArray sig = QByteArray(slot) + "(bool)";
    if (o->metaObject()->indexOfMethod(sig.constData()) >= 0)
        QMetaObject::invokeMethod(o, slot, Qt::DirectConnection, Q_ARG(bool, arg));
}
}  // namespace

void DW_CanvasManager::showStatus(const QString& text, int timeout) {
    auto* w = qobject_cast<QMainWindow*>(getMainWindow());
    // The text appears only when the main window is a QMainWindow; with any other widget nothing
    // is shown.
    if (w) w->statusBar()->showMessage(text, timeout);
}

DW_MDIWindow* DW_CanvasManager::fileNew(DV_Document* doc) {
    DW_ControlcardManager* card = DW_ControlcardManager::Instance();
    // A running mark job is cancelled before a new window is created.
    if (card->isMarkRunning()) card->cancelMarkThread();
    if (!mdiAreaCAD) return nullptr;

    // The counter goes up even when creating the window fails, so untitled numbers are never
    // reused; the first untitled window is "unnamed document 1[*]", where "[*]" is Qt's
    // placeholder for the modified marker.
    ++documentCounter;
    auto* w = new DW_MDIWindow(doc, mdiAreaCAD);
    // The sub-window has no own minimize, maximize or close buttons; closing reaches the manager
    // through signalClosing.
    w->setWindowFlags(w->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint));
    connect(w, &DW_MDIWindow::signalClosing, this, &DW_CanvasManager::slotFileClosing);
    w->setWindowTitle(tr("unnamed document %1").arg(documentCounter) + "[*]");
    // A new drawing that already holds something (a copy handed in) starts modified.
    w->setWindowModified(w->getDocument() && w->getDocument()->isModified());
    mdiAreaCAD->addSubWindow(w);

#ifdef DW_HAVE_PW_GRAPHICVIEW
    if (PW_GraphicView* view = w->getGraphicView()) {
        connect(view, SIGNAL(gridStatusChanged(QString)), this, SLOT(updateGridStatus(QString)),
                Qt::UniqueConnection);
        // The object list is hooked up only when this class really has that slot, which avoids a
        // failed connection at run time.
        if (metaObject()->indexOfSlot("onObjectListUpdate(bool)") >= 0)
            connect(view, SIGNAL(entityListChanged(bool)), this, SLOT(onObjectListUpdate(bool)),
                    Qt::UniqueConnection);
        // With the offset at half the width and height, the drawing's origin starts in the middle
        // of the view.
        view->setOffset(view->getWidth() / 2, view->getHeight() / 2);
        QList<QAction*> menu;
        menu << getAction("cancelSelected") << getAction("DrawHatch") << getExclusiveSnapAction()
             << getAction("EditCopy") << getAction("EditPaste") << getAction("DrawInversecode");
        view->setContextActions(menu);
        view->addScrollbars();

        QSettings settings;
        settings.beginGroup("Activators");
        // Each key under Activators names a menu. For example, a key RightClick with value Edit,
        // where CustomMenus/Edit lists EditCopy and an unknown name, gives a menu titled
        // RightClick that holds only EditCopy.
        const QStringList activators = settings.childKeys();
        settings.endGroup();
        for (const QString& activator : activators) {
            const QString menuName = settings.value("Activators/" + activator).toString();
            const QStringList names = settings.value("CustomMenus/" + menuName).toStringList();
            auto* m = new QMenu(activator, view);
            m->setObjectName(menuName);
            for (const QString& n : names)
                if (QAction* a = getAction(n)) m->addAction(a);
            view->setTriggerMenu(activator, m);
        }
    }
#endif
    DV_DialogFactoryInterface* f = DV_DialogFactory::instance()->getFactoryObject();
    // The factory's widgets are bound again for each new window.
    f->setMouseWidget(mouseWidget);
    f->setCoordinateWidget(coordinateWidget);
    f->setSelectionWidget(selectionWidget);
    return w;
}

void DW_CanvasManager::slotFileNewNew() {
    resetCoordinates();
    showDocumentWindow(fileNew(nullptr));
}

void DW_CanvasManager::showOpenMessage(const QString& title, const QString& text) {
    // A file named on the command line fails before the main window is shown: its message
    // waits for the window instead of standing alone in front of it.
    QWidget* main = getMainWindow();
    // Once startup has finished, or once the main window is visible, the message is shown at once.
    if (!startupFinished && main && !main->isVisible()) {
        pendingOpenMessages << qMakePair(title, text);
        return;
    }
    dwMessage(QMessageBox::Information, title, text, main);
}

void DW_CanvasManager::showPendingOpenMessages() {
    // The list is copied and emptied before anything is shown, so each queued message appears once
    // even if showing one leads back here.
    const QList<QPair<QString, QString>> pending = pendingOpenMessages;
    pendingOpenMessages.clear();
    for (const auto& m : pending)
        dwMessage(QMessageBox::Information, m.first, m.second, getMainWindow());
}

void DW_CanvasManager::showDocumentWindow(DW_MDIWindow* w) {
    // Without an MDI area nothing happens, not even the zoom.
    if (!mdiAreaCAD) return;
    if (w) {
        w->activateWindow();
        w->raise();
        w->setFocus(Qt::OtherFocusReason);
        w->show();
        mdiAreaCAD->setActiveSubWindow(w);
    }
    // A null window still maximizes the current sub-window and passes null on, which only reports
    // that no window is active.
    if (QMdiSubWindow* current = mdiAreaCAD->currentSubWindow()) current->showMaximized();
    slotWindowActivated(w);

    // Every window shown here is zoomed to the mark area after it has become active.
    zoomToMarkScope();
}

DW_MDIWindow* DW_CanvasManager::findWindowByFileName(const QString& fileName) const {
    // An empty name means the active window, not a search.
    if (fileName.isEmpty()) return getMDIWindow();
    // The same file, not a file of the same name in another folder.
    const QString key = sameFileKey(fileName);
    for (DW_MDIWindow* w : drawingWindows()) {
        DV_Document* d = w->getDocument();
        if (d && !d->getFilename().isEmpty() && sameFileKey(d->getFilename()) == key) return w;
    }
    return nullptr;
}

DW_MDIWindow* DW_CanvasManager::findWindowByDocument(DV_Document* doc) const {
    if (!doc) return nullptr;
    for (DW_MDIWindow* w : drawingWindows())
        if (w->getDocument() == doc) return w;
    return nullptr;
}

bool DW_CanvasManager::openFile(QString fileName, DV2::FormatType type, bool msg) {
    // A file that is already open is not read again: its window is reused and only its title,
    // recent entry and activation are refreshed.
    DW_MDIWindow* w = fileName.isEmpty() ? nullptr : findWindowByFileName(fileName);
    if (!w) {
        auto* graphic = new DV_Graphic(nullptr);
        bool ok = false;
        if (!fileName.isEmpty()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            graphic->newDocument();
            ok = graphic->open(fileName, type);
            // The cursor is restored before any message box, so the wait cursor never stays over
            // the warning.
            QApplication::restoreOverrideCursor();
        }
        // An empty fileName never reads anything, so it reaches this failure path with ok still
        // false.
        if (!ok) {
            delete graphic;
            if (msg) {
                QString text =
                    tr("Cannot open the file\n%1\nPlease check its existence and permissions.").arg(fileName);
                // The reader knows what is wrong with a file that exists: the operator sees it.
                const QString cause = DV_FileIO::instance()->lastImportError();
                // The reader's reason is added only when the file exists; for a missing file the
                // plain text already says what is wrong.
                if (!cause.isEmpty() && QFileInfo::exists(fileName))
                    text += "\n\n" + tr("Reason: %1").arg(cause);
                showOpenMessage(QMessageBox::tr("Warning"), text);
            }
            DW_MDIWindow* active = getMDIWindow();
            // When the active window is a print preview, a failed open closes that preview.
            if (active && active->getView() && active->getView()->isPrintPreview()) doClose(active, true);
            return false;
        }
        w = fileNew(graphic);
        if (!w) {
            // A graphic that no window took is deleted here, because nothing else refers to it.
            delete graphic;
            return false;
        }
    }
    addRecentFile(fileName);
    // The title shows only the file's name, and the modified marker follows the document's own
    // flag.
    w->setWindowTitle(QFileInfo(fileName).fileName() + "[*]");
    w->setWindowModified(w->getDocument()->isModified());
    updateWindowTitle(w);
    resetCoordinates();
    showStatus(tr("Loaded document: ") + fileName, 2000);
    showDocumentWindow(w);
    emit updateRibbonRecentFileSignal(getRecentFiles());
    return true;
}

bool DW_CanvasManager::openFileRemote(const QString& fileName) {
    QString reason;
    // Paths the check rejects are logged with the reason it gives; a remote open never shows a
    // message box, because msg is false.
    if (!isAllowedRemotePath(fileName, &reason)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DW_CanvasManager::openFileRemote: %s refused: %s",
                                    qPrintable(fileName), qPrintable(reason));
        return false;
    }
    return openFile(fileName, DV2::FormatUnknown, false);
}

void DW_CanvasManager::fileOpenByDlg() {
    PW_FileDialog dialog(getMainWindow(), Qt::Drawer, 0);
    DV2::FormatType type = DV2::FormatUnknown;
    const QString name = dialog.getOpenFileName(false, &type);
    if (name.isEmpty()) {
        showStatus(tr("Select Template aborted"), 2000);
        return;
    }
    openFile(name, type, true);
}

void DW_CanvasManager::fileOpenSync(QString fileName) {
    if (DV_Document* d = getDocument()) {
        QString current = d->getFilename();
        // Backslashes in the stored name become slashes, so a path stored in Windows form matches
        // the same path given with forward slashes; only the active document is compared.
        current.replace('\\', '/');
        if (current == fileName) return;
    }
    // Pending events run for up to 1000 ms before and after the open.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    openFile(fileName, DV2::FormatUnknown, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
}

void DW_CanvasManager::slotFileOpenRecent(QAction* action) {
    if (!action) return;
    showStatus(tr("Opening recent file..."));
    openFile(action->data().toString(), DV2::FormatUnknown, true);
}

void DW_CanvasManager::openStartupFiles(const QStringList& files) {
    emit updateRibbonRecentFileSignal(getRecentFiles());
    // Paths keep their native "/" separators here.
    for (const QString& f : files) openFile(f, DV2::FormatUnknown, true);
    // When files were named, the method stops after trying them, even when all of them failed.
    if (!files.isEmpty()) return;
    QSettings settings;
    // CadDocMode defaults to 1, and any value other than 0 starts with a blank drawing; 0 reopens
    // the newest recent file.
    const int mode = settings.value("Appearance/CadDocMode", 1).toInt();
    const QStringList recent = getRecentFiles();
    if (recent.isEmpty() || mode != 0) {
        resetCoordinates();
        showDocumentWindow(fileNew(nullptr));
        return;
    }
    // A recent file that no longer opens is removed from the list, so the next start does not try
    // it again.
    if (!openFile(recent.last(), DV2::FormatUnknown, true)) removeLastRecentFile();
}

DW_CanvasManager::SaveQuestion& DW_CanvasManager::saveQuestionHook() {
    static SaveQuestion hook;
    return hook;
}

int DW_CanvasManager::askSaveOnClose(DW_MDIWindow* w, bool several) {
    // -1 means there is nothing to ask about; callers treat 0 as cancel, 2 as save, 3 as save all,
    // and in Close All 1 stops further questions.
    if (!w || !w->getDocument() || !w->getDocument()->isModified()) return -1;
    QString item = w->getDocument()->getFilename();
    if (item.isEmpty()) item = w->windowTitle().remove("[*]");
    // A 60-character path becomes its first 24 characters, "..." and its last 24, that is 51
    // characters.
    if (item.length() > 50) item = QString("%1...%2").arg(item.left(24), item.right(24));
    const QString text = tr("Save changes to the following item?\n %1").arg(item);
    // An installed hook answers in place of the dialog with the same codes.
    if (SaveQuestion& hook = saveQuestionHook()) return hook(w, text, several);
    PW_ExitDialog dialog(getMainWindow());
    dialog.setShowSaveAll(several);
    dialog.setTitle(tr("Closing Drawing"));
    dialog.setText(text);
    if (!PW_ExitDialog::execHook() && !dwCanShowDialogs()) {
        // Nobody can answer: keep the drawing open rather than lose it.
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return 0;
    }
    return dialog.run();
}

void DW_CanvasManager::fileClosing(DW_MDIWindow* w) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotFileClosing()");
    if (!w) return;
    bool cancel = false;
    // Windows that have a parent are never asked about, so their changes are not saved here.
    if (w->getDocument() && w->getDocument()->isModified() && !w->getParentWindow()) {
        const int answer = askSaveOnClose(w, false);
        // Only 0 and 2 change the outcome; any other answer closes the window without saving.
        if (answer == 0) {
            cancel = true;
        } else if (answer == 2) {
            bool cancelled = false;
            cancel = !saveWindow(w, cancelled) || cancelled;
        }
    }
    // The close event is ignored on cancel, so Qt keeps the window open.
    QCloseEvent* event = w->getCloseEvent();
    if (cancel) {
        if (event) event->ignore();
        return;
    }
    if (event) event->accept();
    doClose(w, true);
}

void DW_CanvasManager::slotFileClosing(DW_MDIWindow* w) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotFileClosing()");
    DW_ControlcardManager* card = DW_ControlcardManager::Instance();
    if (card->isMarkRunning()) card->cancelMarkThread();
    fileClosing(w);
}

bool DW_CanvasManager::fileCloseAll() {
    const QList<DW_MDIWindow*> windows = drawingWindows();
    const int count = windows.size();
    // QPointer is used because closing a window also closes its children; a child that appears
    // later in the list is already gone and reads as null.
    QList<QPointer<DW_MDIWindow>> open;
    for (DW_MDIWindow* w : windows) open << w;
    bool stopAsking = false;
    for (const QPointer<DW_MDIWindow>& p : open) {
        DW_MDIWindow* w = p.data();
        if (!w) continue;  // closed with its parent
        DV_Document* d = w->getDocument();
        // Once asking has stopped, every later modified window is closed without saving and
        // without a question.
        if (d && d->isModified() && !w->getParentWindow() && !stopAsking) {
            const int answer = askSaveOnClose(w, count > 1);
            bool cancelled = false;
            if (answer == 0) {
                showStatus(tr("Close All cancelled"), 2000);
                return false;
            } else if (answer == 1) {
                stopAsking = true;
            } else if (answer == 2) {
                if (!saveWindow(w, cancelled) || cancelled) {
                    showStatus(tr("Close All cancelled"), 2000);
                    return false;
                }
            } else if (answer == 3) {
                // Every drawing is saved first; this one closes only once it is on disk.
                stopAsking = fileSaveAll();
                // If the save did not clear this window's modified flag, Close All stops before
                // closing it.
                if (d->isModified()) {
                    showStatus(tr("Close All cancelled"), 2000);
                    return false;
                }
            }
        }
        // Windows that need no question, including child windows, are closed directly.
        doClose(w, true);
    }
    return true;
}

bool DW_CanvasManager::slotFileCloseAll() { return fileCloseAll(); }

void DW_CanvasManager::closeAllWithoutQuestion() {
    QList<QPointer<DW_MDIWindow>> open;
    for (DW_MDIWindow* w : drawingWindows()) open << w;
    // Changes are discarded: no window is asked about or saved.
    for (const QPointer<DW_MDIWindow>& p : open)
        if (p) doClose(p.data(), true);
}

bool DW_CanvasManager::doClose(DW_MDIWindow* w, bool activateNext) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::doClose begin");
    if (!w || !mdiAreaCAD) return false;
    // Running actions are ended first, so no tool keeps using a view that is going away.
    if (DV_GraphicView* v = w->getView()) v->killAllActions();
    QMdiSubWindow* current = mdiAreaCAD->currentSubWindow();
    // The window leaves its parent's list first, so the parent does not keep pointing at it.
    if (DW_MDIWindow* parent = w->getParentWindow()) parent->removeChildWindow(w);
    const QList<DW_MDIWindow*> children = w->getChildWindows();
    // Children are closed recursively with no activation, and the list is cleared afterwards
    // because those windows are already gone.
    for (DW_MDIWindow* c : children) doClose(c, false);
    w->getChildWindows().clear();

    if (DV_Document* d = w->getDocument()) {
        // Undone entities are purged only from a top-level window's document.
        if (!w->getParentWindow()) d->purgeUndone();
    }
    mdiAreaCAD->removeSubWindow(w);
    w->hide();
    // Deleted later: this may run inside the window's own close event.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->getParentWindow()) DW_UIManager::instance()->forgetMarkRecordDocument(w->getDocument());
    w->deleteLater();

    // The coordinate display is reset when the closed window was the current one, or when no
    // window was current.
    if (current == w || !current) {
        DV_DialogFactory::instance()->getFactoryObject()->updateCoordinateWidget(DV_Vector(0.0, 0.0),
                                                                                 DV_Vector(0.0, 0.0));
    }
    // The handler is detached now; the next window that becomes active binds it again in
    // slotWindowActivated.
    if (actionHandler) {
        actionHandler->setView(nullptr);
        actionHandler->setDocument(nullptr);
    }
    const QList<DW_MDIWindow*> left = drawingWindows();
    // With activateNext, the first remaining drawing becomes active.
    if (activateNext && !left.isEmpty()) {
        showDocumentWindow(left.first());
    } else if (left.isEmpty()) {
        updateFileCommands(nullptr);
        emit windowsChanged(false);
        callIfPresent(this, "onObjectListUpdate", false);
    }
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::doClose end");
    return true;
}

bool DW_CanvasManager::closeFileByName(const QString& fileName) {
    bool refused = false;
    QString name = fileName;
    return closeFileByName(name, refused);
}

bool DW_CanvasManager::closeFileByName(QString& fileName, bool& modifiedRefused) {
    modifiedRefused = false;
    // Only this exact file: a bare name or an empty one never closes some other drawing.
    if (fileName.isEmpty() || QFileInfo(fileName).isRelative()) return false;
    DW_MDIWindow* w = findWindowByFileName(fileName);
    if (!w) return false;
    if (w->getDocument() && w->getDocument()->isModified()) {
        // Unsaved edits are never thrown away by a remote command.
        modifiedRefused = true;
        return false;
    }
    // On success the caller gets back the name the document actually holds, which may be spelled
    // differently from the request.
    fileName = w->getDocument()->getFilename();
    doClose(w, true);
    return true;
}

void DW_CanvasManager::updateFileCommands(DW_MDIWindow* w) {
    QAction* save = actionMap.value("FileSave");
    if (save) {
        const QString name = w && w->getDocument() ? w->getDocument()->getFilename() : QString();
        // A document with a file shows "&Save plan.dxf"; an unnamed one shows "&Save".
        save->setText(name.isEmpty() ? tr("&Save") : tr("&Save %1").arg(QFileInfo(name).fileName()));
    }
    for (const char* n : {"FileSave", "FileSaveAs", "FileExportMakerCam", "FilePrintPDF", "FileExport",
                          "FilePrint", "FileClose"})
        if (QAction* a = actionMap.value(n)) a->setEnabled(w != nullptr);
    // Close All is enabled only when there is an active window and more than one sub-window
    // exists.
    if (QAction* a = actionMap.value("FileCloseAll"))
        a->setEnabled(w && mdiAreaCAD && mdiAreaCAD->subWindowList().size() > 1);
}

void DW_CanvasManager::slotWindowActivated(QMdiSubWindow* sub) {
    // A null sub-window only reports that no window is active; the file commands are left as they
    // were.
    if (!sub) {
        emit windowsChanged(false);
        return;
    }
    auto* w = qobject_cast<DW_MDIWindow*>(sub);
    updateFileCommands(w);
    // Sub-windows that are not drawing windows, or that lack a view or a document, stop after the
    // command update.
    if (!w || !w->getView() || !w->getDocument()) return;
    DV_GraphicView* view = w->getView();
    DV_Document* doc = w->getDocument();
    if (actionHandler) {
        actionHandler->setView(view);
        actionHandler->setDocument(doc);
    }
    doc->updateUndoState();
    callIfPresent(this, "onObjectListUpdate", false);
    DW_UIManager::instance()->activateDocument(doc);
    // The options of the current action are hidden in every drawing window, this one included, and
    // then shown again only for this window's action.
    for (DW_MDIWindow* other : drawingWindows()) {
        if (DV_GraphicView* v = other->getView())
            if (DV_ActionInterface* a = v->getCurrentAction()) a->hideOptions();
    }
    if (DV_ActionInterface* a = view->getCurrentAction()) a->showOptions();
    if (DV_Graphic* g = w->getGraphic()) {
        // The grid, ruler and node-edit signals carry this drawing's own state, so the shell's
        // toggles follow the active window.
        emit gridChanged(g->isGridOn());
        emit rulerChanged(g->isRulersOn());
        emit nodeEditModeChanged(g->isNodeEditMode());
        emit deNodeEditModeChanged(!g->isNodeEditMode());
    }
    emit windowsChanged(true);
}

void DW_CanvasManager::updateWindowTitle(QWidget* w) {
    if (!w) return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    const int draft = s->readNumEntry("/DraftMode", 0);
    s->endGroup();
    // Without draft mode the title stays as it is.
    if (!draft) return;
    const QString suffix = " [" + tr("Draft Mode") + "]";
    // The suffix is added only once, however often this runs.
    if (!w->windowTitle().contains(suffix)) w->setWindowTitle(w->windowTitle() + suffix);
}

void DW_CanvasManager::notifyDocUpdate() {
    if (DW_MDIWindow* w = getMDIWindow()) {
        if (DV_GraphicView* v = w->getView()) v->redraw(DV_GraphicView::RedrawAll);
        callIfPresent(this, "onObjectListUpdate", false);
        if (DV_Document* d = w->getDocument()) {
            // The document and its window are both marked modified after every such update.
            d->setModified(true);
            w->setWindowModified(true);
        }
    }
}

void DW_CanvasManager::slotNotifyDocUpdate() { notifyDocUpdate(); }

void DW_CanvasManager::slotNotifyDocModify() {
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* v = w ? w->getView() : nullptr;
    DV_EntityContainer* c = v ? v->getContainer() : nullptr;
    // A window whose container is empty is neither redrawn nor marked modified.
    if (!c || c->count() == 0) return;
    v->redraw(DV_GraphicView::RedrawDrawing);
    callIfPresent(this, "onObjectListUpdate", false);
    // A drawing never saved is as modified as a saved one: closing must ask about it.
    if (DV_Document* d = c->getDocument()) {
        d->setModified(true);
        // The window holding this document is marked, which need not be the active one.
        if (DW_MDIWindow* owner = findWindowByDocument(d)) owner->setWindowModified(true);
    }
}
