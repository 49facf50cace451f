#pragma once
// Context of one editing operation (the container edited, its drawing, document and view,
// and whether history is recorded), the operation records the tools fill, and the editing
// engine itself: every operation clones the selected, unlocked children, transforms the
// clones, adds them and retires the sources through their undone flag, all in one undo
// cycle. Nothing is ever changed in place, so one undo step gives the drawing back.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "engine/base/dv_pen.h"
#include "engine/base/dv_vector.h"
#include "engine/entities/dv_viewport.h"

class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_Document;
class DV_ViewPort;
class DV_Block;
class DV_AtomicEntity;
class DV_Polyline;
class DV_MText;
class DV_Text;

// Where and how the clipboard is pasted.
struct DV_PasteData {
    DV_PasteData() = default;
    DV_PasteData(const DV_Vector& insertionPoint, double factor, double angle, bool asInsert,
                 const QString& blockName);

    // Scale of an insert paste: a factor of (almost) zero counts as 1.
    double effectiveFactor() const;
    // Name of the block an insert paste creates.
    QString effectiveBlockName() const;

    DV_Vector insertionPoint;
    double factor = 1.0;
    double angle = 0.0;
    bool asInsert = false;
    QString blockName;
};

// number: 0 transforms the selection itself; n >= 1 makes n copies, copy i taking i steps,
// and keeps the sources (deselected).
struct DV_MoveData {
    int number = 0;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    DV_Vector offset{0.0, 0.0};
};

struct DV_RotateData {
    int number = 0;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    DV_Vector center{0.0, 0.0};
    double angle = 0.0; // radians
};

struct DV_ScaleData {
    int number = 0;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    DV_Vector referencePoint{0.0, 0.0};
    DV_Vector factor{1.0, 1.0};
};

// copy plays the part of number with a single pass: true keeps the sources.
struct DV_MirrorData {
    bool copy = false;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    DV_Vector axisPoint1{0.0, 0.0};
    DV_Vector axisPoint2{0.0, 1.0};
};

struct DV_MoveRotateData {
    int number = 0;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    DV_Vector referencePoint{0.0, 0.0};
    DV_Vector offset{0.0, 0.0};
    double angle = 0.0; // radians
};

struct DV_OffsetData {
    int number = 0;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    DV_Vector coord{0.0, 0.0}; // the side to offset to
    double distance = 0.0;
};

struct DV_MoveRefData {
    DV_Vector ref{0.0, 0.0};
    DV_Vector offset{0.0, 0.0};
};

struct DV_ShearData {
    int reserved = 0; // kept for the record layout, not read
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    double angleX = 0.0; // radians
    double angleY = 0.0; // radians
};

struct DV_AttributesData {
    QString layer;
    DV_Pen pen;
    bool changeLayer = false;
    bool changeColor = false;
    bool changeLineType = false;
    bool changeWidth = false;
    bool applyToBlocks = false;
};

// Bevel of two picked entities: the bevel points lie length1 and length2 from the corner;
// trim cuts the entities back to them.
struct DV_BevelData {
    double length1 = 0.0;
    double length2 = 0.0;
    bool trim = true;
};

struct DV_RoundData {
    double radius = 0.0;
    bool trim = true;
};

// mode: 0 top, 1 bottom, 2 left, 3 right, 4 zero point, 5 centre, 6 horizontal centre,
// 7 vertical centre, 8 distribute along x, 9 along y, 10 equal width, 11 equal height.
struct DV_AlignData {
    int number = 0;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    int mode = 0;
};

// Percentages of half the shorter side: 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right. 0 or less keeps the corner sharp.
struct DV_CornerRoundData {
    qint32 corner[4] = {0, 0, 0, 0};
};

// An annular (arrayType 1) or rectangular (arrayType 0) array. Every field starts defined:
// the record is filled piecewise by the dialog and the array tool.
struct DV_RotateArrayData {
    int number = 0;
    bool useCurrentAttributes = false;
    bool useCurrentLayer = false;
    DV_Vector center1{0.0, 0.0};
    DV_Vector center2{0.0, 0.0};
    double angle1 = 0.0;    // radians
    double angle2 = 0.0;    // radians
    double stepAngle = 0.0; // radians
    double radius = 0.0;
    int arrayType = 0;
    int xCount = 1;
    int yCount = 1;
    double xSpacing = 0.0;
    double ySpacing = 0.0;
    int alignType = 0;
    bool spacingBetweenGraphics = false;
    bool isSerialnumAdd = false;
    bool isGroupEntities = false;
};

// Built on the caller's stack for a single operation; owns nothing.
class DV_Modification {
public:
    // Redraw flag for the whole drawing.
    static constexpr int RedrawDrawing = DV_ViewPort::RedrawDrawing;
    // Hatch fill sets denser than this have the fill lines of their undone versions freed
    // after a move, rotate or scale (the undo history stays whole).
    static constexpr double fineHatchSpacing = 0.002;

    // The container must not be null; the view may be.
    DV_Modification(DV_EntityContainer* container, DV_ViewPort* graphicView,
                    bool handleUndo = true);

    DV_EntityContainer* getContainer() const { return container; }
    DV_Graphic* getGraphic() const { return graphic; }
    DV_Document* getDocument() const { return document; }
    DV_ViewPort* getGraphicView() const { return graphicView; }
    bool getHandleUndo() const { return handleUndo; }

