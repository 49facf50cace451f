// Drawing window: document, view, modified mark, close request and the save operations.
#include "app/shell/canvas/dw_mdiwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_graphicview.h"
#include "ui/dialogs/pw_filedialog.h"

#include "app/shell/canvas/pw_graphicview.h"
// This is defined after the view header, so every view block below is compiled. Without it the
// window has no view and getView returns null.
#define DW_HAVE_PW_GRAPHICVIEW 1

namespace {
// Restores the cursor on every way out of a save.
struct WaitCursor {
    // Each override is pushed onto Qt's cursor stack, so each construction is paired with exactly
    // one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// A null document makes the window create a fresh graphic. The window owns its document until
// setParentWindow gives a parent. WA_DeleteOnClose deletes the window once it is closed, and with
// it an owned document.
DW_MDIWindow::DW_MDIWindow(DV_Document* doc, QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
    document = doc;
    ownsDoc = true;
    if (!document) {
        auto* g = new DV_Graphic(nullptr);
        g->newDocument();
        document = g;
    }
#ifdef DW_HAVE_PW_GRAPHICVIEW
    graphicView = new PW_GraphicView(this, Qt::WindowFlags(), document);
    graphicView->setObjectName("graphicview");
    if (parent && parent->window())
        connect(graphicView, SIGNAL(previous_zoom_state(bool)), parent->window(),
                SLOT(setPreviousZoomEnable(bool)));
    setWidget(graphicView);
    graphicView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
#endif
    // The view and the window both listen to the layer and block lists. The window's callbacks
    // refresh the modified mark, and the destructor removes the same registrations.
    if (DV_LayerList* layers = document->getLayerList()) {
#ifdef DW_HAVE_PW_GRAPHICVIEW
        layers->addListener(graphicView);
#endif
        layers->addListener(this);
    }
    if (DV_BlockList* blocks = document->getBlockList()) {
#ifdef DW_HAVE_PW_GRAPHICVIEW
        blocks->addListener(graphicView);
#endif
        blocks->addListener(this);
    }
}

DW_MDIWindow::~DW_MDIWindow() {
    DV_DEBUG::instance()->printDebug("~DW_MDIWindow");
    DV_GraphicView* view = getView();
    // While the view reports that it is cleaning up, the lists are left untouched.
    if (document && !(view && view->isCleaningUp())) {
        if (DV_LayerList* layers = document->getLayerList()) {
#ifdef DW_HAVE_PW_GRAPHICVIEW
            layers->removeListener(graphicView);
#endif
            layers->removeListener(this);
        }
        if (DV_BlockList* blocks = document->getBlockList()) {
#ifdef DW_HAVE_PW_GRAPHICVIEW
            blocks->removeListener(graphicView);
#endif
            blocks->removeListener(this);
        }
    }
    // The document's pointer to this view is cleared only if it still names this view, so it never
    // points at a destroyed view.
    if (document && document->getGraphicView() == view) document->setGraphicView(nullptr);
    // A child (print preview) shows its parent's document and never deletes it.
    if (ownsDoc && !parentWindow) delete document;
    document = nullptr;
}

DV_Graphic* DW_MDIWindow::getGraphic() const {
    if (!document) return nullptr;
    // A document that is itself a graphic is returned directly. Any other document, such as a
    // block, is asked for the graphic it belongs to.
    if (auto* g = dynamic_cast<DV_Graphic*>(document)) return g;
    return document->getGraphic();
}

DV_GraphicView* DW_MDIWindow::getView() const {
#ifdef DW_HAVE_PW_GRAPHICVIEW
    return graphicView;
#else
    return nullptr;
#endif
}

DV_EventHandler* DW_MDIWindow::getEventHandler() const {
    DV_GraphicView* v = getView();
    return v ? v->getEventHandler() : nullptr;
}

DW_MDIWindow* DW_MDIWindow::getParentWindow() const {
    DV_DEBUG::instance()->printDebug("DW_MDIWindow::getParentWindow");
    return parentWindow;
}

void DW_MDIWindow::setParentWindow(DW_MDIWindow* parent) {
    DV_DEBUG::instance()->printDebug("DW_MDIWindow::setParentWindow");
    // A non-null parent clears ownership. Setting null afterwards does not give ownership back.
    parentWindow = parent;
    // The parent owns the shared document.
    if (parent) ownsDoc = false;
}

void DW_MDIWindow::addChildWindow(DW_MDIWindow* child) {
    DV_DEBUG::instance()->printDebug("DV_MDIWindow::addChildWindow()");
    childWindows.append(child);
    // The link is set both ways, which also makes the child stop owning the shared document.
    child->setParentWindow(this);
    DV_DEBUG::instance()->printDebug("children: %d", static_cast<int>(childWindows.size()));
}

void DW_MDIWindow::removeChildWindow(DW_MDIWindow* child) {
    if (childWindows.isEmpty()) return;
    // removeAll drops every occurrence of the child. The child's own parent pointer is left as it
    // is.
    childWindows.removeAll(child);
}

DW_MDIWindow* DW_MDIWindow::getPrintPreview() const {
    // Returns the first child whose view is in print-preview mode, skipping null entries. Returns
    // null when there is none.
    for (DW_MDIWindow* c : childWindows) {
        DV_GraphicView* v = c ? c->getView() : nullptr;
        if (v && v->isPrintPreview()) return c;
    }
    return nullptr;
}

// The list callbacks ignore their flag and read the whole document's state, so the mark covers the
// whole document, not only the list that changed.
void DW_MDIWindow::updateModifiedMark() { setWindowModified(document && document->isModified()); }
void DW_MDIWindow::onLayerListModified(bool) { updateModifiedMark(); }
void DW_MDIWindow::onBlockListModified(bool) { updateModifiedMark(); }

void DW_MDIWindow::closeEvent(QCloseEvent* event) {
    DV_DEBUG::instance()->printDebug("DW_MDIWindow::closeEvent begin");
    // The event is reachable through getCloseEvent only during the emit. Slots must therefore be
    // direct connections to accept or ignore it; a queued slot would see null.
    pendingCloseEvent = event;
    emit signalClosing(this);
    pendingCloseEvent = nullptr;
    DV_DEBUG::instance()->printDebug("DW_MDIWindow::closeEvent end");
}

// Returns whether the write succeeded. Autosave skips the name and writability checks. An unnamed
// document goes to the save-as dialog. For a named one, a new file in a read-only folder returns
// false, leaves the disk untouched and keeps cancelled false.
bool DW_MDIWindow::slotFileSave(bool& cancelled, bool isAutoSave) {
    DV_DEBUG::instance()->printDebug("DW_MDIWindow::slotFileSave()");
    cancelled = false;
    if (!document) return false;
    document->setGraphicView(getView());
    if (isAutoSave) {
        WaitCursor wait;
        return document->save(true);
    }
    if (document->getFilename().isEmpty()) {
        DV_DEBUG::instance()->printDebug("DW_MDIWindow::slotFileSaveAs");
        return saveAsWithDialog(cancelled);
    }
    const QFileInfo info(document->getFilename());
    // A file that does not exist yet is written into its folder; an existing one must be writable.
    const bool writable = info.exists() ? info.isWritable() : QFileInfo(info.absolutePath()).isWritable();
    if (!writable) return false;
    WaitCursor wait;
    return document->save(false);
}

bool DW_MDIWindow::slotFileSaveAs(bool& cancelled) {
    DV_DEBUG::instance()->printDebug("DW_MDIWindow::slotFileSaveAs");
    cancelled = false;
    return saveAsWithDialog(cancelled);
}

// The format starts as VXQ and the dialog may change it. Dismissing the dialog sets cancelled and
// returns true, so callers must check cancelled before taking true as written.
bool DW_MDIWindow::saveAsWithDialog(bool& cancelled) {
    DV2::FormatType format = DV2::FormatVXQ;
    PW_FileDialog dialog(this, Qt::Drawer, 0);
    const QString name = dialog.getSaveFileName(&format);
    if (!document || name.isEmpty()) {
        cancelled = true;
        return true;
    }
    WaitCursor wait;
    document->setGraphicView(getView());
    return document->saveAs(name, format, true);
}

// Examples: "a.VXQ" is kept and saved as VXQ; "b.plt" is saved as PLT; "d.txt" becomes "d.txt.dxf"
// and is saved as DXF. An empty path stays empty and reports DXF.
QString DW_MDIWindow::saveAsTarget(const QString& path, DV2::FormatType* format) {
    DV2::FormatType type = DV2::FormatDXFRW;
    QString target = path;
    if (path.endsWith(".vxq", Qt::CaseInsensitive))
        type = DV2::FormatVXQ;
    else if (path.endsWith(".plt", Qt::CaseInsensitive))
        type = DV2::FormatPLT;
    else if (!path.isEmpty() && !path.endsWith(".dxf", Qt::CaseInsensitive))
        target += QStringLiteral(".dxf"); // never DXF text under another format's name
    if (format)
        *format = type;
    return target;
}

bool DW_MDIWindow::slotFileSaveAsWithPath(bool& cancelled, QString path) {
    DV_DEBUG::instance()->printDebug("DW_MDIWindow::slotFileSaveAsWithPath");
    cancelled = false;
    DV2::FormatType format = DV2::FormatDXFRW;
    path = saveAsTarget(path, &format);
    // An empty path counts as cancelled and returns true, the same contract as the dialog save.
    if (!document || path.isEmpty()) {
        cancelled = true;
        return true;
    }
    WaitCursor wait;
    document->setGraphicView(getView());
    return document->saveAs(path, format, true);
}

void DW_MDIWindow::slotZoomAuto() {
    DV_GraphicView* v = getView();
    if (!v) return;
    // A print preview fits the page; a drawing view fits its contents.
    if (v->isPrintPreview())
        v->zoomPage();
    else
        v->zoomAuto(true, true);
}

// Returns the number of blocks placed, or 0 without a block list or graphic. With c the
// LetterSpacing variable (default 3), block i is inserted at x = 3·c·i. For c = 3 that is 0, 9,
// 18. Each label is moved to y = −c/3.
int DW_MDIWindow::layOutBlocksInRow() {
    DV_BlockList* blocks = document ? document->getBlockList() : nullptr;
    DV_Graphic* graphic = getGraphic();
    if (!blocks || !graphic) return 0;
    const double c = graphic->getVariableDouble("LetterSpacing", 3.0);
    const int n = blocks->count();
    for (int i = 0; i < n; ++i) {
        const DV_Block* block = blocks->blockAt(i);
        const DV_Vector at(3.0 * c * i, 0.0);
        auto* insert = new DV_Insert(document, DV_InsertData(block->getName(), at, DV_Vector(1.0, 1.0), 0.0, 1,
                                                             1, DV_Vector(0.0, 0.0)));
        document->addEntity(insert);
        insert->update();
        // Glyph blocks are named by a bracketed code: the label shows the code.
        const DV_MTextData label(c / 3.0, 4.0 * c / 3.0, 0, 0, 2, 0, 1.0, block->getName().mid(1, 4),
                                 "standard");
        auto* text = new DV_MText(document, label);
        text->move(DV_Vector(3.0 * c * i, -c / 3.0));
        document->addEntity(text);
    }
    return n;
}
