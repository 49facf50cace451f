/*
 * Previews how the drawing would be split into stitch cells. init reads the mark-area size from
 * the laser parameters and sets a square split region centred on the origin. Mouse moves set the
 * split origin, and every setting change rebuilds the preview from a StitchSplitter over the
 * container. A first left click fixes the origin and a second ends the tool; trigger only removes
 * the preview, so the drawing itself never changes. Angular split types keep the origin as an
 * angle and a distance from the centre, and their angle inputs arrive in degrees.
 */
#include "interaction/marktools/dv_actionstitch.h"

#include <QMouseEvent>

#include <cmath>

#include "engine/base/dv_pen.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_dialogfactory.h"

namespace {

constexpr double stitchToolPi = 3.141592653589793;

// SplitZ and SplitZR are the angular types; all other types are handled as linear.
bool stitchToolAngular(int type) { return type == SplitZ || type == SplitZR; }

DV_DialogFactoryInterface* stitchToolFactory() { return DV_DialogFactory::instance()->getFactoryObject(); }

} // namespace

DV_ActionStitch::DV_ActionStitch(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Stitch", container, graphicView) {
    setActionType(DV2::ActionEntityStitch);
}

DV_ActionStitch::~DV_ActionStitch() = default;

void DV_ActionStitch::init(int status) {
    DV_PreviewActionInterface::init(status);
    if (status < 0 || isFinished() || !container)
        return;
    // The start values lie outside any real extent, so the first visible entity sets both corners.
    DV_Vector lo(1e10, 1e10), hi(-1e10, -1e10);
    for (DV_Entity* e : *container) {
        if (!e || !e->isVisible())
            continue;
        lo = DV_Vector(std::min(lo.x, e->getMin().x), std::min(lo.y, e->getMin().y));
        hi = DV_Vector(std::max(hi.x, e->getMax().x), std::max(hi.y, e->getMax().y));
    }
    // With no visible entity the width is -2e10, and a single point gives zero, so the tool ends
    // with nothing to split.
    if (hi.x - lo.x <= 0.0 && hi.y - lo.y <= 0.0) {
        finish(false);
        return;
    }
    bool ok = false;
    // A value that does not parse falls back to 100.
    double s = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble(&ok);
    if (!ok)
        s = 100.0;
    m_settings.corner1 = DV_Vector(-s / 2, -s / 2, 0);
    m_settings.corner2 = DV_Vector(s / 2, s / 2, 0);
    m_settings.centre = DV_Vector(0, 0, 0);
    // For example, a size of 100 gives corners (-50,-50) and (50,50), a diagonal of about 141.42
    // and a radius of about 54.39.
    m_settings.radius = m_settings.corner1.distanceTo(m_settings.corner2) / 2.6;
}

void DV_ActionStitch::mouseMoveEvent(QMouseEvent* e) {
    if (getStatus() == 0 && e) {
        const DV_Vector p = snapPoint(e);
        if (p.valid) {
            if (stitchToolAngular(m_settings.type)) {
                // The angle is kept in [0, 2π): a point 10 below the centre gives -π/2, which is
                // shifted to about 4.712, so zero becomes (4.712, 10).
                double a = std::atan2(p.y - m_settings.centre.y, p.x - m_settings.centre.x);
                if (a < 0)
                    a += 2 * stitchToolPi;
                m_settings.zero = DV_Vector(a, std::hypot(p.x - m_settings.centre.x, p.y - m_settings.centre.y));
            } else {
                m_settings.zero = DV_Vector(p.x, p.y);
            }
        }
    }
    // Options and preview refresh on every move, even after the first click has frozen the origin.
    stitchToolFactory()->requestOptions(this, true, true);
    updatePreview();
}

void DV_ActionStitch::mouseReleaseEvent(QMouseEvent* e) {
    if (!e)
        return;
    if (e->button() == Qt::LeftButton) {
        // The first click only fixes the origin by leaving status 0; the next click ends the tool.
        if (getStatus() == 0) {
            setStatus(1);
        } else {
            trigger();
            finish(false);
        }
    } else if (e->button() == Qt::RightButton) {
        init(getStatus() - 1);
    }
}

void DV_ActionStitch::trigger() {
    // A preview only: the drawing stays as it is.
    deletePreview();
}

void DV_ActionStitch::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    stitchToolFactory()->requestOptions(this, false, false);
}

void DV_ActionStitch::showOptions() {
    DV_PreviewActionInterface::showOptions();
    stitchToolFactory()->requestOptions(this, true, true);
}

void DV_ActionStitch::setSpacing(double first, double second) {
    // Types outside SplitX..SplitZR ignore the new spacing, but the preview is still redrawn;
    // angular spacing arrives in degrees, so 36 becomes about 0.628.
    if (m_settings.type >= SplitX && m_settings.type <= SplitZR) {
        m_settings.spacing.x = stitchToolAngular(m_settings.type) ? first * stitchToolPi / 180.0 : first;
        m_settings.spacing.y = second;
    }
    updatePreview();
}

void DV_ActionStitch::setSplitType(int type) {
    // Moving between the linear and the angular group resets zero.x and spacing.x, because the old
    // values are in the other unit; changing type within a group keeps them.
    if ((m_settings.type < SplitZ) != (type < SplitZ)) {
        m_settings.zero.x = 0;
        m_settings.spacing.x = type < SplitZ ? 10.0 : 0.3141592653589793;
    }
    m_settings.type = type;
    updatePreview();
}

void DV_ActionStitch::setZero(double first, double second) {
    // For example, 90 degrees becomes about 1.571.
    if (stitchToolAngular(m_settings.type))
        first = first * stitchToolPi / 180.0;
    m_settings.zero.x = first;
    m_settings.zero.y = second;
    updatePreview();
}

void DV_ActionStitch::updatePreview() {
    deletePreview();
    StitchSplitter splitter(m_settings);
    m_error = splitter.error();
    // The error check comes before split, so a refused setting shows no cells.
    if (!m_error.isEmpty()) {
        // A refused spacing shows no cells and says why, instead of looping for ever.
        stitchToolFactory()->commandMessage(m_error);
        return;
    }
    // Cells are built over the whole container, and each cell's outline lines are added to the
    // preview in green.
    const std::vector<StitchCell> cells = splitter.split(container, false, false);
    if (!preview)
        return;
    const DV_Pen green(DV_Color(0, 255, 0), DV2::Width000, DV2::SolidLine);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (const DV_LineData& l : splitter.cellOutline(int(i))) {
            auto* line = new DV_Line(preview, l);
            line->setPen(green);
            preview->addEntityAsIs(line);
        }
    }
    drawPreview();
}
