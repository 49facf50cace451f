/*
 * Base behaviour shared by every drawing entity: identity, flags, family lookups, bounding box,
 * pen and layer, per-entity variables and a stream dump. Ids come from one process-wide counter.
 * Each initDefaults call takes a fresh id, so the constructor, and later reinitialize() once the
 * derived part exists, both consume one. Document, graphic, block and layer are found by walking
 * the m_parent chain. m_minV and m_maxV form an axis-aligned box that is reset, grown from
 * children and mapped by the *Borders helpers. Most virtual members here only give neutral
 * answers, such as invalid vectors, empty sets or a length of -1, for subclasses to override.
 */
#include "engine/entities/dv_entity.h"

#include <QByteArray>

#include <atomic>
#include <cmath>
#include <ostream>

#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_information.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_leader.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// One process-wide counter; atomic only so that a marking thread building temporary
// entities cannot hand out a duplicate id.
std::atomic<DV_EntityId> g_entityCounter{0};

// The system's default laser pen for new entities without a parent.
constexpr int kDefaultLaserPen = 0;

// Extra room added on every side of the bounding box before closestBoxHandle places its handles.
constexpr double kBoxHandleMargin = 1.0;

// penCount is the exclusive upper bound; out-of-range numbers such as -3 or penCount become 0.
int clampPen(int n) { return (n < 0 || n >= DV_Entity::penCount) ? 0 : n; }

} // namespace

// Reads the counter without consuming it, so another thread creating an entity can hand out this
// id first.
DV_EntityId DV_Entity::peekNextId() { return g_entityCounter.load(); }

DV_Entity::DV_Entity(DV_EntityContainer* parent) {
    // m_parent must be set before initDefaults, which reads it to find the graphic, layer and
    // document.
    m_parent = parent;
    initDefaults(true);
    // The parent's pen index replaces the default pen that initDefaults set.
    if (parent)
        m_penIndex = std::int8_t(clampPen(parent->penIndex()));
}

DV_Entity::DV_Entity(const DV_Entity& other) = default;
DV_Entity& DV_Entity::operator=(const DV_Entity& other) = default;
DV_Entity::~DV_Entity() = default;

void DV_Entity::initDefaults(bool fromParentOnly) {
    resetBounds();
    setFlag(DV2::FlagVisible);
    DV_Entity::setPenIndex(kDefaultLaserPen);
    m_updateEnabled = true;

    // While the base part is being built the entity answers type 0, so only ancestors
    // count; reinitialize() lets the entity itself count.
    const DV_Entity* from = fromParentOnly ? static_cast<const DV_Entity*>(m_parent) : this;
    DV_Graphic* graphic = from ? from->getGraphic() : nullptr;
    m_layer = graphic ? graphic->getActiveLayer() : nullptr;
    if (DV_Document* doc = from ? from->getDocument() : nullptr)
        setPen(doc->getActivePen());

    // fetch_add returns the old value, so the first entity gets id 0. m_entityId starts equal to
    // m_id until assignEntityId replaces it.
    m_id = g_entityCounter.fetch_add(1);
    m_entityId = m_id;
}

void DV_Entity::reinitialize() { initDefaults(false); }

// ---- slots ----

int DV_Entity::undoableKind() const { return 1; }

// Undo and redo both clear the selection; only redo (undone false) triggers update().
void DV_Entity::onUndoStateChanged(bool undone) {
    setSelected(false);
    if (!undone)
        update();
}

void DV_Entity::setName(const QString& name) { m_name = name; }

void DV_Entity::setParent(DV_EntityContainer* parent) { m_parent = parent; }

DV_VectorSolutions DV_Entity::samplePoints(double, bool) const { return {}; }

DV2::EntityType DV_Entity::entityType() const { return DV2::EntityUnknown; }

double DV_Entity::length() const { return -1.0; }

void DV_Entity::setPenIndex(int index) { m_penIndex = std::int8_t(clampPen(index)); }

