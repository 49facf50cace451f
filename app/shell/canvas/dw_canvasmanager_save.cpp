// Canvas manager: save, save as, save all, remote save-as and the auto-save timer.
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/startup/dw_messages.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_graphicview.h"

#if __has_include("app/shell/uimanager/dw_uimanager.h")
#include "app/shell/uimanager/dw_uimanager.h"
// Defined only when the UI-manager header exists; without it, markingWindowVisible always returns
// false and auto-save is never held back.
#define DW_HAVE_UIMANAGER 1
#endif

namespace {
// The suffix check is case-insensitive and uses the last suffix only: "A.DXF" passes, "a.dxf.bak"
// fails because its suffix is "bak".
bool isDrawingExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "vxq" || suffix == "dxf" || suffix == "plt";
}

// Visibility queries of the UI manager, bound to whatever it offers when this is compiled.
#define DW_UI_QUERY(name)                                                                     \
    template <class T>                                                                        \
    auto name##_q(int, T* t) -> decltype(bool(t->name())) { return t && t->name(); }          \
    template <class T>                                                                        \
    bool name##_q(long, T*) { return false; }
// Each query becomes two overloads; the call passes 0, an int, so the int overload wins when T has
// the member, and SFINAE drops it otherwise, leaving the long overload that returns false; a null
// manager also yields false.
DW_UI_QUERY(isWorkingDlgVisible)
DW_UI_QUERY(isAxisStitchMarkDlgVisible)
DW_UI_QUERY(isAxisEntitysMarkDlgVisible)
DW_UI_QUERY(isBigareaMarkDlgVisible)
#undef DW_UI_QUERY

// A production window or the running dialog is up: the drawing is being marked.
bool markingWindowVisible() {
#ifdef DW_HAVE_UIMANAGER
    DW_UIManager* ui = DW_UIManager::instance();
    return isWorkingDlgVisible_q(0, ui) || isAxisStitchMarkDlgVisible_q(0, ui) ||
           isAxisEntitysMarkDlgVisible_q(0, ui) || isBigareaMarkDlgVisible_q(0, ui);
#else
    return false;
#endif
}
}  // namespace

// Compares the global user level with minLevel; a refusal is only logged, with the caller's name
// and the current level, and no dialog is shown.
bool DW_CanvasManager::checkUserLevel(int minLevel, const QString& what) const {
    if (DV_System::instance()->userLevel >= minLevel) return true;
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s refused: user level %d", qPrintable(what),
                                DV_System::instance()->userLevel);
    return false;
}

// The "[*]" placeholder lets setWindowModified show or hide the modified mark; "/d/part.vxq" in
// draft mode gives "part.vxq[*] [Draft Mode]"; w must have a document.
void DW_CanvasManager::titleAfterSave(DW_MDIWindow* w) {
    const QString name = w->getDocument()->getFilename();
    QString title = QFileInfo(name).fileName() + "[*]";
    DV_GraphicView* v = w->getView();
    if (v && v->isDraftMode()) title += " [" + tr("Draft Mode") + "]";
    w->setWindowTitle(title);
    w->setWindowModified(w->getDocument()->isModified());
}

void DW_CanvasManager::onFileSaved(DW_MDIWindow* w, const QString& fileName) {
    if (!w || !w->getDocument()) return;
    if (!getRecentFiles().contains(fileName)) addRecentFile(fileName);
    titleAfterSave(w);
}

// Returns true without writing when the document is unmodified and no save-as is forced; an
// unnamed document is raised first, because its save goes through a file dialog.
bool DW_CanvasManager::saveWindow(DW_MDIWindow* w, bool& cancelled, bool forceSaveAs) {
    cancelled = false;
    if (!w || !w->getDocument()) return false;
    DV_Document* doc = w->getDocument();
    if (!doc->isModified() && !forceSaveAs) return true;
    QString name = doc->getFilename();
    if (name.isEmpty()) showDocumentWindow(w);
    showStatus(name.isEmpty() ? tr("Saving drawing...") : tr("Saving drawing: %1").arg(name));
    const bool ok = forceSaveAs ? w->slotFileSaveAs(cancelled) : w->slotFileSave(cancelled, false);
    // Failure is tested before cancellation, so a failed save reports the permission message
    // whatever cancelled says.
    if (!ok) {
        showStatus(tr("Cannot save the file ") + doc->getFilename() +
                       tr(" , please check the filename and permissions."),
                   2000);
        return false;
    }
    if (cancelled) {
        showStatus(tr("Save cancelled"), 2000);
        return false;
    }
    // The name is read again because a save-as can change the document's file name.
    name = doc->getFilename();
    showStatus(tr("Saved drawing: %1").arg(name), 2000);
    if (!getRecentFiles().contains(name)) addRecentFile(name);
    titleAfterSave(w);
    return true;
}

