/*
 * A label editor widget splits a dimension label into main text, diameter flag, and upper and
 * lower tolerances, then joins them back. Two property dialogs embed it: one for any dimension,
 * and one for linear dimensions with an editable angle. Both dialogs follow set then update:
 * setDim keeps the entity pointer and fills pen, layer, label and angle, and updateDim writes them
 * back. The linear dialog's accept refuses to close while its number check reports a problem.
 */
#include "ui/dialogs/pw_dlgdimension.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_math.h"
#include "engine/text/dv_dimension.h"
#include "engine/text/dv_dimlinear.h"

namespace {
// Either constant as a label's first character checks the diameter button. getLabel writes only
// dimDiameterSign, so a label read with dimDiameterRead comes back with dimDiameterSign.
const QChar dimDiameterSign(0x2205);
const QChar dimDiameterRead(0x00F8);
} // namespace

// ---- label editor ----

void Ui::PW_DimensionLabelEditor::setupUi(QWidget* form) {
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("PW_DimensionLabelEditor"));
    auto* outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    bgLabel = new QGroupBox(form);
    bgLabel->setObjectName("bgLabel");
    auto* grid = new QGridLayout(bgLabel);
    lLabel = new QLabel(bgLabel);
    lLabel->setObjectName("lLabel");
    grid->addWidget(lLabel, 0, 0, 2, 1);
    bDiameter = new QToolButton(bgLabel);
    bDiameter->setObjectName("bDiameter");
    bDiameter->setCheckable(true);
    bDiameter->setIcon(QIcon(":/extui/char_diameter.png"));
    grid->addWidget(bDiameter, 0, 1, 2, 1);
    leLabel = new QLineEdit(bgLabel);
    leLabel->setObjectName("leLabel");
    grid->addWidget(leLabel, 0, 2, 2, 1);
    leTol1 = new QLineEdit(bgLabel);
    leTol1->setObjectName("leTol1");
    grid->addWidget(leTol1, 0, 3);
    leTol2 = new QLineEdit(bgLabel);
    leTol2->setObjectName("leTol2");
    grid->addWidget(leTol2, 1, 3);
    textLabel1 = new QLabel(bgLabel);
    textLabel1->setObjectName("textLabel1");
    grid->addWidget(textLabel1, 2, 0);
    cbSymbol = new QComboBox(bgLabel);
    cbSymbol->setObjectName("cbSymbol");
    // Six empty entries are placeholders whose texts retranslateUi sets by index; their count must
    // match its symbol list.
    cbSymbol->addItems(QStringList() << QString() << QString() << QString() << QString() << QString()
                                     << QString());
    grid->addWidget(cbSymbol, 2, 1, 1, 3);
    outer->addWidget(bgLabel);
    retranslateUi(form);
}

void Ui::PW_DimensionLabelEditor::retranslateUi(QWidget* form) {
    auto tr = [](const char* t) { return QCoreApplication::translate("PW_DimensionLabelEditor", t); };
    form->setWindowTitle(tr("Dimension Label Editor"));
    bgLabel->setTitle(tr("Dimension Label:"));
    lLabel->setText(tr("Label:"));
    textLabel1->setText(tr("Insert:"));
    const char* symbols[] = {"\u2300 (Diameter)", "\u00b0 (Degree)", "\u00b1 (Plus / Minus)",
                             "\u03c0 (Pi)",       "\u00d7 (Times)",  "\u00f7 (Division)"};
    for (int i = 0; i < 6; ++i)
        cbSymbol->setItemText(i, tr(symbols[i]));
}

PW_DimensionLabelEditor::PW_DimensionLabelEditor(QWidget* parent, Qt::WindowFlags fl) : QWidget(parent, fl) {
    setupUi(this);
    // Each pick of an entry, even the one already shown, passes the entry's text to insertSign.
    connect(cbSymbol, QOverload<const QString&>::of(&QComboBox::activated), this,
            &PW_DimensionLabelEditor::insertSign);
}

QString PW_DimensionLabelEditor::getLabel() {
    QString text = leLabel->text();
    // With an empty label, the diameter gives the sign followed by <>; otherwise the sign is put
    // in front, so "10" becomes the sign plus "10".
    if (bDiameter->isChecked())
        text = text.isEmpty() ? QString("%1<>").arg(dimDiameterSign) : dimDiameterSign + text;
    if (leTol1->text().isEmpty() && leTol2->text().isEmpty())
        return text;
    // Tolerances are appended in stacked form: label "50", upper "+0.1" and lower "-0.2" give
    // 50\S+0.1^ -0.2; and this form is also written when only one tolerance is filled.
    return text + "\\S" + leTol1->text() + "^ " + leTol2->text() + ";";
}

