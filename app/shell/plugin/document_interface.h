/*
 * Declares the abstract document API that plug-ins program against; each operation is a pure
 * virtual with no data behind it. The calls fall into groups: adding geometry, blocks and entity
 * records; querying and changing layers and the active layer's pen, either by code or by name;
 * interactive requests that ask the user for a point, an entity, a selection or a typed value; and
 * reading and storing named drawing variables.
 */
#pragma once
// The document API handed to plug-ins. Points cross it as QPointF in drawing units; angles
// are radians except addArc's two, which are degrees. Every record returned is the
// caller's to delete.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "app/shell/plugin/plugin_entity.h"

class Document_Interface {
public:
    // Virtual, so deleting an implementation through a Document_Interface pointer runs the
    // implementation's own destructor.
    virtual ~Document_Interface() = default;

    virtual void refreshView() = 0;
    virtual void addPoint(const QPointF& point) = 0;
    virtual void addLine(const QPointF& start, const QPointF& end) = 0;
    virtual void addText(const QString& text, const QString& style, const QPointF& insertion, double height,
                         double angle, int halign, int valign) = 0;
    virtual void addCircle(const QPointF& center, double radius) = 0;
    virtual void addArc(const QPointF& center, double radius, double startAngle, double endAngle) = 0;
    virtual void addEllipse(const QPointF& center, const QPointF& majorPoint, double ratio, double startAngle,
                            double endAngle) = 0;
    virtual void addLines(const QList<QPointF>& points, bool closed) = 0;
    virtual void addPolyline(const QList<PluginVertex>& vertices, bool closed) = 0;
    virtual void addSplinePoints(const QList<QPointF>& points, bool closed) = 0;
    virtual void addImage(int handle, const QPointF& insertion, const QPointF& uVector,
                          const QPointF& vVector, int width, int height, const QString& file, int brightness,
                          int contrast, int fade) = 0;
    virtual void addInsert(const QString& blockName, const QPointF& insertion, const QPointF& scale,
                           double angle) = 0;
    virtual QString addBlockfromFromdisk(const QString& path) = 0;
    virtual void addEntity(Plugin_Entity* record) = 0;
    virtual Plugin_Entity* createEntity(int type) = 0;
    virtual void eraseEntity(Plugin_Entity* record) = 0;
    virtual void activateLayer(const QString& name) = 0;
    virtual QString activeLayerName() = 0;
    virtual QStringList layerNames() = 0;
    virtual QStringList blockNames() = 0;
    virtual bool removeLayerByName(const QString& name) = 0;
    // Two views of the active layer's pen: this one gives width and line type as names, the next
    // as integer codes. Both return everything through their reference parameters.
    virtual void activeLayerPenNames(int& color, QString& width, QString& lineType) = 0;
    virtual void activeLayerPen(int& color, int& width, int& lineType) = 0;
    virtual void setActiveLayerPenNames(int color, const QString& width, const QString& lineType) = 0;
    virtual void setActiveLayerPen(int color, int width, int lineType) = 0;
    // The ask calls hand the user's answer back through a reference parameter and report the
    // outcome as a bool.
    virtual bool askPoint(QPointF& point, const QString& message, const QPointF* base) = 0;
    virtual Plugin_Entity* askEntity(const QString& message) = 0;
    virtual bool askSelection(QList<Plugin_Entity*>& records, const QString& message) = 0;
    // Results are appended as records in the caller's list; visibleOnly is passed through as a
    // filter flag.
    virtual bool collectEntities(QList<Plugin_Entity*>& records, bool visibleOnly) = 0;
    virtual bool readIntVariable(const QString& name, int& value) = 0;
    virtual bool readDoubleVariable(const QString& name, double& value) = 0;
    // Variables are addressed by name, and the store calls take an extra int code alongside the
    // value.
    virtual bool storeDoubleVariable(const QString& name, double value, int code) = 0;
    virtual bool storeIntVariable(const QString& name, int value, int code) = 0;
    virtual bool askInteger(int& value, const QString& message, const QString& title) = 0;
    virtual bool askReal(double& value, const QString& message, const QString& title) = 0;
    virtual bool askText(QString& text, const QString& message, const QString& title) = 0;
    virtual QString formatLength(double value, int format, int precision) = 0;
};
