/*
 * Builds the pen group box in code. setupUi lays out three labelled rows (colour, width and line
 * type) with spacers below them, then calls retranslateUi to set the texts. The constructor runs
 * setupUi. setPen initialises the three boxes and shows a pen, and getPen reads their values back
 * into a new pen.
 */
#include "ui/widgets/pw_widgetpen.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>

#include "ui/widgets/pw_colorbox.h"
#include "ui/widgets/pw_linetypebox.h"
#include "ui/widgets/pw_widthbox.h"

void Ui::PW_WidgetPen::setupUi(QWidget* form) {
    // Gives the form a default name only when it has none.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("PW_WidgetPen"));
    gridLayout = new QGridLayout(form);
    // With zero spacing and margins, the group box fills the whole form.
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    bgPen = new QGroupBox(form);
    bgPen->setObjectName(QStringLiteral("bgPen"));
    gridLayout1 = new QGridLayout(bgPen);
    gridLayout1->setSpacing(6);
    gridLayout1->setContentsMargins(11, 11, 11, 11);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    lColor = new QLabel(bgPen);
    lColor->setObjectName(QStringLiteral("lColor"));
    gridLayout1->addWidget(lColor, 0, 0);
    cbColor = new PW_ColorBox(bgPen, "cbColor");
    gridLayout1->addWidget(cbColor, 0, 1);
    lWidth = new QLabel(bgPen);
    lWidth->setObjectName(QStringLiteral("lWidth"));
    gridLayout1->addWidget(lWidth, 1, 0);
    cbWidth = new PW_WidthBox(bgPen, "cbWidth");
    gridLayout1->addWidget(cbWidth, 1, 1);
    lLineType = new QLabel(bgPen);
    lLineType->setObjectName(QStringLiteral("lLineType"));
    gridLayout1->addWidget(lLineType, 2, 0);
    cbLineType = new PW_LineTypeBox(bgPen);
    cbLineType->setObjectName(QStringLiteral("cbLineType"));
    gridLayout1->addWidget(cbLineType, 2, 1);
    // Expanding spacers in row 3 push the three rows to the top of the box.
    gridLayout1->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    gridLayout1->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    gridLayout->addWidget(bgPen, 0, 0);
    // Must come after every label exists, since retranslateUi writes to each of them.
    retranslateUi(form);
}

// languageChange also calls this, so texts follow a language switch.
void Ui::PW_WidgetPen::retranslateUi(QWidget* form) {
    form->setWindowTitle(QCoreApplication::translate("PW_WidgetPen", "Pen"));
    bgPen->setTitle(QCoreApplication::translate("PW_WidgetPen", "Pen"));
    lColor->setText(QCoreApplication::translate("PW_WidgetPen", "Color:"));
    lWidth->setText(QCoreApplication::translate("PW_WidgetPen", "Width:"));
    lLineType->setText(QCoreApplication::translate("PW_WidgetPen", "Line type:"));
}

PW_WidgetPen::PW_WidgetPen(QWidget* parent, Qt::WindowFlags fl) : QWidget(parent, fl) {
    setupUi(this);
}

// Each box reports the unchanged state set by its last slot call.
bool PW_WidgetPen::isColorUnchanged() {
    return cbColor->isUnchanged();
}
bool PW_WidgetPen::isLineTypeUnchanged() {
    return cbLineType->isUnchanged();
}
bool PW_WidgetPen::isWidthUnchanged() {
    return cbWidth->isUnchanged();
}

// init runs before the setters because each box's index mapping depends on the show flags that
// init stores.
void PW_WidgetPen::setPen(DV_Pen pen, bool showByLayer, bool showUnchanged, const QString& title) {
    cbColor->init(showByLayer, showUnchanged);
    cbWidth->init(showByLayer, showUnchanged);
    cbLineType->init(showByLayer, showUnchanged);
    // With showUnchanged, the boxes are left on the entry selected by init. For the width box this
    // is index 0, "- Unchanged -".
    if (!showUnchanged) {
        cbColor->setColor(pen.getColor());
        cbWidth->setWidth(pen.getWidth());
        cbLineType->setLineType(pen.getLineType());
    }
    // An empty title keeps the translated "Pen" set by retranslateUi.
    if (!title.isEmpty())
        bgPen->setTitle(title);
}

// Builds a new pen from whatever the boxes hold. The isXUnchanged methods tell which of these
// fields stand for no change.
DV_Pen PW_WidgetPen::getPen() {
    DV_Pen pen(0);
    pen.setScreenWidth(0.0);
    pen.setColor(cbColor->getColor());
    pen.setWidth(cbWidth->getWidth());
    pen.setLineType(cbLineType->getLineType());
    return pen;
}

void PW_WidgetPen::languageChange() {
    retranslateUi(this);
}
