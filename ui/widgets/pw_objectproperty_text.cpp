// The property panel's text, barcode and image rows, and the edit-on-a-copy routines the
// panel and the drawing tools share.

#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include "engine/base/dv_system.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_image.h"
#include "engine/geometry/dv_selectionops.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_hatch.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/dialogs/pw_dlgimageconfig.h"
#include "marking/dialogs/pw_dlglinecodeconfig.h"
#include "marking/dialogs/pw_dlgtextconfig.h"
#include "marking/dialogs/pw_dlgudiconfig.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/widgets/pw_objectproperty.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

// A barcode text made as a UDI code carries the GS1 identifiers in its parts, or the name the
// UDI tool gives it.
bool isUdiText(const DV_MText* t) {
    // A null text is never UDI.
    if (!t)
        return false;
    const DV_VariableTextItemList& items = t->variableTextItems();
    // One item with a non-empty UDI prefix is enough.
    for (int i = 0; i < items.size(); ++i)
        if (!items.at(i).udiPrefix.isEmpty())
            return true;
    return t->getName().startsWith(QLatin1String("UDI"));
}

// Gives the text itself, or a hatch's boundary text; any other entity gives null.
DV_MText* textOf(DV_Entity* e) {
    if (!e)
        return nullptr;
    if (e->entityType() == DV2::EntityMText)
        return static_cast<DV_MText*>(e);
    if (e->entityType() == DV2::EntityHatch)
        return static_cast<DV_Hatch*>(e)->boundaryMText();
    return nullptr;
}

void relayout(DV_Entity* copy) {
    // A hatch has its contour rebuilt from the edited text before the update.
    if (copy->entityType() == DV2::EntityHatch)
        static_cast<DV_Hatch*>(copy)->initContour(0);
    copy->update();
}

// Records the edit: the old entity undone, the copy added, both in one cycle, the copy selected.
void commitCopy(DV_Document* doc, DV_Entity* old, DV_Entity* copy) {
    // Clears the selection first, so only the entities recorded here end up selected.
    DV_SelectionOps(doc, nullptr).selectAll(false);
    DV_UndoScope scope(doc, true);
    // old is null when the edit worked on the entity itself rather than on a clone; then only that
    // entity is recorded.
    if (old) {
        scope.addUndoable(old);
        old->setSelected(true);
    }
    scope.addUndoable(copy);
    copy->setSelected(true);
}

// Puts the old entity back and drops the copy.
void dropCopy(DV_Document* doc, DV_Entity* old, DV_Entity* copy) {
    // Clearing the undo state brings the old entity back into view. The copy is taken out of the
    // document.
    if (old)
        old->setUndoState(false);
    if (copy)
        doc->removeEntity(copy);
}

// The copy of ent the edit works on, added to the document; the old entity is undone meanwhile.
DV_Entity* startCopy(DV_Document* doc, DV_Entity* ent) {
    // The clone keeps the entity's name and is added to the document. The original is marked
    // undone, so only the copy is shown and edited while the dialog runs.
    DV_Entity* copy = ent->clone();
    copy->setName(ent->getName());
    copy->setParent(doc);
    doc->addEntity(copy);
    ent->setUndoState(true);
    return copy;
}

} // namespace

