#pragma once
// What the property panel does with the variable text dialog when the operator works on the
// list of a text's variable parts: add, modify, delete, move up and down, and the write-back
// of the dialog's working copy into the text. The panel keeps its own list of lines (one
// per part) and its cursor; these operations keep the dialog and the text in step with it.

class DV_Entity;
class DV_MText;
class PW_DlgLaserText;

namespace PW_VarTextPanel {

// The text whose parts the panel edits for a selected entity: the text itself, or the text a
// filled text (a hatch made from exactly one multi-line text) was made from; null otherwise.
DV_MText* targetOf(DV_Entity* selected);

// Opens the dialog to add a part to the selected text.
void addLine(PW_DlgLaserText* dlg, DV_Entity* selected);
// Opens the dialog on the part at row; false (dialog left hidden, but working on the text)
// when the text has no such part.
bool modifyLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row);
// Removes the part at row and writes the list back.
void deleteLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row);
// Moves the part at row one up or down and writes back; the new cursor row, or -1 when the
// part cannot move (nothing is written then).
int upLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row);
int downLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row);
// Stores the dialog's working copy in the selected text, lays it (or its filled text) out
// again, updates the texts that hook it and shares a data-file row when the document asks so.
// False when the selection is no text.
bool writeBack(PW_DlgLaserText* dlg, DV_Entity* selected);

} // namespace PW_VarTextPanel
