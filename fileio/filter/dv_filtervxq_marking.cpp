// Marking objects of a native file: IO-control and clock steps, screws, scale plates and
// spirals. Their entity classes are not part of the document model yet; until they are, such
// records are skipped with a warning and never written.

#include "fileio/filter/dv_filtervxq.h"

#include "exchange/drw_vxq_entities.h"

namespace {

QString skipped(const char* kind) {
    return QString("A %1 in the file is not supported by this version and was skipped.").arg(kind);
}

} // namespace

void DV_FilterVXQ::addIOControl(const DRW_IOControl&) { warn(skipped("IO-control step")); }

void DV_FilterVXQ::addClock(const DRW_Clock&) { warn(skipped("clock step")); }

void DV_FilterVXQ::addScrew(const DRW_Screw& data) { addToContainer(screwFromRecord(data)); }

void DV_FilterVXQ::addScalePlate(const DRW_ScalePlate& data) { addToContainer(scalePlateFromRecord(data)); }

void DV_FilterVXQ::addLuoxuanxian(const DRW_Luoxuanxian&) { warn(skipped("spiral")); }

DV_Entity* DV_FilterVXQ::screwFromRecord(const DRW_Screw&) {
    warn(skipped("screw pattern"));
    return nullptr;
}

DV_Entity* DV_FilterVXQ::scalePlateFromRecord(const DRW_ScalePlate&) {
    warn(skipped("scale plate"));
    return nullptr;
}

void DV_FilterVXQ::fillScrew(DV_Entity*, DRW_Screw*) {}

void DV_FilterVXQ::fillScalePlate(DV_Entity*, DRW_ScalePlate*) {}

bool DV_FilterVXQ::fillClock(DV_Entity*, DRW_Clock*) { return false; }

bool DV_FilterVXQ::fillIOControl(DV_Entity*, DRW_IOControl*) { return false; }

void DV_FilterVXQ::writeLuoxuanxian(DV_Entity*) {}
