/*
 * Bridges engine entities and plug-in records. A record either wraps an existing entity it does
 * not own, or creates and owns a fresh entity of a requested type. readData flattens the entity
 * into key/value pairs: pen names, colour, visibility, type code and per-type geometry. writeData
 * applies such a set back, consuming each key from a working copy. Line types and widths cross as
 * names through the PluginPenNames tables and become codes again on write. A wrapped record bound
 * to an interface edits a clone that the interface swaps in, after which the record points at the
 * clone.
 */
#include "app/shell/plugin/plugin_entity.h"

#include "app/shell/plugin/doc_plugin_interface.h"
#include "engine/base/dv_color.h"
#include "engine/base/dv_pen.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_mtext.h"

namespace PluginPenNames {

// Maps engine line-type codes to the names readData reports and writeData accepts; codes missing
// from the table have no name of their own.
const QHash<int, QString>& lineTypes() {
    // Codes 24 and 25 follow their family's pattern (name, name2, nameX2) so every
    // name maps back to exactly one code.
    static const QHash<int, QString> table = {
        {-1, "BYLAYER"},     {-2, "BYBLOCK"},      {1, "SolidLine"},     {2, "DotLine"},
        {4, "DotLine2"},     {5, "DotLineX2"},     {6, "DashLine"},      {8, "DashLine2"},
        {9, "DashLineX2"},   {10, "DashDotLine"},  {12, "DashDotLine2"}, {13, "DashDotLineX2"},
        {14, "DivideLine"},  {16, "DivideLine2"},  {17, "DivideLineX2"}, {18, "CenterLine"},
        {20, "CenterLine2"}, {21, "CenterLineX2"}, {22, "BorderLine"},   {24, "BorderLine2"},
        {25, "BorderLineX2"}};
    return table;
}

// Maps width codes to names. Each name appears once, so codeOf recovers the code: 25 gives
// "0.25mm" and "0.25mm" gives 25.
const QHash<int, QString>& lineWidths() {
    static const QHash<int, QString> table = {
        {0, "0.00mm"},   {5, "0.05mm"},   {9, "0.09mm"},    {13, "0.13mm"},  {15, "0.15mm"},  {18, "0.18mm"},
        {20, "0.20mm"},  {25, "0.25mm"},  {30, "0.30mm"},   {35, "0.35mm"},  {40, "0.40mm"},  {50, "0.50mm"},
        {53, "0.53mm"},  {60, "0.60mm"},  {70, "0.70mm"},   {80, "0.80mm"},  {90, "0.90mm"},  {100, "1.00mm"},
        {106, "1.06mm"}, {120, "1.20mm"}, {140, "1.40mm"},  {158, "1.58mm"}, {200, "2.00mm"}, {211, "2.11mm"},
        {-1, "BYLAYER"}, {-2, "BYBLOCK"}, {-3, "BYDEFAULT"}};
    return table;
}

// Built during static initialisation so later lookups never race the first use.
static const bool tablesReady = (lineTypes(), lineWidths(), true);

// Unknown codes read as BYLAYER. Its code -1 is also lineTypeCode's fallback, so an unknown code
// comes back from a read/write round trip as BYLAYER.
QString lineTypeName(int code) {
    return lineTypes().value(code, QStringLiteral("BYLAYER"));
}
// Unknown width codes read as BYDEFAULT, matching lineWidthCode's fallback of -3.
QString lineWidthName(int code) {
    return lineWidths().value(code, QStringLiteral("BYDEFAULT"));
}

// Reverse lookup by linear scan; hash order does not matter because names are unique. The
// comparison is exact and case-sensitive, and any miss returns fallback.
static int codeOf(const QHash<int, QString>& table, const QString& name, int fallback) {
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.value() == name)
            return it.key();
    return fallback;
}

// Example: "DashLine" gives 6, while "dashline" matches nothing and gives -1, BYLAYER.
int lineTypeCode(const QString& name) {
    return codeOf(lineTypes(), name, -1);
}
// Example: "3mm" is not listed, so it gives -3, BYDEFAULT.
int lineWidthCode(const QString& name) {
    return codeOf(lineWidths(), name, -3);
}

} // namespace PluginPenNames