void PW_DimensionLabelEditor::setLabel(const QString& label) {
    bool dropFirst = false;
    // A leading diameter sign in either form checks the button and is left out of the shown text.
    if (!label.isEmpty() && (label.at(0) == dimDiameterSign || label.at(0) == dimDiameterRead)) {
        bDiameter->setChecked(true);
        dropFirst = true;
    }
    QString main = label;
    QString upper;
    QString lower;
    const int a = label.indexOf("\\S");
    if (a >= 0) {
        int lowerStart = -1;
        int semicolonFrom = -1;
        // The separator after \S is looked for first as caret plus space, as getLabel writes it,
        // then as a bare caret. Tracing 50\S+0.1^ -0.2; gives a = 2, p = 8 and upper "+0.1". The
        // lower tolerance starts at 10 and ends before the semicolon at 14, giving "-0.2", and
        // main is "50".
        const int p = label.indexOf("^ ", a);
        if (p >= 0) {
            upper = label.mid(a + 2, p - a - 2);
            lowerStart = p + 2;
            semicolonFrom = p + 1;
        } else {
            const int q = label.indexOf('^', a);
            if (q >= 0) {
                upper = label.mid(a + 2, q - a - 2);
                lowerStart = q + 1;
                semicolonFrom = q;
            }
        }
        // With no caret after \S, nothing is split and the whole label, \S included, stays in the
        // main field.
        if (lowerStart >= 0) {
            const int end = label.indexOf(';', semicolonFrom);
            // A missing semicolon lets the lower tolerance run to the end of the label.
            lower = end >= 0 ? label.mid(lowerStart, end - lowerStart) : label.mid(lowerStart);
            main = label.left(a);
        }
    }
    if (dropFirst)
        main = main.mid(1);
    leLabel->setText(main);
    leTol1->setText(upper);
    leTol2->setText(lower);
}

void PW_DimensionLabelEditor::insertSign(const QString& text) {
    if (!text.isEmpty())
        leLabel->insert(text.left(1));
}

void PW_DimensionLabelEditor::languageChange() {
    retranslateUi(this);
}

// ---- dialogs ----

void Ui::PW_DlgDimension::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgDimension", false);
    wLabel = new ::PW_DimensionLabelEditor(d);
    wLabel->setObjectName("wLabel");
    vboxLayout->addWidget(wLabel);
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgDimension::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgDimension", "Dimension", {});
}

void Ui::PW_DlgDimLinear::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgDimLinear", false);
    wLabel = new ::PW_DimensionLabelEditor(d);
    wLabel->setObjectName("wLabel");
    vboxLayout->addWidget(wLabel);
    bgGeometry = new QGroupBox(d);
    bgGeometry->setObjectName("bgGeometry");
    auto* row = new QHBoxLayout(bgGeometry);
    lAngle = new QLabel(bgGeometry);
    lAngle->setObjectName("lAngle");
    leAngle = new QLineEdit(bgGeometry);
    leAngle->setObjectName("leAngle");
    lAngle->setBuddy(leAngle);
    row->addWidget(lAngle);
    row->addWidget(leAngle);
    vboxLayout->addWidget(bgGeometry);
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgDimLinear::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgDimLinear", "Linear Dimension", {});
    bgGeometry->setTitle(QCoreApplication::translate("PW_DlgDimLinear", "Geometry"));
    lAngle->setText(QCoreApplication::translate("PW_DlgDimLinear", "Angle:"));
}

PW_DlgDimension::PW_DlgDimension(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgDimension::setDim(DV_Dimension& d) {
    dim = &d;
    PW_EntityDialogs::loadPenAndLayer(d, wPen, cbLayer);
    wLabel->setLabel(d.getLabel(false));
}

void PW_DlgDimension::updateDim() {
    if (!dim)
        return;
    // The whole label is rebuilt from the editor's fields, not kept from what setDim loaded.
    dim->setLabel(wLabel->getLabel());
    PW_EntityDialogs::writePenAndLayer(*dim, wPen, cbLayer);
}

void PW_DlgDimension::languageChange() {
    retranslateUi(this);
}

PW_DlgDimLinear::PW_DlgDimLinear(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgDimLinear::setDim(DV_DimLinear& d) {
    dim = &d;
    PW_EntityDialogs::loadPenAndLayer(d, wPen, cbLayer);
    wLabel->setLabel(d.getLabel(false));
    // The angle field is registered with numbers, whose check, changed and value calls in accept
    // and updateDim then use it.
    numbers.show(leAngle, d.getAngle(), PW_NumberFields::Angle);
}

void PW_DlgDimLinear::accept() {
    // Any refusal from numbers.check keeps the dialog open with the reason shown. Only an empty
    // result hides a message left from an earlier try and closes the dialog.
    const QString refusal = numbers.check();
    if (!refusal.isEmpty()) {
        PW_EntityDialogs::refuse(lMessage, refusal);
        return;
    }
    lMessage->hide();
    QDialog::accept();
}

void PW_DlgDimLinear::updateDim() {
    if (!dim)
        return;
    dim->setLabel(wLabel->getLabel());
    // The angle is written only when its field changed, so an untouched field keeps the stored
    // angle.
    if (numbers.changed(leAngle))
        dim->setAngle(numbers.value(leAngle));
    PW_EntityDialogs::writePenAndLayer(*dim, wPen, cbLayer);
}

void PW_DlgDimLinear::languageChange() {
    retranslateUi(this);
}
