/*
 * Gives plugins a narrow way to change and query one document. They can add entities, replace or
 * erase them, read and write layers, blocks and header variables, and ask the user for points,
 * entities, selections or values. The container, its graphic, the view and the parent widget are
 * fixed at construction, and most methods return early when the one they need is null. Entity
 * changes go through DV_UndoScope, so each call forms one undo step. The ask methods run a picking
 * action inside a nested event loop until it ends, then clear all actions from the view.
 */
#include "app/shell/plugin/doc_plugin_interface.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include "app/shell/plugin/dw_actionget.h"
#include "engine/base/dv_color.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_undo.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_mtext.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_graphicview.h"

namespace {

DV_Vector vec(const QPointF& p) {
    return DV_Vector(p.x(), p.y());
}

// Builds a pen from plugin integer codes for colour, width and line type, with the screen width
// set to zero.
DV_Pen penFrom(int color, int width, int lineType) {
    DV_Color c;
    c.fromIntColor(color);
    DV_Pen pen(c, DV2::LineWidth(width), DV2::LineType(lineType));
    pen.setScreenWidth(0.0);
    return pen;
}

} // namespace

// graphic is taken from the container once, so a null container leaves both null.
Doc_plugin_interface::Doc_plugin_interface(DV_Document* container, DV_GraphicView* view, QWidget* parent)
    : currentContainer(container), graphic(container ? container->getGraphic() : nullptr), graphicView(view),
      parentWidget(parent) {}

Doc_plugin_interface::~Doc_plugin_interface() = default;

// Returns true, after logging the operation name, when there is no container. Callers return at
// once on true.
bool Doc_plugin_interface::nullContainer(const char* operation) const {
    if (currentContainer)
        return false;
    DV_DEBUG::instance()->printDebug("Doc_plugin_interface::%s: currentContainer is nullptr", operation);
    return true;
}

// The entity goes into the container first and is then recorded in its own undo scope. That scope
// ends on return, so the call forms one undo step.
void Doc_plugin_interface::addAndRecord(DV_Entity* entity) {
    currentContainer->addEntity(entity);
    DV_UndoScope scope(currentContainer, true);
    scope.addUndoable(entity);
}

// Clears the container's selection, then recomputes the bounds of whichever container the view
// shows before redrawing.
void Doc_plugin_interface::refreshView() {
    if (currentContainer)
        currentContainer->setSelected(false);
    if (!graphicView)
        return;
    if (DV_EntityContainer* shown = graphicView->getContainer())
        shown->computeBounds();
    graphicView->redraw(0xffff);
}

void Doc_plugin_interface::addPoint(const QPointF& point) {
    if (nullContainer("addPoint"))
        return;
    addAndRecord(new DV_Point(currentContainer, DV_PointData(vec(point))));
}

void Doc_plugin_interface::addLine(const QPointF& start, const QPointF& end) {
    if (nullContainer("addLine"))
        return;
    addAndRecord(new DV_Line(currentContainer, DV_LineData(vec(start), vec(end))));
}

void Doc_plugin_interface::addText(const QString& text, const QString& style, const QPointF& insertion,
                                   double height, double angle, int halign, int valign) {
    if (nullContainer("addText"))
        return;
    DV_TextData d(vec(insertion), vec(insertion), height, 1.0, valign, halign, 0, text, style, angle, 1);
    addAndRecord(new DV_Text(currentContainer, d));
}

void Doc_plugin_interface::addCircle(const QPointF& center, double radius) {
    if (nullContainer("addCircle"))
        return;
    addAndRecord(new DV_Circle(currentContainer, DV_CircleData(vec(center), radius, 0.0, 360.0, 0)));
}

void Doc_plugin_interface::addArc(const QPointF& center, double radius, double startAngle, double endAngle) {
    if (nullContainer("addArc"))
        return;
    // Arc angles arrive in degrees and are converted to radians. addEllipse passes its angles
    // through unchanged.
    addAndRecord(new DV_Arc(currentContainer, DV_ArcData(vec(center), radius, DV_Math::deg2rad(startAngle),
                                                         DV_Math::deg2rad(endAngle), false)));
}

void Doc_plugin_interface::addEllipse(const QPointF& center, const QPointF& majorPoint, double ratio,
                                      double startAngle, double endAngle) {
    if (nullContainer("addEllipse"))
        return;
    addAndRecord(new DV_Ellipse(
        currentContainer, DV_EllipseData(vec(center), vec(majorPoint), ratio, startAngle, endAngle, false)));
}