void PW_ObjectProperty::buildTextRows() {
    label(RowTextHeader, tr("Text Edit"), true, true);
    label(RowTextSetting, QString());
    connect(cellButton(RowTextSetting, tr("Setting"), true), &QPushButton::clicked, this,
            &PW_ObjectProperty::onEditTextDlg);
    label(RowLineCodeHeader, tr("Linecode Edit"), true, true);
    label(RowLineCodeEdit, QString());
    connect(cellButton(RowLineCodeEdit, tr("Edit"), true), &QPushButton::clicked, this,
            &PW_ObjectProperty::onEditLineCodeDlg);
    label(RowUdiHeader, tr("UDI Edit"), true, true);
    label(RowUdiEdit, QString());
    connect(cellButton(RowUdiEdit, tr("Edit"), true), &QPushButton::clicked, this, &PW_ObjectProperty::onEditUDIDlg);

    textEdit = new QTextEdit(propertyWidget);
    textEdit->setObjectName("te_text");
    textEdit->setLineWrapMode(QTextEdit::NoWrap);
    textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit->setMaximumWidth(90);
    textEdit->setFocusPolicy(Qt::ClickFocus);
    // The text box spans two columns of its row.
    propertyWidget->setSpan(RowTextBox, 0, 2, 1);
    propertyWidget->setCellWidget(RowTextBox, 0, textEdit);
    textApply = cellButton(RowTextApply, tr("Apply"), true);
    textApply->setObjectName("pb_textapply");
    connect(textApply, &QPushButton::clicked, this, &PW_ObjectProperty::slotLaserTextChanged);

    QPushButton* arc = sectionButton(RowArcTextHeader, tr("Arc Text"), tr("More..."));
    // If any of the rows is hidden, the click shows them all; otherwise it hides them.
    connect(arc, &QPushButton::clicked, this, [this] {
        const bool show = propertyWidget->isRowHidden(RowArcTextEnable) || propertyWidget->isRowHidden(40);
        setRowsHidden(RowArcTextEnable, 41, !show);
        arcTextExpanded = show;
    });
    label(RowArcTextEnable, tr("Enable"));
    arcTextEnable = new QCheckBox(propertyWidget);
    propertyWidget->setCellWidget(RowArcTextEnable, 1, arcTextEnable);
    connect(arcTextEnable, &QCheckBox::stateChanged, this, &PW_ObjectProperty::onArcMtextState);
    const char* arcRows[] = {"CircleDiameter(mm)", "DatumAngle(')", "ArrangeMode", "AngleRange(')",
                             "TextPosition",       "TextReverse",   "TextHandstand"};
    // Seven rows each get a label and an empty value item; onArcMtextState enables or disables
    // those items.
    for (int i = 0; i < 7; ++i) {
        label(35 + i, tr(arcRows[i]));
        valueItem(35 + i);
    }
    QPushButton* record = sectionButton(RowRecordHeader, tr(" MarkingRecordOutput"), tr("More..."));
    connect(record, &QPushButton::clicked, this, [this] {
        const bool show = propertyWidget->isRowHidden(43) || propertyWidget->isRowHidden(49);
        setRowsHidden(43, 49, !show);
        recordExpanded = show;
    });
    label(43, tr("Enable"));
    // This enable check box has no handler.
    propertyWidget->setCellWidget(43, 1, new QCheckBox(propertyWidget));
    const char* recordRows[] = {"FilePath", "ContentOutput", "DateOutput", "MarkingRepeat", "MaxRecordCnt",
                                "OverMaxRecordCnt"};
    for (int i = 0; i < 6; ++i)
        label(44 + i, tr(recordRows[i]));

    label(RowBitmapHeader, tr("BitMap Edit"), true, true);
    label(RowBitmapEdit, QString());
    connect(cellButton(RowBitmapEdit, tr("Edit"), false), &QPushButton::clicked, this,
            &PW_ObjectProperty::onEditBitmapDlg);
}

void PW_ObjectProperty::setTextPageHidden(bool hide) {
    setRowsHidden(RowTextHeader, RowTextApply, hide);
    // These rows stay hidden whenever the page is refreshed.
    setRowsHidden(31, 41, true);
    // Record rows are shown only while the page is visible and the section is expanded.
    setRowsHidden(RowRecordHeader, 49, hide || !recordExpanded);
    setRowsHidden(RowVarTextHeader, RowVarTextEnable, hide);
    setRowsHidden(RowVarTextFirst, RowVarTextLast, hide || !variableTextEnabled);
}

