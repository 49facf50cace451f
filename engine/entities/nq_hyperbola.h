#pragma once
// Hyperbola: a construction aid for the tangent-circle computations, never drawn or
// marked. It offers its implicit equation (to intersect with other centre loci), a
// point-on-curve test and its reference points (centre and foci); every editing
// operation leaves it as it is.

#include <iosfwd>

#include "engine/entities/dv_atomicentity.h"

class NQ_HyperbolaData {
public:
    NQ_HyperbolaData() = default;
    NQ_HyperbolaData(const DV_Vector& center, const DV_Vector& majorP, double ratio,
                     double angle1, double angle2, bool reversed);

    // The hyperbola with foci f1 and f2 through p. Degenerate input (coinciding foci, or p
    // as far from both foci) gives a zero major axis, that is an invalid hyperbola.
    static NQ_HyperbolaData fromFoci(const DV_Vector& f1, const DV_Vector& f2, const DV_Vector& p);

    DV_Vector center;
    // From the centre to the vertex: its length is the semi-major axis a.
    DV_Vector majorP;
    // b / a.
    double ratio = 0.0;
    // Parameter angles of the branch ends; stored only.
    double angle1 = 0.0;
    double angle2 = 0.0;
    bool reversed = false;
};

std::ostream& operator<<(std::ostream& os, const NQ_HyperbolaData& d);

class NQ_Hyperbola : public DV_AtomicEntity {
public:
    NQ_Hyperbola(DV_EntityContainer* parent, const NQ_HyperbolaData& d);
    NQ_Hyperbola(const NQ_Hyperbola& other) = default;
    ~NQ_Hyperbola() override = default;

    const NQ_HyperbolaData& getData() const { return data; }
    // False when the major axis has no length.
    bool isValid() const { return m_valid; }
    // centre + f and centre - f.
    DV_VectorSolutions getFoci() const;

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityHyperbola; }
    DV_Vector centerPoint() const override { return data.center; }
    double startDirection() const override { return 0.0; }
    double endDirection() const override { return 0.0; }
    // Centre, then the two foci.
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector middlePoint() const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    DV_Vector closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal,
                                       bool onEntity = false) const override;
    // Never the nearest entity.
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    // The residual of the normalised equation below the tolerance; a tolerance larger
    // than either semi-axis is refused.
    bool liesOnEntity(const DV_Vector& coord, double tolerance) const override;
    void transform(const double* matrix, const double* offset) override {}
    void move(const DV_Vector& offset) override {}
    void shear(const DV_Vector& base, double angleX, double angleY) override {}
    void rotate(const DV_Vector& center, double angle) override {}
    void scale(const DV_Vector& center, const DV_Vector& factor) override {}
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override {}
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override {}
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override {}
    void computeBounds() override {}
    // x^2/a^2 - y^2/b^2 = 1 turned onto the major axis and moved to the centre.
    NQ_Quadratic toQuadratic() const override;

private:
    // Centre to either focus.
    DV_Vector focalOffset() const;

    NQ_HyperbolaData data;
    bool m_valid = false;
};

std::ostream& operator<<(std::ostream& os, const NQ_Hyperbola& h);
