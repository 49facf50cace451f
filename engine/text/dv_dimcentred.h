/*
 * Provides the shared implementation of the radial and diametric dimensions as a template. clone
 * copies through a cast to Derived, so Derived must be copy-constructible, and Data needs
 * definitionPoint and leader members. Each transformation changes the base data first, then
 * edata.definitionPoint, and ends with update(), so the children are rebuilt from the moved
 * points.
 */
#pragma once
// What the radial and diametric dimensions have in common: a second definition point on
// the circle and a leader length, both carried along by every transformation.

#include "engine/text/dv_dimension.h"
#include "engine/text/dv_dimension_util.h"

template <class Derived, class Data>
class DV_DimCentred : public DV_Dimension {
public:
    DV_DimCentred(DV_EntityContainer* parent, const DV_DimensionData& d, const Data& ed)
        : DV_Dimension(parent, d), edata(ed) {}
    DV_DimCentred(const DV_DimCentred& other) = default;
    ~DV_DimCentred() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV_Entity* clone() const override {
        // The cast copies the whole Derived object, not only this base; the copy then gets a new
        // id and its own child copies.
        auto* c = new Derived(static_cast<const Derived&>(*this));
        c->initId();
        c->replaceChildrenWithCopies();
        return c;
    }
    DV_VectorSolutions referencePoints() const override {
        // The grips are the second definition point, the first definition point and the text
        // middle, in that order.
        return {edata.definitionPoint, data.definitionPoint, data.middleOfText};
    }
    void move(const DV_Vector& offset) override {
        DV_Dimension::move(offset);
        dimutil::moveValid(edata.definitionPoint, offset);
        update();
    }
    void shear(const DV_Vector& base, double angleX, double angleY) override {
        DV_Dimension::shear(base, angleX, angleY);
        dimutil::shearValid(edata.definitionPoint, base, angleX, angleY);
        update();
    }
    void rotate(const DV_Vector& center, double angle) override {
        DV_Dimension::rotate(center, angle);
        dimutil::rotateValid(edata.definitionPoint, center, angle);
        update();
    }
    void scale(const DV_Vector& center, const DV_Vector& factor) override {
        DV_Dimension::scale(center, factor);
        dimutil::scaleValid(edata.definitionPoint, center, factor);
        // Only the x factor scales the leader, so under a non-uniform scale the leader follows x
        // alone.
        edata.leader *= factor.x;
        update();
    }
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override {
        DV_Dimension::mirror(axisPoint1, axisPoint2);
        dimutil::mirrorValid(edata.definitionPoint, axisPoint1, axisPoint2);
        update();
    }

    // ---- dimension slots ----
    // The distance between the two definition points: radius or diameter.
    QString getMeasuredLabel() const override {
        // If either point is invalid, the label shows a length of 0.
        return formatLength(data.definitionPoint.valid && edata.definitionPoint.valid
                                ? data.definitionPoint.distanceTo(edata.definitionPoint)
                                : 0.0);
    }

    const Data& getEData() const { return edata; }
    DV_Vector& getDefinitionPoint2() { return edata.definitionPoint; }
    const DV_Vector& getDefinitionPoint2() const { return edata.definitionPoint; }
    double& getLeader() { return edata.leader; }
    double getLeader() const { return edata.leader; }

protected:
    Data edata;
};
