#pragma once
// The handle through which a plug-in sees one entity: integer-keyed data maps, polyline
// vertices and undoable transformations. Plus the tables naming line types and widths.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>

class DV_Entity;
class DV_EntityContainer;
class Doc_plugin_interface;

struct PluginVertex {
    PluginVertex() = default;
    PluginVertex(const QPointF& p, double b = 0.0) : point(p), bulge(b) {}
    QPointF point;
    double bulge = 0.0;
};

enum PluginEntityType {
    PluginPoint = 0,
    PluginLine = 1,
    PluginConstructionLine = 2,
    PluginCircle = 3,
    PluginArc = 4,
    PluginEllipse = 5,
    PluginImage = 6,
    PluginOverlayBox = 7,
    PluginSolid = 8,
    PluginMText = 9,
    PluginText = 10,
    PluginInsert = 11,
    PluginPolyline = 12,
    PluginSpline = 13,
    PluginSplinePoints = 14,
    PluginHatch = 15,
    PluginLeader = 16,
    PluginDimAligned = 17,
    PluginDimLinear = 18,
    PluginDimRadial = 19,
    PluginDimDiametric = 20,
    PluginDimAngular = 21,
    PluginUnknown = 22
};

enum PluginDataKey {
    KeyEntityType = 0,
    KeyText = 1,
    KeyName = 2,
    KeyEntityId = 5,
    KeyLineType = 6,
    KeyLayer = 8,
    KeyX1 = 10,
    KeyX2 = 11,
    KeyX3 = 12,
    KeyX4 = 13,
    KeyY1 = 20,
    KeyY2 = 21,
    KeyY3 = 22,
    KeyY4 = 23,
    KeyLineWidth = 38,
    KeyRadius = 39,
    KeyHeight = 40,
    KeyScaleX = 41,
    KeyScaleY = 42,
    KeyAngle1 = 50,
    KeyAngle2 = 51,
    KeyVisible = 60,
    KeyColor = 62,
    KeyClosed = 70,
    KeyReversed = 291
};

using PluginData = QHash<int, QVariant>;

// Process-wide name tables of pen line types and widths; filled once, never changed.
namespace PluginPenNames {
const QHash<int, QString>& lineTypes();
const QHash<int, QString>& lineWidths();
QString lineTypeName(int code);
QString lineWidthName(int code);
int lineTypeCode(const QString& name);
int lineWidthCode(const QString& name);
} // namespace PluginPenNames

class Plugin_Entity {
public:
    // Wraps an entity of a drawing; the record never deletes it.
    Plugin_Entity(DV_Entity* entity, Doc_plugin_interface* iface);
    // Creates a new entity of the plug-in type with default data; owns it until handed over.
    Plugin_Entity(DV_EntityContainer* parent, int type);
    virtual ~Plugin_Entity();
    Plugin_Entity(const Plugin_Entity&) = delete;
    Plugin_Entity& operator=(const Plugin_Entity&) = delete;

    virtual void readData(PluginData& data);
    virtual void writeData(const PluginData& data);
    virtual void polylineVertices(QList<PluginVertex>& vertices);
    virtual void setPolylineVertices(const QList<PluginVertex>& vertices);
    virtual void moveBy(const QPointF& offset);
    virtual void moveAndRotate(const QPointF& offset, const QPointF& center, double angle);
    virtual void rotateAbout(const QPointF& center, double angle);
    virtual void scaleAbout(const QPointF& center, const QPointF& factors);
    virtual QString colorToText(int color);

    DV_Entity* entity() const { return m_entity; }
    bool isWrapped() const { return m_wrapped; }
    // The drawing took the entity over (document interface's addEntity).
    void releaseOwnership() { m_wrapped = true; }

    static int typeCodeOf(const DV_Entity* entity);

private:
    template <typename Op> void transform(Op op);

    DV_Entity* m_entity = nullptr;
    bool m_wrapped = false;
    Doc_plugin_interface* m_iface = nullptr;
};