// A negative stored index reads as pen 0.
int DV_Entity::penIndex() const { return m_penIndex < 0 ? 0 : m_penIndex; }

// On a reset box the +NoDistance and -NoDistance cancel, giving the origin.
DV_Vector DV_Entity::centerPoint() const { return (m_minV + m_maxV) / 2.0; }

double DV_Entity::radius() const { return DV_Tolerance::NoDistance; }

bool DV_Entity::isCurve() const { return false; }
bool DV_Entity::isDocument() const { return false; }

// Locked entities refuse selection and return false; deselecting always succeeds.
bool DV_Entity::setSelected(bool select) {
    if (select) {
        if (isLocked())
            return false;
        setFlag(DV2::FlagSelected);
    } else {
        delFlag(DV2::FlagSelected);
    }
    return true;
}

bool DV_Entity::toggleSelected() { return setSelected(!isSelected()); }

// A hidden or undone entity never reports selected, even with FlagSelected set.
bool DV_Entity::isSelected() const { return isVisible() && getFlag(DV2::FlagSelected); }

bool DV_Entity::testFlag2048() const { return getFlag(Flag2048); }

void DV_Entity::setFlag2048(bool on) {
    if (on)
        setFlag(Flag2048);
    else
        delFlag(Flag2048);
}

bool DV_Entity::hasEndpointInWindow(const DV_Vector&, const DV_Vector&) const { return false; }

// Needs its own visible flag and no undone flag on itself or any ancestor.
bool DV_Entity::isVisible() const { return getFlag(DV2::FlagVisible) && !isUndone(); }

void DV_Entity::setVisible(bool visible) {
    if (visible)
        setFlag(DV2::FlagVisible);
    else
        delFlag(DV2::FlagVisible);
}

void DV_Entity::setHighlighted(bool on) {
    if (on)
        setFlag(DV2::FlagHighlighted);
    else
        delFlag(DV2::FlagHighlighted);
}

bool DV_Entity::isHighlighted() const { return getFlag(DV2::FlagHighlighted); }

void DV_Entity::setLocked(bool on) {
    if (on)
        setFlag(DV2::FlagLocked);
    else
        delFlag(DV2::FlagLocked);
}

bool DV_Entity::isLocked() const { return getFlag(DV2::FlagLocked); }

bool DV_Entity::isUndone() const {
    // Iterative so a deep tree cannot exhaust the stack.
    for (const DV_Entity* e = this; e; e = e->m_parent)
        if (e->getFlag(DV2::FlagUndone))
            return true;
    return false;
}

void DV_Entity::update() {}

void DV_Entity::setUpdateEnabled(bool enabled) { m_updateEnabled = enabled; }

DV_Vector DV_Entity::startPoint() const { return DV_Vector(false); }
DV_Vector DV_Entity::endPoint() const { return DV_Vector(false); }
double DV_Entity::startDirection() const { return 0.0; }
double DV_Entity::endDirection() const { return 0.0; }
DV_VectorSolutions DV_Entity::tangentPointsFrom(const DV_Vector&) const { return {}; }
DV_Vector DV_Entity::tangentDirectionAt(const DV_Vector&) const { return DV_Vector(false); }
DV_VectorSolutions DV_Entity::referencePoints() const { return {}; }
DV_Vector DV_Entity::middlePoint() const { return DV_Vector(false); }
DV_Vector DV_Entity::pointAtDistanceFromEnd(double, bool) const { return DV_Vector(false); }

DV_Vector DV_Entity::closestReferencePoint(const DV_Vector& coord, double* dist) const {
    return referencePoints().getClosest(coord, dist);
}

// Only selected entities offer reference points; otherwise the result is invalid.
DV_Vector DV_Entity::closestSelectedReferencePoint(const DV_Vector& coord, double* dist) const {
    if (!isSelected())
        return DV_Vector(false);
    return closestReferencePoint(coord, dist);
}

