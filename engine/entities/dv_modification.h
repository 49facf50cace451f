#pragma once
// Context of one editing operation (the container edited, its drawing, document and view,
// and whether history is recorded) and the paste parameters of the paste tool.

#include <QString>

#include "engine/base/dv_vector.h"

class DV_EntityContainer;
class DV_Graphic;
class DV_Document;
class DV_GraphicView;

// Where and how the clipboard is pasted.
struct DV_PasteData {
    DV_PasteData() = default;
    DV_PasteData(const DV_Vector& insertionPoint, double factor, double angle, bool asInsert,
                 const QString& blockName);

    // Scale of an insert paste: a factor of (almost) zero counts as 1.
    double effectiveFactor() const;
    // Name of the block an insert paste creates.
    QString effectiveBlockName() const;

    DV_Vector insertionPoint;
    double factor = 1.0;
    double angle = 0.0;
    bool asInsert = false;
    QString blockName;
};

// Built on the caller's stack for a single operation; owns nothing.
class DV_Modification {
public:
    // The container must not be null; the view may be.
    DV_Modification(DV_EntityContainer* container, DV_GraphicView* graphicView,
                    bool handleUndo = true);

    DV_EntityContainer* getContainer() const { return container; }
    DV_Graphic* getGraphic() const { return graphic; }
    DV_Document* getDocument() const { return document; }
    DV_GraphicView* getGraphicView() const { return graphicView; }
    bool getHandleUndo() const { return handleUndo; }

protected:
    DV_EntityContainer* container = nullptr;
    DV_Graphic* graphic = nullptr;
    DV_Document* document = nullptr;
    DV_GraphicView* graphicView = nullptr;
    bool handleUndo = true;
};