namespace {

DV_Vector vec(const QPointF& p) {
    return DV_Vector(p.x(), p.y());
}

// Takes a key out of the working copy; true when it was there.
bool take(PluginData& d, int key, QVariant& out) {
    auto it = d.find(key);
    if (it == d.end())
        return false;
    out = it.value();
    d.erase(it);
    return true;
}

// Leaves target untouched when the key is absent, so callers preload the current value and only
// supplied coordinates change. With only KeyY1 given, a point keeps its x.
void takeDouble(PluginData& d, int key, double& target) {
    QVariant v;
    if (take(d, key, v))
        target = v.toDouble();
}

// Texts move as a whole: a new first point (either coordinate) shifts the text from its base.
void takePosition(PluginData& d, DV_Entity* text, const DV_Vector& base) {
    DV_Vector to = base;
    // hasX and hasY must be read before takeDouble removes the keys. Example: base (2, 3) and
    // KeyX1 = 5 give to = (5, 3) and a move by (3, 0). With neither key present, nothing moves.
    const bool hasX = d.contains(KeyX1), hasY = d.contains(KeyY1);
    takeDouble(d, KeyX1, to.x);
    takeDouble(d, KeyY1, to.y);
    if (hasX || hasY)
        text->move(to - base);
}

} // namespace

// Null and unlisted engine types give PluginUnknown.
int Plugin_Entity::typeCodeOf(const DV_Entity* e) {
    if (!e)
        return PluginUnknown;
    switch (e->entityType()) {
    case DV2::EntityPoint:
        return PluginPoint;
    case DV2::EntityLine:
        return PluginLine;
    case DV2::EntityConstructionLine:
        return PluginConstructionLine;
    case DV2::EntityCircle:
        return PluginCircle;
    case DV2::EntityArc:
        return PluginArc;
    case DV2::EntityEllipse:
        return PluginEllipse;
    case DV2::EntityImage:
        return PluginImage;
    case DV2::EntityOverlayBox:
        return PluginOverlayBox;
    case DV2::EntitySolid:
        return PluginSolid;
    case DV2::EntityMText:
        return PluginMText;
    case DV2::EntityText:
        return PluginText;
    case DV2::EntityInsert:
        return PluginInsert;
    case DV2::EntityPolyline:
        return PluginPolyline;
    case DV2::EntitySpline:
        return PluginSpline;
    case DV2::EntitySplinePoints:
        return PluginSplinePoints;
    case DV2::EntityHatch:
        return PluginHatch;
    case DV2::EntityLeader:
        return PluginLeader;
    case DV2::EntityDimAligned:
        return PluginDimAligned;
    case DV2::EntityDimLinear:
        return PluginDimLinear;
    case DV2::EntityDimRadial:
        return PluginDimRadial;
    case DV2::EntityDimDiametric:
        return PluginDimDiametric;
    case DV2::EntityDimAngular:
        return PluginDimAngular;
    default:
        return PluginUnknown;
    }
}

// Wrapping constructor: m_wrapped marks the entity as not owned, so the destructor leaves it
// alone, and m_iface receives committed edits.
Plugin_Entity::Plugin_Entity(DV_Entity* entity, Doc_plugin_interface* iface)
    : m_entity(entity), m_wrapped(true), m_iface(iface) {}

