// JWW drawings opened into a drawing.
#include "fileio/filters/dv_filterjww.h"
#include "fuzz/filter_import.h"

VX_FUZZ_TARGET(jww) {
    return vx_fuzz::importThrough<DV_FilterJWW>(data, size, QStringLiteral(".jww"), DV2::FormatJWW);
}
