/*
 * Expands an insert into copies of its block's entities laid out on a cols x rows grid, each moved
 * to the insertion point, rotated and scaled, with by-block pen parts taken from the insert.
 * Expansion is guarded per thread: a stack of the blocks being copied refuses self-insertion and
 * excessive nesting, and a running count caps the children made by one outermost update against
 * generationLimit. The block comes from a cached pointer, an explicit block source or the
 * drawing's block list, in that order. Transforms change the insert data and the children together
 * so a later update reproduces them, and makeOwnBlock undoes update's transforms to copy the
 * current children into a fresh block.
 */
#include "engine/entities/dv_insert.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

namespace {

// A scale factor this small collapses the block and makes the cell step divide by ~0.
constexpr double kMinScale = DV_Tolerance::Coarse;

// Blocks whose content is being copied right now, outermost first. A block met again is
// one that inserts itself (directly or through other blocks): expanding it would never end.
thread_local std::vector<const DV_Block*> t_expanding;

// Children generated so far by the outermost update running on this thread.
thread_local double t_generated = 0.0;

// The next name makeOwnBlock tries; starts again with every program run.
long long g_ownBlockCounter = 20260130;

// Pushes on construction and pops on destruction, so the stack unwinds on every exit from update;
// copying is deleted so no entry is ever popped twice.
class ExpansionGuard {
public:
    explicit ExpansionGuard(const DV_Block* b) { t_expanding.push_back(b); }
    ~ExpansionGuard() { t_expanding.pop_back(); }
    ExpansionGuard(const ExpansionGuard&) = delete;
    ExpansionGuard& operator=(const ExpansionGuard&) = delete;
};

// Compares pointers only; update never pushes past maxNestingDepth, so a linear search stays
// short.
bool isExpanding(const DV_Block* b) {
    for (const DV_Block* x : t_expanding)
        if (x == b)
            return true;
    return false;
}

// Only pure black carrying the by-block flag counts; a flagged colour with any non-zero channel is
// kept as it is.
bool isByBlockColour(const DV_Color& c) {
    return c.red() == 0 && c.green() == 0 && c.blue() == 0 && c.getFlags() == DV2::FlagByBlock;
}

} // namespace

// Writes only the block name, converted to Latin-1.
std::ostream& operator<<(std::ostream& os, const DV_InsertData& d) {
    os << "(" << d.name.toLatin1().constData() << ")";
    return os;
}

// Writes the insert's name, then the container part with its children.
std::ostream& operator<<(std::ostream& os, const DV_Insert& i) {
    os << " Insert: " << i.getData() << "\n";
    os << static_cast<const DV_EntityContainer&>(i);
    return os;
}

// One builder shared by every insert; offset calls it only when it is set.
DV_Insert::SegmentOutlineBuilder& DV_Insert::segmentOutlineBuilder() {
    static SegmentOutlineBuilder builder;
    return builder;
}

// Returned by reference so the cap can be changed at run time for every insert; it starts at
// maxGeneratedChildren.
double& DV_Insert::generationLimit() {
    static double limit = maxGeneratedChildren;
    return limit;
}

DV_Insert::DV_Insert(DV_EntityContainer* parent, const DV_InsertData& data)
    : DV_EntityContainer(parent, true), m_data(data) {
    // -1: the children carry the laser pens; held as 255 in the 8-bit field.
    m_penIndex = -1;
}

DV_Insert::~DV_Insert() = default;

void DV_Insert::setBlockName(const QString& name) {
    m_data.name = name;
    update();
}

// Order: cached block, then the explicit block source, then the drawing's block list; null when
// none of them gives one.
DV_Block* DV_Insert::lookUpBlock() const {
    if (m_block)
        return m_block;
    if (m_data.blockSource)
        return m_data.blockSource->find(m_data.name);
    DV_Graphic* g = getGraphic();
    if (g && g->getBlockList())
        return g->getBlockList()->find(m_data.name);
    return nullptr;
}

