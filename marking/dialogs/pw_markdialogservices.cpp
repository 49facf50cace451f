/*
 * Holds the dialogs' link to the application through one services object: an installed one, or a
 * built-in default. The default has no view of its own, takes the main window from the shell's
 * canvas manager, and opens no resource manager when no canvas manager exists. redrawActiveView
 * asks the services for a view first and then falls back to the edited entity's document. Free
 * helpers place a dialog on its parent's screen and caption the standard buttons.
 */
#include "marking/dialogs/pw_markdialogservices.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entity.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/view/dv_graphicview.h"

namespace {

PW_MarkDialogServices& defaults() {
    static PW_MarkDialogServices d;
    return d;
}

// Returns a reference to the pointer, so install can assign it; instance reads it on each call.
PW_MarkDialogServices*& installed() {
    static PW_MarkDialogServices* s = nullptr;
    return s;
}

} // namespace

PW_MarkDialogServices::~PW_MarkDialogServices() = default;

DV_GraphicView* PW_MarkDialogServices::graphicView() {
    return nullptr;
}

QWidget* PW_MarkDialogServices::mainWindow() {
    NQ_CanvasManagerInterface* canvas = NQ_ShellHooks::canvasManager();
    return canvas ? canvas->getMainWindow() : nullptr;
}

bool PW_MarkDialogServices::showFontResources() {
    NQ_CanvasManagerInterface* canvas = NQ_ShellHooks::canvasManager();
    return canvas ? canvas->onResourceMgr() : false;
}

PW_MarkDialogServices* PW_MarkDialogServices::instance() {
    return installed() ? installed() : &defaults();
}

void PW_MarkDialogServices::install(PW_MarkDialogServices* services) {
    installed() = services;
}

void PW_MarkDialogServices::redrawActiveView(const DV_Entity* edited) {
    DV_GraphicView* view = instance()->graphicView();
    // The document's view is tried only when the services give no view. With a null entity, or one
    // with no document, nothing is redrawn.
    if (!view && edited) {
        if (const DV_Document* doc = edited->getDocument())
            view = doc->getGraphicView();
    }
    if (view)
        view->redraw(DV_GraphicView::RedrawAll);
}

void PW_MarkDialogs::placeFor(int sx, int sy, int sw, int sh, int w, int h, bool primary, int& x, int& y) {
    // Primary screen at (0,0) of size 1920x1080 with a 400x300 dialog: x = 1520*4/5 = 1216 and y =
    // 780*2/5 = 312. Secondary screen at x 1920, size 1280x1024: x = 1920+1280-400 = 2800 and y =
    // 0+2048/5 = 409.
    if (primary) {
        x = (sx + sw - w) * 4 / 5;
        y = (sy + sh - h) * 2 / 5;
    } else {
        x = sx + sw - w;
        y = sy + sh * 2 / 5;
    }
}

void PW_MarkDialogs::placeOnParentScreen(QDialog* dialog, QWidget* parent) {
    if (!dialog)
        return;
    // Falls back to the primary screen when there is no parent, or the parent reports no screen;
    // with no screen at all the dialog is not moved.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect r = screen->geometry();
    int x = 0, y = 0;
    placeFor(r.x(), r.y(), r.width(), r.height(), dialog->width(), dialog->height(),
             screen == QGuiApplication::primaryScreen(), x, y);
    dialog->move(x, y);
}

void PW_MarkDialogs::captionButtons(QDialogButtonBox* box, const char* context) {
    if (!box)
        return;
    // Buttons the box does not contain are skipped.
    if (QPushButton* b = box->button(QDialogButtonBox::Ok))
        b->setText(QCoreApplication::translate(context, "Confirm"));
    if (QPushButton* b = box->button(QDialogButtonBox::Cancel))
        b->setText(QCoreApplication::translate(context, "Cancel"));
    if (QPushButton* b = box->button(QDialogButtonBox::Apply))
        b->setText(QCoreApplication::translate(context, "Apply"));
}
