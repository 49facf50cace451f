// Drawing of the graphic view: the three layers, entities with their pens and handles, the
// grid and meta grid, the laser marking field, the print-preview paper and the markers.

#include <QRectF>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_linetypepattern.h"
#include "interaction/view/dv_graphicview.h"
#include "engine/entities/dv_painter.h"
#include "interaction/view/dv_viewgrid.h"

namespace {
// Width is given in line-width units; a screen width of 0 makes the pen cosmetic, one device pixel
// wide whatever the zoom.
DV_Pen solidPen(const DV_Color& c, int width = 0) {
    DV_Pen p(c, DV2::LineWidth(width), DV2::SolidLine);
    p.setScreenWidth(0.0);
    return p;
}
} // namespace

// In print preview the paper replaces both grids; nothing of the grid is drawn, and showGridStatus
// is not called.
void DV_GraphicView::drawLayer1(DV_Painter* painter) {
    if (printPreview) {
        drawPaper(painter);
        return;
    }
    // Points after lines: grid points stay visible on top of the meta grid.
    drawMetaGrid(painter);
    // drawMetaGrid also runs grid->update(), so drawGrid reads points from the grid just updated.
    drawGrid(painter);
}

void DV_GraphicView::drawLayer2(DV_Painter* painter) {
    // Passed by reference into the container's draw, so entities drawn through it can carry one
    // running line-type pattern position.
    double patternOffset = 0.0;
    drawEntity(painter, container, patternOffset);
    // Drawn after the entities, so the field outline lies on top of them.
    drawMarkingField(painter);
}

void DV_GraphicView::drawLayer3(DV_Painter* painter) {
    if (!printPreview)
        drawOverlay(painter);
}

void DV_GraphicView::drawOverlay(DV_Painter* painter) {
    if (!painter)
        return;
    // Map order: preview first, then snapper. Null containers are skipped.
    for (auto& kv : overlayEntities) {
        DV_EntityContainer* c = kv.second;
        if (!c)
            continue;
        // A copy: drawing may not change the list, but a tool reacting to it might.
        const DV_EntityContainer::EntityList children = c->getEntityList();
        for (DV_Entity* e : children) {
            // The snap indicator keeps its own pen (dashed, in the indicator colour): in a
            // laser pen's colour its cross-hair would hide the preview edges it runs along.
            if (kv.first == OverlaySnapper)
                painter->setPen(e->getPen(false));
            else
                setPenForEntity(painter, e);
            // Each overlay entity starts its line-type pattern afresh.
            double offset = 0.0;
            e->draw(painter, this, offset);
        }
    }
}

void DV_GraphicView::drawEntity(DV_Painter* painter, DV_Entity* e) {
    double offset = 0.0;
    drawEntity(painter, e, offset);
}

