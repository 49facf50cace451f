/*
 * Keeps the shell's installed objects and the dialog runner in one shared record, so the setters
 * and getters here all read and write the same state. Each getter returns whatever was last set,
 * which is null until the shell installs it. refuse logs a warning and then shows the same message
 * to the operator. NQ_DialogRunner::run uses an installed runner when there is one, and otherwise
 * a blocking exec.
 */
#include "interaction/handler/nq_shellhooks.h"

#include <QDialog>

#include "engine/base/dv_debug.h"
#include "interaction/view/dv_dialogfactory.h"

namespace {
struct Installed {
    NQ_CanvasManagerInterface* canvas = nullptr;
    NQ_UiManagerInterface* ui = nullptr;
    NQ_MarkingControlInterface* marking = nullptr;
    NQ_ProcessModuleProvider* modules = nullptr;
    std::function<int(QDialog*)> runner;
};

// The record is a function-local static, built on first use, so a hook set from another file's
// start-up code never meets an uninitialised record.
Installed& installed() {
    static Installed hooks;
    return hooks;
}
}  // namespace

NQ_CanvasManagerInterface* NQ_ShellHooks::canvasManager() { return installed().canvas; }
void NQ_ShellHooks::setCanvasManager(NQ_CanvasManagerInterface* m) { installed().canvas = m; }
NQ_UiManagerInterface* NQ_ShellHooks::uiManager() { return installed().ui; }
void NQ_ShellHooks::setUiManager(NQ_UiManagerInterface* m) { installed().ui = m; }
NQ_MarkingControlInterface* NQ_ShellHooks::markingControl() { return installed().marking; }
void NQ_ShellHooks::setMarkingControl(NQ_MarkingControlInterface* c) { installed().marking = c; }
NQ_ProcessModuleProvider* NQ_ShellHooks::moduleProvider() { return installed().modules; }
void NQ_ShellHooks::setModuleProvider(NQ_ProcessModuleProvider* p) { installed().modules = p; }

void NQ_ShellHooks::refuse(const char* where, const QString& message) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s: %s", where,
                                message.toLocal8Bit().constData());
    // getFactoryObject is used without a check, so refuse depends on the dialog factory having an
    // object.
    DV_DialogFactoryInterface* ui = DV_DialogFactory::instance()->getFactoryObject();
    ui->commandMessage(message);
    ui->updateMouseWidget(message, QString());
}

int NQ_DialogRunner::run(QDialog* dialog) {
    // A null dialog counts as rejected, so a caller can pass a failed creation straight in.
    if (!dialog) return QDialog::Rejected;
    if (installed().runner) return installed().runner(dialog);
    return dialog->exec();
}

void NQ_DialogRunner::setRunner(std::function<int(QDialog*)> runner) {
    installed().runner = std::move(runner);
}
