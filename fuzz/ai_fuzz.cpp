// Illustrator files opened into a drawing.
#include "fileio/filters/dv_filterai.h"
#include "fuzz/filter_import.h"

VX_FUZZ_TARGET(ai) {
    return vx_fuzz::importThrough<DV_FilterAI>(data, size, QStringLiteral(".ai"), DV2::FormatAI);
}
