/*
 * Declares the abstract base that each drawing object derives from. It holds a pointer to the
 * container that holds it, a min/max bounding box, a layer, two identity numbers, a name, a CAD
 * pen, a laser pen index and a string map of free variables. Subclasses fill the box through
 * computeBounds and the growBounds and ...Borders helpers. They also answer the pure virtual
 * counting, snapping, transformation and drawing calls, and DV_EntityContainer forwards most of
 * these to its children. Lookups of a document or graphic above an entity go through asDocument
 * and asGraphic rather than casts.
 */
#pragma once
// Base class of every object of a drawing: flags, parent, bounding box, layer, identities,
// name, CAD pen, laser pen number and free variables, plus the table of virtual
// operations that every entity answers.

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "engine/base/dv2.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_undo.h"
#include "engine/base/dv_vector.h"
#include "engine/entities/dv_entitytype.h"

// Only the names of these types are needed by the declarations below, which keeps the container,
// document, view and painter headers out of this one.
class DV_Entity;
class DV_EntityContainer;
class DV_Document;
class DV_Graphic;
class DV_Layer;
class DV_Line;
class DV_ViewPort;
class DV_Painter;
class NQ_Quadratic;

// Identity numbers. The counter is 64-bit so a long-running marking session that creates
// and drops entities by the billion never wraps into duplicate or negative ids.
using DV_EntityId = std::int64_t;

// Derives from DV_Undoable so an entity can sit in the undo history. undoableKind,
// onUndoStateChanged and undoableId are its answers to that interface, and undoableId hands out
// m_id narrowed to int.
class DV_Entity : public DV_Undoable {
public:
    static constexpr int penCount = 100;      // laser pens 0..99
    // Upper bound of the points one entity may give to the marking code.
    static constexpr std::size_t maxSamplePoints = 2000000;
    // Flag bits of the entity word without a name of their own.
    static constexpr int Flag1024 = 1024;
    static constexpr int Flag2048 = 2048;

    // The parent may be null for an entity not yet placed in a container. A container passes
    // itself, as addRectangle does for the lines it creates.
    explicit DV_Entity(DV_EntityContainer* parent = nullptr);
    // DV_EntityContainer::clone follows this copy with initId to give the clone its own id.
    DV_Entity(const DV_Entity& other);
    DV_Entity& operator=(const DV_Entity& other);

