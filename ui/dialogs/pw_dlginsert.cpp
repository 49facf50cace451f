/*
 * Property dialog of a block reference, built with the shared entity-form helpers. setInsert shows
 * the insert's values through PW_NumberFields, which remembers what it showed, and updateInsert
 * writes back only the groups whose fields were edited, then pen and layer. accept keeps the
 * dialog open while numbers.check reports an unusable field.
 */
#include "ui/dialogs/pw_dlginsert.h"

#include <QLabel>
#include <QLineEdit>

#include "engine/entities/dv_insert.h"

void Ui::PW_DlgInsert::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgInsert");
    leInsertionPointX = addField(lInsertionPointX, "lInsertionPointX", "leInsertionPointX");
    leInsertionPointY = addField(lInsertionPointY, "lInsertionPointY", "leInsertionPointY");
    leScaleX = addField(lScaleX, "lScaleX", "leScaleX");
    leScaleY = addField(lScaleY, "lScaleY", "leScaleY");
    leAngle = addField(lAngle, "lAngle", "leAngle");
    leRows = addField(lRows, "lRows", "leRows");
    leCols = addField(lCols, "lCols", "leCols");
    leRowSpacing = addField(lRowSpacing, "lRowSpacing", "leRowSpacing");
    leColSpacing = addField(lColSpacing, "lColSpacing", "leColSpacing");
    finishEntityForm(d);
    retranslateUi(d);
}

void Ui::PW_DlgInsert::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgInsert", "Insert",
                          {"Insertion point (x):", "Insertion point (y):", "Scale X:", "Scale Y:", "Angle:",
                           "Rows:", "Columns:", "Row Spacing:", "Column Spacing:"});
}

PW_DlgInsert::PW_DlgInsert(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgInsert::setInsert(DV_Insert& i) {
    insert = &i;
    PW_EntityDialogs::loadPenAndLayer(i, wPen, cbLayer);
    numbers.show(leInsertionPointX, i.getInsertionPoint().x);
    numbers.show(leInsertionPointY, i.getInsertionPoint().y);
    numbers.show(leScaleX, i.getScale().x);
    numbers.show(leScaleY, i.getScale().y);
    numbers.show(leAngle, i.getAngle(), PW_NumberFields::Angle);
    // Rows and columns are shown as counts; updateInsert truncates them with int().
    numbers.show(leRows, i.getRows(), PW_NumberFields::Count);
    numbers.show(leCols, i.getCols(), PW_NumberFields::Count);
    // Row spacing is the spacing's y and column spacing its x.
    numbers.show(leRowSpacing, i.getSpacing().y);
    numbers.show(leColSpacing, i.getSpacing().x);
}

void PW_DlgInsert::accept() {
    const QString refusal = numbers.check();
    if (!refusal.isEmpty()) {
        PW_EntityDialogs::refuse(lMessage, refusal);
        return;
    }
    lMessage->hide();
    QDialog::accept();
}

void PW_DlgInsert::updateInsert() {
    if (!insert)
        return;
    // Paired fields are written together: editing only X still writes both, with Y taken from its
    // field as shown.
    auto changed = [this](QLineEdit* a, QLineEdit* b) { return numbers.changed(a) || numbers.changed(b); };
    if (changed(leInsertionPointX, leInsertionPointY))
        insert->setInsertionPoint(
            DV_Vector(numbers.value(leInsertionPointX), numbers.value(leInsertionPointY), 0.0, true));
    if (changed(leScaleX, leScaleY))
        insert->setScale(DV_Vector(numbers.value(leScaleX), numbers.value(leScaleY), 0.0, true));
    if (numbers.changed(leAngle))
        insert->setAngle(numbers.value(leAngle));
    if (numbers.changed(leRows))
        insert->setRows(int(numbers.value(leRows)));
    if (numbers.changed(leCols))
        insert->setCols(int(numbers.value(leCols)));
    if (changed(leColSpacing, leRowSpacing))
        insert->setSpacing(DV_Vector(numbers.value(leColSpacing), numbers.value(leRowSpacing), 0.0, true));
    // Pen and layer are written on every call, edited or not.
    PW_EntityDialogs::writePenAndLayer(*insert, wPen, cbLayer);
}

void PW_DlgInsert::languageChange() {
    retranslateUi(this);
}
