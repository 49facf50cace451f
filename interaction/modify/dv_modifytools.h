#pragma once
// Builders of the modifying tools of this folder for the action handler's registry.

namespace DV_ModifyTools {
// Ids that already have a builder keep it.
void registerTools();
} // namespace DV_ModifyTools
