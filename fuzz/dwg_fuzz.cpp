// DWG drawings through the DXF/DWG filter opened into a drawing.
#include "fileio/filters/dv_filterdxfrw.h"
#include "fuzz/filter_import.h"

VX_FUZZ_TARGET(dwg) {
    return vx_fuzz::importThrough<DV_FilterDXFRW>(data, size, QStringLiteral(".dwg"), DV2::FormatDWG);
}
