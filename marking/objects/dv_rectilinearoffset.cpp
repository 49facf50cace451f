/*
 * Offsets a set of straight strokes by a distance d and is installed as the segment outline
 * builder of inserts. offsetSegments gathers the strokes into a graph of shared vertices and
 * edges, in the frame of an enclosing text when there is one. It then runs three steps in a fixed
 * order: classify records, for each vertex, an edge and a slope factor in four directions;
 * chooseSides sets side flags from overlapping parallels; moveVertices shifts each vertex along
 * its flat and steep edges. The result is one segment per stroke, in input order, turned back into
 * place.
 */
#include "marking/objects/dv_rectilinearoffset.h"

#include <cmath>

#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_entitycontainer.h"

namespace {

// Depth-first, every atomic leaf below the container (containers of every kind opened).
void collectLeaves(const DV_EntityContainer* c, std::vector<const DV_Entity*>& out) {
    // Null entries are skipped; leaves come out in list order, each container's leaves taking its
    // place.
    for (const DV_Entity* e : c->getEntityList()) {
        if (!e)
            continue;
        if (e->isContainer())
            collectLeaves(static_cast<const DV_EntityContainer*>(e), out);
        else
            out.push_back(e);
    }
}

// Values closer than DV_Tolerance::Length count as one key, so under KeyLess a stroke at 5 and one
// at 5 plus half the tolerance share a group.
bool sameKey(double a, double b) {
    return std::fabs(a - b) < DV_Tolerance::Length;
}

} // namespace

bool DV_RectilinearOffset::KeyLess::operator()(double a, double b) const {
    return a < b && !sameKey(a, b);
}

std::vector<DV_RectilinearOffset::Segment> DV_RectilinearOffset::offsetSegments(const DV_Entity* entity,
                                                                                double distance) {
    std::vector<Segment> out;
    if (!entity)
        return out;
    // The leaf count sizes the buffers: at most two new vertices and one edge per leaf.
    DV_RectilinearOffset run(distance);
    const std::size_t leaves = entity->countDeep();
    run.vertices.reserve(2 * leaves);
    run.edges.reserve(leaves);

    DV_Vector centre(0.0, 0.0);
    double angle = 0.0;
    const bool container = entity->isContainer();
    // A lone entity becomes one edge in drawing coordinates, with no rotation.
    if (!container) {
        run.addEdge(entity->startPoint(), entity->endPoint());
    } else {
        const auto* c = static_cast<const DV_EntityContainer*>(entity);
        centre = entity->centerPoint();
        // The frame is that of the text holding the strokes, when there is one.
        const DV_EntityContainer* frame = c;
        // The search starts at the entity itself, so a text passed in directly is its own frame.
        for (const DV_Entity* p = entity; p; p = p->getParent()) {
            if (p->entityType() == DV2::EntityMText) {
                frame = static_cast<const DV_EntityContainer*>(p);
                break;
            }
        }
        angle = frame->getTransformAngle();
        std::vector<const DV_Entity*> all;
        collectLeaves(c, all);
        for (const DV_Entity* e : all) {
            DV_Vector s = e->startPoint();
            DV_Vector t = e->endPoint();
            // Endpoints are turned by -angle about the container's centre, so flat and steep are
            // judged in the frame's own axes.
            s.rotate(centre, -angle);
            t.rotate(centre, -angle);
            run.addEdge(s, t);
        }
    }
    // The order matters: sides need the groups built by classify, and moving needs both the links
    // and the sides.
    run.classify();
    run.chooseSides(run.flat);
    run.chooseSides(run.steep);
    run.moveVertices();

    out.reserve(run.edges.size());
    for (const Edge& e : run.edges) {
        DV_Vector s = run.vertices[e.a].pos;
        DV_Vector t = run.vertices[e.b].pos;
        if (container) {
            // Only container results were rotated, so only they are turned back.
            s.rotate(centre, angle);
            t.rotate(centre, angle);
        }
        out.emplace_back(s, t);
    }
    return out;
}