// Handle order, which the index from closestBoxHandle refers to: 0 to 3 are the corners (lo,lo),
// (lo,hi), (hi,hi), (hi,lo); 4 and 5 are the middles of the edges y = hi and y = lo; 6 and 7 the
// middles of x = lo and x = hi; 8 is the centre.
void DV_Entity::boxHandles(const DV_Vector& lo, const DV_Vector& hi, DV_VectorSolutions& out) {
    const double mx = (lo.x + hi.x) / 2.0;
    const double my = (lo.y + hi.y) / 2.0;
    out = DV_VectorSolutions({DV_Vector(lo.x, lo.y), DV_Vector(lo.x, hi.y), DV_Vector(hi.x, hi.y),
                              DV_Vector(hi.x, lo.y), DV_Vector(mx, hi.y), DV_Vector(mx, lo.y),
                              DV_Vector(lo.x, my), DV_Vector(hi.x, my), DV_Vector(mx, my)});
}

DV_Vector DV_Entity::closestBoxHandle(const DV_Vector& coord, double* dist, int* index) const {
    const DV_Vector m(kBoxHandleMargin, kBoxHandleMargin);
    DV_VectorSolutions handles;
    // Example: a box (0,0)-(10,4) gives handles on the box (-1,-1)-(11,5), with the centre handle
    // at (5,2).
    boxHandles(m_minV - m, m_maxV + m, handles);
    std::size_t i = 0;
    DV_Vector r = handles.getClosest(coord, dist, &i);
    if (index)
        *index = int(i);
    return r;
}

DV_Vector DV_Entity::closestOrthogonalTangent(const DV_Vector&, const DV_Line&, bool) const {
    return DV_Vector(false);
}

// The result is the smaller of the distance to the nearest point on the entity and the distance to
// centerPoint(), so being near the centre also counts as a hit. *entity is preset to this and may
// be overwritten by the nearest-point call. The resolve level and the last argument are ignored.
double DV_Entity::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                     DV2::ResolveLevel, double) const {
    if (entity)
        *entity = const_cast<DV_Entity*>(this);
    double d = DV_Tolerance::NoDistance;
    getNearestPointOnEntity(coord, true, &d, entity);
    const DV_Vector c = centerPoint();
    if (c.valid && c.distanceTo(coord) < d)
        return c.distanceTo(coord);
    return d;
}

bool DV_Entity::liesOnEntity(const DV_Vector& coord, double tolerance) const {
    // The sign of tolerance is ignored.
    return getDistanceToPoint(coord, nullptr, DV2::ResolveNone, DV_Tolerance::NoDistance) <= std::fabs(tolerance);
}

bool DV_Entity::offset(const DV_Vector&, double) { return false; }
std::vector<DV_Entity*> DV_Entity::offsetBothSides(double) const { return {}; }
void DV_Entity::reverseDirection() {}

void DV_Entity::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& off) {
    // Moves only when the whole box lies inside the window; a partial overlap leaves the entity
    // unchanged here.
    if (m_minV.isInWindow(c1, c2) && m_maxV.isInWindow(c1, c2))
        move(off);
}

void DV_Entity::moveReferencePoint(const DV_Vector&, const DV_Vector&) {}
void DV_Entity::moveSelectedReferencePoint(const DV_Vector&, const DV_Vector&) {}

bool DV_Entity::isVisibleInView(DV_ViewPort* view) const {
    DV_Vector lo, hi;
    if (!view || !view->getViewWindow(lo, hi))
        return false;
    // Checks run from cheapest to dearest: an end point inside the window, then any crossing with
    // the window's four edges, then a box corner inside.
    if (startPoint().isInWindowOrdered(lo, hi) || endPoint().isInWindowOrdered(lo, hi))
        return true;
    const DV_Vector corners[4] = {lo, DV_Vector(hi.x, lo.y), hi, DV_Vector(lo.x, hi.y)};
    for (int j = 0; j < 4; ++j) {
        const DV_Line edge(corners[j], corners[(j + 1) % 4]);
        if (!DV_Information::getIntersection(this, &edge, true).empty())
            return true;
    }
    return m_minV.isInWindowOrdered(lo, hi) || m_maxV.isInWindowOrdered(lo, hi);
}