// Owning constructor: builds a new entity of the requested type under parent, with placeholder
// geometry for writeData to fill. Types outside the cases below create nothing here.
Plugin_Entity::Plugin_Entity(DV_EntityContainer* parent, int type) : m_wrapped(false) {
    // An invalid vector serves as the not-yet-set point for lines, circles, arcs and texts.
    const DV_Vector none(false);
    switch (type) {
    case PluginPoint:
        m_entity = new DV_Point(parent, DV_PointData(DV_Vector(0.0, 0.0)));
        break;
    case PluginLine:
        m_entity = new DV_Line(parent, DV_LineData(none, none));
        break;
    case PluginCircle:
        m_entity = new DV_Circle(parent, DV_CircleData(none, 0.0, 0.0, 360.0, 0));
        break;
    case PluginArc:
        m_entity = new DV_Arc(parent, DV_ArcData(none, 0.0, 0.0, 0.0, false));
        break;
    case PluginEllipse:
        m_entity = new DV_Ellipse(
            parent, DV_EllipseData(DV_Vector(0.0, 0.0), DV_Vector(0.0, 0.0), 0.0, 0.0, 0.0, false));
        break;
    case PluginImage:
        m_entity = new DV_Image(parent,
                                DV_ImageData(0, DV_Vector(0.0, 0.0), DV_Vector(1.0, 0.0), DV_Vector(0.0, 1.0),
                                             DV_Vector(1.0, 1.0), QString(), 100, 50, 0));
        break;
    case PluginMText: {
        DV_MTextData d(9.0, 1.0, 1, 1, 0, 0, 1.3, QString(), QString());
        d.letterSpacing = 0.0;
        d.sizemode = 3;
        d.bold = d.italic = d.gs1Prefix = false;
        d.wordSpacing = 0.0;
        m_entity = new DV_MText(parent, d);
        break;
    }
    case PluginText:
        m_entity =
            new DV_Text(parent, DV_TextData(none, none, 0.0, 0.0, 0, 0, 0, QString(), QString(), 0.0, 0));
        break;
    case PluginPolyline:
        m_entity = new DV_Polyline(parent, DV_PolylineData());
        break;
    default:
        break;
    }
}

// Only entities this record created are deleted; a wrapped entity is left to its owner.
Plugin_Entity::~Plugin_Entity() {
    if (!m_wrapped)
        delete m_entity;
}

void Plugin_Entity::readData(PluginData& data) {
    // A record without an entity leaves data untouched; otherwise entries are added without
    // clearing it first.
    if (!m_entity)
        return;
    const DV_Pen pen = m_entity->getPen(false);
    // The id is stored in the variant as a qulonglong.
    data.insert(KeyEntityId, QVariant::fromValue<qulonglong>(qulonglong(m_entity->getId())));
    data.insert(KeyLineType, PluginPenNames::lineTypeName(pen.getLineType()));
    data.insert(KeyLineWidth, PluginPenNames::lineWidthName(pen.getWidth()));
    data.insert(KeyColor, pen.getColor().toIntColor());
    data.insert(KeyVisible, m_entity->isVisible() ? 1 : 0);
    const int type = typeCodeOf(m_entity);
    data.insert(KeyEntityType, type);
    // Each point uses two keys, x at kx and y at kx + 10, so KeyX1 to KeyX4 select the point slot.
    auto putPoint = [&data](int kx, const DV_Vector& v) {
        data.insert(kx, v.x);
        data.insert(kx + 10, v.y);
    };
    switch (type) {
    case PluginPoint:
        putPoint(KeyX1, static_cast<DV_Point*>(m_entity)->getData().pos);
        break;
    case PluginLine: {
        const DV_LineData& d = static_cast<DV_Line*>(m_entity)->getData();
        putPoint(KeyX1, d.startpoint);
        putPoint(KeyX2, d.endpoint);
        break;
    }
    case PluginCircle: {
        const DV_CircleData& d = static_cast<DV_Circle*>(m_entity)->getData();
        putPoint(KeyX1, d.center);
        data.insert(KeyRadius, d.radius);
        break;
    }
    case PluginArc: {
        const DV_ArcData& d = static_cast<DV_Arc*>(m_entity)->getData();
        putPoint(KeyX1, d.center);
        data.insert(KeyRadius, d.radius);
        data.insert(KeyAngle1, d.startAngle);
        data.insert(KeyAngle2, d.endAngle);
        data.insert(KeyReversed, d.reversed);
        break;
    }
    case PluginEllipse: {
        auto* e = static_cast<DV_Ellipse*>(m_entity);
        putPoint(KeyX1, e->centerPoint());
        putPoint(KeyX2, e->getMajorP());
        // The ellipse's axis ratio travels under KeyHeight, and writeData reads it back from the
        // same key.
        data.insert(KeyHeight, e->getData().ratio);
        data.insert(KeyAngle1, e->getData().startAngle);
        data.insert(KeyAngle2, e->getData().endAngle);
        data.insert(KeyReversed, e->getData().reversed);
        break;
    }
    case PluginMText: {
        auto* t = static_cast<DV_MText*>(m_entity);
        // MText position and angle come from its transform offset and angle, not from its data.
        putPoint(KeyX1, t->getTransformOffset());
        data.insert(KeyAngle1, t->getTransformAngle());
        const DV_MTextData d = t->getData();
        data.insert(KeyHeight, d.height);
        data.insert(KeyText, d.text);
        break;
    }
    case PluginText: {
        const DV_TextData& d = static_cast<DV_Text*>(m_entity)->getData();
        putPoint(KeyX1, d.insertionPoint);
        data.insert(KeyAngle1, d.angle);
        data.insert(KeyHeight, d.height);
        data.insert(KeyText, d.text);
        break;
    }
    case PluginImage: {
        const DV_ImageData& d = static_cast<DV_Image*>(m_entity)->getData();
        putPoint(KeyX1, d.insertionPoint);
        putPoint(KeyX2, d.uVector);
        putPoint(KeyX3, d.vVector);
        // The image size is reported as a point pair under KeyX4.
        putPoint(KeyX4, d.size);
        data.insert(KeyName, d.file);
        break;
    }
    case PluginInsert: {
        const DV_InsertData& d = static_cast<DV_Insert*>(m_entity)->getData();
        putPoint(KeyX1, d.insertionPoint);
        data.insert(KeyName, d.name);
        data.insert(KeyAngle1, d.angle);
        data.insert(KeyScaleX, d.scaleFactor.x);
        data.insert(KeyScaleY, d.scaleFactor.y);
        break;
    }
    // Only the closed flag is reported; the vertices come from polylineVertices.
    case PluginPolyline:
        data.insert(KeyClosed, static_cast<DV_Polyline*>(m_entity)->isClosed());
        break;
    default:
        break;
    }
}