int DV_RectilinearOffset::vertexOf(const DV_Vector& p) {
    // An exact repeat of a position reuses its vertex; this is how strokes meeting at a point
    // share one vertex.
    auto it = positions.find(p);
    if (it != positions.end())
        return it->second;
    const int index = int(positions.size());
    positions.emplace(p, index);
    if (int(vertices.size()) <= index)
        vertices.resize(index + 1);
    vertices[index].pos = p;
    return index;
}

void DV_RectilinearOffset::addEdge(const DV_Vector& s, const DV_Vector& e) {
    Edge edge;
    edge.a = vertexOf(s);
    edge.b = vertexOf(e);
    edges.push_back(edge);
}

void DV_RectilinearOffset::classify() {
    vertices.resize(positions.size());
    for (int i = 0; i < int(edges.size()); ++i) {
        Vertex& A = vertices[edges[i].a];
        Vertex& B = vertices[edges[i].b];
        const DV_Vector a = A.pos;
        const DV_Vector b = B.pos;
        // Steep means |dy| > |dx|, so a 45-degree edge counts as flat. Example: a = (0, 0), b =
        // (1, 10) is steep with s = 0.7 · 1 / (0 − 10) = −0.07, added to A's Up factor and
        // subtracted from B's Down factor; its span 0..10 joins the group keyed by x = 0.
        if (std::fabs(b.y - a.y) > std::fabs(b.x - a.x)) {
            const double s = sameKey(a.y, b.y) ? 0.0 : 0.7 * (b.x - a.x) / (a.y - b.y);
            Span span{i, 0.0, 0.0};
            if (a.y > b.y) {
                // Each direction holds one edge index; a later edge in the same direction replaces
                // the link, while the factors keep adding up.
                A.link[Down] = i;
                A.factor[Down] += s;
                B.link[Up] = i;
                B.factor[Up] -= s;
                span.low = b.y;
                span.high = a.y;
            } else {
                A.link[Up] = i;
                A.factor[Up] += s;
                B.link[Down] = i;
                B.factor[Down] -= s;
                span.low = a.y;
                span.high = b.y;
            }
            steep[a.x].push_back(span);
        } else {
            const double s = sameKey(a.x, b.x) ? 0.0 : 0.7 * (b.y - a.y) / (a.x - b.x);
            Span span{i, 0.0, 0.0};
            if (a.x > b.x) {
                A.link[Left] = i;
                A.factor[Left] += s;
                B.link[Right] = i;
                B.factor[Right] -= s;
                span.low = b.x;
                span.high = a.x;
            } else {
                A.link[Right] = i;
                A.factor[Right] -= s;
                B.link[Left] = i;
                B.factor[Left] += s;
                span.low = a.x;
                span.high = b.x;
            }
            // Flat spans are grouped by the first endpoint's y and measured along x.
            flat[a.y].push_back(span);
        }
    }
}

void DV_RectilinearOffset::chooseSides(const Groups& groups) {
    std::vector<const std::vector<Span>*> order;
    for (const auto& g : groups)
        order.push_back(&g.second);
    // Of two parallel strokes overlapping over more than 40 % of the later one, the later
    // one takes the opposite side; the flags so alternate across nested outlines.
    for (std::size_t gi = 1; gi < order.size(); ++gi) {
        // Spans of the first group are never compared and keep their initial side; m is 40 % of
        // this span's length.
        for (const Span& p : *order[gi]) {
            const double m = 0.4 * (p.high - p.low);
            bool found = false;
            // The nearest earlier group is searched first, and the first match decides. With p =
            // [0, 10] and m = 4, q = [2, 12] flips p (gaps 12 and 8), while q = [8, 20] does not
            // (gap 2).
            for (std::size_t back = gi; back-- > 0 && !found;) {
                for (const Span& q : *order[back]) {
                    const bool overlap =
                        p.low < q.high - DV_Tolerance::Length && p.high > q.low + DV_Tolerance::Length;
                    if (overlap && std::fabs(p.low - q.high) > m && std::fabs(p.high - q.low) > m) {
                        edges[p.edge].side = !edges[q.edge].side;
                        found = true;
                        break;
                    }
                }
            }
        }
    }
}

