/*
 * Builds the save-before-closing form as a two-row grid. The top row holds the icon and a
 * word-wrapped, centred message; below, a centred box of the four standard answer buttons spans
 * both columns. retranslateUi sets the title and a placeholder message that the dialog's caller
 * replaces.
 */
#pragma once
// Form of the save-before-closing question: icon, message and the four answer buttons.

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace Ui {

class PW_ExitDialog {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* l_icon = nullptr;
    QLabel* lQuestion = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("PW_ExitDialog"));
        dialog->setMinimumWidth(450);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setSpacing(6);
        gridLayout->setContentsMargins(11, 11, 11, 11);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        l_icon = new QLabel(dialog);
        l_icon->setObjectName(QStringLiteral("l_icon"));
        gridLayout->addWidget(l_icon, 0, 0);
        lQuestion = new QLabel(dialog);
        lQuestion->setObjectName(QStringLiteral("lQuestion"));
        lQuestion->setWordWrap(true);
        lQuestion->setAlignment(Qt::AlignCenter);
        lQuestion->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        gridLayout->addWidget(lQuestion, 0, 1);
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::SaveAll |
                                      QDialogButtonBox::Close | QDialogButtonBox::Cancel);
        buttonBox->setCenterButtons(true);
        gridLayout->addWidget(buttonBox, 1, 0, 1, 2);
        // With column 1 stretched, the message takes all spare width while the icon stays at its
        // own size.
        gridLayout->setColumnStretch(1, 1);
        // Setting a label's text clears any pixmap it holds, so the dialog sets its icon only
        // after this call.
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog) {
        dialog->setWindowTitle(QCoreApplication::translate("PW_ExitDialog", "Dwix"));
        lQuestion->setText(QCoreApplication::translate("PW_ExitDialog", "again Still No Text supplied."));
        l_icon->setText(QString());
    }
};

} // namespace Ui