DV_Block* DV_Insert::getBlockForInsert() const {
    // A null result is recorded too, so the next call looks up again.
    m_block = lookUpBlock();
    return m_block;
}

bool DV_Insert::isVisible() const {
    // Lookup without recording: visibility is asked from drawing and marking code alike.
    const DV_Block* b = lookUpBlock();
    if (b && b->isFrozen())
        return false;
    return DV_Entity::isVisible();
}

void DV_Insert::update() {
    DV_DEBUG::instance()->printDebug("DV_Insert::update: name: %s", m_data.name.toLatin1().constData());
    // With updates disabled nothing is rebuilt; clones are kept disabled this way while update
    // sets them up.
    if (!m_updateEnabled)
        return;
    DV_Block* block = getBlockForInsert();
    if (!block)
        return;
    const DV_Vector& sc = m_data.scaleFactor;
    // Scales under kMinScale in x or y are refused before the spacing is divided by them below.
    if (std::fabs(sc.x) < kMinScale || std::fabs(sc.y) < kMinScale) {
        DV_DEBUG::instance()->printDebug("DV_Insert::update: scale factor is 0");
        return;
    }
    if (!std::isfinite(sc.x) || !std::isfinite(sc.y)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Insert::update: scale factor of %s is not a number",
                                    m_data.name.toLatin1().constData());
        return;
    }
    if (isUndone())
        return;
    // The block is already on this thread's stack, so it was reached again through its own
    // content.
    if (isExpanding(block)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Insert::update: block %s inserts itself; not expanded",
                                    m_data.name.toLatin1().constData());
        return;
    }
    if (t_expanding.size() >= std::size_t(maxNestingDepth)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Insert::update: block %s nested too deep; not expanded",
                                    m_data.name.toLatin1().constData());
        return;
    }
    // Non-positive counts become 0; the insert is then cleared and gets no children.
    const int cols = m_data.cols > 0 ? m_data.cols : 0;
    const int rows = m_data.rows > 0 ? m_data.rows : 0;
    // Taken by value before the loop, which iterates this copy.
    const EntityList snapshot = block->getEntityList();
    // Only the outermost update on a thread restarts the count; nested updates add to it.
    if (t_expanding.empty())
        t_generated = 0.0;
    // Ten entities on a 4 x 5 grid plan 200 children; nested inserts among them add their own
    // counts when moveReferencePoint calls their update inside this loop.
    const double planned = double(snapshot.size()) * cols * rows;
    if (t_generated + planned > generationLimit()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Insert::update: %d x %d copies of block %s are too many", cols, rows,
                                    m_data.name.toLatin1().constData());
        return;
    }
    t_generated += planned;

    // Pushed only once every check has passed and before the old children are cleared.
    ExpansionGuard guard(block);
    clear();

    // Visibility, selection and the resolved pen are read once and passed to every copy.
    const bool visible = getFlag(DV2::FlagVisible);
    const bool selected = isSelected();
    const DV_Pen resolved = getPen(true);
    const DV_Vector base = block->getBasePoint();
    for (const DV_Entity* e : snapshot) {
        if (!e)
            continue;
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r) {
                DV_Entity* n = e->clone();
                n->DV_Entity::setName(e->getName());
                // Updates stay off while the copy is set up and come back on before the
                // transforms.
                n->setUpdateEnabled(false);
                n->setParentPointer(this);

                if (visible)
                    n->setFlag(DV2::FlagVisible);
                else
                    n->delFlag(DV2::FlagVisible);
                if (selected)
                    n->setFlag(DV2::FlagSelected);
                else
                    n->delFlag(DV2::FlagSelected);

                // Only the by-block parts of the child's own pen are replaced; an explicit colour,
                // width or line type stays.
                DV_Pen pen = n->getPen(false);
                if (isByBlockColour(pen.getColor()))
                    pen.setColor(resolved.getColor());
                if (pen.getWidth() == DV2::WidthByBlock)
                    pen.setWidth(resolved.getWidth());
                if (pen.getLineType() == DV2::LineByBlock)
                    pen.setLineType(resolved.getLineType());
                n->setPen(pen);

                n->setUpdateEnabled(true);

                // Spacing is divided by the scale: spacing.x 10, sc.x 2 and column 3 give 15; the
                // copy is then rotated and scaled about this same point.
                const DV_Vector o = m_data.insertionPoint - base +
                                    DV_Vector(m_data.spacing.x / sc.x * c, m_data.spacing.y / sc.y * r);
                n->move(o);
                n->rotate(o, m_data.angle);
                n->scale(o, sc);
                // Applies the reference move recorded by moveReferencePoint to every fresh copy.
                n->moveReferencePoint(m_movedRef, m_movedOffset);
                addEntity(n);
            }
        }
    }
    computeBounds();
}

