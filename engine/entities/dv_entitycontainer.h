#pragma once
// The entity that holds other entities: ordered children (drawing and marking order),
// tree walks, bounds kept current, transformations handed down and accumulated, and the
// whole-group searches and selection.

#include <QList>
#include <QString>

#include <vector>

#include "engine/entities/dv_entity.h"

// Mark-record settings of a container's content, edited by the mark-record dialog.
struct DV_MarkRecordSettings {
    int enabled = 0;
    int checkDuplicates = 0;
    int askAllowDuplicate = 0;
    int skipDuplicateCodes = 0;
    int coverOldRecords = 1;
    int maxRecordCount = 100000;
    int recordMode = 0; // 0 after marking, 1 before marking
    QString databaseFile;
    QString entityNames; // joined by '@'
};

class DV_EntityContainer : public DV_Entity {
public:
    using EntityList = std::vector<DV_Entity*>;
    using iterator = EntityList::iterator;
    using const_iterator = EntityList::const_iterator;

    explicit DV_EntityContainer(DV_EntityContainer* parent = nullptr, bool owner = true);
    // Copies share the child pointers until replaceChildrenWithCopies; clone() does that.
    DV_EntityContainer(const DV_EntityContainer& other);
    DV_EntityContainer& operator=(const DV_EntityContainer& other);
    ~DV_EntityContainer() override;

    static void setAutoUpdateBorders(bool enable);
    static bool autoUpdateBorders();