void DV_GraphicView::drawEntity(DV_Painter* painter, DV_Entity* e, double& patternOffset) {
    if (!e || !painter || !e->isVisible())
        return;
    // Both print modes drop entities on layers without the print flag, as well as construction
    // entities.
    if (printPreview || printing) {
        const DV_Layer* layer = e->getLayer();
        if ((layer && !layer->isPrint()) || e->isConstruction(false))
            return;
    }
    const int type = e->entityType();
    // Off-screen test on the bounding box. With height 600, factor 1 and offsets 0, an entity
    // whose lowest y is 700 maps to 600 − 700 = −100, wholly above the top edge, and is skipped.
    // Graphics and lines are always passed on.
    if (!printing && type != DV2::EntityGraphic && type != DV2::EntityLine) {
        const DV_Vector mn = e->getMin();
        const DV_Vector mx = e->getMax();
        if (graphToScreenX(mx.x) < 0 || graphToScreenX(mn.x) > getWidth() ||
            graphToScreenY(mn.y) < 0 || graphToScreenY(mx.y) > getHeight())
            return;
    }
    if (draftMode) {
        if (type == DV2::EntityMText || type == DV2::EntityText || type == DV2::EntityImage) {
            painter->drawRect(graphToScreen(e->getMin()), graphToScreen(e->getMax()));
            return;
        }
        if (type == DV2::EntityHatch)
            return;
    }
    drawEntityBody(painter, e, patternOffset);

    // Handles only for selected entities on screen, never when printing or previewing.
    if (!e->isSelected() || printing || printPreview)
        return;
    const DV_EntityContainer* parent = e->getParent();
    const DV_Graphic* g = getGraphic();
    // Handles show either in node-edit mode for an entity whose parent is not selected, or for any
    // selected child of a combine.
    const bool nodeEdit = !e->isParentSelected() && g && g->isNodeEditMode();
    const bool inCombine = parent && parent->entityType() == DV2::EntityCombine;
    if (!nodeEdit && !inCombine)
        return;
    const DV_VectorSolutions refs = e->referencePoints();
    const int n = int(refs.size());
    // Two reference points give one start handle and one end handle, with no plain handle between
    // them.
    for (int i = 0; i < n; ++i) {
        DV_Color c = handleColor;
        if (i == 0)
            c = startHandleColor;
        else if (i == n - 1)
            c = endHandleColor;
        // Delete mode repaints the handles in the background colour, wiping them.
        if (deleteMode)
            c = background;
        painter->drawHandle(graphToScreen(refs.get(i)), c, -1);
    }
}

void DV_GraphicView::drawEntityBody(DV_Painter* painter, DV_Entity* e, double& patternOffset) {
    if (!e || !painter)
        return;
    if (painter->shouldDrawSelectedOnly() && !e->isContainer() && !e->isSelected())
        return;
    setPenForEntity(painter, e);
    e->draw(painter, this, patternOffset);
}

void DV_GraphicView::drawEntityBody(DV_Painter* painter, DV_Entity* e) {
    if (!e || !painter)
        return;
    if (!e->isContainer() && e->isSelected() != painter->shouldDrawSelectedOnly())
        return;
    setPenForEntity(painter, e);
    double offset = 0.0;
    e->draw(painter, this, offset);
}

void DV_GraphicView::setPenForEntity(DV_Painter* painter, DV_Entity* e) {
    if (!painter || !e)
        return;
    // Read as a signed byte. An index of 128 or more turns negative, and the painter's current pen
    // is left unchanged.
    const int n = static_cast<std::int8_t>(e->penIndex());
    if (n >= 0)
        DV_Entity::applyPenColor(n, painter);
}

void DV_GraphicView::setPreviewPen(DV_Painter* painter, DV_Entity* e) {
    if (!painter || !e)
        return;
    DV_Pen pen = e->getPen(true);
    // Negative widths count as 0.
    const double w = std::max(0, int(pen.getWidth()));
    double screenWidth = 0.0;
    if (!draftMode) {
        double uf = 1.0;
        double sf = 1.0;
        if (const DV_Graphic* g = getGraphic()) {
            uf = DV_Units::convert(1.0, 4, g->getUnit());
            const double scale = g->getPaperScale();
            // Only when printing or previewing with a positive paper scale. Without width scaling
            // a scale of 2 halves the width; with it, $DIMSCALE (default 1) is used.
            if ((printing || printPreview) && scale > DV_Tolerance::Length)
                sf = lineWidthScaling ? g->getVariableDouble("$DIMSCALE", 1.0) : 1.0 / scale;
        }
        // Worked example with width 35, uf and sf 1, and factor.x 4: 35 / 100 × 4 = 1.4, which
        // rounds to 1 and becomes 0 below. At factor.x 10 the result, 3.5, is kept.
        screenWidth = w / 100.0 * uf * sf * factor.x;
    }
    // One pixel is what a cosmetic pen draws anyway, and it scales with the device.
    if (std::lrint(screenWidth) == 1)
        screenWidth = 0.0;
    pen.setScreenWidth(screenWidth);

    const DV_Color& pc = pen.getColor();
    const DV_Color black(0, 0, 0);
    // Two swaps to the foreground: an exact RGB match with the background, and black on a
    // background within distance 20 of black.
    if (pc.red() == background.red() && pc.green() == background.green() &&
        pc.blue() == background.blue())
        pen.setColor(foreground);
    else if (pc.red() == 0 && pc.green() == 0 && pc.blue() == 0 &&
             black.colorDistance(background) < 20)
        pen.setColor(foreground);

    if (!printing && !printPreview) {
        // Selection forces a solid line in the selected colour; a highlight assigned after it wins
        // on colour.
        if (e->isSelected()) {
            pen.setLineType(DV2::SolidLine);
            pen.setColor(selectedColor);
        }
        if (e->isHighlighted())
            pen.setColor(highlightedColor);
    }
    // Applied last, so delete mode overrides selection, highlight and the print rules.
    if (deleteMode)
        pen.setColor(background);
    painter->setPen(pen);
}

