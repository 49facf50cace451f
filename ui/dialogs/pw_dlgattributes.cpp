/*
 * Builds the attributes dialog's widgets in code and moves values between them and a
 * DV_AttributesData record it only points to. setData keeps the record and shows its pen and the
 * layer list. After OK, updateData copies back the pen, the chosen layer name, a change flag for
 * colour, line type, width and layer, and the block-deep check. Without an earlier setData,
 * updateData writes nothing.
 */
#include "ui/dialogs/pw_dlgattributes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/entities/dv_modification.h"
#include "ui/widgets/pw_layerbox.h"
#include "ui/widgets/pw_widgetpen.h"

void Ui::PW_DlgAttributes::setupUi(QDialog* dialog) {
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PW_DlgAttributes"));
    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout();
    auto* column = new QVBoxLayout();
    auto* layerRow = new QHBoxLayout();
    lLayer = new QLabel(dialog);
    lLayer->setObjectName("lLayer");
    cbLayer = new PW_LayerBox(dialog);
    cbLayer->setObjectName("cbLayer");
    layerRow->addWidget(lLayer);
    layerRow->addWidget(cbLayer, 1);
    column->addLayout(layerRow);
    wPen = new ::PW_WidgetPen(dialog);
    wPen->setObjectName("wPen");
    column->addWidget(wPen);
    cbBlockDeep = new QCheckBox(dialog);
    cbBlockDeep->setObjectName("cbBlockDeep");
    column->addWidget(cbBlockDeep);
    row->addLayout(column);
    outer->addLayout(row);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    outer->addWidget(buttonBox);
    // OK and Cancel end the dialog through QDialog's accept and reject, so the caller sees
    // Accepted or Rejected.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    retranslateUi(dialog);
}

void Ui::PW_DlgAttributes::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PW_DlgAttributes", "Attributes"));
    lLayer->setText(QCoreApplication::translate("PW_DlgAttributes", "Layer:"));
    cbBlockDeep->setText(QCoreApplication::translate("PW_DlgAttributes", "Apply attributes Block-deep"));
    cbBlockDeep->setToolTip(QCoreApplication::translate(
        "PW_DlgAttributes", "Apply attributes also to all sub-entities of selected INSERT.\nThis recursively "
                            "modifies all entities of "
                            "the Block itself."));
}

PW_DlgAttributes::PW_DlgAttributes(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgAttributes::setData(DV_AttributesData* d, DV_LayerList& layerList) {
    data = d;
    // With no record, the pen widget shows a default DV_Pen.
    wPen->setPen(data ? data->pen : DV_Pen(), true, true, "Pen");
    cbLayer->init(&layerList, false, true);
}

void PW_DlgAttributes::updateData() {
    if (!data)
        return;
    data->pen = wPen->getPen();
    data->layer = cbLayer->currentText();
    // Each flag is true only when the user moved that part off its unchanged entry. The pen and
    // layer fields carry values even when their flag is false, so the flags tell which parts were
    // chosen.
    data->changeColor = !wPen->isColorUnchanged();
    data->changeLineType = !wPen->isLineTypeUnchanged();
    data->changeWidth = !wPen->isWidthUnchanged();
    data->changeLayer = !cbLayer->isUnchanged();
    data->applyToBlocks = cbBlockDeep->isChecked();
}

void PW_DlgAttributes::languageChange() {
    retranslateUi(this);
}
