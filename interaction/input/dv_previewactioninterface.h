/*
 * Declares the base for tools with a preview: the preview object and a flag saying whether it may
 * be showing.
 */
#pragma once

#include "interaction/input/dv_actioninterface.h"

class DV_Preview;

// A tool that shows what it is about to do in the view's preview overlay.
class DV_PreviewActionInterface : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_PreviewActionInterface(const char* name, DV_EntityContainer& container,
                              DV_GraphicView& graphicView);
    DV_PreviewActionInterface(const char* name, DV_EntityContainer* container,
                              DV_GraphicView* graphicView);
    ~DV_PreviewActionInterface() override;

    void init(int status = 0) override;
    void finish(bool updateToolBar = true) override;
    void trigger() override;
    void suspend() override;
    void resume() override;

    void deletePreview();
    void drawPreview();
    DV_Preview* getPreview() const { return preview; }
    bool previewShown() const { return hasPreview; }

protected:
    // Made in the constructor and deleted in the destructor; drawPreview lends it to the overlay
    // without giving up ownership.
    DV_Preview* preview = nullptr;
    // True after construction and after drawPreview, false after deletePreview.
    bool hasPreview = false;
};
