#pragma once
// Small concrete entities for testing the entity base and the container without the real
// line/arc/document classes: a segment (answers any type number), a circle and a typed
// container.

#include <cmath>
#include <memory>

#include "engine/entities/dv_atomicentity.h"
#include "engine/entities/dv_entitycontainer.h"

class TestSeg : public DV_AtomicEntity {
public:
    TestSeg(DV_EntityContainer* parent, DV_Vector a, DV_Vector b,
            DV2::EntityType type = DV2::EntityLine)
        : DV_AtomicEntity(parent), a(a), b(b), type(type) {
        computeBounds();
    }
    DV_Entity* clone() const override {
        auto* c = new TestSeg(*this);
        c->initId();
        return c;
    }
    DV2::EntityType entityType() const override { return type; }
    DV_Vector startPoint() const override { return a; }
    DV_Vector endPoint() const override { return b; }
    double length() const override { return a.distanceTo(b); }
    void setStartPoint(const DV_Vector& p) override { a = p; computeBounds(); }
    void setEndPoint(const DV_Vector& p) override { b = p; computeBounds(); }
    DV_VectorSolutions referencePoints() const override { return {a, b}; }
    DV_Vector closestEndpoint(const DV_Vector& c, double* dist) const override {
        return DV_VectorSolutions({a, b}).getClosest(c, dist);
    }
    DV_Vector getNearestPointOnEntity(const DV_Vector& c, bool, double* dist,
                                      DV_Entity** e) const override {
        const DV_Vector d = b - a;
        const double l2 = d.dotP(d);
        double t = l2 < 1e-20 ? 0.0 : (c - a).dotP(d) / l2;
        t = std::max(0.0, std::min(1.0, t));
        const DV_Vector p = a + d * t;
        if (dist)
            *dist = p.distanceTo(c);
        if (e)
            *e = const_cast<TestSeg*>(this);
        return p;
    }
    DV_Vector getNearestMiddle(const DV_Vector& c, double* dist, int) const override {
        const DV_Vector m = (a + b) / 2.0;
        if (dist)
            *dist = m.distanceTo(c);
        return m;
    }
    DV_Vector getNearestDist(double, const DV_Vector&, double*) const override { return a; }
    void transform(const double* m, const double* o) override {
        a.transform(m, o);
        b.transform(m, o);
        computeBounds();
    }
    void move(const DV_Vector& o) override { a.move(o); b.move(o); computeBounds(); }
    void shear(const DV_Vector& base, double kx, double ky) override {
        a.shear(base, kx, ky);
        b.shear(base, kx, ky);
        computeBounds();
    }
    void rotate(const DV_Vector& c, double ang) override {
        a.rotate(c, ang);
        b.rotate(c, ang);
        computeBounds();
    }
    void scale(const DV_Vector& c, const DV_Vector& f) override {
        a.scale(c, f);
        b.scale(c, f);
        computeBounds();
    }
    void mirror(const DV_Vector& p, const DV_Vector& q) override {
        a.mirror(p, q);
        b.mirror(p, q);
        computeBounds();
    }
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& o) override {
        if (ref == a) a.move(o);
        if (ref == b) b.move(o);
        computeBounds();
    }
    void draw(DV_Painter*, DV_ViewPort*, double&) override { ++drawn; }
    void computeBounds() override {
        m_minV = DV_Vector::minimum(a, b);
        m_maxV = DV_Vector::maximum(a, b);
    }
    // Signed area under the segment (shoelace term), as a line contributes to a loop.
    double areaContribution() const override { return (a.x * b.y - b.x * a.y) / 2.0; }
    DV_VectorSolutions samplePoints(double step, bool) const override {
        DV_VectorSolutions out;
        const std::size_t n = sampleSteps(length(), step);
        if (n == 0)
            return out;
        for (std::size_t i = 0; i <= n; ++i)
            out.push_back(a.lerp(b, double(i) / double(n)));
        return out;
    }
    void reverse() override { std::swap(a, b); }
    void reverseDirection() override { std::swap(a, b); }

    DV_Vector a, b;
    DV2::EntityType type;
    int drawn = 0;
};

class TestCircle : public TestSeg {
public:
    TestCircle(DV_EntityContainer* parent, DV_Vector c, double r)
        : TestSeg(parent, c - DV_Vector(r, r), c + DV_Vector(r, r), DV2::EntityCircle), c(c), r(r) {}
    DV_Entity* clone() const override {
        auto* x = new TestCircle(*this);
        x->initId();
        return x;
    }
    DV_Vector closestCenter(const DV_Vector& p, double* dist) const override {
        if (dist)
            *dist = p.distanceTo(c);
        return c;
    }
    double areaContribution() const override { return M_PI * r * r; }
    double radius() const override { return r; }
    DV_Vector c;
    double r;
};

// A container answering a chosen type number; for documents and drawings it also answers
// the document test and the downcasts (the pointers are only compared in tests).
// As a drawing or document it is only a marker for the lookups up the tree: a new entity
// asks its drawing and document for layer and pen, so none may be made with such a parent.
class TestGroup : public DV_EntityContainer {
public:
    explicit TestGroup(DV_EntityContainer* parent = nullptr, DV2::EntityType type = DV2::EntityContainer,
                       bool owner = true)
        : DV_EntityContainer(parent, owner), type(type) {}
    DV2::EntityType entityType() const override { return type; }
    bool isDocument() const override { return document || type == DV2::EntityGraphic; }
    DV_Document* asDocument() override {
        return isDocument() ? reinterpret_cast<DV_Document*>(this) : nullptr;
    }
    DV_Graphic* asGraphic() override {
        return type == DV2::EntityGraphic ? reinterpret_cast<DV_Graphic*>(this) : nullptr;
    }
    DV2::EntityType type;
    bool document = false;
};