    // ---- overridden entity slots ----
    DV_Entity* clone() const override;
    void setParent(DV_EntityContainer* parent) override;
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntityContainer; }
    unsigned count() const override { return unsigned(m_entities.size()); }
    unsigned countDeep() const override;
    double length() const override;
    void setPenIndex(int index) override;
    int penIndex() const override;
    bool isContainer() const override { return true; }
    bool isAtomic() const override { return false; }
    bool setSelected(bool select) override;
    bool toggleSelected() override;
    bool hasEndpointInWindow(const DV_Vector& c1, const DV_Vector& c2) const override;
    void setVisible(bool visible) override;
    void update() override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    DV_Vector closestReferencePoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector closestSelectedReferencePoint(const DV_Vector& coord,
                                            double* dist = nullptr) const override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    // Polylines that split into several contours are replaced by all of them, in their
    // place; without the owner flag the original is dropped, not deleted, and the caller
    // owns the new contours.
    bool offset(const DV_Vector& coord, double distance) override;
    void reverseDirection() override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    // A group has no end points of its own: it shows when its box meets the view.
    bool isVisibleInView(DV_ViewPort* view) const override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;
    void moveSelectedReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;
    double areaContribution() const override;

    // ---- slots added by the container ----
    virtual void replaceChildrenWithCopies();                                 // 73
    virtual void addEntity(DV_Entity* entity);                                // 74
    virtual unsigned countSelected(bool deep = true,
                                   const QList<DV2::EntityType>& types = {}) const; // 75
    virtual double selectedLength() const;                                    // 76
    virtual void renameInserts(const QString& oldName, const QString& newName); // 77

    // ---- children ----
    void addEntityInPlace(DV_Entity* entity);
    void insertEntity(int index, DV_Entity* entity);
    bool removeEntity(DV_Entity* entity);
    // Removes every listed child in one pass (deleting them when owner) and recomputes the
    // box once; returns how many were children. For bulk edits of large drawings.
    int removeEntities(const QList<DV_Entity*>& list);
    void clear();
    bool moveEntity(DV_Entity* entity, DV_Entity* before);
    void moveEntities(int index, const QList<DV_Entity*>& list);
    bool moveEntityByIndex(int from, int to);
    void swapEntities(DV_Entity* a, DV_Entity* b);
    DV_Entity* entityAt(int index) const;
    DV_Entity* firstEntity() const { return m_entities.front(); }
    DV_Entity* lastEntity() const { return m_entities.back(); }
    int findEntity(const DV_Entity* entity) const;
    const EntityList& getEntityList() const { return m_entities; }
    iterator begin() { return m_entities.begin(); }
    iterator end() { return m_entities.end(); }
    const_iterator begin() const { return m_entities.begin(); }
    const_iterator end() const { return m_entities.end(); }
    QList<DV_Entity*> childrenAsList() const;
    void reserve(std::size_t n) { m_entities.reserve(n); }
    DV_Entity* findByName(const QString& name, bool includeUndone = false) const;
    DV_Entity* findByEntityId(DV_EntityId entityId, bool includeUndone = false,
                              int* index = nullptr) const;
    DV_Entity* findEditableByEntityId(DV_EntityId entityId) const;
    DV_Entity* findUndoneByEntityId(DV_EntityId entityId) const;
    QList<DV_Entity*> editableEntities() const;
    double editableLength() const;
    void addRectangle(const DV_Vector& c1, const DV_Vector& c2);
    bool isOwner() const { return m_autoDelete; }
    void setOwner(bool owner) { m_autoDelete = owner; }

    // ---- walking (the cursor lives in the containers: one walk per tree at a time) ----
    DV_Entity* iterateFirst(DV2::ResolveLevel level = DV2::ResolveNone);
    DV_Entity* iterateNext(DV2::ResolveLevel level = DV2::ResolveNone);
    DV_Entity* iterateLast(DV2::ResolveLevel level = DV2::ResolveNone);
    DV_Entity* iteratePrevious(DV2::ResolveLevel level = DV2::ResolveNone);

    // ---- counting and measuring ----
    unsigned countSelectedChildren() const;
    unsigned countSelectedEditable() const;

    // ---- bounds ----
    void computeBoundsDeep();
    std::vector<DV_Vector> visibleBox() const;

    // ---- accumulated transform ----
    const DV_Vector& getTransformOffset() const { return m_transformOffset; }
    const double* getTransformMatrix() const { return m_transformMatrix; }
    void setTransformOffset(const DV_Vector& offset) { m_transformOffset = offset; }
    void setTransformMatrix(const double* matrix);
    void setTransformAngle(double angle);
    double getTransformAngle() const;

    // ---- mark-record settings ----
    DV_MarkRecordSettings& markRecordSettings() { return m_markRecord; }
    const DV_MarkRecordSettings& markRecordSettings() const { return m_markRecord; }

    // ---- alignment reference: entity id of the child the alignment commands align to, 0 none ----
    DV_EntityId alignReferenceId() const { return m_alignReferenceId; }
    void setAlignReferenceId(DV_EntityId id) { m_alignReferenceId = id; }

    // ---- maintenance ----
    void updateDimensions(bool autoText);

    // ---- searches ----
    DV_Entity* nearestEntity(const DV_Vector& coord, double* dist = nullptr,
                             DV2::ResolveLevel level = DV2::ResolveAll) const;
    DV_Vector nearestIntersection(const DV_Vector& coord, double* dist = nullptr);
    DV_Vector nearestIntersectionAlong(const DV_Vector& coord, double angle, double* dist = nullptr);
    DV_Vector closestSelectionHandle(const DV_Vector& coord, double* dist = nullptr,
                                     int* index = nullptr) const;
    DV_Vector closestEndpointEntity(const DV_Vector& coord, double* dist = nullptr,
                                    DV_Entity** entity = nullptr) const;
    DV_Vector closestEndpointTurning(const DV_Vector& coord, const DV_Vector& reference,
                                     double* dist, DV_Entity** entity, bool right) const;

    // ---- selection ----
    void selectWindow(const DV_Vector& c1, const DV_Vector& c2, bool select = true, bool cross = false);
    QList<DV_Entity*> selectedUnlockedEntities() const;
    QList<DV_EntityId> selectedIds() const;
    QList<DV_EntityId> selectedUnlockedIds() const;
    std::vector<DV_Vector> selectionBox() const;
    DV_Vector selectionSize() const;
    DV_Vector selectionCenter() const;
    bool hasSelectedLockedChild() const;

    // ---- hatch boundaries (dv_entitycontainer_hatch.cpp); the picked entities are not
    // changed. looseList receives new open pieces with this container as parent. ----
    void addEntityResolveHatch(DV_Entity* entity, QList<DV_Entity*>& looseList,
                               bool closePolylines);
    void resolveInsertForHatch(DV_Entity* insert, QList<DV_Entity*>& looseList);
    void addLeafCopies(DV_Entity* entity);
    static void collectVisibleLeaves(QList<DV_Entity*>& list, DV_Entity* entity);

protected:
    // True when a walk at `level` descends into this child.
    static bool descends(const DV_Entity* child, DV2::ResolveLevel level);
    bool crossesWindow(DV_Entity* child, const DV_EntityContainer& edges, const DV_Vector& c1,
                       const DV_Vector& c2);

    EntityList m_entities;
    DV_EntityContainer* m_subContainer = nullptr;
    int m_entIdx = -1;
    bool m_autoDelete = true;
    DV_Vector m_transformOffset;
    double m_transformMatrix[4] = {1.0, 0.0, 0.0, 1.0};
    DV_MarkRecordSettings m_markRecord;
    DV_EntityId m_alignReferenceId = 0;
};

std::ostream& operator<<(std::ostream& os, const DV_EntityContainer& c);
