#pragma once
// Sideways offset of the straight strokes of a drawing made of horizontal and vertical
// strokes (a stroke-font text, a block of lines): closed outlines shrink for a positive
// distance and grow for a negative one, corners following both strokes that meet there.
// Slanted strokes are moved approximately. Inside a multi-line text the strokes are turned
// so that the text's baseline is horizontal, offset, and turned back.

#include <map>
#include <utility>
#include <vector>

#include "engine/base/dv_vector.h"

class DV_Entity;

class DV_RectilinearOffset {
public:
    using Segment = std::pair<DV_Vector, DV_Vector>;

    // One segment per stroke of the entity's atomic leaves, in leaf order. The entity is
    // normally a container; an atomic entity gives its own stroke, offset unturned.
    static std::vector<Segment> offsetSegments(const DV_Entity* entity, double distance);

private:
    enum Link { Down = 0, Up = 1, Left = 2, Right = 3 };
    struct Vertex {
        DV_Vector pos{false};
        int link[4] = {-1, -1, -1, -1};
        double factor[4] = {1.0, 1.0, 1.0, 1.0};
        bool hasLink() const { return link[0] >= 0 || link[1] >= 0 || link[2] >= 0 || link[3] >= 0; }
    };
    struct Edge {
        int a = -1;
        int b = -1;
        bool side = true;
    };
    struct Span {
        int edge;
        double low;
        double high;
    };
    // Group keys equal within 1e-10 share a group; groups in ascending key order.
    struct KeyLess {
        bool operator()(double a, double b) const;
    };
    using Groups = std::map<double, std::vector<Span>, KeyLess>;

    explicit DV_RectilinearOffset(double distance) : d(distance) {}
    void addEdge(const DV_Vector& s, const DV_Vector& e);
    int vertexOf(const DV_Vector& p);
    void classify();
    void chooseSides(const Groups& groups);
    void moveVertices();
    bool moveFlatFirst(int v);
    bool moveSteepFirst(int v);
    // Takes link `first`, else `second`; clears it; -1 when both are empty.
    int takeLink(int v, Link first, Link second);
    void split(int v, const DV_Vector& at);

    double d;
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::map<DV_Vector, int, DV_VectorLess> positions;
    Groups steep;
    Groups flat;
};