// Needs user level 1 or more; on success the recent-files menu is rebuilt.
bool DW_CanvasManager::fileSave() {
    if (!checkUserLevel(1, "DW_CanvasManager::fileSave")) return false;
    bool cancelled = false;
    const bool ok = saveWindow(getMDIWindow(), cancelled, false);
    if (ok) refreshRecentMenu();
    return ok;
}

bool DW_CanvasManager::fileSaveAs() {
    // Writing a file under a new name needs the same rights as saving.
    if (!checkUserLevel(1, "DW_CanvasManager::fileSaveAs")) return false;
    bool cancelled = false;
    const bool ok = saveWindow(getMDIWindow(), cancelled, true);
    if (ok) refreshRecentMenu();
    return ok;
}

void DW_CanvasManager::slotFileSave() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotFileSave()");
    if (fileSave()) emit updateRibbonRecentFileSignal(getRecentFiles());
}

void DW_CanvasManager::slotFileSaveAs() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotFileSaveAs()");
    if (fileSaveAs()) emit updateRibbonRecentFileSignal(getRecentFiles());
}

// Saves every modified drawing window and stops at the first failure or cancel, leaving the
// earlier windows saved; the active window is raised again because saveWindow may have raised an
// unnamed one.
bool DW_CanvasManager::fileSaveAll() {
    if (!checkUserLevel(1, "DW_CanvasManager::fileSaveAll")) return false;
    DW_MDIWindow* active = getMDIWindow();
    bool all = true;
    for (DW_MDIWindow* w : drawingWindows()) {
        if (!w->getDocument() || !w->getDocument()->isModified()) continue;
        bool cancelled = false;
        if (!saveWindow(w, cancelled, false)) {
            showStatus(tr("Save All cancelled"), 2000);
            all = false;
            break;
        }
    }
    if (active) showDocumentWindow(active);
    refreshRecentMenu();
    return all;
}

// The ribbon's recent list is refreshed even when Save All stopped part way.
bool DW_CanvasManager::slotFileSaveAll() {
    const bool ok = fileSaveAll();
    emit updateRibbonRecentFileSignal(getRecentFiles());
    return ok;
}

// The configured folder, or "remote" under the application data location; it is cleaned and made
// absolute, so "/srv/data/../remote/" becomes "/srv/remote".
QString DW_CanvasManager::remoteDataFolder() {
    QString folder = DV_System::instance()->getLaserParam("remote", "datafolder", "");
    if (folder.isEmpty()) folder = DV_System::appDataLocation() + "/remote";
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Overwriting is on only when the parameter parses to exactly 1; the default "0" keeps it off.
bool DW_CanvasManager::remoteOverwriteAllowed() {
    return DV_System::instance()->getLaserParam("remote", "allowoverwrite", "0").toInt() == 1;
}

// Checks run in order and the first failure is written to reason when reason is not null.
bool DW_CanvasManager::isAllowedRemotePath(const QString& path, QString* reason) {
    auto refuse = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (path.isEmpty()) return refuse("empty path");
    if (QFileInfo(path).isRelative()) return refuse("not an absolute path");
    if (!isDrawingExtension(path)) return refuse("not a drawing file");
    const QString root = remoteDataFolder();
    // Resolve "..", and links of the parts that exist, before comparing.
    QFileInfo info(QDir::cleanPath(path));
    QString dir = info.absolutePath();
    const QString canonicalDir = QFileInfo(dir).canonicalFilePath();
    // Canonical paths exist only for parts that exist, so a missing folder or root falls back to
    // its cleaned form.
    if (!canonicalDir.isEmpty()) dir = canonicalDir;
    QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty()) canonicalRoot = root;
    // The "/" suffix stops a sibling with a common prefix from passing: with root "/r",
    // "/r/sub/a.dxf" is accepted and "/r2/a.dxf" is refused.
    if (dir != canonicalRoot && !dir.startsWith(canonicalRoot + "/")) return refuse("outside the data folder");
    // The file itself must not be a link, even when its folder lies inside the data folder.
    if (info.isSymLink()) return refuse("a link");
    return true;
}