// Returns the first edge found in the two directions, tried in the given order, and clears that
// link so the edge is used once at this vertex; -1 if neither is set.
int DV_RectilinearOffset::takeLink(int v, Link first, Link second) {
    Vertex& x = vertices[v];
    for (Link l : {first, second}) {
        if (x.link[l] >= 0) {
            const int e = x.link[l];
            x.link[l] = -1;
            return e;
        }
    }
    return -1;
}

bool DV_RectilinearOffset::moveFlatFirst(int v) {
    const int e1 = takeLink(v, Right, Left);
    if (e1 < 0)
        return false;
    // The flat edge's side gives the sign of the shift; the y move uses the Right factor for +d
    // and the Left factor for −d, whichever link was taken.
    const double delta = edges[e1].side ? d : -d;
    vertices[v].pos.y += delta * vertices[v].factor[delta > 0 ? Right : Left];
    const bool side = edges[e1].side;
    // The flat edge's side also picks which vertical link is tried first. Without a vertical link,
    // false is returned, but the y shift already made stays.
    const int e2 = takeLink(v, side ? Up : Down, side ? Down : Up);
    if (e2 < 0)
        return false;
    const double delta2 = edges[e2].side ? d : -d;
    vertices[v].pos.x += delta2 * vertices[v].factor[delta2 > 0 ? Up : Down];
    return true;
}

bool DV_RectilinearOffset::moveSteepFirst(int v) {
    // This mirrors moveFlatFirst: x moves first by a vertical edge, then y by a horizontal one
    // chosen through that edge's side.
    const int e1 = takeLink(v, Up, Down);
    if (e1 < 0)
        return false;
    const double delta = edges[e1].side ? d : -d;
    vertices[v].pos.x += delta * vertices[v].factor[delta > 0 ? Up : Down];
    const bool side = edges[e1].side;
    const int e2 = takeLink(v, side ? Right : Left, side ? Left : Right);
    if (e2 < 0)
        return false;
    const double delta2 = edges[e2].side ? d : -d;
    vertices[v].pos.y += delta2 * vertices[v].factor[delta2 > 0 ? Right : Left];
    return true;
}

void DV_RectilinearOffset::split(int v, const DV_Vector& at) {
    // The new vertex takes every remaining link and starts at the given position; the old vertex
    // loses those links and keeps its moved position.
    Vertex n;
    n.pos = at;
    for (int l = 0; l < 4; ++l)
        n.link[l] = vertices[v].link[l];
    const int ni = int(vertices.size());
    for (int l = 0; l < 4; ++l) {
        const int e = n.link[l];
        if (e < 0)
            continue;
        // Edges are rewired to the new index before the vertex exists in the list; the push_back
        // below makes ni valid.
        if (edges[e].a == v)
            edges[e].a = ni;
        if (edges[e].b == v)
            edges[e].b = ni;
        vertices[v].link[l] = -1;
    }
    vertices.push_back(n);
}

void DV_RectilinearOffset::moveVertices() {
    // Vertices made by splitting are appended and visited too.
    for (int v = 0; v < int(vertices.size()); ++v) {
        const DV_Vector p = vertices[v].pos;
        // A vertex that still has links after one flat and one steep edge is where more strokes
        // meet; the rest of its links split off at its original position and are shifted steep
        // first.
        if (moveFlatFirst(v) && vertices[v].hasLink()) {
            split(v, p);
            moveSteepFirst(int(vertices.size()) - 1);
        }
    }
}
