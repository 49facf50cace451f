/*
 * Shows a three-part mouse hint: a left label, a mouse picture and a right label, where callers
 * put what each button does. setupUi creates the labels, lays them out in one grid row and then
 * calls retranslateUi for the translatable texts. The constructor clears the side labels right
 * afterwards, so they stay empty until setHelp fills them.
 */
#include "ui/widgets/pw_mousewidget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

void Ui::PW_MouseWidget::setupUi(QWidget* form) {
    if (form->objectName().isEmpty())
        form->setObjectName("PW_MouseWidget");
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(5);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    lLeftButton = new QLabel(form);
    lLeftButton->setObjectName("lLeftButton");
    lMousePixmap = new QLabel(form);
    lMousePixmap->setObjectName("lMousePixmap");
    lMousePixmap->setPixmap(QPixmap(":/icons/mouse.svg"));
    lMousePixmap->setScaledContents(true);
    lRightButton = new QLabel(form);
    lRightButton->setObjectName("lRightButton");
    gridLayout->addWidget(lLeftButton, 0, 0);
    gridLayout->addWidget(lMousePixmap, 0, 1);
    gridLayout->addWidget(lRightButton, 0, 2);
    retranslateUi(form);
}

void Ui::PW_MouseWidget::retranslateUi(QWidget* form) {
    form->setWindowTitle(QCoreApplication::translate("PW_MouseWidget", "Mouse"));
    lLeftButton->setText(QCoreApplication::translate("PW_MouseWidget", "Left"));
    lMousePixmap->setToolTip(
        QCoreApplication::translate("PW_MouseWidget", "<qt>Hint about left/right mouse button actions</qt>"));
    lRightButton->setText(QCoreApplication::translate("PW_MouseWidget", "Right"));
}

// The "Left" and "Right" texts from setupUi are only placeholders and are cleared here.
// languageChange runs retranslateUi again, which puts the placeholders back until setHelp is
// called once more.
PW_MouseWidget::PW_MouseWidget(QWidget* parent, const char* name, Qt::WindowFlags fl) : QWidget(parent, fl) {
    setObjectName(QString::fromLatin1(name));
    setupUi(this);
    for (QLabel* l : {lLeftButton, lRightButton}) {
        l->setText(QString());
        l->setAlignment(Qt::AlignCenter);
    }
}

void PW_MouseWidget::setHelp(const QString& left, const QString& right) {
    lLeftButton->setText(left);
    lRightButton->setText(right);
}

void PW_MouseWidget::languageChange() { retranslateUi(this); }