bool DW_CanvasManager::saveActiveAs(const QString& requested) {
    // The checks below look at the name that will be written.
    const QString path = DW_MDIWindow::saveAsTarget(requested, nullptr);
    DW_MDIWindow* w = getMDIWindow();
    if (!w || !w->getDocument()) return false;
    if (!checkUserLevel(1, "DW_CanvasManager::saveActiveAs")) return false;
    QString reason;
    if (!isAllowedRemotePath(path, &reason)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DW_CanvasManager::saveActiveAs: %s refused: %s",
                                    qPrintable(path), qPrintable(reason));
        return false;
    }
    DV_Document* doc = w->getDocument();
    const bool sameFile = QFileInfo(doc->getFilename()) == QFileInfo(path);
    // Rewriting the document's own file is always allowed; another existing file is overwritten
    // only when overwriting is enabled.
    if (QFileInfo::exists(path) && !sameFile && !remoteOverwriteAllowed()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DW_CanvasManager::saveActiveAs: %s exists and overwriting is off",
                                    qPrintable(path));
        return false;
    }
    // The document is marked modified so the save runs even if nothing changed; the earlier flag
    // is put back on failure or cancel.
    const bool wasModified = doc->isModified();
    doc->setModified(true);
    const QString name = doc->getFilename();
    if (name.isEmpty()) showDocumentWindow(w);
    showStatus(name.isEmpty() ? tr("Saving drawing...") : tr("Saving drawing: %1").arg(name));
    bool cancelled = false;
    const bool ok = w->slotFileSaveAsWithPath(cancelled, path);
    if (ok && !cancelled) {
        const QString saved = doc->getFilename();
        showStatus(tr("Saved drawing: %1").arg(saved), 2000);
        if (!getRecentFiles().contains(saved)) addRecentFile(saved);
        titleAfterSave(w);
        return true;
    }
    doc->setModified(wasModified);
    if (ok)
        showStatus(tr("Save cancelled"), 2000);
    else
        showStatus(tr("Cannot save the file ") + doc->getFilename() +
                       tr(" , please check the filename and permissions."),
                   2000);
    return false;
}

// The timer is created and connected once; it starts only when auto-backup is on, with the default
// 5 minutes giving 300000 ms; a disabled setting here does not stop a running timer.
void DW_CanvasManager::createAutoSaveTimer(QSettings& settings) {
    if (!autoSaveTimer) {
        autoSaveTimer = new QTimer(this);
        autoSaveTimer->setObjectName("autosave");
        connect(autoSaveTimer, &QTimer::timeout, this, &DW_CanvasManager::slotFileAutoSave);
    }
    if (settings.value("Appearance/AutoBackupDocument", true).toBool())
        autoSaveTimer->start(settings.value("Appearance/AutoSaveTime", 5).toInt() * 60000);
}

// Three cases: enabled and idle starts the timer, enabled and running only changes its interval,
// disabled and running stops it.
void DW_CanvasManager::autoSaveTimerUpdate() {
    if (!autoSaveTimer) return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    const bool enabled = s->readNumEntry("/AutoBackupDocument", 1) != 0;
    const int minutes = s->readNumEntry("/AutoSaveTime", 5);
    s->endGroup();
    if (enabled && !autoSaveTimer->isActive())
        autoSaveTimer->start(minutes * 60000);
    else if (enabled)
        autoSaveTimer->setInterval(minutes * 60000);
    else if (autoSaveTimer->isActive())
        autoSaveTimer->stop();
}

void DW_CanvasManager::slotAutoSaveTimerUpdate() { autoSaveTimerUpdate(); }

void DW_CanvasManager::slotFileAutoSave() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotFileAutoSave()");
    // No auto-save while a marking window is up.
    if (markingWindowVisible()) return;
    DW_MDIWindow* w = getMDIWindow();
    DV_Document* doc = w ? w->getDocument() : nullptr;
    // Only a modified drawing that already has a file name is auto-saved, so no file dialog can
    // appear.
    if (!doc || !doc->isModified() || doc->getFilename().isEmpty()) return;
    bool cancelled = false;
    if (w->slotFileSave(cancelled, true)) {
        showStatus(tr("Auto-saved drawing"), 2000);
        return;
    }
    // The timer is stopped so the warning is not repeated every interval; autoSaveTimerUpdate
    // starts it again when auto-save is still enabled.
    if (autoSaveTimer) autoSaveTimer->stop();
    dwMessage(QMessageBox::Information, QMessageBox::tr("Warning"),
              tr("Cannot auto-save the file\n%1\nPlease check the permissions.\nAuto-save disabled.")
                  .arg(doc->getAutoSaveFilename()),
              getMainWindow());
    showStatus(tr("Auto-saving failed"), 2000);
}