bool DV_Entity::boxMeetsView(DV_ViewPort* view) const {
    DV_Vector lo, hi;
    if (!view || !view->getViewWindow(lo, hi))
        return false;
    // Tests box overlap with the view window; touching edges count as meeting.
    return m_minV.x <= hi.x && m_maxV.x >= lo.x && m_minV.y <= hi.y && m_maxV.y >= lo.y;
}

NQ_Quadratic DV_Entity::toQuadratic() const { return NQ_Quadratic(); }

double DV_Entity::areaContribution() const { return 0.0; }

bool DV_Entity::isArcCircleOrEllipse() const {
    const auto t = entityType();
    return t == DV2::EntityArc || t == DV2::EntityCircle || t == DV2::EntityEllipse;
}

bool DV_Entity::isPointLineArcOrCircle() const {
    const auto t = entityType();
    return t == DV2::EntityPoint || t == DV2::EntityLine || t == DV2::EntityArc ||
           t == DV2::EntityCircle;
}

// ---- identity ----

void DV_Entity::initId() { m_id = g_entityCounter.fetch_add(1); }

// Both identity setters clear the name together with the entity id.
void DV_Entity::resetIdentity() {
    m_entityId = m_id;
    setName(QString());
}

void DV_Entity::assignEntityId(DV_EntityId value) {
    m_entityId = value;
    setName(QString());
}

// ---- family ----

DV_Document* DV_Entity::getDocument() const {
    // The walk starts at the entity itself, so the nearest match up the chain wins.
    for (const DV_Entity* e = this; e; e = e->m_parent)
        if (e->isDocument())
            return const_cast<DV_Entity*>(e)->asDocument();
    return nullptr;
}

DV_Graphic* DV_Entity::getGraphic() const {
    for (const DV_Entity* e = this; e; e = e->m_parent)
        if (e->entityType() == DV2::EntityGraphic)
            return const_cast<DV_Entity*>(e)->asGraphic();
    return nullptr;
}

DV_Entity* DV_Entity::ancestorOfType(DV2::EntityType type) const {
    for (const DV_Entity* e = this; e; e = e->m_parent)
        if (e->entityType() == type)
            return const_cast<DV_Entity*>(e);
    return nullptr;
}

DV_Entity* DV_Entity::getBlock() const { return ancestorOfType(DV2::EntityBlock); }
DV_Entity* DV_Entity::getInsert() const { return ancestorOfType(DV2::EntityInsert); }

DV_Entity* DV_Entity::getBlockOrInsert() const {
    for (const DV_Entity* e = this; e; e = e->m_parent)
        if (e->entityType() == DV2::EntityBlock || e->entityType() == DV2::EntityInsert)
            return const_cast<DV_Entity*>(e);
    return nullptr;
}

bool DV_Entity::isParentSelected() const {
    // Only ancestors are checked, not the entity itself.
    for (const DV_Entity* p = m_parent; p; p = p->m_parent)
        if (p->isSelected())
            return true;
    return false;
}

int DV_Entity::getGraphicUnit() const {
    const DV_Graphic* g = getGraphic();
    // Without a graphic the unit is 0 and the variable getters return the caller's default; the
    // addGraphicVariable overloads then do nothing.
    return g ? g->getUnit() : 0;
}

double DV_Entity::getGraphicVariableDouble(const QString& key, double def) const {
    const DV_Graphic* g = getGraphic();
    return g ? g->getVariableDouble(key, def) : def;
}

int DV_Entity::getGraphicVariableInt(const QString& key, int def) const {
    const DV_Graphic* g = getGraphic();
    return g ? g->getVariableInt(key, def) : def;
}

QString DV_Entity::getGraphicVariableString(const QString& key, const QString& def) const {
    const DV_Graphic* g = getGraphic();
    return g ? g->getVariableString(key, def) : def;
}

void DV_Entity::addGraphicVariable(const QString& key, int value, int code) {
    if (DV_Graphic* g = getGraphic())
        g->addVariable(key, value, code);
}