void Doc_plugin_interface::addLines(const QList<QPointF>& points, bool closed) {
    if (nullContainer("addLines"))
        return;
    if (points.isEmpty())
        return;
    // One undo scope covers every segment, so the whole run undoes at once. n points give n-1
    // lines, plus one closing line when closed. Three closed points give three lines, and a single
    // closed point gives one zero-length line.
    DV_UndoScope scope(currentContainer, true);
    auto add = [&](const QPointF& a, const QPointF& b) {
        auto* line = new DV_Line(currentContainer, DV_LineData(vec(a), vec(b)));
        currentContainer->addEntity(line);
        scope.addUndoable(line);
    };
    for (int i = 1; i < points.size(); ++i)
        add(points.at(i - 1), points.at(i));
    if (closed)
        add(points.last(), points.first());
}

void Doc_plugin_interface::addPolyline(const QList<PluginVertex>& vertices, bool closed) {
    if (nullContainer("addPolyline"))
        return;
    // The polyline is built vertex by vertex with each bulge before it is added, so an empty
    // vertex list still adds a polyline without vertices.
    auto* pl = new DV_Polyline(currentContainer, DV_PolylineData(DV_Vector(false), DV_Vector(false), closed));
    for (const PluginVertex& v : vertices)
        pl->addVertex(vec(v.point), v.bulge, false);
    addAndRecord(pl);
}

void Doc_plugin_interface::addSplinePoints(const QList<QPointF>& points, bool closed) {
    if (nullContainer("addSplinePoints"))
        return;
    NQ_SplinePointsData d(closed, false);
    for (const QPointF& p : points)
        d.fitPoints.push_back(vec(p));
    addAndRecord(new NQ_SplinePoints(currentContainer, d));
}

void Doc_plugin_interface::addImage(int handle, const QPointF& insertion, const QPointF& uVector,
                                    const QPointF& vVector, int width, int height, const QString& file,
                                    int brightness, int contrast, int fade) {
    if (nullContainer("addImage"))
        return;
    DV_ImageData d(handle, vec(insertion), vec(uVector), vec(vVector),
                   DV_Vector(double(width), double(height)), file, brightness, contrast, fade);
    addAndRecord(new DV_Image(currentContainer, d));
}

void Doc_plugin_interface::addInsert(const QString& blockName, const QPointF& insertion, const QPointF& scale,
                                     double angle) {
    if (nullContainer("addInsert"))
        return;
    DV_InsertData d(blockName, vec(insertion), vec(scale), angle, 1, 1, DV_Vector(0.0, 0.0), nullptr);
    addAndRecord(new DV_Insert(currentContainer, d));
}

void Doc_plugin_interface::addMtext(const QString& text, const QString& style, const QPointF& insertion,
                                    double height, double angle, int halign, int valign) {
    if (nullContainer("addMtext"))
        return;
    DV_MTextData d(height, 100.0, valign, halign, 2, 1, 0.0, text, style);
    auto* t = new DV_MText(currentContainer, d);
    // Position and rotation are applied as a transform, and update() runs before the text is
    // added, so it enters the container already updated.
    t->setTransformOffset(vec(insertion));
    t->setTransformAngle(angle);
    t->update();
    addAndRecord(t);
}

// Loads a drawing file as a new block and returns the block's name, or an empty string on any
// failure. The name is the file's base name passed through the block list's newName. The source's
// layers and blocks are cloned into the graphic, and its top-level entities are cloned into the
// new block. The source drawing is discarded on return, and no undo step is recorded.
QString Doc_plugin_interface::addBlockfromFromdisk(const QString& path) {
    if (path.isEmpty() || !currentContainer || !graphic)
        return QString();
    DV_BlockList* blocks = currentContainer->getBlockList();
    if (!blocks)
        return QString();
    const QFileInfo info(path);
    const QString name = blocks->newName(info.completeBaseName());
    if (!info.isReadable())
        return QString();

    auto* block = new DV_Block(currentContainer, DV_BlockData(name, DV_Vector(0.0, 0.0), false));
    DV_Graphic source;
    if (!source.open(info.absoluteFilePath(), DV2::FormatType(0))) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "Doc_plugin_interface::addBlockfromFromdisk: Cannot open file: %s",
                                    path.toLocal8Bit().constData());
        // The block was never handed to the graphic, so it is deleted here.
        delete block;
        return QString();
    }
    DV_LayerList* layers = source.getLayerList();
    for (int i = 0; i < layers->count(); ++i)
        graphic->addLayer(layers->at(i)->clone());
    DV_BlockList* sourceBlocks = source.getBlockList();
    for (int i = 0; i < sourceBlocks->count(); ++i) {
        auto* copy = static_cast<DV_Block*>(sourceBlocks->blockAt(i)->clone());
        copy->setParent(graphic);
        graphic->addBlock(copy, true);
    }
    for (DV_Entity* e : source.childrenAsList()) {
        DV_Entity* copy = e->clone();
        copy->setParent(block);
        block->addEntity(copy);
    }
    graphic->addBlock(block, true);
    return name;
}

