/*
 * Registers each filter factory with the file front end, at most once per process, because the
 * static flag turns later calls into no-ops. Two filters, VXQ and SVG, register through their own
 * once-only helpers instead of a factory call. The order of the calls here is the order of
 * registration.
 */
#include "fileio/filters/dv_filters.h"

#include "engine/entities/dv_fileio.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filters/dv_filterai.h"
#include "fileio/filters/dv_filterdxf1.h"
#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/filters/dv_filterfont.h"
#include "fileio/filters/dv_filterjww.h"
#include "fileio/filters/dv_filterplt.h"
#include "fileio/filters/dv_filtersvg.h"

namespace DV_Filters {

void registerAll() {
    static bool done = false;
    if (done)
        return;
    done = true;
    DV_FileIO* io = DV_FileIO::instance();
    io->registerFilter(&DV_FilterNQF::createFilter);
    io->registerFilter(&DV_FilterDXFRW::createFilter);
    io->registerFilter(&DV_FilterCXF::createFilter);
    io->registerFilter(&DV_FilterJWW::createFilter);
    io->registerFilter(&DV_FilterDXF1::createFilter);
    DV_FilterVXQ::registerWithFileIO();
    io->registerFilter(&DV_FilterPLT::createFilter);
    io->registerFilter(&DV_FilterAI::createFilter);
    DV_FilterSVG::registerWithFileIO();
}

} // namespace DV_Filters
