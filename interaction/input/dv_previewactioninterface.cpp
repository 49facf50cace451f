/*
 * Ties a DV_Preview to the tool's life cycle. The preview is made with the tool, emptied on init,
 * finish, trigger and suspend, and hung into the view's preview overlay again on resume. init and
 * finish empty it before the base class runs; trigger and suspend empty it after.
 */
#include "interaction/input/dv_previewactioninterface.h"

#include "engine/base/dv_debug.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_graphicview.h"

DV_PreviewActionInterface::DV_PreviewActionInterface(const char* name, DV_EntityContainer& container,
                                                     DV_GraphicView& graphicView)
    : DV_PreviewActionInterface(name, &container, &graphicView) {}

DV_PreviewActionInterface::DV_PreviewActionInterface(const char* name, DV_EntityContainer* container,
                                                     DV_GraphicView* graphicView)
    : DV_ActionInterface(name, container, graphicView) {
    // The preview hangs under the tool's container and carries no layer.
    preview = new DV_Preview(container);
    DV_DEBUG::instance()->printDebug(
        "DV_PreviewActionInterface::DV_PreviewActionInterface: Setting up action with preview: \"%s\"",
        name);
    preview->setLayer(nullptr);
    hasPreview = true;
    DV_DEBUG::instance()->printDebug(
        "DV_PreviewActionInterface::DV_PreviewActionInterface: Setting up action with preview: \"%s\": OK",
        name);
}

DV_PreviewActionInterface::~DV_PreviewActionInterface() {
    // deletePreview only empties the preview and the overlay; the preview object itself is freed
    // on the next line.
    deletePreview();
    delete preview;
    preview = nullptr;
}

void DV_PreviewActionInterface::init(int s) {
    deletePreview();
    DV_ActionInterface::init(s);
}

void DV_PreviewActionInterface::finish(bool updateToolBar) {
    deletePreview();
    DV_ActionInterface::finish(updateToolBar);
}

void DV_PreviewActionInterface::trigger() {
    DV_ActionInterface::trigger();
    deletePreview();
}

void DV_PreviewActionInterface::suspend() {
    DV_ActionInterface::suspend();
    deletePreview();
}

void DV_PreviewActionInterface::resume() {
    DV_ActionInterface::resume();
    drawPreview();
}

void DV_PreviewActionInterface::deletePreview() {
    if (hasPreview) {
        preview->clear();
        hasPreview = false;
    }
    // The overlay is emptied as well, so the view stops showing the preview, except while the view
    // is cleaning itself up.
    if (graphicView && !graphicView->isCleaningUp()) {
        if (DV_EntityContainer* overlay = graphicView->getOverlayContainer(DV_GraphicView::OverlayPreview))
            overlay->clear();
    }
}

void DV_PreviewActionInterface::drawPreview() {
    if (graphicView) {
        if (DV_EntityContainer* overlay = graphicView->getOverlayContainer(DV_GraphicView::OverlayPreview)) {
            overlay->clear();
            // The overlay shows the preview; the tool keeps owning it.
            overlay->setOwner(false);
            overlay->addEntity(preview);
        }
        graphicView->redraw(DV_GraphicView::RedrawOverlay);
    }
    // Marked shown even without a view, so the next deletePreview still clears the preview.
    hasPreview = true;
}
