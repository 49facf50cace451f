#pragma once
// "Export as CAM/plain SVG...": asks for the export options and a file name, then writes the
// active drawing as plain SVG. All of it happens in init; the tool then ends itself.

#include "interaction/input/dv_actioninterface.h"

class NQ_ActionFileExportMakerCam : public DV_ActionInterface {
    Q_OBJECT
public:
    NQ_ActionFileExportMakerCam(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~NQ_ActionFileExportMakerCam() override;

    void init(int status = 0) override;
    void trigger() override;
};

// Gives the action handler a builder for the tool.
void registerExportMakerCamTool();
