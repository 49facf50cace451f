/*
 * Builds the dimension option bars and moves their values between the widgets, the bound dimension
 * tool and stored settings. setAction first checks the tool's type, then fills the fields either
 * from the tool or from stored entries. After that, widget signals push each edit into the tool,
 * and the destructors write the field texts back for the next binding. PW_DimOptions rebuilds the
 * dimension text from label, diameter sign and tolerances, while PW_DimLinearOptions turns the
 * typed angle from degrees into the tool's radians.
 */
#include "ui/optionbars/pw_dimoptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "engine/base/dv_math.h"
#include "interaction/info/dv_actiondimension.h"
#include "interaction/input/dv_actiontypes.h"
#include "ui/optionbars/pw_optionbarkit.h"

using namespace PW_OptionBarKit;

PW_DimOptions::PW_DimOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_DimOptions");
    lLabel = addLabel(this, "lLabel");
    lLabel->setFrameShape(QFrame::NoFrame);
    bDiameter = addToolButton(this, "bDiameter");
    bDiameter->setIcon(QIcon(QStringLiteral(":/extui/char_diameter.png")));
    bDiameter->setCheckable(true);
    leLabel = addLineEdit(this, "leLabel");
    cbSymbol = addComboBox(this, "cbSymbol", 6);
    toolButton = addToolButton(this, "toolButton");
    toolButton->setIcon(QIcon(QStringLiteral(":/extui/tolerance1.png")));
    leTol1 = addLineEdit(this, "leTol1");
    toolButton_2 = addToolButton(this, "toolButton_2");
    toolButton_2->setIcon(QIcon(QStringLiteral(":/extui/tolerance2.png")));
    leTol2 = addLineEdit(this, "leTol2");
    // One fixed row of 420 by 22 pixels, so the bar cannot be stretched.
    setFixedSize(420, 22);
    languageChange();
    // Any change to a text field or to the diameter toggle runs the whole rebuild, so the tool
    // always receives all four parts together.
    for (QLineEdit* e : {leLabel, leTol1, leTol2})
        connect(e, &QLineEdit::textChanged, this, &PW_DimOptions::updateLabel);
    connect(bDiameter, &QToolButton::toggled, this, &PW_DimOptions::updateLabel);
    // textActivated fires only on a user's pick, so the item texts set in languageChange insert
    // nothing into the label.
    connect(cbSymbol, &QComboBox::textActivated, this, &PW_DimOptions::insertSign);
}

// These texts are what setAction shows the next time it is called without update.
PW_DimOptions::~PW_DimOptions() {
    writeEntry("/Draw", "/DimLabel", leLabel->text());
    writeEntry("/Draw", "/DimTol1", leTol1->text());
    writeEntry("/Draw", "/DimTol2", leTol2->text());
}