// The record's entity is added and recorded, and only then is releaseOwnership() called on the
// record. A null record, or one without an entity, does nothing.
void Doc_plugin_interface::addEntity(Plugin_Entity* record) {
    if (nullContainer("addEntity"))
        return;
    if (!record || !record->entity())
        return;
    addAndRecord(record->entity());
    record->releaseOwnership();
}

// Returns nullptr when no entity could be built for type. Otherwise the caller receives the new
// record.
Plugin_Entity* Doc_plugin_interface::createEntity(int type) {
    auto* record = new Plugin_Entity(currentContainer, type);
    if (!record->entity()) {
        delete record;
        return nullptr;
    }
    return record;
}

void Doc_plugin_interface::eraseEntity(Plugin_Entity* record) {
    if (!currentContainer || !record || !record->entity())
        return;
    DV_Entity* e = record->entity();
    {
        // Erasing toggles the entity's undo state inside a scope closed by the inner braces, so
        // the undo step is complete before the view redraws.
        DV_UndoScope scope(currentContainer, true);
        e->setSelected(false);
        e->changeUndoState();
        scope.addUndoable(e);
    }
    if (graphicView)
        graphicView->redraw(4);
}

bool Doc_plugin_interface::addToUndo(DV_Entity* old, DV_Entity* replacement) {
    if (nullContainer("addToUndo"))
        return false;
    // The replacement is added before the scope opens. old is deselected, its undo state is
    // toggled, and both are recorded as one step. Returns false only when there is no container.
    currentContainer->addEntity(replacement);
    DV_UndoScope scope(currentContainer, true);
    if (old->isSelected())
        old->setSelected(false);
    old->changeUndoState();
    scope.addUndoable(old);
    scope.addUndoable(replacement);
    return true;
}

bool Doc_plugin_interface::commitReplacement(DV_Entity* old, DV_Entity* replacement) {
    if (!currentContainer) {
        DV_DEBUG::instance()->printDebug("Doc_plugin_interface::addEntity: currentContainer is nullptr");
        return false;
    }
    // Unlike addToUndo, the scope opens before the replacement is added, and old's undo state is
    // set to true rather than toggled.
    DV_UndoScope scope(currentContainer, true);
    currentContainer->addEntity(replacement);
    scope.addUndoable(replacement);
    scope.addUndoable(old);
    old->setUndoState(true);
    return true;
}

void Doc_plugin_interface::activateLayer(const QString& name) {
    if (!currentContainer || !graphic)
        return;
    DV_LayerList* layers = currentContainer->getLayerList();
    if (!layers)
        return;
    // A missing layer is created through the graphic, looked up again in the container's list, and
    // then activated.
    DV_Layer* layer = layers->find(name);
    if (!layer) {
        graphic->addLayer(new DV_Layer(name));
        layer = layers->find(name);
    }
    layers->activate(layer, true);
}

// Empty string when there is no graphic or no active layer.
QString Doc_plugin_interface::activeLayerName() {
    DV_Layer* l = graphic ? graphic->getActiveLayer() : nullptr;
    return l ? l->getName() : QString();
}

// Both name lists are empty when there is no container.
QStringList Doc_plugin_interface::layerNames() {
    QStringList names;
    DV_LayerList* layers = currentContainer ? currentContainer->getLayerList() : nullptr;
    if (layers)
        for (int i = 0; i < layers->count(); ++i)
            names << layers->at(i)->getName();
    return names;
}

