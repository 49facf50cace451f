#pragma once
// Builders of the editing, selection, view and information tools for the action handler's
// registry.

namespace DV_EditTools {
// Ids that already have a builder keep it.
void registerTools();
} // namespace DV_EditTools
