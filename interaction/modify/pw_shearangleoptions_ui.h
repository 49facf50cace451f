/*
 * Builds the shear option bar's widgets in code. setupUi creates an X label, the X angle box, a Y
 * label, the Y angle box and a confirm button as children of the form, lays them out in one row
 * and then fills in their texts. retranslateUi only resets texts, so it can run again on a
 * language change. It must come after setupUi, since it uses the widgets setupUi creates.
 */
#pragma once
// Form of the shear option bar, built in code.

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

class Ui_ShearAngleOptions {
public:
    QHBoxLayout* layout = nullptr;
    QLabel* lAngle = nullptr;
    QDoubleSpinBox* leAngle_x = nullptr;
    QLabel* lLength = nullptr;
    QDoubleSpinBox* leAngle_y = nullptr;
    QToolButton* toolButton = nullptr;

    void setupUi(QWidget* form) {
        // A name the owner set before setupUi is kept; the option bar's constructor sets one
        // first.
        if (form->objectName().isEmpty())
            form->setObjectName("ShearAngleOptions");
        // A style sheet without a selector also styles every child, so each spin box sets its own
        // white background back.
        form->setStyleSheet("background-color: rgb(191, 219, 255);");
        layout = new QHBoxLayout(form);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(6);
        lAngle = new QLabel(form);
        lAngle->setObjectName("lAngle");
        // The spin box's own range (0 to 99.99, two decimals) is kept.
        leAngle_x = new QDoubleSpinBox(form);
        leAngle_x->setObjectName("leAngle_x");
        leAngle_x->setStyleSheet("background-color: rgb(255, 255, 255);");
        lLength = new QLabel(form);
        lLength->setObjectName("lLength");
        leAngle_y = new QDoubleSpinBox(form);
        leAngle_y->setObjectName("leAngle_y");
        leAngle_y->setStyleSheet("background-color: rgb(255, 255, 255);");
        toolButton = new QToolButton(form);
        toolButton->setObjectName("toolButton");
        layout->addWidget(lAngle);
        layout->addWidget(leAngle_x);
        layout->addWidget(lLength);
        layout->addWidget(leAngle_y);
        layout->addWidget(toolButton);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form) {
        form->setWindowTitle(QCoreApplication::translate("Ui_ShearAngleOptions", "Line Angle Options"));
        lAngle->setText(QCoreApplication::translate("Ui_ShearAngleOptions", "X:"));
        lLength->setText(QCoreApplication::translate("Ui_ShearAngleOptions", "Y:"));
        // The degree sign shown after each value; cleanText leaves it out.
        leAngle_x->setSuffix(QCoreApplication::translate("Ui_ShearAngleOptions", "\u00b0"));
        leAngle_y->setSuffix(QCoreApplication::translate("Ui_ShearAngleOptions", "\u00b0"));
        toolButton->setText(QCoreApplication::translate("Ui_ShearAngleOptions", "Confirm"));
    }
};