QStringList Doc_plugin_interface::blockNames() {
    QStringList names;
    DV_BlockList* blocks = currentContainer ? currentContainer->getBlockList() : nullptr;
    if (blocks)
        for (int i = 0; i < blocks->count(); ++i)
            names << blocks->blockAt(i)->getName();
    return names;
}

// False when there is no graphic or no layer of that name.
bool Doc_plugin_interface::removeLayerByName(const QString& name) {
    if (!graphic)
        return false;
    DV_Layer* layer = graphic->findLayer(name);
    if (!layer)
        return false;
    graphic->removeLayer(layer);
    return true;
}

// Outputs stay unchanged when there is no active layer. Width and line type are turned into names
// by PluginPenNames.
void Doc_plugin_interface::activeLayerPenNames(int& color, QString& width, QString& lineType) {
    DV_Layer* l = graphic ? graphic->getActiveLayer() : nullptr;
    if (!l)
        return;
    const DV_Pen pen = l->getPen();
    color = pen.getColor().toIntColor();
    width = PluginPenNames::lineWidthName(pen.getWidth());
    lineType = PluginPenNames::lineTypeName(pen.getLineType());
}

void Doc_plugin_interface::activeLayerPen(int& color, int& width, int& lineType) {
    DV_Layer* l = graphic ? graphic->getActiveLayer() : nullptr;
    if (!l)
        return;
    const DV_Pen pen = l->getPen();
    color = pen.getColor().toIntColor();
    width = pen.getWidth();
    lineType = pen.getLineType();
}

// Names are mapped back to codes and handed to setActiveLayerPen, which does nothing without an
// active layer.
void Doc_plugin_interface::setActiveLayerPenNames(int color, const QString& width, const QString& lineType) {
    setActiveLayerPen(color, PluginPenNames::lineWidthCode(width), PluginPenNames::lineTypeCode(lineType));
}

void Doc_plugin_interface::setActiveLayerPen(int color, int width, int lineType) {
    DV_Layer* l = graphic ? graphic->getActiveLayer() : nullptr;
    if (!l)
        return;
    l->setPen(penFrom(color, width, lineType));
}

void Doc_plugin_interface::endTools() {
    if (graphicView)
        graphicView->killAllActions();
}

