#include "engine/entities/dv_modification.h"

#include <cmath>

#include "engine/entities/dv_entitycontainer.h"

DV_PasteData::DV_PasteData(const DV_Vector& insertionPoint, double factor, double angle,
                           bool asInsert, const QString& blockName)
    : insertionPoint(insertionPoint), factor(factor), angle(angle), asInsert(asInsert),
      blockName(blockName) {}

double DV_PasteData::effectiveFactor() const {
    // A non-number scale would place an unusable insert; it counts as 1 like zero does.
    if (!std::isfinite(factor) || std::fabs(factor) <= 1e-10)
        return 1.0;
    return factor;
}

QString DV_PasteData::effectiveBlockName() const {
    return blockName.isEmpty() ? QStringLiteral("paste-block") : blockName;
}

DV_Modification::DV_Modification(DV_EntityContainer* container, DV_GraphicView* graphicView,
                                 bool handleUndo)
    : container(container), graphicView(graphicView), handleUndo(handleUndo) {
    if (container) {
        graphic = container->getGraphic();
        document = container->getDocument();
    }
}