void DV_Insert::makeOwnBlock() {
    DV_Block* old = getBlockForInsert();
    DV_Graphic* g = getGraphic();
    if (!old || !g)
        return;

    // Skip numbers already taken: the list would refuse (and delete) a block of a taken name.
    QString name;
    do {
        name = QString::number(g_ownBlockCounter++);
    } while (g->findBlock(name));

    // The new block keeps the old base point, so o equals update's offset for cell (0, 0).
    auto* own = new DV_Block(g, DV_BlockData(name, old->getBasePoint(), false));
    const DV_Vector o = m_data.insertionPoint - own->getBasePoint();
    const DV_Vector sc = m_data.scaleFactor;
    // Near-zero scales are not undone, which avoids dividing by them.
    const bool invertible = std::fabs(sc.x) >= kMinScale && std::fabs(sc.y) >= kMinScale;
    for (const DV_Entity* child : getEntityList()) {
        DV_Entity* copy = child->clone();
        // Undo update() exactly: it moved by o, then rotated and scaled about o.
        copy->move(-o);
        if (invertible)
            copy->scale(DV_Vector(0.0, 0.0), DV_Vector(1.0 / sc.x, 1.0 / sc.y));
        copy->rotate(DV_Vector(0.0, 0.0), -m_data.angle);
        if (m_movedRef.valid)
            copy->moveReferencePoint(-m_movedRef, m_movedOffset);
        copy->setParent(own);
        own->addEntity(copy);
    }

    // Read before addBlock: a list that owns its blocks disposes of a refused one, otherwise it is
    // deleted here.
    const bool listOwns = g->getBlockList() && g->getBlockList()->isOwner();
    if (!g->addBlock(own, true)) {
        if (!listOwns)
            delete own;
        // The cache is cleared on failure and the name is left unchanged, so the next lookup finds
        // the old block by name.
        m_block = nullptr;
        return;
    }
    m_block = own;
    m_data.name = name;
    // The grid's cells are all in the new block now; repeating it again would multiply them.
    m_data.cols = 1;
    m_data.rows = 1;
}

// The copy gets its own id and copies of the children instead of sharing them with this insert.
DV_Entity* DV_Insert::clone() const {
    auto* c = new DV_Insert(*this);
    c->initId();
    c->replaceChildrenWithCopies();
    return c;
}

void DV_Insert::setParent(DV_EntityContainer* parent) {
    DV_Block* block = getBlockForInsert();
    // The cache is dropped so the block is looked up afresh in the new drawing unless the copy
    // below succeeds.
    m_block = nullptr;
    DV_Graphic* g = parent ? parent->getGraphic() : nullptr;
    // A drawing that already lists a block of this name (a cloned drawing has its own copy)
    // would refuse the copy anyway: the next lookup finds its block.
    if (block && g && !m_data.blockSource && !g->containsBlock(block) && !g->findBlock(block->getName())) {
        // Moving into another drawing: bring the block along.
        auto* copy = static_cast<DV_Block*>(block->clone());
        copy->setParent(g);
        const bool listOwns = g->getBlockList() && g->getBlockList()->isOwner();
        if (g->addBlock(copy, true)) {
            m_block = copy;
        } else if (!listOwns) {
            delete copy;
        }
    }
    DV_Entity::setParent(parent);
}