// Blocks in a nested event loop, sleeping between events, until the action completes, the handler
// no longer knows it, or no action remains. Callers must have checked graphicView.
template <typename Action> void Doc_plugin_interface::runRequest(Action* action) {
    DV_EventHandler* handler = graphicView->getEventHandler();
    QEventLoop loop;
    while (handler->isValid(action) && !action->isCompleted() && handler->hasAction())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Any running action is killed before the point action is installed, and endTools() clears actions
// again after the loop. point is written and true returned only when the action is still valid,
// completed and not cancelled.
bool Doc_plugin_interface::askPoint(QPointF& point, const QString& message, const QPointF* base) {
    if (!currentContainer || !graphicView)
        return false;
    auto* action = new DW_ActionGetPoint(*currentContainer, *graphicView);
    if (!message.isEmpty())
        action->setMessage(message);
    graphicView->killAllActions();
    graphicView->setCurrentAction(action);
    DV_EventHandler* handler = graphicView->getEventHandler();
    // The base point is set only if installing the action left it valid.
    if (base && handler->isValid(action))
        action->setBasePoint(*base);
    runRequest(action);
    bool ok = false;
    if (handler->isValid(action) && action->isCompleted() && !action->wasCancelled()) {
        action->pickedPoint(point);
        ok = true;
    }
    endTools();
    return ok;
}

Plugin_Entity* Doc_plugin_interface::askEntity(const QString& message) {
    if (!currentContainer || !graphicView)
        return nullptr;
    auto* action = new DW_ActionGetEnt(*currentContainer, *graphicView);
    if (!message.isEmpty())
        action->setMessage(message);
    graphicView->killAllActions();
    graphicView->setCurrentAction(action);
    runRequest(action);
    DV_EventHandler* handler = graphicView->getEventHandler();
    Plugin_Entity* record = nullptr;
    // A record is taken whenever the action is still valid, with no completion check, and finish()
    // then ends the action.
    if (handler->isValid(action)) {
        record = action->pickedRecord(this);
        action->finish();
    }
    endTools();
    return record;
}

bool Doc_plugin_interface::askSelection(QList<Plugin_Entity*>& records, const QString& message) {
    if (!currentContainer || !graphicView)
        return false;
    auto* action = new DW_ActionGetSelect(*currentContainer, *graphicView);
    if (!message.isEmpty())
        action->setMessage(message);
    graphicView->killAllActions();
    graphicView->setCurrentAction(action);
    runRequest(action);
    DV_EventHandler* handler = graphicView->getEventHandler();
    bool ok = false;
    // records are filled only when the selection action completed.
    if (handler->isValid(action) && action->isCompleted()) {
        action->selectedRecords(records, this);
        ok = true;
    }
    endTools();
    return ok;
}

// Appends a new record for each top-level entity, or only for visible ones when visibleOnly is
// set, and keeps existing list items. Returns true even without a container.
bool Doc_plugin_interface::collectEntities(QList<Plugin_Entity*>& records, bool visibleOnly) {
    if (!currentContainer)
        return true;
    for (DV_Entity* e : currentContainer->childrenAsList())
        if (!visibleOnly || e->isVisible())
            records.append(new Plugin_Entity(e, this));
    return true;
}

// A missing variable and a stored zero both give value 0 and return false.
bool Doc_plugin_interface::readIntVariable(const QString& name, int& value) {
    if (!graphic)
        return false;
    value = graphic->getVariableInt(name, 0);
    return value != 0;
}

bool Doc_plugin_interface::readDoubleVariable(const QString& name, double& value) {
    if (!graphic)
        return false;
    value = graphic->getVariableDouble(name, 0.0);
    return value != 0.0;
}

// Returns true on both paths, including when there is no graphic. Names starting with "$DIM", such
// as "$DIMSCALE", also make the container update its dimensions.
bool Doc_plugin_interface::storeDoubleVariable(const QString& name, double value, int code) {
    if (!graphic)
        return true;
    graphic->addVariable(name, value, code);
    if (name.startsWith(QLatin1String("$DIM")) && currentContainer)
        currentContainer->updateDimensions(true);
    return true;
}

bool Doc_plugin_interface::storeIntVariable(const QString& name, int value, int code) {
    if (!graphic)
        return true;
    graphic->addVariable(name, value, code);
    if (name.startsWith(QLatin1String("$DIM")) && currentContainer)
        currentContainer->updateDimensions(true);
    return true;
}

// value keeps its old content on cancel. The accepted range is plus or minus 2147483647, with
// default 0.
bool Doc_plugin_interface::askInteger(int& value, const QString& message, const QString& title) {
    bool ok = false;
    const int v = QInputDialog::getInt(parentWidget, title.isEmpty() ? tr("VX-CAD query") : title,
                                       message.isEmpty() ? tr("enter an integer number") : message, 0,
                                       -2147483647, 2147483647, 1, &ok);
    if (ok)
        value = v;
    return ok;
}

bool Doc_plugin_interface::askReal(double& value, const QString& message, const QString& title) {
    bool ok = false;
    // Same range as askInteger, with four decimals.
    const double v = QInputDialog::getDouble(parentWidget, title.isEmpty() ? tr("VX-CAD query") : title,
                                             message.isEmpty() ? tr("enter a number") : message, 0,
                                             -2147483647, 2147483647, 4, &ok);
    if (ok)
        value = v;
    return ok;
}

bool Doc_plugin_interface::askText(QString& text, const QString& message, const QString& title) {
    bool ok = false;
    const QString v = QInputDialog::getText(parentWidget, title.isEmpty() ? tr("VX-CAD query") : title,
                                            message.isEmpty() ? tr("enter text") : message, QLineEdit::Normal,
                                            QString(), &ok);
    // An accepted empty entry returns true but leaves text unchanged.
    if (ok && !v.isEmpty())
        text = v;
    return ok;
}

// Precision 0 takes the drawing's linear precision. Format 0 takes the drawing's linear format (1
// without a graphic), formats 1 to 6 map to 0 to 5, and anything else maps to 1. For example,
// format 3 gives 2.
QString Doc_plugin_interface::formatLength(double value, int format, int precision) {
    if (precision == 0 && graphic)
        precision = graphic->getLinearPrecision();
    int f = 1;
    switch (format) {
    case 0:
        f = graphic ? graphic->getLinearFormat() : 1;
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        f = format - 1;
        break;
    default:
        f = 1;
        break;
    }
    return DV_Units::formatLinear(value, 0, f, precision, false);
}