void PW_DimOptions::setAction(DV_ActionInterface* a, bool update) {
    // A null action or one whose rtti is not a dimension type unbinds the bar, so later slots find
    // no tool and return.
    auto* tool = (a && DV_ActionDimension::isDimensionAction(a->rtti()))
                     ? qobject_cast<DV_ActionDimension*>(a)
                     : nullptr;
    if (!tool) {
        wrongType("PW_DimensionOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    QString label, tol1, tol2;
    bool diameter = false;
    if (update) {
        label = tool->getLabel();
        tol1 = tool->getTol1();
        tol2 = tool->getTol2();
        diameter = tool->getDiameter();
    } else {
        label = readText("/Draw", "/DimLabel", QString());
        tol1 = readText("/Draw", "/DimTol1", QString());
        tol2 = readText("/Draw", "/DimTol2", QString());
        // Any stored number other than 0 turns the diameter sign on.
        diameter = readNum("/Draw", "/DimDiameter", 0) != 0;
    }
    // Each setText emits textChanged and so runs updateLabel, which hands the shown values
    // straight back to the tool.
    leLabel->setText(label);
    leTol1->setText(tol1);
    leTol2->setText(tol2);
    bDiameter->setChecked(diameter);
}

void PW_DimOptions::updateLabel() {
    auto* tool = qobject_cast<DV_ActionDimension*>(action.data());
    if (!tool)
        return;
    // The text is emptied first and set again at the end from what getText returns once label,
    // diameter and tolerances are in place.
    tool->setText(QString());
    tool->setLabel(leLabel->text());
    tool->setDiameter(bDiameter->isChecked());
    tool->setTol1(leTol1->text());
    tool->setTol2(leTol2->text());
    tool->setText(tool->getText());
}

void PW_DimOptions::insertSign(const QString& c) {
    // Inserts at the label's cursor, replacing any selection; the resulting textChanged then runs
    // updateLabel.
    leLabel->insert(c);
}

void PW_DimOptions::languageChange() {
    const char* c = "Ui_DimOptions";
    setWindowTitle(barText(c, "Dimension Options"));
    lLabel->setText(barText(c, "Label:"));
    const char* signs[] = {"\u2300", "\u00b0", "\u00b1", "\u03c0", "\u00d7", "\u00f7"};
    // Six texts, one for each sign in the list above, each passed through barText so a translation
    // can replace it.
    for (int i = 0; i < 6; ++i)
        cbSymbol->setItemText(i, barText(c, signs[i]));
    // The tolerance buttons keep a fixed "..." that is not translated.
    toolButton->setText(QStringLiteral("..."));
    toolButton_2->setText(QStringLiteral("..."));
}

// ---- linear dimension angle ----

PW_DimLinearOptions::PW_DimLinearOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_DimLinearOptions");
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    bHor = addToolButton(this, "bHor");
    bHor->setIcon(QIcon(QStringLiteral(":/extui/dimhor.png")));
    bVer = addToolButton(this, "bVer");
    bVer->setIcon(QIcon(QStringLiteral(":/extui/dimver.png")));
    for (QWidget* w : {static_cast<QWidget*>(lAngle), static_cast<QWidget*>(leAngle),
                       static_cast<QWidget*>(bHor), static_cast<QWidget*>(bVer)})
        w->setMinimumHeight(19);
    resize(200, 22);
    setMinimumSize(180, 22);
    setMaximumSize(200, 22);
    lAngle->setText(barText("Ui_DimLinearOptions", "Angle:"));
    setWindowTitle(barText("Ui_DimLinearOptions", "Linear Dimension Options"));
    connect(leAngle, &QLineEdit::textChanged, this, &PW_DimLinearOptions::updateAngle);
    connect(bHor, &QToolButton::clicked, this, &PW_DimLinearOptions::setHor);
    connect(bVer, &QToolButton::clicked, this, &PW_DimLinearOptions::setVer);
}

PW_DimLinearOptions::~PW_DimLinearOptions() {
    writeEntry("/Dimension", "/Angle", leAngle->text());
}

void PW_DimLinearOptions::setAction(DV_ActionInterface* a, bool update) {
    // Only the exact linear-dimension rtti is accepted here, not the wider dimension check used by
    // PW_DimOptions.
    auto* tool = (a && a->rtti() == DV2::ActionDimLinear) ? qobject_cast<DV_ActionDimLinear*>(a) : nullptr;
    if (!tool) {
        wrongType("PW_DimLinearOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // Setting the text fires updateAngle, so the tool ends up with the shown angle. The tool works
    // in radians and the field in degrees: a tool angle of pi/2 shows as 90, and a missing stored
    // entry shows 0.0.
    leAngle->setText(update ? readText("/Dimension", "/Angle", QStringLiteral("0.0"))
                            : number(DV_Math::rad2deg(tool->getAngle())));
}

void PW_DimLinearOptions::updateAngle(const QString& a) {
    // The typed degrees go to the tool as radians, for example 45 becomes about 0.785; no success
    // flag is asked of evaluate.
    if (auto* tool = qobject_cast<DV_ActionDimLinear*>(action.data()))
        tool->setAngle(DV_Math::deg2rad(evaluate(a, nullptr)));
}

void PW_DimLinearOptions::setHor() {
    // Goes through textChanged, so updateAngle passes 0 degrees to the tool.
    leAngle->setText(QStringLiteral("0"));
}

void PW_DimLinearOptions::setVer() {
    // Likewise 90 degrees reaches the tool as pi/2 radians.
    leAngle->setText(QStringLiteral("90"));
}

void PW_DimLinearOptions::languageChange() {
    const char* c = "Ui_DimLinearOptions";
    setWindowTitle(barText(c, "Linear Dimension Options"));
    lAngle->setText(barText(c, "Angle:"));
    // As the form does: the angle starts over, so a bound tool's angle becomes 0.
    leAngle->clear();
}
