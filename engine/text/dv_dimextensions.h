/*
 * Base for dimensions measured between two extension points. It keeps those points in a Data
 * record beside the common dimension data and carries them through move, shear and scale, calling
 * update after each change so the drawing is rebuilt from the new points. Derived names the
 * concrete class, so clone copies the object as that class. Data must have extensionPoint1 and
 * extensionPoint2. Rotation and mirroring are left to the derived class, which gets helpers for
 * the two points.
 */
#pragma once
// What the aligned and linear dimensions have in common: two extension points, measured
// between and carried along by every transformation.

#include "engine/text/dv_dimension.h"
#include "engine/text/dv_dimension_util.h"

template <class Derived, class Data>
class DV_DimExtensions : public DV_Dimension {
public:
    DV_DimExtensions(DV_EntityContainer* parent, const DV_DimensionData& d, const Data& ed)
        : DV_Dimension(parent, d), edata(ed) {}
    DV_DimExtensions(const DV_DimExtensions& other) = default;
    ~DV_DimExtensions() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV_Entity* clone() const override {
        // The copy is made as Derived so the derived class's own fields come along. The defaulted
        // copy constructor brings the id and children across as they are, so both are renewed
        // before the copy is returned.
        auto* c = new Derived(static_cast<const Derived&>(*this));
        c->initId();
        c->replaceChildrenWithCopies();
        return c;
    }
    // Only the extension points are tested: a window holding just the definition point or the text
    // does not count.
    bool hasEndpointInWindow(const DV_Vector& c1, const DV_Vector& c2) const override {
        return edata.extensionPoint1.isInWindow(c1, c2) || edata.extensionPoint2.isInWindow(c1, c2);
    }
    // Four handles in this order: both extension points, the definition point and the text middle.
    // The derived moveReferencePoint matches a dragged handle against these same points.
    DV_VectorSolutions referencePoints() const override {
        return {edata.extensionPoint1, edata.extensionPoint2, data.definitionPoint, data.middleOfText};
    }
    void move(const DV_Vector& offset) override {
        // The base moves the common points first and update runs last, so the drawing is rebuilt
        // only once every point has moved. Calling it earlier would draw moved and unmoved points
        // together.
        DV_Dimension::move(offset);
        edata.extensionPoint1.move(offset);
        edata.extensionPoint2.move(offset);
        update();
    }
    void shear(const DV_Vector& base, double angleX, double angleY) override {
        DV_Dimension::shear(base, angleX, angleY);
        edata.extensionPoint1.shear(base, angleX, angleY);
        edata.extensionPoint2.shear(base, angleX, angleY);
        update();
    }
    void scale(const DV_Vector& center, const DV_Vector& factor) override {
        DV_Dimension::scale(center, factor);
        dimutil::scaleValid(edata.extensionPoint1, center, factor);
        dimutil::scaleValid(edata.extensionPoint2, center, factor);
        update();
    }

    const Data& getEData() const { return edata; }
    DV_Vector& getExtensionPoint1() { return edata.extensionPoint1; }
    DV_Vector& getExtensionPoint2() { return edata.extensionPoint2; }
    const DV_Vector& getExtensionPoint1() const { return edata.extensionPoint1; }
    const DV_Vector& getExtensionPoint2() const { return edata.extensionPoint2; }

protected:
    // Turns or mirrors both extension points, leaving invalid ones alone.
    void rotateExtensionPoints(const DV_Vector& center, double angle) {
        dimutil::rotateValid(edata.extensionPoint1, center, angle);
        dimutil::rotateValid(edata.extensionPoint2, center, angle);
    }
    void mirrorExtensionPoints(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
        dimutil::mirrorValid(edata.extensionPoint1, axisPoint1, axisPoint2);
        dimutil::mirrorValid(edata.extensionPoint2, axisPoint1, axisPoint2);
    }

    Data edata;
};
