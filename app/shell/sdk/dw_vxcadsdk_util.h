#pragma once
// Lookups and helpers the members of the exported interface's object share.

#include <QString>

class DV_Document;
class DV_Entity;
class DV_GraphicView;
class DV_Hatch;
class DV_MText;

namespace vxsdk {

// The document of the active drawing window, or null.
DV_Document* currentDocument();
// The first direct child of the current document with exactly this name.
DV_Entity* findEntity(const QString& name, bool includeRemoved = false);
// The hatch of that name for the hatch exports: a live one first, else a removed one.
DV_Hatch* findHatch(const QString& name);
// The entity of that name, a live one first, else a removed one.
DV_Entity* findLiveFirst(const QString& name);
// The view of the active drawing window, or null.
DV_GraphicView* activeView();
// A multi-line text, or the boundary text of a hatch that fills one text alone.
DV_MText* textOf(DV_Entity* e, DV_Hatch** filled = nullptr);
// The hatch over entity e that the fill option and the fill export make: one set on, the
// boundary kept as the hatch's own (hidden) entity. Added to the document; null when e
// cannot be filled.
DV_Hatch* fillEntity(DV_Document* doc, DV_Entity* e, const QString& name);
void redrawAll();

} // namespace vxsdk