void DV_Entity::addGraphicVariable(const QString& key, double value, int code) {
    if (DV_Graphic* g = getGraphic())
        g->addVariable(key, value, code);
}

void DV_Entity::addGraphicVariable(const QString& key, const QString& value, int code) {
    if (DV_Graphic* g = getGraphic())
        g->addVariable(key, value, code);
}

// ---- type groups ----

bool DV_Entity::isTextLike() const {
    const int t = entityType();
    // Relies on the numeric order of DV2 type values: every type from EntityMText through
    // EntityHatch, plus splines.
    return (t >= DV2::EntityMText && t <= DV2::EntityHatch) || t == DV2::EntitySpline;
}

bool DV_Entity::isTextLikeOrInHatch() const {
    return (m_parent && m_parent->entityType() == DV2::EntityHatch) || isTextLike();
}

bool DV_Entity::isCuttable() const {
    const auto t = entityType();
    return t == DV2::EntityLine || t == DV2::EntityArc || t == DV2::EntityCircle ||
           t == DV2::EntityEllipse || t == DV2::EntitySplinePoints;
}

// ---- bounding box ----

void DV_Entity::resetBounds() {
    // The minimum is placed at +NoDistance and the maximum at -NoDistance so the first point
    // merged by minimum/maximum replaces both. Until then hasValidBounds is false.
    m_minV = DV_Vector(DV_Tolerance::NoDistance, DV_Tolerance::NoDistance, 0.0);
    m_maxV = DV_Vector(-DV_Tolerance::NoDistance, -DV_Tolerance::NoDistance, 0.0);
}

void DV_Entity::growBounds(const DV_Entity* child) {
    // Null children, empty containers and children whose box is still reset are skipped. A
    // single-point box (min == max) still counts.
    if (!child || (child->isContainer() && child->count() == 0))
        return;
    if (!(child->m_minV.lessThan(child->m_maxV) || child->m_minV == child->m_maxV))
        return;
    m_minV = DV_Vector::minimum(child->m_minV, m_minV);
    m_maxV = DV_Vector::maximum(child->m_maxV, m_maxV);
}

bool DV_Entity::hasValidBounds() const { return m_minV.lessThan(m_maxV) || m_minV == m_maxV; }

std::vector<DV_Vector> DV_Entity::boxCorners() const {
    return {m_minV, m_maxV, DV_Vector(m_minV.x, m_maxV.y), DV_Vector(m_maxV.x, m_minV.y)};
}

void DV_Entity::moveBorders(const DV_Vector& offset) {
    m_minV.move(offset);
    m_maxV.move(offset);
}

void DV_Entity::scaleBorders(const DV_Vector& center, const DV_Vector& factor) {
    m_minV.scale(center, factor);
    m_maxV.scale(center, factor);
}

void DV_Entity::rotateBorders(const DV_Vector& center, const DV_Vector& angleVector) {
    // All four corners are mapped and a new axis-aligned box is built around them, because the two
    // stored corners alone lose extent; the result can be larger than the entity. Example: a box
    // (0,0)-(2,1) turned 90° about the origin becomes (-1,0)-(0,2).
    std::vector<DV_Vector> corners = boxCorners();
    resetBounds();
    for (DV_Vector& c : corners) {
        c.rotate(center, angleVector);
        m_minV = DV_Vector::minimum(m_minV, c);
        m_maxV = DV_Vector::maximum(m_maxV, c);
    }
}

void DV_Entity::mirrorBorders(const DV_Vector& a, const DV_Vector& b) {
    std::vector<DV_Vector> corners = boxCorners();
    resetBounds();
    for (DV_Vector& c : corners) {
        c.mirror(a, b);
        m_minV = DV_Vector::minimum(m_minV, c);
        m_maxV = DV_Vector::maximum(m_maxV, c);
    }
}