void PW_ObjectProperty::setTextPage(const DV_MTextData& data, bool variableText, const DV_VariableTextItemList& items) {
    live = false;
    // An unknown font style leaves these header rows as they are.
    if (DV_Font* font = DV_FontList::instance()->findFont(data.style)) {
        if (font->isBarcodeFont()) {
            setRowsHidden(RowTextHeader, RowTextSetting, true);
            // A barcode text shows either the UDI rows or the line-code rows, never both.
            const bool udi = isUdiText(targetText());
            setRowsHidden(RowLineCodeHeader, RowLineCodeEdit, udi);
            setRowsHidden(RowUdiHeader, RowUdiEdit, !udi);
        } else {
            setRowsHidden(RowTextHeader, RowTextSetting, false);
            setRowsHidden(RowLineCodeHeader, RowUdiEdit, true);
        }
    }
    for (QPushButton* b : lineButtons)
        b->setEnabled(variableText);
    // Its handler shows or hides the summary rows and marks the text.
    {
        const QSignalBlocker block(varTextEnable);
        varTextEnable->setChecked(variableText);
    }
    // The handler is called directly because its signal was blocked above, and only when there is
    // a target text.
    if (targetText())
        onLaserTextEnableStateChanged(variableText ? Qt::Checked : Qt::Unchecked);
    textEdit->clear();
    summary->clear();
    lineParts.clear();
    // With variable text, the plain editor and Apply are disabled and the content comes from the
    // items.
    textEdit->setEnabled(!variableText);
    textApply->setEnabled(!variableText);
    if (items.isEmpty()) {
        textEdit->setPlainText(data.text);
    } else {
        fillSummary(items, true);
        laserTextDialog()->setWorkingItems(items);
    }
    live = true;
}

// ---- dialogs ----

void PW_ObjectProperty::showTextConfigDlg(QString style) {
    // Picks the dialog from the font: 0 for a normal font, and for a barcode font 1 for UDI or 2
    // for a line code. An unknown font or a missing text opens nothing.
    DV_Font* font = DV_FontList::instance()->findFont(style);
    if (!font)
        return;
    if (!font->isBarcodeFont()) {
        onEditText(this, 0, currentEntity());
        return;
    }
    DV_MText* t = targetText();
    if (!t)
        return;
    onEditText(this, isUdiText(t) ? 1 : 2, currentEntity());
}

void PW_ObjectProperty::onEditTextDlg() {
    onEditText(this, 0, currentEntity());
}

void PW_ObjectProperty::onEditLineCodeDlg() {
    onEditText(this, 2, currentEntity());
}

void PW_ObjectProperty::onEditUDIDlg() {
    onEditText(this, 1, currentEntity());
}

void PW_ObjectProperty::slotLaserTextChanged() {
    onEditText(this, 3, currentEntity(), textEdit->toPlainText());
}

void PW_ObjectProperty::onEditBitmapDlg() {
    editBitmap(this, currentEntity());
}

// type 0 opens the text dialog, 1 the UDI dialog, 2 the line-code dialog, and 3 replaces the text
// with str. With a panel it edits a clone; without one it edits the entity itself. It returns true
// only when a change was recorded.
bool PW_ObjectProperty::onEditText(PW_ObjectProperty* obj, int type, DV_Entity* ent, const QString& str) {
    DV_Document* doc = ent ? ent->getDocument() : nullptr;
    if (!doc)
        return false;
    PW_PropertyPanelHost* host = PW_PropertyPanelHost::instance();
    // Copies land right after the entity they replace.
    doc->setKeepIdOrder(true);
    // The old entity is recorded only on the panel path, where a clone replaces it.
    DV_Entity* old = obj ? ent : nullptr;
    DV_Entity* copy = nullptr;
    DV_MText* text = nullptr;
    DV_Hatch* hatch = nullptr;
    if (obj) {
        if (ent->entityType() == DV2::EntityHatch || ent->entityType() == DV2::EntityMText) {
            copy = startCopy(doc, ent);
            text = textOf(copy);
            if (copy->entityType() == DV2::EntityHatch)
                hatch = static_cast<DV_Hatch*>(copy);
        } else {
            // With a panel, any other entity type is marked undone with no copy. text stays null,
            // so nothing changes and the undo state is cleared again below.
            ent->setUndoState(true);
        }
    } else if (ent->entityType() == DV2::EntityMText) {
        // Without a panel, only a text entity is edited, in place, and it is added to the document
        // if it is not already there.
        if (doc->findEntity(ent) < 0)
            doc->addEntity(ent);
        copy = ent;
        text = static_cast<DV_MText*>(ent);
    }
    host->redrawAll(ent);

    bool changed = false;
    if (text) {
        QWidget* parent = host->mainWindow();
        if (type == 0) {
            PW_DlgTextConfig dlg(parent);
            dlg.setData(text, hatch);
            if (NQ_DialogRunner::run(&dlg) == QDialog::Accepted) {
                dlg.updateText();
                changed = true;
            }
        } else if (type == 1) {
            PW_DlgUDIConfig dlg(parent);
            dlg.setData(text, hatch);
            if (NQ_DialogRunner::run(&dlg) == QDialog::Accepted) {
                dlg.updateData();
                changed = true;
            }
        } else if (type == 2) {
            PW_DlgLineCodeConfig dlg(parent);
            dlg.setData(text, hatch);
            if (NQ_DialogRunner::run(&dlg) == QDialog::Accepted) {
                dlg.updateData();
                changed = true;
            }
        } else if (type == 3 && text->getText() != str) {
            text->setText(str);
            if (hatch)
                relayout(hatch);
            else
                text->update();
            changed = true;
        }
    }
    if (changed) {
        commitCopy(doc, old, copy);
        host->refreshObjectList();
        if (obj && copy)
            obj->setCurrentEntity(copy);
    } else {
        // On cancel the original is shown again and the copy is removed. Without a panel the copy
        // is ent itself, so ent is taken out of the document.
        if (obj)
            ent->setUndoState(false);
        dropCopy(doc, nullptr, copy);
    }
    doc->setKeepIdOrder(false);
    // Without a panel nothing is redrawn.
    host->redrawAll(obj ? (changed ? copy : ent) : nullptr);
    return changed;
}