void DV_GraphicView::resetPreviewPen(DV_Painter* painter) {
    if (painter)
        painter->setPen(solidPen(DV_Color(0, 0, 0)));
}

const DV_LineTypePattern* DV_GraphicView::getPattern(int lineType) {
    return DV_LineTypePattern::forLineType(lineType);
}

void DV_GraphicView::drawAbsoluteZero(DV_Painter* painter) {
    if (!painter)
        return;
    painter->setPen(solidPen(DV_Color(255, 0, 0)));
    const DV_Vector o = graphToScreen(DV_Vector(0.0, 0.0));
    // The cross has 20-pixel arms; it is skipped only when the origin lies more than 20 pixels
    // outside the view.
    if (o.x + 20 < 0 || o.x - 20 > getWidth() || o.y + 20 < 0 || o.y - 20 > getHeight())
        return;
    painter->drawLine(DV_Vector(o.x - 20, o.y), DV_Vector(o.x + 20, o.y));
    painter->drawLine(DV_Vector(o.x, o.y - 20), DV_Vector(o.x, o.y + 20));
}

void DV_GraphicView::drawRelativeZero(DV_Painter* painter) {
    // A relative zero that is not valid draws no marker.
    if (!painter || !relativeZero.valid)
        return;
    painter->setPen(solidPen(DV_Color(255, 0, 0)));
    const DV_Vector p = graphToScreen(relativeZero);
    if (p.x + 5 < 0 || p.x - 5 > getWidth() || p.y + 5 < 0 || p.y - 5 > getHeight())
        return;
    painter->drawLine(DV_Vector(p.x - 5, p.y), DV_Vector(p.x + 5, p.y));
    painter->drawLine(DV_Vector(p.x, p.y - 5), DV_Vector(p.x, p.y + 5));
    painter->drawCircle(p, 5);
}

void DV_GraphicView::drawMarkingField(DV_Painter* painter) {
    if (!painter)
        return;
    painter->setPen(solidPen(DV_Color(3, 38, 58), 211));
    // Half the side, so with the default 100 the corners sit at ±50 drawing units.
    const double h = markingFieldSize() / 2.0;
    const DV_Vector tl = graphToScreen(DV_Vector(-h, h));
    const DV_Vector tr = graphToScreen(DV_Vector(h, h));
    const DV_Vector br = graphToScreen(DV_Vector(h, -h));
    const DV_Vector bl = graphToScreen(DV_Vector(-h, -h));
    painter->drawLine(tl, tr);
    painter->drawLine(tr, br);
    painter->drawLine(br, bl);
    painter->drawLine(bl, tl);
    const DV_Color shadow(64, 64, 64);
    // Pixel width of the square. At factor 2 with the default size it is 200. The two strips below
    // are offset 6 pixels down and to the right to form the shadow.
    const int side = int(tr.x - tl.x);
    painter->fillRect(int(bl.x + 6), int(bl.y + 1), side, 6, shadow);
    painter->fillRect(int(tr.x + 1), int(bl.y + 6), 6, int(tr.y - br.y), shadow);
}