bool DV_Entity::isInWindow(const DV_Vector& c1, const DV_Vector& c2) const {
    // The whole box must lie inside; the window corners may come in any order.
    return m_minV.x >= std::min(c1.x, c2.x) && m_maxV.x <= std::max(c1.x, c2.x) &&
           m_minV.y >= std::min(c1.y, c2.y) && m_maxV.y <= std::max(c1.y, c2.y);
}

// ---- layer and pen ----

void DV_Entity::setLayerByName(const QString& name) {
    DV_Graphic* g = getGraphic();
    // Without a graphic the layer becomes null.
    m_layer = g ? g->findLayer(name) : nullptr;
}

void DV_Entity::setLayerToActive() {
    DV_Graphic* g = getGraphic();
    m_layer = g ? g->getActiveLayer() : nullptr;
}

void DV_Entity::setPen(const DV_Pen& pen) {
    m_pen.setFlags(pen.getFlags());
    m_pen.setLineType(pen.getLineType());
    m_pen.setWidth(pen.getWidth());
    m_pen.setScreenWidth(pen.getScreenWidth());
    m_pen.setColor(pen.getColor());
}

void DV_Entity::setPenToActive() {
    if (DV_Document* doc = getDocument())
        setPen(doc->getActivePen());
}

// When resolved, the result has a solid line type, width Width000 and black colour. Only the flags
// and screen width come from the stored pen.
DV_Pen DV_Entity::getPen(bool resolve) const {
    if (!resolve)
        return m_pen;
    DV_Pen p;
    p.setFlags(m_pen.getFlags());
    p.setScreenWidth(m_pen.getScreenWidth());
    p.setLineType(DV2::SolidLine);
    p.setWidth(DV2::Width000);
    p.setColor(DV_Color(0, 0, 0));
    return p;
}

bool DV_Entity::isConstruction(bool typeCheck) const {
    // With typeCheck, an entity that has a parent and is not a line is never construction.
    if (typeCheck && m_parent && entityType() != DV2::EntityLine)
        return false;
    return m_layer && m_layer->isConstruction();
}

bool DV_Entity::isPrintable() const {
    // An entity without a layer counts as printable.
    return !m_layer || m_layer->isPrint();
}

// ---- laser pen ----

QColor DV_Entity::penColor(int n) {
    static const unsigned char table[20][3] = {
        {0, 36, 65},     {0, 115, 255},   {255, 18, 18},   {128, 0, 255},   {149, 196, 255},
        {255, 153, 51},  {45, 168, 168},  {255, 98, 0},    {33, 174, 40},   {200, 172, 27},
        {173, 173, 173}, {177, 212, 255}, {255, 133, 133}, {198, 141, 255}, {18, 231, 255},
        {255, 228, 51},  {157, 255, 255}, {167, 28, 24},   {208, 255, 0},   {255, 175, 211}};
    // Pens wrap over the twenty table entries, so 23 uses entry 3. Negative n gives black.
    const int r = n % 20; // truncating: a negative n gives a negative remainder
    if (r < 0)
        return QColor(Qt::black);
    return QColor(table[r][0], table[r][1], table[r][2]);
}

void DV_Entity::applyPenColor(int n, DV_Painter* painter) {
    if (!painter)
        return;
    // Only the painter pen's colour is replaced; its other settings stay.
    DV_Pen p = painter->getPen();
    p.setColor(DV_Color(penColor(n)));
    painter->setPen(p);
}

// ---- variables ----

void DV_Entity::setVariable(const QString& key, const QString& value) {
    // The first value for a key wins; replacing it needs delVariable first.
    if (!m_variables.contains(key))
        m_variables.insert(key, value);
}

QString DV_Entity::getVariable(const QString& key) const { return m_variables.value(key); }

void DV_Entity::delVariable(const QString& key) { m_variables.remove(key); }

QStringList DV_Entity::getVariableKeys() const { return m_variables.keys(); }

// ---- sampling ----