bool PW_ObjectProperty::editBitmap(PW_ObjectProperty* obj, DV_Entity* ent) {
    DV_Document* doc = ent ? ent->getDocument() : nullptr;
    // Works only for an image entity that belongs to a document.
    if (!doc || ent->entityType() != DV2::EntityImage)
        return false;
    PW_PropertyPanelHost* host = PW_PropertyPanelHost::instance();
    doc->setKeepIdOrder(true);
    DV_Entity* old = obj ? ent : nullptr;
    DV_Entity* copy = nullptr;
    if (obj) {
        copy = startCopy(doc, ent);
    } else {
        // Without a panel the image is edited in place and added to the document if it is missing.
        if (doc->findEntity(ent) < 0)
            doc->addEntity(ent);
        copy = ent;
    }
    host->redrawAll(copy);
    auto* image = static_cast<DV_Image*>(copy);
    bool changed = false;
    {
        PW_DlgImageConfig dlg(host->mainWindow());
        dlg.setData(&image->getData());
        // Every setting is previewed on the copy.
        QObject::connect(&dlg, &PW_DlgImageConfig::freshWindow, [image, host] {
            image->update();
            host->redrawAll(image);
        });
        if (NQ_DialogRunner::run(&dlg) == QDialog::Accepted) {
            dlg.updateData();
            image->update();
            changed = true;
        }
    }
    if (changed) {
        commitCopy(doc, old, copy);
        host->refreshObjectList();
        if (obj)
            obj->setCurrentEntity(copy);
    } else {
        // Without a panel, old is null and copy is ent, so ent is taken out of the document.
        dropCopy(doc, old, copy);
    }
    doc->setKeepIdOrder(false);
    // Without a panel on cancel, old is null, so null is passed to redrawAll.
    host->redrawAll(changed ? copy : old);
    return changed;
}

void PW_ObjectProperty::onArcMtextState(int state) {
    const int type = currentType();
    // For an entity that is not a text or hatch, a warning is shown and the flags are left
    // unchanged.
    if (type != DV2::EntityMText && type != DV2::EntityHatch) {
        QMessageBox box(QMessageBox::NoIcon, tr("waring"), tr("Entity Type Is Not Text"), QMessageBox::Ok, this);
        NQ_DialogRunner::run(&box);
        return;
    }
    for (int r = 35; r <= 41; ++r) {
        QTableWidgetItem* it = propertyWidget->item(r, 1);
        if (!it)
            continue;
        const Qt::ItemFlags on = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // Checking makes the arc value items selectable and enabled; unchecking removes both
        // flags.
        it->setFlags(state == Qt::Checked ? it->flags() | on : it->flags() & ~on);
    }
}
