#pragma once
// Screw pattern: a flat spiral between an inner and an outer radius, with rings at both ends,
// rebuilt from one record as a single point list (one part of one combined entity), so the
// laser marks it in one stroke.

#include <vector>

#include "engine/entities/dv_entitycontainer.h"

struct DV_ScrewData {
    DV_ScrewData() = default;
    DV_ScrewData(double innerRadius, double pitchIncrement, double minPitch, int resolution,
                 const DV_Vector& outerRadius, bool connect)
        : innerRadius(innerRadius), pitchIncrement(pitchIncrement), minPitch(minPitch),
          resolution(resolution), outerRadius(outerRadius), connect(connect) {}

    double innerRadius = 4.51;
    double pitchIncrement = 0.0; // relative change of the pitch per turn; its sign picks the direction
    double minPitch = 0.07;
    int resolution = 200;        // points per turn
    DV_Vector outerRadius{5.0, 5.0}; // along x and along y
    bool connect = false;        // wind back in after winding out

    bool operator==(const DV_ScrewData& o) const;
    bool operator!=(const DV_ScrewData& o) const { return !(*this == o); }
};

class DV_Screw : public DV_EntityContainer {
public:
    // Caps that keep a damaged record from hanging or exhausting the program: the path never
    // holds more than maxPoints points and a turn never more than maxResolution.
    static constexpr std::size_t maxPoints = DV_Entity::maxSamplePoints;
    static constexpr int maxResolution = 100000;

    explicit DV_Screw(DV_EntityContainer* parent = nullptr);
    DV_Screw(const DV_Screw& other) = default;
    ~DV_Screw() override;

    const DV_ScrewData& data() const { return m_data; }
    void setData(const DV_ScrewData& d);

    // The path of a record in the local frame (before the accumulated transform).
    static std::vector<DV_Vector> path(const DV_ScrewData& d);
    // The pitches of one spiral, in the order they are wound.
    static std::vector<double> pitches(const DV_ScrewData& d, bool outwards);

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityScrew; }
    void update() override;

private:
    DV_ScrewData m_data;
};
