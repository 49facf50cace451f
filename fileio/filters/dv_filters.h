#pragma once
// Registers every file filter of this library with the file front end, once, in the order in
// which they are asked.

namespace DV_Filters {

void registerAll();

} // namespace DV_Filters