void DV_GraphicView::drawPaper(DV_Painter* painter) {
    DV_Graphic* g = getGraphic();
    if (!painter || !g)
        return;
    const double scale = g->getPaperScale();
    // The negated test also rejects a scale that is not a number, as well as one below the
    // tolerance.
    if (!(scale >= DV_Tolerance::Coarse))
        return;
    painter->setPen(DV_Color(Qt::gray));
    const DV_Vector base = g->getPaperInsertionBase();
    const DV_Vector area = g->getPrintAreaSize();
    // The paper's base and far corner, moved to screen. With a positive print-area height, screen
    // y grows downward, so ah comes out negative. The heights below then extend upward from y0,
    // which is why the bottom margin is subtracted from y0.
    const DV_Vector p1 = graphToScreen((base * -1.0) / scale);
    const DV_Vector p2 = graphToScreen((area - base) / scale);
    const int mL = int(g->getMarginLeftInUnits() * factor.x / scale);
    const int mT = int(g->getMarginTopInUnits() * factor.y / scale);
    const int mR = int(g->getMarginRightInUnits() * factor.x / scale);
    const int mB = int(g->getMarginBottomInUnits() * factor.y / scale);
    const int x0 = int(p1.x);
    const int y0 = int(p1.y);
    const int aw = int(p2.x - p1.x);
    const int ah = int(p2.y - p1.y);
    const int pw = aw + mL + mR;
    const int ph = ah - mB - mT;
    const DV_Color edge(64, 64, 64);
    // Painted back to front: grey backdrop, shadow offset 6 pixels, paper edge, margin band, then
    // the white printable area.
    painter->fillRect(0, 0, getWidth(), getHeight(), DV_Color(200, 200, 200));
    painter->fillRect(x0 + 6, y0 + 6, pw, ph, edge);
    painter->fillRect(x0, y0, pw, ph, edge);
    painter->fillRect(x0 + 1, y0 - 1, pw - 2, ph + 2, DV_Color(180, 180, 180));
    painter->fillRect(x0 + mL + 1, y0 - mB - 1, aw - 2, ah + 2, DV_Color(255, 255, 255));

    const int nx = g->getPagesNumH();
    const int ny = g->getPagesNumV();
    if (nx <= 0 || ny <= 0)
        return;
    // Page lines are left out once a page is 2 pixels or less, for example 300 pixels split across
    // 200 pages.
    if (std::min(std::abs(aw / nx), std::abs(ah / ny)) <= 2)
        return;
    for (int i = 1; i < nx; ++i)
        painter->fillRect(int(double(i) * aw / nx + x0 + mL), y0, 1, ph, edge);
    for (int j = 1; j < ny; ++j)
        painter->fillRect(x0, int(double(j) * ah / ny + y0 - mB), pw, 1, edge);
}

void DV_GraphicView::drawGrid(DV_Painter* painter) {
    if (!grid || !painter)
        return;
    painter->setPen(gridColor);
    const DV_Graphic* g = getGraphic();
    // Without a drawing the points are always drawn. The status text is sent even when the grid is
    // off.
    if (!g || g->isGridOn()) {
        for (const DV_Vector& p : grid->getPoints())
            painter->drawPoint(graphToScreen(p));
    }
    showGridStatus(grid->getInfo());
}

