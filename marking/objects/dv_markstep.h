#pragma once
// Common ground of the point-like steps of a marking run (clock and IO-control steps): one
// position, a 4 by 4 box around it, an icon 5 drawing units wide, and queries that all answer
// the position.

#include "engine/entities/dv_atomicentity.h"

class QImage;

class DV_MarkStep : public DV_AtomicEntity {
public:
    static constexpr double boxHalf = 2.0;  // half the side of the bounding box
    static constexpr double iconSize = 5.0; // side of the icon in drawing units

    explicit DV_MarkStep(DV_EntityContainer* parent = nullptr) : DV_AtomicEntity(parent) {}
    DV_MarkStep(const DV_MarkStep& other) = default;
    ~DV_MarkStep() override = default;

    DV_Vector position() const { return pos(); }

    // ---- entity interface ----
    DV_Vector centerPoint() const override { return pos(); }
    double radius() const override { return 0.0; }
    DV_Vector startPoint() const override { return pos(); }
    DV_Vector endPoint() const override { return pos(); }
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true, double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector middlePoint() const override { return pos(); }
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord, double* dist = nullptr) const override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    // Both kinds of step follow a scaling, so that a scaled selection keeps its steps in place
    // relative to the geometry around them.
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;
    bool touchesCircle(const DV_CircleData& circle) const override;
    void setStartPoint(const DV_Vector& point) override;

    // Draws an icon over the 5 by 5 square centred on `position`; nothing without painter,
    // view, the image hooks or a loaded icon.
    static void drawIcon(const QImage* icon, const DV_Vector& position, DV_Painter* painter,
                         DV_ViewPort* view);

protected:
    virtual DV_Vector& pos() = 0;
    virtual const DV_Vector& pos() const = 0;
    // The icon of this step; null or empty draws nothing.
    virtual const QImage* icon() const = 0;
};