void Plugin_Entity::writeData(const PluginData& input) {
    if (!m_entity)
        return;
    // A wrapped record with an interface edits a clone, so the change can be committed as a
    // replacement. Otherwise the entity is edited in place.
    const bool useCopy = m_wrapped && m_iface;
    DV_Entity* target = useCopy ? m_entity->clone() : m_entity;
    // Working copy: take removes each key as it is applied, leaving input unchanged. Keys this
    // entity type does not use are simply dropped.
    PluginData d = input;
    QVariant v;

    if (take(d, KeyLayer, v))
        target->setLayerByName(v.toString());

    // The pen read here is modified and set back as a whole, so pen fields that were not supplied
    // keep their read values.
    DV_Pen pen = target->getPen(true);
    // Unknown line-type names become BYLAYER (-1) and unknown width names become BYDEFAULT (-3).
    if (take(d, KeyLineType, v))
        pen.setLineType(DV2::LineType(PluginPenNames::lineTypeCode(v.toString())));
    if (take(d, KeyLineWidth, v))
        pen.setWidth(DV2::LineWidth(PluginPenNames::lineWidthCode(v.toString())));
    if (take(d, KeyColor, v)) {
        DV_Color c;
        c.fromIntColor(v.toInt());
        pen.setColor(c);
    }
    target->setPen(pen);

    switch (target->entityType()) {
    case DV2::EntityPoint: {
        auto* p = static_cast<DV_Point*>(target);
        DV_Vector pos = p->getPos();
        takeDouble(d, KeyX1, pos.x);
        takeDouble(d, KeyY1, pos.y);
        p->setPos(pos);
        break;
    }
    case DV2::EntityLine: {
        auto* l = static_cast<DV_Line*>(target);
        DV_Vector s = l->startPoint();
        takeDouble(d, KeyX1, s.x);
        takeDouble(d, KeyY1, s.y);
        l->setStartPoint(s);
        // Bounds are recomputed after each endpoint change.
        l->computeBounds();
        DV_Vector e = l->endPoint();
        takeDouble(d, KeyX2, e.x);
        takeDouble(d, KeyY2, e.y);
        l->setEndPoint(e);
        l->computeBounds();
        break;
    }
    case DV2::EntityPolyline:
        if (take(d, KeyClosed, v))
            static_cast<DV_Polyline*>(target)->setClosed(v.toBool());
        break;
    case DV2::EntityArc: {
        auto* a = static_cast<DV_Arc*>(target);
        DV_Vector c = a->centerPoint();
        takeDouble(d, KeyX1, c.x);
        takeDouble(d, KeyY1, c.y);
        a->setCenter(c);
        if (take(d, KeyRadius, v))
            a->setRadius(v.toDouble());
        if (take(d, KeyAngle1, v))
            a->setStartAngle(v.toDouble());
        if (take(d, KeyAngle2, v))
            a->setEndAngle(v.toDouble());
        break;
    }
    case DV2::EntityCircle: {
        auto* c = static_cast<DV_Circle*>(target);
        DV_Vector ctr = c->centerPoint();
        takeDouble(d, KeyX1, ctr.x);
        takeDouble(d, KeyY1, ctr.y);
        c->setCenter(ctr);
        if (take(d, KeyRadius, v))
            c->setRadius(v.toDouble());
        break;
    }
    case DV2::EntityEllipse: {
        auto* e = static_cast<DV_Ellipse*>(target);
        DV_Vector ctr = e->centerPoint();
        takeDouble(d, KeyX1, ctr.x);
        takeDouble(d, KeyY1, ctr.y);
        e->setCenter(ctr);
        DV_Vector major = e->getMajorP();
        takeDouble(d, KeyX2, major.x);
        takeDouble(d, KeyY2, major.y);
        e->setMajorP(major);
        if (take(d, KeyAngle1, v))
            e->setStartAngle(v.toDouble());
        if (take(d, KeyAngle2, v))
            e->setEndAngle(v.toDouble());
        if (take(d, KeyHeight, v))
            e->setRatio(v.toDouble());
        if (take(d, KeyReversed, v))
            e->setReversed(v.toBool());
        break;
    }
    case DV2::EntityMText: {
        auto* t = static_cast<DV_MText*>(target);
        const DV_Vector off = t->getTransformOffset();
        // A new position is applied as a move away from the current offset; see takePosition.
        takePosition(d, t, off);
        if (take(d, KeyText, v))
            t->setText(v.toString());
        if (take(d, KeyAngle1, v))
            t->setTransformAngle(v.toDouble());
        if (take(d, KeyHeight, v))
            t->setHeight(v.toDouble());
        break;
    }
    case DV2::EntityText: {
        auto* t = static_cast<DV_Text*>(target);
        const DV_Vector ins = t->getInsertionPoint();
        takePosition(d, t, ins);
        if (take(d, KeyText, v))
            t->setText(v.toString());
        if (take(d, KeyAngle1, v))
            t->getData().angle = v.toDouble();
        if (take(d, KeyHeight, v))
            t->getData().height = v.toDouble();
        break;
    }
    case DV2::EntityImage: {
        auto* img = static_cast<DV_Image*>(target);
        DV_Vector ins = img->getData().insertionPoint;
        takeDouble(d, KeyX1, ins.x);
        takeDouble(d, KeyY1, ins.y);
        img->setInsertionPoint(ins);
        if (take(d, KeyName, v))
            img->setFile(v.toString());
        DV_ImageData& id = img->getData();
        takeDouble(d, KeyX2, id.uVector.x);
        takeDouble(d, KeyY2, id.uVector.y);
        takeDouble(d, KeyX3, id.vVector.x);
        takeDouble(d, KeyY3, id.vVector.y);
        // Size defaults to the current width and height, so supplying one dimension keeps the
        // other.
        DV_Vector size(double(img->getWidth()), double(img->getHeight()));
        takeDouble(d, KeyX4, size.x);
        takeDouble(d, KeyY4, size.y);
        id.size = size;
        img->update();
        break;
    }
    default:
        break;
    }
    // Recomputes the target once all fields are set, before any commit.
    target->update();

    // A clone was edited. When the interface accepts the replacement, the record follows the
    // clone. When it refuses, the clone is deleted and the original stays as it was.
    if (target != m_entity) {
        if (m_iface->commitReplacement(m_entity, target))
            m_entity = target;
        else
            delete target;
    }
}

