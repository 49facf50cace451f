#pragma once
// What the engine asks about the marking-only entities (spiral, scale plate), whose classes
// live above it in vx_markobjects. That library installs its answers before it makes any of
// them (DV_MarkObjects::install); the defaults answer as if there were no such entities.

#include <QList>

class DV_Entity;

class DV_MarkObjectHooks {
public:
    virtual ~DV_MarkObjectHooks();

    // Entities a spiral (type 37) was made from. Default: none.
    virtual QList<DV_Entity*> spiralSourceEntities(const DV_Entity* spiral);
    // The tick width of a scale plate (type 9); a positive width makes its ticks closed
    // shapes. Default: 0.
    virtual double scalePlateWidth(const DV_Entity* plate);

    // The installed hooks, or the defaults; never null.
    static DV_MarkObjectHooks* installed();
    // Not owned: the caller keeps them alive until it installs others or null (defaults).
    static void install(DV_MarkObjectHooks* hooks);
};
