// Run and exit programs, power-off and the device-side upgrade.
#include "app/shell/canvas/dw_canvasmanager.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/canvas/dw_hooks.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "engine/entities/dv_document.h"
#include "fileio/filter/dv_filtervxq.h"
#include "interaction/view/dv_graphicview.h"

namespace {
// The root folder of the USB drive that is searched for an upgrade package; the upgrade script
// runs in kUpgradeFolder and gets the package path as its only argument.
const char* const kUsbFolder = "/home/usb";
const char* const kUpgradeFolder = "/home/bin";
const char* const kUpgradeScript = "/home/bin/upgradecad.sh";

// The view that shows the document: the one attached to it, else that of its drawing window.
DV_GraphicView* viewOfDocument(DV_Document* doc) {
    if (!doc)
        return nullptr;
    // A view attached to the document wins; only without one is the drawing window that holds the
    // document asked, and null comes back when neither exists or doc is null.
    if (DV_GraphicView* v = doc->getGraphicView())
        return v;
    DW_MDIWindow* w = DW_CanvasManager::instance()->findWindowByDocument(doc);
    return w ? w->getView() : nullptr;
}

// Shows a modal warning and blocks until it is closed; the chosen button is not read, so Confirm
// and Cancel both only close the box.
void upgradeBox(QWidget* parent, const QString& text, bool withCancel) {
    QMessageBox box(QMessageBox::Warning, QString(), text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
    box.setWindowFlags(box.windowFlags() | Qt::Drawer);
    box.button(QMessageBox::Ok)->setText(DW_CanvasManager::tr("Confirm"));
    if (withCancel)
        box.button(QMessageBox::Cancel)->setText(DW_CanvasManager::tr("Cancel"));
    box.exec();
}
} // namespace

void DW_CanvasManager::execWhenCadrun() {
    // Settings are read again on every call, so changes take effect without a restart.
    const DW_Hooks::Settings s = DW_Hooks::readSettings();
    DW_Hooks::runConfigured(s.runEnable, s.runFile);
}

void DW_CanvasManager::execWhenCadexit() {
    const DW_Hooks::Settings s = DW_Hooks::readSettings();
    DW_Hooks::runConfigured(s.exitEnable, s.exitFile);
    // The power-off prompt comes after the exit program and only when poweroffEnable is positive.
    if (s.poweroffEnable > 0)
        DW_Hooks::poweroffPrompt(s.poweroffPrompt, s.poweroffDelay);
}

void DW_CanvasManager::shutdownpc() {
    DW_Hooks::systemActions()->powerOff();
}

void DW_CanvasManager::onSoftwareupgrade() {}

void DW_CanvasManager::selfUpgradeFromUsb() {
    QString package;
    // The check fills package only for use in the Verified case; each of the other three results
    // shows a box and returns before any process starts.
    switch (DW_Hooks::checkUpgradePackage(kUsbFolder, DW_Hooks::allowedPackageSums(), &package)) {
    case DW_Hooks::UpgradeCheck::NoPackage:
        upgradeBox(getMainWindow(),
                   tr("package was not found in the root directory of the USB drive. \nWould you "
                      "like to manually search for package on the USB drive?"),
                   true);
        return;
    case DW_Hooks::UpgradeCheck::SeveralPackages:
        upgradeBox(getMainWindow(),
                   tr("Multiple upgrade packages were found in the root directory of the USB "
                      "drive.\n Do you want to confirm the upgrade package upgrade on the USB "
                      "drive?"),
                   true);
        return;
    case DW_Hooks::UpgradeCheck::NotVerified:
        upgradeBox(getMainWindow(),
                   tr("The upgrade package on the USB drive could not be verified and is not "
                      "installed. Ask the machine builder for a released package."),
                   false);
        return;
    case DW_Hooks::UpgradeCheck::Verified:
        break;
    }

    // The dialog covers the whole primary screen without a frame; WA_DeleteOnClose deletes it
    // after exec returns, and with it the QProcess that is its child.
    auto* dialog = new QDialog(getMainWindow(), Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(tr("upgrading app... do not turn off the power!"), dialog);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("font-size: 18px; color: black; background-color: white;");
    layout->addWidget(label);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        dialog->resize(screen->geometry().size());
        dialog->move(screen->geometry().topLeft());
    }

    auto* process = new QProcess(dialog);
    process->setWorkingDirectory(kUpgradeFolder);
    // Script output goes only to the debug log and never to the label.
    connect(process, &QProcess::readyReadStandardOutput, process,
            [process] { qDebug() << "Standard output:" << process->readAllStandardOutput(); });
    connect(process, &QProcess::readyReadStandardError, process,
            [process] { qDebug() << "Standard error:" << process->readAllStandardError(); });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), dialog,
            [dialog, label](int code, QProcess::ExitStatus status) {
                qDebug() << "Process finished with exit code" << code << status;
                // A failed upgrade must not leave the station behind a screen nobody can close.
                if (status != QProcess::NormalExit || code != 0) {
                    label->setText(tr("The upgrade failed (exit code %1).").arg(code));
                    QTimer::singleShot(5000, dialog, &QDialog::accept);
                }
            });
    // This handles a script that cannot be started, which never delivers a finished signal; the
    // dialog then closes five seconds later.
    connect(process, &QProcess::errorOccurred, dialog, [dialog, label](QProcess::ProcessError) {
        label->setText(tr("The upgrade could not be started."));
        QTimer::singleShot(5000, dialog, &QDialog::accept);
    });
    // The process is started before exec so that its signals are handled in the dialog's own event
    // loop; exec returns only when a handler accepts the dialog.
    process->start(kUpgradeScript, QStringList() << package, QIODevice::ReadWrite);
    dialog->exec();
}

void DW_CanvasManager::installFileViewHooks() {
    // The two lambdas are stored in the VXQ filter's shared hooks, and through them the filter
    // reads and restores a document's zoom and offset.
    DV_FilterVXQViewHooks& hooks = DV_FilterVXQ::viewHooks();
    hooks.viewState = [](DV_Document* doc, DV_FilterVXQViewHooks::ViewState* state) {
        DV_GraphicView* v = viewOfDocument(doc);
        // Returns false without touching state when there is no view or no output struct.
        if (!v || !state)
            return false;
        state->factorX = v->getFactor().x;
        state->factorY = v->getFactor().y;
        state->width = v->getWidth();
        state->height = v->getHeight();
        state->offsetX = v->getOffsetX();
        state->offsetY = v->getOffsetY();
        return true;
    };
    hooks.setView = [](DV_Document* doc, int offsetX, int offsetY, double factor) {
        DV_GraphicView* v = viewOfDocument(doc);
        if (!v)
            return;
        // The factor is set before the offset, then the scroll and zoom controls are brought in
        // line, and a full redraw follows; with no view the call does nothing.
        v->setFactor(factor);
        v->setOffset(offsetX, offsetY);
        v->adjustOffsetControls();
        v->adjustZoomControls();
        v->redraw(DV_GraphicView::RedrawAll);
    };
}
