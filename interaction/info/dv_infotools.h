#pragma once
// Builders of the measuring and dimension tools for the action handler's registry.

namespace DV_InfoTools {
// Ids that already have a builder keep it.
void registerTools();
} // namespace DV_InfoTools
