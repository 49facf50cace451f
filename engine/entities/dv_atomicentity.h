#pragma once
// Base of every entity that is one geometric object (line, arc, circle, point, ...), as
// opposed to a container. Gives the single-object defaults and the trim hooks that the
// modification engine calls.

#include "engine/entities/dv_entity.h"

class DV_CircleData;

class DV_AtomicEntity : public DV_Entity {
public:
    static constexpr int Flag4096 = 4096;
    static constexpr int Flag8192 = 8192;

    explicit DV_AtomicEntity(DV_EntityContainer* parent = nullptr);
    DV_AtomicEntity(const DV_AtomicEntity& other) = default;
    DV_AtomicEntity& operator=(const DV_AtomicEntity& other) = default;
    ~DV_AtomicEntity() override = default;

    unsigned count() const override { return 1; }
    unsigned countDeep() const override { return 1; }
    double radius() const override { return 0.0; }
    bool isContainer() const override { return false; }
    bool isAtomic() const override { return true; }
    DV_Vector startPoint() const override;
    DV_Vector endPoint() const override;
    double startDirection() const override { return 0.0; }
    double endDirection() const override { return 0.0; }
    // The nearer of startPoint() and endPoint(); the start wins a tie.
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    bool offset(const DV_Vector& coord, double distance) override;
    void reverseDirection() override {}
    void moveSelectedReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;

    // ---- added by the atomic base, in slot order ----
    virtual void setFlag4096(bool on);
    virtual void setFlag8192(bool on);
    virtual bool touchesCircle(const DV_CircleData& circle) const;
    virtual void setStartPoint(const DV_Vector& point);
    virtual void setEndPoint(const DV_Vector& point);
    virtual void trimStartTo(const DV_Vector& point);
    virtual void trimEndTo(const DV_Vector& point);
    // 0 trim the start, 1 trim the end, anything else leaves the entity alone
    virtual int whichEndToTrim(const DV_Vector& trimCoord, const DV_Vector& trimPoint) const;
    virtual DV_Vector prepareTrim(const DV_Vector& trimCoord, const DV_VectorSolutions& trimSol);
    virtual void reverse();

    bool testFlag4096() const { return getFlag(Flag4096); }
    bool testFlag8192() const { return getFlag(Flag8192); }
};
