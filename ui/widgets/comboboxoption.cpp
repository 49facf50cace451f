/*
 * A titled group box with a "Set" button and a read-only combo. savedIndex holds the last applied
 * choice. The button is enabled only while the user's choice differs from savedIndex. Pressing it
 * stores the new index and emits optionToSave with the chosen text. setCurrentOption sets both the
 * combo and savedIndex, so the button stays off after a programmatic choice.
 */
#include "ui/widgets/comboboxoption.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

ComboBoxOption::ComboBoxOption(QWidget* parent) : QFrame(parent) {
    setObjectName("ComboBoxOption");
    setWindowTitle(QCoreApplication::translate("ComboBoxOption", "Frame"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    groupBox = new QGroupBox(QCoreApplication::translate("ComboBoxOption", "GroupBox"), this);
    groupBox->setObjectName("groupBox");
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName("gridLayout");
    pushButton = new QPushButton(QCoreApplication::translate("ComboBoxOption", "Set"), groupBox);
    pushButton->setObjectName("pushButton");
    comboBox = new QComboBox(groupBox);
    comboBox->setObjectName("comboBox");
    comboBox->setEditable(false);
    gridLayout->addWidget(pushButton, 0, 0);
    gridLayout->addWidget(comboBox, 0, 1);
    verticalLayout->addWidget(groupBox);

    // Off until the user picks an option that differs from the saved one.
    pushButton->setEnabled(false);
    connect(pushButton, &QPushButton::released, this, &ComboBoxOption::saveIndexAndEmitOption);
    // activated fires only on user choice, not on setCurrentIndex, so setCurrentOption never
    // enables the button.
    connect(comboBox, QOverload<int>::of(&QComboBox::activated), this, &ComboBoxOption::setButtonState);
}

void ComboBoxOption::setTitle(const QString& title) { groupBox->setTitle(title); }

void ComboBoxOption::addOptions(const QStringList& options) { comboBox->addItems(options); }

void ComboBoxOption::setCurrentOption(const QString& option) {
    // An unknown option gives -1, which clears the combo and saves -1 as well.
    const int index = comboBox->findText(option, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comboBox->setCurrentIndex(index);
    savedIndex = index;
}

void ComboBoxOption::saveIndexAndEmitOption() {
    pushButton->setEnabled(false);
    savedIndex = comboBox->currentIndex();
    emit optionToSave(comboBox->currentText());
}

// With savedIndex 2, picking 3 enables the button and picking 2 again disables it.
void ComboBoxOption::setButtonState(int index) { pushButton->setEnabled(index != savedIndex); }
