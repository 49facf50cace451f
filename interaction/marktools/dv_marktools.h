#pragma once
// Builders of the marking tools of this folder (screw alien, inverse barcode, clock and
// IO-control steps, scale plate and screw placing, combine and explode, select same pen)
// for the action handler's registry.

namespace DV_MarkTools {
// Replaces the empty stand-ins the drawing family registers for the screw-alien and inverse
// ids; other ids that already have a builder keep it.
void registerTools();
} // namespace DV_MarkTools
