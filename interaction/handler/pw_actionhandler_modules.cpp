// The process-module launcher of the action handler.

#include <QAction>
#include <QCoreApplication>
#include <QDialog>

#include <memory>

#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/view/dv_dialogfactory.h"
#include "motion/ydkz_station.h"

namespace {

// Opens process-module windows from menu actions, where each QAction carries a module number in
// its data. ShowAppDlg first checks the range, the user level and whether the hook for that module
// is present, and it refuses through refuse without touching marking. Five numbers open windows
// owned by the UI manager; every other number gets a QDialog from the module provider, which is
// run here. A running marking job is cancelled only after those checks pass and the user agrees.
// ShowCardConfigDlg opens the station settings dialog, which is editable only above user level 1.
enum ModuleId {
    ModBartendPrint = 0,
    ModCommandParse = 1,
    ModAutoFocus = 2,
    ModLargeFormatMark = 3,
    ModAxisBzbdMark = 4,
    ModDiamondCut = 5,
    ModEmbossment = 6,
    ModGlassdrilling = 7,
    ModVadodIzuzido = 8,
    ModProjectCoding = 9,
    ModWebServer = 10,
    ModFullColorProjection = 11,
    ModAiDrawing = 12,
    ModTransferPrinting = 13,
    ModMetalColoring = 14,
    ModMontage = 15
};

// Windows the dialog manager keeps; they are usable from user level 1 only.
bool isManagedWindow(int id) {
    // These five ids are the ones the switch in ShowAppDlg hands to the UI manager; every other id
    // in range gets a dialog from the module provider.
    return id == ModBartendPrint || id == ModCommandParse || id == ModAutoFocus ||
           id == ModLargeFormatMark || id == ModProjectCoding;
}

// Checked only for provider-built dialogs, just before they run, so the provider can schedule a
// fit of the dialog's view.
bool fitsViewOnOpen(int id) {
    return id == ModAxisBzbdMark || id == ModEmbossment || id == ModGlassdrilling ||
           id == ModVadodIzuzido;
}

QString trLauncher(const char* text) { return QCoreApplication::translate("PW_ActionHandler", text); }

// Each refusal is both logged as a warning and shown to the user through the dialog factory.
void warnUser(const QString& text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_ActionHandler::ShowAppDlg: %s",
                                text.toLocal8Bit().constData());
    DV_DialogFactory::instance()->getFactoryObject()->requestWarningDialog(text);
}

// Returns null when no canvas manager is registered; the result is used only as the parent of new
// dialogs.
QWidget* mainWindow() {
    NQ_CanvasManagerInterface* canvas = NQ_ShellHooks::canvasManager();
    return canvas ? canvas->getMainWindow() : nullptr;
}

}  // namespace

void PW_ActionHandler::ShowAppDlg() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!sender()) return;
    // A sender that is not a QAction yields id 0, ModBartendPrint.
    const int id = action ? action->data().toInt() : 0;
    const QString title = AppModuleInfo::fromId(id).displayName;

    // Everything that can refuse is decided before marking is touched: a click that opens
    // nothing must never have stopped a running job.
    if (id < 0 || id >= AppModuleInfo::moduleCount || id == ModMetalColoring) {
        warnUser(trLauncher("Process module %1 is not available.").arg(id));
        refuse(id, RefusedNotAvailable);
        return;
    }
    if (isManagedWindow(id) && DV_System::instance()->userLevel < 1) {
        warnUser(trLauncher("%1 needs a logged-on user.").arg(title));
        refuse(id, RefusedUserLevel);
        return;
    }
    NQ_UiManagerInterface* ui = NQ_ShellHooks::uiManager();
    NQ_ProcessModuleProvider* modules = NQ_ShellHooks::moduleProvider();
    // Managed windows need the UI manager and all other modules need the module provider;
    // whichever one is missing is reported as not installed.
    if ((isManagedWindow(id) && !ui) || (!isManagedWindow(id) && !modules)) {
        warnUser(trLauncher("%1 is not installed.").arg(title));
        refuse(id, RefusedNotAvailable);
        return;
    }

    // Module dialogs are built before the marking question, so a module that fails to
    // build is refused while the job keeps running.
    std::unique_ptr<QDialog> dialog;
    if (!isManagedWindow(id)) {
        // The unique_ptr owns the dialog from here on, so each early return below deletes it.
        dialog.reset(modules->createModuleDialog(id, mainWindow()));
        if (!dialog) {
            warnUser(trLauncher("%1 is not installed.").arg(title));
            refuse(id, RefusedNotAvailable);
            return;
        }
    }

    if (NQ_MarkingControlInterface* marking = NQ_ShellHooks::markingControl()) {
        if (marking->isMarking()) {
            // Without a UI manager there is no one to ask, so stop stays false and the module is
            // refused while marking continues.
            const bool stop =
                ui && ui->confirm(trLauncher("Notice"),
                                  trLauncher("Marking is running. Stop it and open %1?").arg(title));
            if (!stop) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_NOTICE,
                                            "PW_ActionHandler::ShowAppDlg: module %d not opened, "
                                            "marking continues",
                                            id);
                refuse(id, RefusedNotAvailable);
                return;
            }
            marking->cancelMarkThread();
        }
    }

    // For managed windows dialog is still empty, since only the UI manager call is made.
    switch (id) {
    case ModBartendPrint: ui->showBarTenderConfigDlg(); return;
    case ModCommandParse: ui->showCommandParseDlg(); return;
    case ModAutoFocus: ui->showAutofocusDlg(); return;
    case ModLargeFormatMark: ui->showBigareaMarkDlg(); return;
    case ModProjectCoding: ui->showProjectCodingDlg(); return;
    default: break;
    }
    if (fitsViewOnOpen(id)) modules->scheduleFitView(dialog.get());
    NQ_DialogRunner::run(dialog.get());
}

void PW_ActionHandler::ShowCardConfigDlg() {
    ydkz_station dialog(mainWindow(), nullptr, Qt::WindowFlags());
    // Below level 2 the settings can be looked at but not changed.
    dialog.setEnabled(DV_System::instance()->userLevel > 1);
    NQ_DialogRunner::run(&dialog);
}
