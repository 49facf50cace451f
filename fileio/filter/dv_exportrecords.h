#pragma once
// What the native and the DXF export make alike from a drawing: the header variables, the names
// of the unnamed blocks, the table records and the geometry of the records both formats share.
// Each filter adds its own attributes and hands the records to its own writer.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/dv_vector.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_objects.h"

class DRW_HeaderVars;
class DRW_MultiArc;
class DV_Arc;
class DV_Ellipse;
class DV_EllipseData;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_ImageData;
class DV_InsertData;
class DV_Layer;
class DV_Leader;
class DV_MultiArcData;
class DV_Polyline;
class DV_SolidData;
class DV_TextData;
class DV_VariableDict;

namespace DV_ExportRecords {

// --- header and blocks ---
// Every variable of the dictionary, in name order, so that the same drawing always gives the
// same bytes.
void addHeaderVariables(const DV_VariableDict& dict, DRW_HeaderVars* data);
// The blocks the writers make up: "*D<n>" for every dimension of the drawing and, in R12
// (version 1009), "*U<n>" for every hatch that is not solid, numbered on from the highest such
// name among the drawing's blocks.
void nameUnnamedBlocks(const DV_Graphic& graphic, int version, QHash<DV_Entity*, QString>* names,
                       QList<DV_Entity*>* order);
// The block records in file order: the unnamed blocks first, then the blocks not undone.
void forEachBlockRecord(const DV_Graphic& graphic, const QHash<DV_Entity*, QString>& names,
                        const QList<DV_Entity*>& order, const std::function<void(const std::string&)>& write);
// The blocks in the same order, each with the container of its entities (null for an owner that
// holds none); the caller writes the block and then those of its entities not undone.
void forEachBlock(const DV_Graphic& graphic, const QHash<DV_Entity*, QString>& names, const QList<DV_Entity*>& order,
                  const std::function<void(DRW_Block& block, DV_EntityContainer* entities)>& write);

// --- table records ---
std::vector<DRW_LType> lineTypes();
// Name, state flags, plot flag and the construction mark; colour, width and line type are left
// to the format's own conversions.
DRW_Layer layerRecord(const DV_Layer& layer);
// The styles of the texts in the drawing and its blocks, each once, in drawing order.
QStringList textStyleNames(const DV_Graphic& graphic);
DRW_Textstyle textStyleRecord(const QString& name);
// The active view: grid from "$GRIDUNIT" (10 where it is 0) and the view of the drawing's window
// where the interaction layer tells it.
DRW_Vport vportRecord(DV_Graphic& graphic);
DRW_Dimstyle dimstyleRecord(const DV_Graphic& graphic);
DRW_PlotSettings plotSettingsRecord(const DV_Graphic& graphic);
DRW_AppId appIdRecord();

// --- entity geometry ---
void fillSolid(const DV_SolidData& d, DRW_Solid* r);
void fillEllipse(const DV_EllipseData& d, DRW_Ellipse* r);
void fillMultiArc(const DV_MultiArcData& d, DRW_MultiArc* r);
// Everything of a single-line text but the text, which each format writes its own way.
void fillText(const DV_TextData& d, DRW_Text* r);
void fillInsert(const DV_InsertData& d, DRW_Insert* r);
// False, with a warning, for a leader without vertices: it is not written.
bool fillLeader(const DV_Leader& leader, DRW_Leader* r);
void fillImageDef(const DV_ImageData& d, DRW_ImageDef* def);
// Aligned, radial and diametric dimensions, whose records are the same in both formats; null
// for the other kinds.
std::unique_ptr<DRW_Dimension> dimensionRecord(DV_Entity* entity);

// The vertices of a polyline as written: the start of every atomic child and, when open, the
// end of the last one, which keeps the last child's bulge.
struct PolylineVertex {
    DV_Vector p;
    double bulge;
};
std::vector<PolylineVertex> polylineVertices(const DV_Polyline& polyline);
// Knots of a clamped uniform B-spline of `controlCount` points: degree + 1 zeros, degree + 1
// ones and even steps between.
std::vector<double> clampedKnots(int controlCount, int degree);
// Boundary edges: a clockwise arc runs on the mirrored angles.
std::shared_ptr<DRW_Arc> arcEdge(const DV_Arc& arc);
std::shared_ptr<DRW_Ellipse> ellipseEdge(const DV_Ellipse& ellipse);

} // namespace DV_ExportRecords