std::size_t DV_Entity::sampleSteps(double length, double step) {
    // Non-finite or non-positive input gives 0 steps.
    if (!std::isfinite(step) || step <= 0.0 || !std::isfinite(length) || length <= 0.0)
        return 0;
    // Example: length 10 with step 3 gives ceil(3.33) = 4 steps; huge ratios are capped at
    // maxSamplePoints.
    const double n = std::ceil(length / step);
    if (!std::isfinite(n) || n >= double(maxSamplePoints))
        return maxSamplePoints;
    return std::size_t(n);
}

// ---- diagnostics ----

namespace {

// The class is checked as well as the type number: test doubles and foreign classes may
// answer a type they do not implement.
template <class T>
bool entityDumpAs(std::ostream& os, const DV_Entity& e) {
    // A class that answers a type number without being that class prints nothing here and falls
    // through to "Unknown Entity".
    const auto* typed = dynamic_cast<const T*>(&e);
    if (!typed)
        return false;
    os << *typed;
    return true;
}

// The type's own dump; false when the entity model has none for it.
bool entityDumpOwnType(std::ostream& os, const DV_Entity& e) {
    switch (e.entityType()) {
    case DV2::EntityPoint: return entityDumpAs<DV_Point>(os, e);
    case DV2::EntityLine: return entityDumpAs<DV_Line>(os, e);
    case DV2::EntityPolyline: return entityDumpAs<DV_Polyline>(os, e);
    case DV2::EntityArc: return entityDumpAs<DV_Arc>(os, e);
    case DV2::EntityCircle: return entityDumpAs<DV_Circle>(os, e);
    case DV2::EntityEllipse: return entityDumpAs<DV_Ellipse>(os, e);
    case DV2::EntitySolid: return entityDumpAs<DV_Solid>(os, e);
    case DV2::EntityText: return entityDumpAs<DV_Text>(os, e);
    case DV2::EntityDimAligned: return entityDumpAs<DV_DimAligned>(os, e);
    case DV2::EntityDimLinear: return entityDumpAs<DV_DimLinear>(os, e);
    case DV2::EntityDimRadial: return entityDumpAs<DV_DimRadial>(os, e);
    case DV2::EntityDimDiametric: return entityDumpAs<DV_DimDiametric>(os, e);
    case DV2::EntityDimAngular: return entityDumpAs<DV_DimAngular>(os, e);
    case DV2::EntityLeader: return entityDumpAs<DV_Leader>(os, e);
    case DV2::EntityImage: return entityDumpAs<DV_Image>(os, e);
    case DV2::EntitySpline: return entityDumpAs<DV_Spline>(os, e);
    case DV2::EntitySplinePoints: return entityDumpAs<NQ_SplinePoints>(os, e);
    case DV2::EntityHatch: return entityDumpAs<DV_Hatch>(os, e);
    default: return false;
    }
}

} // namespace

// Prints id and parent, the visible, undone and selected flags, the pen and the variables, then
// the type's own dump inside braces.
std::ostream& operator<<(std::ostream& os, const DV_Entity& e) {
    os << " {Entity id: " << e.getId();
    if (e.getParent())
        os << " | parent id: " << e.getParent()->getId() << "\n";
    else
        os << " | no parent\n";
    os << " flags: ";
    if (e.getFlag(DV2::FlagVisible))
        os << "DV2::FlagVisible";
    if (e.getFlag(DV2::FlagUndone))
        os << " DV2::FlagUndone";
    if (e.getFlag(DV2::FlagSelected))
        os << " DV2::FlagSelected";
    os << "\n";
    os << e.getPen() << "\n";
    os << "variable list:\n";
    for (const QString& k : e.getVariableKeys())
        os << k.toLatin1().constData() << ": " << e.getVariable(k).toLatin1().constData() << ", ";
    const auto t = e.entityType();
    // Inserts and MText are printed through the container dump, which casts without checking the
    // class.
    if (t == DV2::EntityInsert || t == DV2::EntityMText) {
        os << static_cast<const DV_EntityContainer&>(e);
    } else if (!entityDumpOwnType(os, e)) {
        os << "Unknown Entity";
    }
    os << "}\n\n";
    return os;
}
