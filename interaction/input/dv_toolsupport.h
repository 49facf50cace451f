#pragma once
// Small steps that most editing tools repeat: the prompts, the command history, the
// selection report and the mouse position in drawing units. Kept as free functions so a
// tool reads as the list of what it does.

#include <QString>

#include "engine/base/dv_vector.h"
#include "interaction/view/dv_dialogfactoryinterface.h"

class DV_EntityContainer;
class DV_GraphicView;
class QMouseEvent;

namespace DV2 {
// The cursor numbers tools hand to DV_GraphicView::setMouseCursor.
enum CursorType : int {
    ArrowCursor = 0,
    CrossCursor = 2,
    SizeVerCursor = 5,
    SizeHorCursor = 6,
    SizeBDiagCursor = 7,
    SizeFDiagCursor = 8,
    OpenHandCursor = 16,
    ClosedHandCursor = 17,
    CadCursor = 18,
    DelCursor = 19,
    SelectCursor = 20,
    MagnifierCursor = 21,
    HandCursor = 22
};
} // namespace DV2

namespace DV_ToolSupport {

DV_DialogFactoryInterface* ui();
void hints(const QString& left, const QString& right);
void message(const QString& text);
// The selection widget: the deep count and the length of the container's selection.
void reportSelection(const DV_EntityContainer* container);
// The unsnapped mouse position in drawing units.
DV_Vector mouseGraph(const DV_GraphicView* view, const QMouseEvent* e);
// Pixels of a drawing length along x; the length itself without a view.
double toPixels(const DV_GraphicView* view, double length);
void setCursor(DV_GraphicView* view, int cursor);
// The user level that edits may need.
int userLevel();

} // namespace DV_ToolSupport
