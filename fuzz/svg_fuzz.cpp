// SVG drawings opened into a drawing.
#include "fileio/filters/dv_filtersvg.h"
#include "fuzz/filter_import.h"

VX_FUZZ_TARGET(svg) {
    return vx_fuzz::importThrough<DV_FilterSVG>(data, size, QStringLiteral(".svg"), DV2::FormatSVG);
}