// Appends one vertex per corner without clearing vertices; a non-polyline or an empty polyline
// adds nothing. Each vertex carries the bulge of the segment that leaves it.
void Plugin_Entity::polylineVertices(QList<PluginVertex>& vertices) {
    if (!m_entity || m_entity->entityType() != DV2::EntityPolyline)
        return;
    auto* pl = static_cast<DV_Polyline*>(m_entity);
    QList<DV_Entity*> segs;
    for (DV_Entity* e = pl->iterateFirst(DV2::ResolveNone); e; e = pl->iterateNext(DV2::ResolveNone))
        segs << e;
    if (segs.isEmpty())
        return;
    auto bulgeOf = [](DV_Entity* e) {
        return e->entityType() == DV2::EntityArc ? static_cast<DV_Arc*>(e)->bulge() : 0.0;
    };
    // Example: an open polyline of a line then an arc gives three vertices. They are the line's
    // start with bulge 0, the line's end with the arc's bulge, and the arc's end with 0.
    const DV_Vector first = segs.first()->startPoint();
    vertices << PluginVertex(QPointF(first.x, first.y), bulgeOf(segs.first()));
    const bool closed = pl->isClosed();
    for (int i = 0; i < segs.size(); ++i) {
        DV_Entity* s = segs.at(i);
        // Non-atomic segments add no end point.
        if (!s->isAtomic())
            continue;
        const bool last = i == segs.size() - 1;
        // On a closed polyline the last segment ends at the first vertex, which is already in the
        // list, so it is skipped.
        if (last && closed)
            break;
        const DV_Vector end = s->endPoint();
        vertices << PluginVertex(QPointF(end.x, end.y), last ? 0.0 : bulgeOf(segs.at(i + 1)));
    }
}