void DV_GraphicView::drawMetaGrid(DV_Painter* painter) {
    if (!grid || !painter)
        return;
    // Update runs before the grid-off check, so drawGrid's info is refreshed even when nothing is
    // drawn here.
    grid->update();
    const DV_Graphic* g = getGraphic();
    if (g && !g->isGridOn())
        return;
    DV_Pen pen(metaGridColor, DV2::Width000, DV2::LineType(2));
    pen.setScreenWidth(0.0);
    painter->setPen(pen);

    const DV_Vector mgw = grid->getMetaGridWidth();
    // Pixel size of one meta cell; absolute values, since a factor could be negative.
    const double mw = std::fabs(mgw.x * factor.x);
    const double mh = std::fabs(mgw.y * factor.y);
    const int w = getWidth();
    const int h = getHeight();
    const bool iso = grid->isIsometric();
    const std::vector<double>& mx = grid->getMetaX();
    const std::vector<double>& my = grid->getMetaY();
    for (double x : mx) {
        // The same formula as graphToScreenX, inlined.
        const double px = x * factor.x + offsetX;
        painter->drawLine(DV_Vector(px, 0), DV_Vector(px, h));
        // Isometric grids add a vertical line halfway across each meta cell.
        if (iso)
            painter->drawLine(DV_Vector(px + mw / 2, 0), DV_Vector(px + mw / 2, h));
    }
    if (!iso) {
        for (double y : my) {
            const double py = h - y * factor.y - offsetY;
            painter->drawLine(DV_Vector(0, py), DV_Vector(w, py));
        }
        return;
    }
    // Cells under one pixel, or a missing meta line on either axis, leave only the vertical lines.
    if (my.empty() || mx.empty() || mw < 1 || mh < 1)
        return;
    const DV_Vector o = graphToScreen(DV_Vector(mx.front(), my.front()));
    // std::remainder lies within ±half a cell. yStart therefore falls half a cell to one and a
    // half cells below the bottom edge, and xStart about as far left of the left edge. Both stay a
    // whole number of cells from o, so the diagonals pass through meta grid points.
    const double yStart = h - std::remainder(h - o.y, mh) + mh;
    const double xStart = -std::remainder(-o.x, mw) - mw;
    const double xEnd = w - std::remainder(w - o.x, mw) + mw;
    DV_Vector a(xStart, yStart), b(xStart, yStart), c(xEnd, yStart), d(xEnd, yStart);
    const long k1 = std::lround((xEnd - xStart) / mw);
    const long k2 = std::lround((std::remainder(-o.y, mh) + yStart + mh) / mh);
    // Runs k1 + k2 + 3 times. Point a climbs the left side and then steps right, while b steps
    // right along the bottom and then climbs, so a–b sweeps one diagonal direction. Points c and d
    // mirror them from the right end to draw the other direction.
    for (long i = k1 + k2 + 2; i >= 0; --i) {
        if (i > k1) {
            a.y -= mh;
            c.x -= mw;
        } else {
            a.x += mw;
            c.y -= mh;
        }
        if (i > k2) {
            b.x += mw;
            d.y -= mh;
        } else {
            b.y -= mh;
            d.x -= mw;
        }
        painter->drawLine(a, b);
        painter->drawLine(c, d);
    }
}

// Creates the container on first request; repeated calls return the same pointer for the same
// kind.
DV_EntityContainer* DV_GraphicView::getOverlayContainer(int kind) {
    auto it = overlayEntities.find(kind);
    if (it != overlayEntities.end())
        return it->second;
    auto* c = new DV_EntityContainer(nullptr, true);
    overlayEntities[kind] = c;
    return c;
}

void DV_GraphicView::deleteEntity(DV_Entity* e) {
    DV_DEBUG::instance()->printDebug(
        "DV_GraphicView::deleteEntity will for now redraw the whole screen instead of just deleting the entity");
    // drawEntity(e) reaches the obsolete overload, which logs and requests a redraw of the drawing
    // layer; deleteMode is cleared right after that call returns.
    deleteMode = true;
    drawEntity(e);
    deleteMode = false;
}

void DV_GraphicView::drawEntity(DV_Entity*, double&) {
    DV_DEBUG::instance()->printDebug("DV_GraphicView::drawEntity(DV_Entity*,patternOffset) not supported anymore");
    redraw(RedrawDrawing);
}

void DV_GraphicView::drawEntity(DV_Entity* e) {
    double offset = 0.0;
    drawEntity(e, offset);
}

// The first entity inside the window ends the loop, since every drawEntity(e) call leads to the
// same whole-layer redraw. With none inside, nothing is requested.
void DV_GraphicView::drawWindow(DV_Vector v1, DV_Vector v2) {
    // No painter of its own: entities in the window are handed to the repaint of the
    // drawing layer, which the subclass schedules.
    if (!container)
        return;
    for (DV_Entity* e : container->getEntityList()) {
        if (e && e->isInWindow(v1, v2)) {
            drawEntity(e);
            return;
        }
    }
}
