// HPGL plot files opened into a drawing.
#include "fileio/filters/dv_filterplt.h"
#include "fuzz/filter_import.h"

VX_FUZZ_TARGET(plt) {
    return vx_fuzz::importThrough<DV_FilterPLT>(data, size, QStringLiteral(".plt"), DV2::FormatPLT);
}
