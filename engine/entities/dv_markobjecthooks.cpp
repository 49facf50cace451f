/*
 * Keeps one process-wide pointer to the installed hooks. installed() falls back to a static
 * default object, whose answers report no spiral sources and a plate width of zero.
 */
#include "engine/entities/dv_markobjecthooks.h"

namespace {
DV_MarkObjectHooks*& installedMarkObjectHooks() {
    static DV_MarkObjectHooks* installed = nullptr;
    return installed;
}
} // namespace

DV_MarkObjectHooks::~DV_MarkObjectHooks() = default;

QList<DV_Entity*> DV_MarkObjectHooks::spiralSourceEntities(const DV_Entity*) { return {}; }

double DV_MarkObjectHooks::scalePlateWidth(const DV_Entity*) { return 0.0; }

DV_MarkObjectHooks* DV_MarkObjectHooks::installed() {
    static DV_MarkObjectHooks defaults;
    DV_MarkObjectHooks* h = installedMarkObjectHooks();
    return h ? h : &defaults;
}

void DV_MarkObjectHooks::install(DV_MarkObjectHooks* hooks) { installedMarkObjectHooks() = hooks; }
