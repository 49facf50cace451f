/*
 * Builds the status-bar selection display by hand, in the form of a Ui class. setupUi lays out
 * four labels in a row without spacing, and retranslateUi sets their texts and tooltips. The
 * widget inherits both. It starts both value labels at "0" and updates them through setNumber and
 * setTotalLength.
 */
#include "ui/widgets/pw_selectionwidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

void Ui::PW_SelectionWidget::setupUi(QWidget* form) {
    // A form that already has a name keeps it. The widget's constructor sets its name from the
    // name argument first.
    if (form->objectName().isEmpty())
        form->setObjectName("PW_SelectionWidget");
    horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(3, 0, 3, 0);
    lLabel = new QLabel(form);
    lLabel->setObjectName("lLabel");
    lEntities = new QLabel(form);
    lEntities->setObjectName("lEntities");
    lLabelLength = new QLabel(form);
    lLabelLength->setObjectName("lLabelLength");
    lTotalLength = new QLabel(form);
    lTotalLength->setObjectName("lTotalLength");
    // Only the two value labels can be selected and focused by a click, so their counts can be
    // copied.
    for (QLabel* value : {lEntities, lTotalLength}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setFocusPolicy(Qt::ClickFocus);
    }
    horizontalLayout->addWidget(lLabel);
    horizontalLayout->addWidget(lEntities);
    horizontalLayout->addWidget(lLabelLength);
    horizontalLayout->addWidget(lTotalLength);
    retranslateUi(form);
}

void Ui::PW_SelectionWidget::retranslateUi(QWidget* form) {
    form->setWindowTitle(QCoreApplication::translate("PW_SelectionWidget", "Selection"));
    lLabel->setText(QCoreApplication::translate("PW_SelectionWidget", "Selected"));
    lEntities->setToolTip(
        QCoreApplication::translate("PW_SelectionWidget", "<qt>Number of selected entities</qt>"));
    lLabelLength->setText(QCoreApplication::translate("PW_SelectionWidget", "Total Length"));
    lTotalLength->setToolTip(
        QCoreApplication::translate("PW_SelectionWidget", "<qt>Total length of selected entities</qt>"));
}

PW_SelectionWidget::PW_SelectionWidget(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl) {
    setObjectName(QString::fromLatin1(name));
    setupUi(this);
    for (QLabel* value : {lEntities, lTotalLength}) {
        value->setText("0");
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The layout has no spacing: without a margin "Selected0Total Length0" runs together.
        value->setContentsMargins(4, 0, 10, 0);
    }
}

void PW_SelectionWidget::setNumber(int n) { lEntities->setText(QString::number(n)); }

void PW_SelectionWidget::setTotalLength(double length) {
    lTotalLength->setText(QString::number(length, 'g', 6));
}

// retranslateUi touches only the captions and tooltips, so the current count and length stay
// shown.
void PW_SelectionWidget::languageChange() { retranslateUi(this); }