// The insertion point is the only reference point.
DV_VectorSolutions DV_Insert::referencePoints() const {
    return DV_VectorSolutions({m_data.insertionPoint});
}

DV_Vector DV_Insert::closestReferencePoint(const DV_Vector& coord, double* dist) const {
    return referencePoints().getClosest(coord, dist);
}

bool DV_Insert::offset(const DV_Vector&, double distance) {
    bool metPolyline = false;
    const EntityList snapshot = m_entities;
    for (DV_Entity* e : snapshot) {
        // Only a leading run of polylines is offset; the first entity of another type ends the
        // loop.
        if (e->entityType() != DV2::EntityPolyline)
            break;
        metPolyline = true;
        const auto* polyline = dynamic_cast<const DV_Polyline*>(e);
        DV_Vector toward(false);
        // A hole gets a fixed point as its direction and any other polyline gets its own inside
        // point.
        if (polyline)
            toward = polyline->isHoleIn(this) ? DV_Vector(-999999.0, -999999.0)
                                              : polyline->getInsidePoint();
        e->offset(toward, distance);
    }
    const SegmentOutlineBuilder& build = segmentOutlineBuilder();
    // Once any polyline was offset and a builder is set, the children are replaced by line
    // segments the builder makes.
    if (metPolyline && build) {
        const std::vector<Segment> segments = build(this, distance);
        clear();
        for (const Segment& s : segments)
            addEntity(new DV_Line(this, s.first, s.second));
    }
    // Success is reported whether or not anything changed.
    return true;
}

void DV_Insert::move(const DV_Vector& offset) {
    // The insertion point moves with the children, so a later update places them in the same spot.
    m_data.insertionPoint.move(offset);
    DV_EntityContainer::move(offset);
    computeBounds();
}

void DV_Insert::rotate(const DV_Vector& center, double angle) {
    // Angles below the length tolerance are ignored; otherwise the insertion point, stored angle
    // and children all turn together.
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    m_data.insertionPoint.rotate(center, angle);
    m_data.angle = DV_Math::correctAngle(angle + m_data.angle);
    DV_EntityContainer::rotate(center, angle);
    computeBounds();
}

void DV_Insert::scale(const DV_Vector& center, const DV_Vector& factor) {
    m_data.insertionPoint.scale(center, factor);
    // Scale and spacing take the same factor, so update's spacing / scale stays the same: factor 2
    // turns spacing 10 and scale 1 into 20 and 2.
    m_data.scaleFactor.x *= factor.x;
    m_data.scaleFactor.y *= factor.y;
    m_data.spacing.x *= factor.x;
    m_data.spacing.y *= factor.y;
    DV_EntityContainer::scale(center, factor);
    computeBounds();
}

void DV_Insert::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    // Without an axis the children stay put; turning the angle alone would break the
    // next update.
    if (axisPoint1.squaredTo(axisPoint2) < DV_Tolerance::Squared)
        return;
    m_data.insertionPoint.mirror(axisPoint1, axisPoint2);
    // Angle 0 mirrored across the y axis gives u at pi, so the new angle stays 0 and the negated x
    // scale below does the flip.
    DV_Vector u(m_data.angle);
    u.mirror(DV_Vector(0.0, 0.0), axisPoint2 - axisPoint1);
    m_data.angle = DV_Math::correctAngle(u.angle() - DV_Math::Pi);
    m_data.scaleFactor.x = -m_data.scaleFactor.x;
    DV_EntityContainer::mirror(axisPoint1, axisPoint2);
    computeBounds();
}

void DV_Insert::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    // Recorded so every later update reapplies the move, then the children are rebuilt at once.
    m_movedRef = ref;
    m_movedOffset = offset;
    update();
}
