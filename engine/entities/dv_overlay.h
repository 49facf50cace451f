#pragma once
// Entities drawn on top of the drawing in the view's overlay containers, never part of a
// document: the overlay line, given in view pixels (the snapper's crosshair), and the
// rubber-band box of window selection, which takes part in drawing only.

#include <QColor>
#include <QRectF>

#include <iosfwd>

#include "engine/entities/dv_line.h"

class DV_OverlayLine : public DV_Line {
public:
    // Start and end in view pixels.
    DV_OverlayLine(DV_EntityContainer* parent, const DV_LineData& d);
    DV_OverlayLine(const DV_OverlayLine& other) = default;
    ~DV_OverlayLine() override = default;

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityOverlayLine; }
    // Draws the ends as screen positions, with the painter's current pen.
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
};

std::ostream& operator<<(std::ostream& os, const DV_OverlayLine& l);

class DV_OverlayBoxData {
public:
    DV_OverlayBoxData() = default;
    DV_OverlayBoxData(const DV_Vector& c1, const DV_Vector& c2) : corner1(c1), corner2(c2) {}

    DV_Vector corner1; // where the drag started, drawing units
    DV_Vector corner2; // the current mouse position, drawing units
};

std::ostream& operator<<(std::ostream& os, const DV_OverlayBoxData& d);

// How the box looks for two screen corners: dragged from right to left it is the crossing
// window (green, dashed), otherwise the enclosing window (blue).
struct DV_OverlayBoxLook {
    QRectF rect;
    bool crossing = false;
    QColor outline;
    QColor fill;

    static DV_OverlayBoxLook forCorners(const DV_Vector& screen1, const DV_Vector& screen2);
};

class DV_OverlayBox : public DV_AtomicEntity {
public:
    DV_OverlayBox(DV_EntityContainer* parent, const DV_OverlayBoxData& d);
    DV_OverlayBox(const DV_OverlayBox& other) = default;
    ~DV_OverlayBox() override = default;


    const DV_OverlayBoxData& getData() const { return data; }
    DV_Vector getCorner1() const { return data.corner1; }
    DV_Vector getCorner2() const { return data.corner2; }

    // ---- entity interface: the box is drawn, never moved, picked or measured ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityOverlayBox; }
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    // -1: never the nearest entity.
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    void transform(const double* matrix, const double* offset) override {}
    void move(const DV_Vector& offset) override {}
    void shear(const DV_Vector& base, double angleX, double angleY) override {}
    void rotate(const DV_Vector& center, double angle) override {}
    void scale(const DV_Vector& center, const DV_Vector& factor) override {}
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override {}
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override {}

protected:
    DV_OverlayBoxData data;
};

std::ostream& operator<<(std::ostream& os, const DV_OverlayBox& b);
