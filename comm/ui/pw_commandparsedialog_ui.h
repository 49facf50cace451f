/*
 * Lays out the check box, an untitled group with a wrapping explanation label, and OK/Cancel
 * buttons, then sets the texts and connections.
 */
#pragma once
// Form of the command-parse switch dialog.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Ui {

class PW_CommandParseDialog {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QCheckBox* cb_enable = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dlg) {
        // The dialog's own name is set only when it is empty, so a name given by the caller is
        // kept.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName("PW_CommandParseDialog");
        dlg->resize(371, 310);
        dlg->setBaseSize(0, 0);
        dlg->setSizeGripEnabled(false);
        verticalLayout = new QVBoxLayout(dlg);
        verticalLayout->setObjectName("verticalLayout");
        verticalLayout->setSpacing(6);
        verticalLayout->setContentsMargins(11, 11, 11, 11);
        cb_enable = new QCheckBox(dlg);
        cb_enable->setObjectName("cb_enable");
        verticalLayout->addWidget(cb_enable);
        groupBox = new QGroupBox(dlg);
        groupBox->setObjectName("groupBox");
        horizontalLayout = new QHBoxLayout(groupBox);
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(11, 11, 11, 11);
        label = new QLabel(groupBox);
        label->setObjectName("label");
        label->setWordWrap(true);
        horizontalLayout->addWidget(label);
        verticalLayout->addWidget(groupBox);
        buttonBox = new QDialogButtonBox(dlg);
        buttonBox->setObjectName("buttonBox");
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);

        retranslateUi(dlg);
        // OK goes to the dialog's validate() slot rather than accept(), so the setting is stored.
        // The string-based connect works only because validate is declared a slot of the dialog's
        // class.
        QObject::connect(buttonBox, SIGNAL(rejected()), dlg, SLOT(reject()));
        QObject::connect(buttonBox, SIGNAL(accepted()), dlg, SLOT(validate()));
        // Runs after every object name is set, so on_<name>_<signal> slots can find their senders.
        QMetaObject::connectSlotsByName(dlg);
    }

    void retranslateUi(QDialog* dlg) {
        const char* c = "PW_CommandParseDialog";
        dlg->setWindowTitle(QCoreApplication::translate(c, "commandparse"));
        cb_enable->setText(QCoreApplication::translate(c, "Enable CommandParse"));
        // The group has no title; only the label's text explains the switch.
        groupBox->setTitle(QString());
        // The label takes rich text from translation, so translators supply the HTML around the
        // message.
        label->setText(
            QCoreApplication::translate(c, "<html><head/><body><p>1_commandparse</p></body></html>"));
    }
};

} // namespace Ui