    // ---- transforming operations ----
    bool move(DV_MoveData& data);
    bool rotate(DV_RotateData& data);
    bool scale(DV_ScaleData& data);
    bool mirror(DV_MirrorData& data);
    bool moveRotate(DV_MoveRotateData& data);
    bool offset(DV_OffsetData& data);
    bool moveRef(DV_MoveRefData& data);
    // Refused (false, nothing changes) for an angle within shearAngleTolerance of +-90
    // degrees, where the slant has no finite result.
    bool shear(DV_ShearData& data);
    static constexpr double shearAngleTolerance = 1e-3; // radians
    static bool shearAngleUsable(double angle);
    bool stretch(const DV_Vector& firstCorner, const DV_Vector& secondCorner,
                 const DV_Vector& offset);
    void revertDirection();
    void remove();
    // Locked children are left as they are.
    bool changeAttributes(DV_AttributesData& data);
    bool changeAttributes(DV_AttributesData& data, DV_EntityContainer* cont);

    // ---- shared helpers ----
    // Deselects every selected, unlocked child; with remove set also retires it.
    void unselectSources(bool remove);
    // Adds the results to the container, redraws and records them.
    void addCreated(const QList<DV_Entity*>& created);

    // ---- clipboard ----
    // Puts copies of the selected children on the clipboard; cut retires the sources in
    // one undo step.
    void copy(const DV_Vector& ref, bool cut);
    void copyEntity(DV_Entity* e, const DV_Vector& ref, bool cut);
    void paste(const DV_PasteData& data);
    bool pasteInsert(DV_Entity* insert, DV_EntityContainer* target,
                     QHash<QString, QString> blockDict, const DV_Vector& insertionPoint);
    bool pasteEntity(DV_Entity* entity, DV_EntityContainer* target);

    // ---- trim, cut, bevel and round (dv_modification_trim.cpp) ----
    bool trim(const DV_Vector& trimCoord, DV_AtomicEntity* trimEntity, const DV_Vector& limitCoord,
              DV_Entity* limitEntity, bool both);
    bool trimAmount(const DV_Vector& trimCoord, DV_AtomicEntity* trimEntity, double dist);
    bool cut(const DV_Vector& cutCoord, DV_AtomicEntity* cutEntity);
    bool bevel(const DV_Vector& coord1, DV_AtomicEntity* entity1, const DV_Vector& coord2,
               DV_AtomicEntity* entity2, DV_BevelData& data);
    bool round(const DV_Vector& coord, const DV_Vector& coord1, DV_AtomicEntity* entity1,
               const DV_Vector& coord2, DV_AtomicEntity* entity2, DV_RoundData& data);

    // ---- polyline node editing (dv_modification_polyline.cpp) ----
    DV_Polyline* addPolylineNode(DV_Polyline& polyline, const DV_AtomicEntity& segment,
                                 const DV_Vector& node);
    DV_Polyline* deletePolylineNode(DV_Polyline& polyline, const DV_Vector& node);
    DV_Polyline* deletePolylineNodesBetween(DV_Polyline& polyline, DV_AtomicEntity& segment,
                                            const DV_Vector& node1, const DV_Vector& node2);
    DV_Polyline* polylineTrim(DV_Polyline& polyline, DV_AtomicEntity& segment1,
                              DV_AtomicEntity& segment2);
    bool splitPolyline(DV_Polyline& polyline, DV_Entity& e1, const DV_Vector& v1, DV_Entity& e2,
                       const DV_Vector& v2, DV_Polyline** polyline1, DV_Polyline** polyline2);

    // ---- explode (dv_modification_explode.cpp) ----
    bool explodeTextIntoLetters();
    bool explode(bool remove = true);
    bool explodeMTextLetters(DV_MText* text, QList<DV_Entity*>& addList);
    bool explodeTextLetters(DV_Text* text, QList<DV_Entity*>& addList);
    void applyExplodedPen(DV_Entity* container, DV_Entity* source, DV_Entity* piece, int level,
                          bool resolveLayer, bool resolvePen);

    // ---- marking order (dv_modification_order.cpp) ----
    // Puts the listed children, in list order, just before the child that stands at
    // anchorIndex (at the front for an index below 1 or when that child is listed, at the
    // end beyond the last). With undo the listed children are replaced by copies in their
    // new places, so one undo step gives the old order back; false when the order stays.
    bool reorder(const QList<DV_Entity*>& entities, int anchorIndex);

    // ---- alignment, rounded rectangles, arrays ----
    bool align(DV_AlignData& data);
    void rectRound(DV_CornerRoundData& data);
    bool rotateArray(DV_RotateArrayData& data);

protected:
    // Direct children that take part: selected and not locked (undone ones are never
    // selected).
    QList<DV_Entity*> selectedUnlocked() const;
    // useCurrentLayer / useCurrentAttributes on a result. A drawing without an active
    // layer leaves the result's layer as it was.
    void applyCurrent(DV_Entity* e, bool useCurrentLayer, bool useCurrentAttributes) const;
    // Shared tail of the copying operations: retires or deselects the sources and adds
    // the results, in one undo step.
    void finish(const QList<DV_Entity*>& created, bool removeSources);
    // Frees the fill lines of the undone versions of very dense hatches among the results.
    void purgeFineHatches(const QList<DV_Entity*>& created, const QList<DV_Entity*>& sources,
                          const char* op);
    bool changeAttributesIn(DV_AttributesData& data, DV_EntityContainer* cont,
                            QSet<DV_Block*>& visited);
    // Erase / draw / redraw through the view hooks when a view is set.
    void viewErase(DV_Entity* e) const;
    void viewDraw(DV_Entity* e) const;
    void viewRedraw() const;
    // Tail of the polyline node edits: closes the new polyline, adds it and retires the old.
    DV_Polyline* replacePolyline(DV_Polyline& old, DV_Polyline* created, const char* prefix, bool log,
                                 double closingBulge);

    DV_EntityContainer* container = nullptr;
    DV_Graphic* graphic = nullptr;
    DV_Document* document = nullptr;
    DV_ViewPort* graphicView = nullptr;
    bool handleUndo = true;
};
