/*
 * Operations the property panel runs on a text's variable parts through the variable text dialog.
 * Each resolves the edited text with targetOf. addLine and modifyLine set the dialog's editMode (0
 * add, 1 modify) and editRow before updateData. deleteLine, upLine and downLine change the
 * dialog's workingItems and then call writeBack. writeBack copies that list into the text, lays
 * the text out again and updates the texts that depend on it.
 */
#include "ui/vartext/pw_vartextpanel.h"

#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "ui/vartext/pw_dlglasertext.h"

namespace PW_VarTextPanel {

DV_MText* targetOf(DV_Entity* selected) {
    if (!selected)
        return nullptr;
    if (selected->entityType() == DV2::EntityMText)
        return static_cast<DV_MText*>(selected);
    if (selected->entityType() == DV2::EntityHatch) {
        // dynamic_cast guards the hatch type; only a text-fill hatch gives its boundary text.
        auto* h = dynamic_cast<DV_Hatch*>(selected);
        if (h && h->isTextFill())
            return h->boundaryMText();
    }
    return nullptr;
}

void addLine(PW_DlgLaserText* dlg, DV_Entity* selected) {
    DV_MText* t = targetOf(selected);
    if (!dlg || !t)
        return;
    // Defaults are reset only for a hidden dialog, so an open dialog keeps the operator's current
    // inputs.
    if (dlg->isHidden()) {
        dlg->resetToDefaults();
        dlg->show();
    }
    dlg->loadTargetText(t);
    dlg->editMode = 0;
    dlg->editRow = -1;
    dlg->updateData();
}

bool modifyLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row) {
    DV_MText* t = targetOf(selected);
    if (!dlg || !t)
        return false;
    if (dlg->isHidden())
        dlg->resetToDefaults();
    dlg->loadTargetText(t);
    if (row < 0 || row >= t->variableTextItems().size())
        return false;
    dlg->editMode = 1;
    dlg->editRow = row;
    dlg->updateData();
    dlg->show();
    return true;
}

void deleteLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row) {
    if (!dlg)
        return;
    dlg->removeItem(row);
    writeBack(dlg, selected);
}

int upLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row) {
    // Row 0 cannot move up. With 3 items, row 2 swaps with 1 and 1 is returned.
    if (!dlg || row <= 0 || row >= dlg->workingItems.size())
        return -1;
    dlg->swapItems(row - 1, row);
    writeBack(dlg, selected);
    return row - 1;
}

int downLine(PW_DlgLaserText* dlg, DV_Entity* selected, int row) {
    // The last row cannot move down. With an empty list, size()-1 is -1, so every row is rejected.
    if (!dlg || row < 0 || row >= dlg->workingItems.size() - 1)
        return -1;
    dlg->swapItems(row, row + 1);
    writeBack(dlg, selected);
    return row + 1;
}

bool writeBack(PW_DlgLaserText* dlg, DV_Entity* selected) {
    DV_MText* t = targetOf(selected);
    if (!dlg || !t)
        return false;
    t->setVariableTextItems(dlg->workingItems);
    // A text with parts forms its content from them.
    if (!dlg->workingItems.isEmpty())
        t->setVariableTextEnabled(true);
    // The flag is read after the relayout, so the two static updates below run only while t still
    // exists.
    const std::shared_ptr<const bool> alive = t->lifeWatch();
    if (selected->entityType() == DV2::EntityHatch) {
        auto* h = static_cast<DV_Hatch*>(selected);
        h->initContour(0);
        h->update();
    } else {
        t->updateForDisplay();
    }
    if (!*alive)
        return false;
    DV_MText::updateReferencingTexts(t);
    DV_MText::shareDataFileRow(t);
    return true;
}

} // namespace PW_VarTextPanel
