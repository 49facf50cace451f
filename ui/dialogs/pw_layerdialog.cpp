/*
 * Lays out and runs the layer properties dialog. setupUi builds a grid with the name field, a
 * construction check box, a pen widget and OK/Cancel, and connects OK to validate rather than
 * directly to accept. A caller hands in the layer with setLayer and, for the duplicate-name check,
 * the layer list and whether an existing layer is being edited. validate then accepts or shows a
 * message and keeps the dialog open. updateLayer writes the fields back into the layer and is not
 * called from this file.
 */
#include "ui/dialogs/pw_layerdialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>

#include "engine/entities/dv_layer.h"
#include "ui/widgets/pw_widgetpen.h"

void Ui::PW_LayerDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PW_LayerDialog"));
    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    lName = new QLabel(dialog);
    lName->setObjectName("lName");
    gridLayout->addWidget(lName, 0, 0);
    // Row 0 is label, expanding spacer, field, so the spacer pushes the name field to the right
    // edge.
    gridLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    leName = new QLineEdit(dialog);
    leName->setObjectName("leName");
    gridLayout->addWidget(leName, 0, 2);
    cbConstructionLayer = new QCheckBox(dialog);
    cbConstructionLayer->setObjectName("cbConstructionLayer");
    gridLayout->addWidget(cbConstructionLayer, 1, 2);
    wPen = new ::PW_WidgetPen(dialog);
    wPen->setObjectName("wPen");
    // The pen widget spans row 2 across all three columns.
    gridLayout->addWidget(wPen, 2, 0, 1, 3);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    gridLayout->addWidget(buttonBox, 3, 0, 1, 3);
    // The string-based connection resolves validate() by name at run time; since validate is a
    // virtual slot, a subclass override is the one that runs.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(validate()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    retranslateUi(dialog);
}

void Ui::PW_LayerDialog::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PW_LayerDialog", "Layer Settings"));
    lName->setText(QCoreApplication::translate("PW_LayerDialog", "Layer Name:"));
    leName->setText(QString());
    cbConstructionLayer->setText(QCoreApplication::translate("PW_LayerDialog", "Construction Layer"));
    cbConstructionLayer->setToolTip(QCoreApplication::translate(
        "PW_LayerDialog",
        "A Construction Layer has entities of infinite straight lines intended to be used for "
        "geometric construction.\nThe contents of a Construction Layer should not appear in "
        "printout."));
}

PW_LayerDialog::PW_LayerDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setModal(modal);
    if (!name.isEmpty())
        setObjectName(name);
    setupUi(this);
    leName->setFocus();
}

PW_LayerDialog::~PW_LayerDialog() = default;

void PW_LayerDialog::setLayer(DV_Layer* l) {
    layer = l;
    // A null layer leaves the fields untouched, and updateLayer likewise does nothing until a
    // layer is set.
    if (!layer)
        return;
    // The name at load time is kept so that validate lets an edited layer keep its own name.
    layerName = layer->getName();
    leName->setText(layerName);
    wPen->setPen(layer->getPen(), false, false, tr("Default Pen"));
    cbConstructionLayer->setChecked(layer->isConstruction());
    // The default layer keeps its name.
    if (layerName == "0")
        leName->setEnabled(false);
}

void PW_LayerDialog::updateLayer() {
    if (!layer)
        return;
    // Written without checks of its own; it relies on validate having passed.
    layer->setName(leName->text());
    layer->setPen(wPen->getPen());
    layer->setConstruction(cbConstructionLayer->isChecked());
}

void PW_LayerDialog::validate() {
    const QString name = leName->text();
    // refusal stays empty when both checks pass. For example, when editing "Cut" and leaving the
    // name unchanged, the list lookup is skipped. Renaming it to an existing "Mark" is refused.
    // For a new layer (editLayer false), any existing name is refused, and with no list set, only
    // the empty-name check applies.
    QString refusal;
    // A layer without a name cannot be told apart or chosen again.
    if (name.trimmed().isEmpty())
        refusal = QMessageBox::tr("A layer needs a name. Please specify a name.");
    else if (layerList && (!editLayer || name != layerName) && layerList->find(name))
        refusal = QMessageBox::tr("Layer with a name \"%1\" already exists. Please specify a different name.")
                      .arg(name);
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    // The message box is parented to this dialog's parent, and afterwards the whole name is
    // selected so typing replaces it.
    QMessageBox::information(parentWidget(), QMessageBox::tr("Layer Properties"), refusal, QMessageBox::Ok);
    leName->setFocus();
    leName->selectAll();
}

void PW_LayerDialog::setLayerList(DV_LayerList* list) {
    layerList = list;
}
void PW_LayerDialog::setEditLayer(bool edit) {
    editLayer = edit;
}
QLineEdit* PW_LayerDialog::getQLineEdit() {
    return leName;
}
void PW_LayerDialog::languageChange() {
    retranslateUi(this);
}
