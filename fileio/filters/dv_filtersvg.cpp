#include "fileio/filters/dv_filtersvg.h"

#include <algorithm>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "fileio/svg/dv_svgshapecollection.h"
#include "fileio/svg/dv_svgtoentities.h"

DV_FilterSVG::DV_FilterSVG() {
    DV_DEBUG::instance()->printDebug("Setting up SVG filter...");
}

void DV_FilterSVG::registerWithFileIO() {
    static bool done = false;
    if (done)
        return;
    done = true;
    DV_FileIO::instance()->registerFilter(&DV_FilterSVG::createFilter);
}

bool DV_FilterSVG::canImport(const QString&, DV2::FormatType type) const {
    return type == DV2::FormatSVG;
}

bool DV_FilterSVG::canExport(const QString&, DV2::FormatType type) const {
    return type == DV2::FormatSVG;
}

bool DV_FilterSVG::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    std::unique_ptr<DV_SvgShapeCollection> collection(new DV_SvgShapeCollection(fileName));
    const double s = collection->scale();
    m_target = &graphic;
    const QList<DV_Entity*> entities = DV_SvgToEntities::svgShapesToEntities(collection->shapes(), &graphic);
    collection.reset();
    if (entities.isEmpty())
        return false;
    DV_Vector lo = entities.first()->getMin(), hi = entities.first()->getMax();
    for (const DV_Entity* e : entities) {
        lo = DV_Vector(std::min(lo.x, e->getMin().x), std::min(lo.y, e->getMin().y));
        hi = DV_Vector(std::max(hi.x, e->getMax().x), std::max(hi.y, e->getMax().y));
    }
    // Half the box's extent from the origin, not its centre: with a scale of 1 nothing moves.
    const DV_Vector c((hi.x - lo.x) / 2, (hi.y - lo.y) / 2);
    for (DV_Entity* e : entities) {
        e->scale(c, DV_Vector(s, s));
        graphic.addEntity(e);
    }
    return true;
}

bool DV_FilterSVG::fileExport(DV_Graphic&, const QString&, DV2::FormatType) {
    // SVG is written by the CAM/plain SVG export tool; a save must not replace an opened SVG
    // file with the plain geometry of its drawing.
    return false;
}
