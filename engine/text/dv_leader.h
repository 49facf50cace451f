#pragma once
// Leader: the pointer line of an annotation, a chain of straight segments with an
// optional arrow head at its first vertex. The segments are fed one vertex at a time; the
// arrow is generated and rebuilt by update().

#include <iosfwd>

#include "engine/entities/dv_entitycontainer.h"

class DV_Line;

class DV_LeaderData {
public:
    DV_LeaderData() = default;
    explicit DV_LeaderData(bool arrowHead) : arrowHead(arrowHead) {}

    bool arrowHead = true;
};

std::ostream& operator<<(std::ostream& os, const DV_LeaderData& d);

class DV_Leader : public DV_EntityContainer {
public:
    // Without a record the leader draws an arrow head, as the drawing tool's default does.
    explicit DV_Leader(DV_EntityContainer* parent);
    DV_Leader(DV_EntityContainer* parent, const DV_LeaderData& d);
    DV_Leader(const DV_Leader& other) = default;
    ~DV_Leader() override = default;

    // ---- entity slots ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityLeader; }
    // Removes the old arrow and, with an arrow head and a first segment, builds it again.
    void update() override;
    // Children are generated: any other entity is refused with a warning and deleted.
    void addEntity(DV_Entity* entity) override;

    // The first vertex only starts the chain (null); each further one adds and returns a
    // segment from the previous vertex.
    DV_Line* addVertex(const DV_Vector& v);

    DV_LeaderData getData() const { return DV_LeaderData(arrowHead); }
    bool hasArrowHead() const { return arrowHead; }
    void setArrowHead(bool on) { arrowHead = on; }
    bool isEmptyChain() const { return empty; }

private:
    bool arrowHead = true;
    bool empty = true;
    DV_Vector previousVertex;
};

std::ostream& operator<<(std::ostream& os, const DV_Leader& l);
