#pragma once
// The drawing tools by action type id, for the action handler and the command line.

class DV_ActionInterface;
class DV_EntityContainer;
class DV_GraphicView;

namespace DV_DrawingActions {
// A new tool with its action type set, or null when the id names no drawing tool here.
DV_ActionInterface* create(int actionType, DV_EntityContainer& container, DV_GraphicView& view);
}  // namespace DV_DrawingActions