    // ---- virtual operations, in slot order ----
    ~DV_Entity() override;                                                   // 0
    int undoableKind() const override;                                       // 1
    void onUndoStateChanged(bool undone) override;                           // 2
    virtual void setName(const QString& name);                               // 3
    // Pure: each concrete entity returns a new heap copy. The container version deep-copies its
    // children and gives the copy a new id.
    virtual DV_Entity* clone() const = 0;                                    // 4
    virtual void setParent(DV_EntityContainer* parent);                      // 5
    virtual DV_VectorSolutions samplePoints(double step, bool limitStep) const; // 6
    virtual DV2::EntityType entityType() const;                              // 7
    // count is what isEmpty tests against zero. A container's countDeep is the sum of its
    // children's countDeep, so it is only as deep as the leaves report.
    virtual unsigned count() const = 0;                                      // 8
    virtual unsigned countDeep() const = 0;                                  // 9
    virtual double length() const;                                           // 10
    // A container pushes a non-negative index down to all its children before storing its own, and
    // an insert reports its first child's index instead of its own.
    virtual void setPenIndex(int index);                                     // 11
    virtual int penIndex() const;                                            // 12
    virtual DV_Vector centerPoint() const;                                   // 13
    virtual double radius() const;                                           // 14
    virtual bool isContainer() const = 0;                                    // 15
    virtual bool isAtomic() const = 0;                                       // 16
    virtual bool isCurve() const;                                            // 17
    virtual bool isDocument() const;                                         // 18
    // A container passes a selection on to its visible children only after this base call has
    // returned true.
    virtual bool setSelected(bool select);                                   // 19
    virtual bool toggleSelected();                                           // 20
    virtual bool isSelected() const;                                         // 21
    // Read and set the Flag2048 bit of the flag word.
    virtual bool testFlag2048() const;                                       // 22
    virtual void setFlag2048(bool on);                                       // 23
    virtual bool hasEndpointInWindow(const DV_Vector& c1, const DV_Vector& c2) const; // 24
    virtual bool isVisible() const;                                          // 25
    virtual void setVisible(bool visible);                                   // 26
    virtual void setHighlighted(bool on);                                    // 27
    virtual bool isHighlighted() const;                                      // 28
    virtual void setLocked(bool on);                                         // 29
    virtual bool isLocked() const;                                           // 30
    virtual bool isUndone() const;                                           // 31
    // A container rebuilds hatch contours, updates each child and then recomputes its own box.
    virtual void update();                                                   // 32
    virtual void setUpdateEnabled(bool enabled);                             // 33
    virtual DV_Vector startPoint() const;                                    // 34
    virtual DV_Vector endPoint() const;                                      // 35
    virtual double startDirection() const;                                   // 36
    virtual double endDirection() const;                                     // 37
    virtual DV_VectorSolutions tangentPointsFrom(const DV_Vector& point) const; // 38
    virtual DV_Vector tangentDirectionAt(const DV_Vector& point) const;     // 39
    virtual DV_VectorSolutions referencePoints() const;                      // 40
    virtual DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const = 0; // 41
    virtual DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                              double* dist = nullptr,
                                              DV_Entity** entity = nullptr) const = 0; // 42
    virtual DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const = 0; // 43
    virtual DV_Vector middlePoint() const;                                   // 44
    virtual DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                                       int middlePoints = 1) const = 0;      // 45
    virtual DV_Vector pointAtDistanceFromEnd(double distance, bool fromStart) const; // 46
    virtual DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                                     double* dist = nullptr) const = 0;      // 47
    virtual DV_Vector closestReferencePoint(const DV_Vector& coord, double* dist = nullptr) const; // 48
    virtual DV_Vector closestSelectedReferencePoint(const DV_Vector& coord,
                                                    double* dist = nullptr) const; // 49
    virtual DV_Vector closestBoxHandle(const DV_Vector& coord, double* dist = nullptr,
                                       int* index = nullptr) const;          // 50
    virtual DV_Vector closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal,
                                               bool onEntity = false) const; // 51
    virtual double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                                      DV2::ResolveLevel level = DV2::ResolveNone,
                                      double solidDist = DV_Tolerance::NoDistance) const;  // 52
    virtual bool liesOnEntity(const DV_Vector& coord, double tolerance) const; // 53
    // The container version offsets each child and always returns true. A polyline that splits
    // into several contours is replaced in the list by the pieces.
    virtual bool offset(const DV_Vector& coord, double distance);            // 54
    virtual std::vector<DV_Entity*> offsetBothSides(double distance) const;  // 55
    virtual void reverseDirection();                                         // 56
    // matrix: m00, m01, m10, m11 (row order); offset: dx, dy
    virtual void transform(const double* matrix, const double* offset) = 0;  // 57
    // Besides moving the children, a container folds move, shear, rotate, scale and mirror into
    // its own stored matrix and offset; transform leaves that stored pair alone.
    virtual void move(const DV_Vector& offset) = 0;                          // 58
    virtual void shear(const DV_Vector& base, double angleX, double angleY) = 0; // 59
    virtual void rotate(const DV_Vector& center, double angle) = 0;          // 60
    virtual void scale(const DV_Vector& center, const DV_Vector& factor) = 0; // 61
    virtual void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) = 0; // 62
    virtual void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset); // 63
    virtual void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset); // 64
    virtual void moveSelectedReferencePoint(const DV_Vector& ref, const DV_Vector& offset); // 65
    virtual bool isVisibleInView(DV_ViewPort* view) const;                // 66
    // The container's draw ignores patternOffset and hands each child to the view's drawEntity.
    virtual void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) = 0; // 67
    // Pure: recomputes m_minV and m_maxV. A container first recomputes each child, then grows from
    // the visible ones only.
    virtual void computeBounds() = 0;                                        // 68
    virtual NQ_Quadratic toQuadratic() const;                                // 69
    virtual double areaContribution() const;                                 // 70
    virtual bool isArcCircleOrEllipse() const;                               // 71
    virtual bool isPointLineArcOrCircle() const;                             // 72

    // Safe downcasts for the ancestor lookups: DV_Document and DV_Graphic override them
    // to return themselves (the entity model never needs their headers).
    virtual DV_Document* asDocument() { return nullptr; }
    virtual DV_Graphic* asGraphic() { return nullptr; }
    // Shown in the undo history's dump.
    int undoableId() const override { return int(m_id); }

    // ---- identity ----
    DV_EntityId getId() const { return m_id; }
    DV_EntityId getEntityId() const { return m_entityId; }
    void initId();
    void resetIdentity();
    void assignEntityId(DV_EntityId value);
    QString getName() const { return m_name; }
    // Re-runs the construction defaults (box, visibility, pen, layer, new id) on this entity.
    void reinitialize();

    // ---- family ----
    DV_EntityContainer* getParent() const { return m_parent; }
    // Sets only this pointer. The virtual setParent is the one a container overrides to pass the
    // new parent on to its children.
    void setParentPointer(DV_EntityContainer* parent) { m_parent = parent; }
    DV_Document* getDocument() const;
    DV_Graphic* getGraphic() const;
    DV_Entity* ancestorOfType(DV2::EntityType type) const;
    DV_Entity* getBlock() const;
    DV_Entity* getInsert() const;
    DV_Entity* getBlockOrInsert() const;
    bool isParentSelected() const;
    // Goes through the virtual count, so the subclass decides what empty means.
    bool isEmpty() const { return count() == 0; }
    int getGraphicUnit() const;
    double getGraphicVariableDouble(const QString& key, double def) const;
    int getGraphicVariableInt(const QString& key, int def) const;
    QString getGraphicVariableString(const QString& key, const QString& def) const;
    void addGraphicVariable(const QString& key, int value, int code);
    void addGraphicVariable(const QString& key, double value, int code);
    void addGraphicVariable(const QString& key, const QString& value, int code);

    // ---- type groups ----
    bool isTextLike() const;
    bool isTextLikeOrInHatch() const;
    bool isCuttable() const;

    // ---- bounding box ----
    DV_Vector getMin() const { return m_minV; }
    DV_Vector getMax() const { return m_maxV; }
    DV_Vector getSize() const { return m_maxV - m_minV; }
    void resetBounds();
    // Widens this box to take in the child's box. The container calls it for each visible child in
    // computeBounds, and for each added entity while automatic border updates are on.
    void growBounds(const DV_Entity* child);
    bool hasValidBounds() const;
    std::vector<DV_Vector> boxCorners() const;
    // These four move, scale, rotate or mirror the stored box itself, so a container can follow a
    // transform without recomputing from its children. A negative scale factor leaves the corners
    // swapped, and the container's scale sorts them afterwards.
    void moveBorders(const DV_Vector& offset);
    void scaleBorders(const DV_Vector& center, const DV_Vector& factor);
    void rotateBorders(const DV_Vector& center, const DV_Vector& angleVector);
    void mirrorBorders(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2);
    bool isInWindow(const DV_Vector& c1, const DV_Vector& c2) const;

    // ---- layer and pen ----
    DV_Layer* getLayer() const { return m_layer; }
    // Stores the pointer as given, with no check.
    void setLayer(DV_Layer* layer) { m_layer = layer; }
    void setLayerByName(const QString& name);
    void setLayerToActive();
    void setPen(const DV_Pen& pen);
    void setPenToActive();
    DV_Pen getPen(bool resolve = false) const;
    bool isConstruction(bool typeCheck = false) const;
    bool isPrintable() const;
    bool getUpdateEnabled() const { return m_updateEnabled; }

    // ---- laser pen ----
    static QColor penColor(int n);
    static void applyPenColor(int n, DV_Painter* painter);

    // ---- entity variables ----
    void setVariable(const QString& key, const QString& value);
    QString getVariable(const QString& key) const;
    void delVariable(const QString& key);
    QStringList getVariableKeys() const;

    // ---- sampling helpers for subclasses ----
    // Number of steps of size `step` over `length`, or 0 when the step or the length is
    // unusable (zero, negative, not a number, infinite); never more than maxSamplePoints.
    static std::size_t sampleSteps(double length, double step);

    // ---- counter (diagnostics and tests) ----
    static DV_EntityId peekNextId();

protected:
    // Fills box handles of [lo, hi] in the fixed order used by selection tools.
    static void boxHandles(const DV_Vector& lo, const DV_Vector& hi, DV_VectorSolutions& out);
    // Whether the bounding box meets the view's visible window (edges included); false
    // without a view or its window, and for a reset box.
    bool boxMeetsView(DV_ViewPort* view) const;

    DV_EntityContainer* m_parent = nullptr;
    // The box corners that getMin and getMax return and that the container's transforms adjust in
    // place.
    DV_Vector m_minV;
    DV_Vector m_maxV;
    DV_Layer* m_layer = nullptr;
    // Set by initId; undoableId narrows it to int.
    DV_EntityId m_id = 0;
    DV_EntityId m_entityId = 0;
    QString m_name;
    DV_Pen m_pen;
    bool m_updateEnabled = true;
    // An int8_t is wide enough for the pen numbers 0..99 that penCount allows.
    std::int8_t m_penIndex = 0;
    QMap<QString, QString> m_variables;

private:
    void initDefaults(bool fromParentOnly);
};

// Writes a debug description. The container's operator<< uses it for leaf children and inserts.
std::ostream& operator<<(std::ostream& os, const DV_Entity& e);
