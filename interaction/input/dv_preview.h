#pragma once
// A cheap, size-limited copy of what a tool is about to change, hung into the view's
// preview overlay while the tool runs. Whatever does not fit is shown as outlines.

#include "engine/entities/dv_entitycontainer.h"

class DV_Preview : public DV_EntityContainer {
public:
    explicit DV_Preview(DV_EntityContainer* parent = nullptr);
    ~DV_Preview() override = default;

    DV2::EntityType entityType() const override { return DV2::EntityPreview; }
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;

    // Takes ownership: the entity is added, replaced by its outline or deleted.
    void addEntity(DV_Entity* entity) override;
    void addEntityAsIs(DV_Entity* entity);
    void addCloneOf(DV_Entity* entity);
    void addSelectedEntitiesFrom(DV_EntityContainer& container);
    void addAllFrom(DV_EntityContainer& container);
    void addStretchablesFrom(DV_EntityContainer& container, const DV_Vector& v1,
                             const DV_Vector& v2);
    void addBoundingBox(DV_Entity* entity);
    // Four lines along the entity's freshly computed bounding box, appended to target.
    static void addBoundingRectangle(DV_EntityContainer* target, DV_Entity* entity);

    int getMaxEntities() const { return maxEntities; }
    void setMaxEntities(int n) { maxEntities = n; }

private:
    void addOutline(const DV_Vector& lo, const DV_Vector& hi);
    void appendPlain(DV_Entity* entity);
    long long deepCount() const;

    int maxEntities = 3000;
    // countDeep of the preview as of its last append through appendPlain; recounted when the
    // children were changed another way (cleared, removed).
    mutable struct {
        unsigned count = 0;
        const DV_Entity* last = nullptr;
        long long deep = 0;
    } counted;
};