// Rebuilds the segments in place, without going through the interface. Fewer than two vertices
// leave the polyline unchanged, and the closed flag is not touched.
void Plugin_Entity::setPolylineVertices(const QList<PluginVertex>& vertices) {
    if (!m_entity || m_entity->entityType() != DV2::EntityPolyline || vertices.size() < 2)
        return;
    auto* pl = static_cast<DV_Polyline*>(m_entity);
    pl->clear();
    // Both end fields are reset to invalid vectors before the vertices are added in order.
    pl->setEndpointField(DV_Vector(false));
    pl->setStartpoint(DV_Vector(false));
    for (const PluginVertex& v : vertices)
        pl->addVertex(vec(v.point), v.bulge, false);
}

// Runs op on a clone and offers the old entity and the clone to addToUndo; on success the record
// follows the clone. With no interface, or on refusal, op runs on the original and the clone is
// discarded, so the change takes effect once either way.
template <typename Op> void Plugin_Entity::transform(Op op) {
    if (!m_entity)
        return;
    DV_Entity* copy = m_entity->clone();
    op(copy);
    if (m_iface && m_iface->addToUndo(m_entity, copy)) {
        m_entity = copy;
        return;
    }
    op(m_entity);
    delete copy;
}

void Plugin_Entity::moveBy(const QPointF& offset) {
    transform([&](DV_Entity* e) { e->move(vec(offset)); });
}

// The move is applied before the rotation, and center is used as given rather than shifted by
// offset.
void Plugin_Entity::moveAndRotate(const QPointF& offset, const QPointF& center, double angle) {
    transform([&](DV_Entity* e) {
        e->move(vec(offset));
        e->rotate(vec(center), angle);
    });
}

void Plugin_Entity::rotateAbout(const QPointF& center, double angle) {
    transform([&](DV_Entity* e) { e->rotate(vec(center), angle); });
}

// x and y scale independently, so factors (2, 1) stretch only along x.
void Plugin_Entity::scaleAbout(const QPointF& center, const QPointF& factors) {
    transform([&](DV_Entity* e) { e->scale(vec(center), DV_Vector(factors.x(), factors.y())); });
}

// -2 and -1 give BYBLOCK and BYLAYER. Other values are split into bits 16 and up, bits 8 to 15 and
// bits 0 to 7. Example: 0xFF8000 gives "255, 128, 0".
QString Plugin_Entity::colorToText(int color) {
    if (color == -2)
        return QStringLiteral("BYBLOCK");
    if (color == -1)
        return QStringLiteral("BYLAYER");
    const int r = color >> 16;
    const int g = (color >> 8) & 0xff;
    const int b = color & 0xff;
    return QStringLiteral("%1, %2, %3").arg(r).arg(g).arg(b);
}
