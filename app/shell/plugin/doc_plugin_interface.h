/*
 * Declares the concrete plug-in document interface bound to one drawing container, its graphic
 * view and a parent widget. It implements the pure virtuals of Document_Interface and adds a
 * multi-line text call plus two hooks, addToUndo and commitReplacement. Through those hooks
 * Plugin_Entity swaps an edited clone in for the entity it wraps, so a record's edit lands in the
 * drawing as a replacement rather than an in-place change. Plain pointers are kept to the
 * container, graphic, view and parent widget.
 */
#pragma once
// The document interface over one container of a drawing and the view showing it. No
// loader hands it out yet; it is complete so one can.

#include <QCoreApplication>

#include "app/shell/plugin/document_interface.h"

class DV_Document;
class DV_Entity;
class DV_Graphic;
class DV_GraphicView;
class QWidget;

class Doc_plugin_interface : public Document_Interface {
    // Gives the class tr() for translated strings without it deriving from QObject.
    Q_DECLARE_TR_FUNCTIONS(Doc_plugin_interface)
public:
    Doc_plugin_interface(DV_Document* container, DV_GraphicView* view, QWidget* parent);
    ~Doc_plugin_interface() override;

    void refreshView() override;
    void addPoint(const QPointF& point) override;
    void addLine(const QPointF& start, const QPointF& end) override;
    void addText(const QString& text, const QString& style, const QPointF& insertion, double height,
                 double angle, int halign, int valign) override;
    void addCircle(const QPointF& center, double radius) override;
    void addArc(const QPointF& center, double radius, double startAngle, double endAngle) override;
    void addEllipse(const QPointF& center, const QPointF& majorPoint, double ratio, double startAngle,
                    double endAngle) override;
    void addLines(const QList<QPointF>& points, bool closed) override;
    void addPolyline(const QList<PluginVertex>& vertices, bool closed) override;
    void addSplinePoints(const QList<QPointF>& points, bool closed) override;
    void addImage(int handle, const QPointF& insertion, const QPointF& uVector, const QPointF& vVector,
                  int width, int height, const QString& file, int brightness, int contrast,
                  int fade) override;
    void addInsert(const QString& blockName, const QPointF& insertion, const QPointF& scale,
                   double angle) override;
    QString addBlockfromFromdisk(const QString& path) override;
    void addEntity(Plugin_Entity* record) override;
    Plugin_Entity* createEntity(int type) override;
    void eraseEntity(Plugin_Entity* record) override;
    void activateLayer(const QString& name) override;
    QString activeLayerName() override;
    QStringList layerNames() override;
    QStringList blockNames() override;
    bool removeLayerByName(const QString& name) override;
    void activeLayerPenNames(int& color, QString& width, QString& lineType) override;
    void activeLayerPen(int& color, int& width, int& lineType) override;
    void setActiveLayerPenNames(int color, const QString& width, const QString& lineType) override;
    void setActiveLayerPen(int color, int width, int lineType) override;
    bool askPoint(QPointF& point, const QString& message, const QPointF* base) override;
    Plugin_Entity* askEntity(const QString& message) override;
    bool askSelection(QList<Plugin_Entity*>& records, const QString& message) override;
    bool collectEntities(QList<Plugin_Entity*>& records, bool visibleOnly) override;
    bool readIntVariable(const QString& name, int& value) override;
    bool readDoubleVariable(const QString& name, double& value) override;
    bool storeDoubleVariable(const QString& name, double value, int code) override;
    bool storeIntVariable(const QString& name, int value, int code) override;
    bool askInteger(int& value, const QString& message, const QString& title) override;
    bool askReal(double& value, const QString& message, const QString& title) override;
    bool askText(QString& text, const QString& message, const QString& title) override;
    QString formatLength(double value, int format, int precision) override;

    // Multi-line counterpart of addText, taking the same parameters; it is not part of
    // Document_Interface, so callers reach it only through this concrete type.
    void addMtext(const QString& text, const QString& style, const QPointF& insertion, double height,
                  double angle, int halign, int valign);
    // Plugin_Entity::transform passes the wrapped entity and an edited clone. A true result means
    // the clone has taken the entity's place and the record switches to it. On false the caller
    // applies the edit to the original instead and deletes the clone.
    bool addToUndo(DV_Entity* old, DV_Entity* replacement);
    // False (and nothing changed) when the interface has no container.
    bool commitReplacement(DV_Entity* old, DV_Entity* replacement);

private:
    void addAndRecord(DV_Entity* entity);
    bool nullContainer(const char* operation) const;
    // Waits in a local loop until the tool completes or leaves the view's tool stack.
    template <typename Action> void runRequest(Action* action);
    void endTools();

    DV_Document* currentContainer;
    DV_Graphic* graphic;
    DV_GraphicView* graphicView;
    QWidget* parentWidget;
};
