/*
 * Builds the "Advanced features" dialog: four labelled spin boxes in a group, a separator, four
 * push buttons each paired with a check box, and a Confirm/Cancel box. The constructor creates and
 * lays out every widget, then calls languageChange to set all visible texts, so every widget must
 * exist before that call. No control's value is read or written here; the button box only accepts
 * or rejects the dialog.
 */
#include "ui/widgets/pw_jiagongadvanced.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a child of parent and gives it an object name, so each widget can be found by name.
template <class W> W* advancedWidget(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

PW_JiagongAdvanced::PW_JiagongAdvanced(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setObjectName(QStringLiteral("PW_JiagongAdvanced"));
    setModal(modal);
    // Clears the help, minimize and maximize title-bar hints while keeping every other window
    // flag.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    resize(318, 331);

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    lInsertX = advancedWidget<QLabel>(group, "lInsertX");
    lInsertY = advancedWidget<QLabel>(group, "lInsertY");
    lWidth = advancedWidget<QLabel>(group, "lWidth");
    lHeight = advancedWidget<QLabel>(group, "lHeight");
    // No range is set, so these spin boxes keep Qt's default range of 0 to 99.
    spinBox = advancedWidget<QSpinBox>(group, "spinBox");
    spinBox_2 = advancedWidget<QSpinBox>(group, "spinBox_2");
    spinBox_3 = advancedWidget<QSpinBox>(group, "spinBox_3");
    spinBox_4 = advancedWidget<QSpinBox>(group, "spinBox_4");
    // Each label shares a grid row with its spin box; the rows used are 0, 2, 3 and 4, so row 1
    // holds nothing.
    grid->addWidget(lInsertX, 0, 0);
    grid->addWidget(spinBox, 0, 1);
    grid->addWidget(lInsertY, 2, 0);
    grid->addWidget(spinBox_2, 2, 1);
    grid->addWidget(lWidth, 3, 0);
    grid->addWidget(spinBox_3, 3, 1);
    grid->addWidget(lHeight, 4, 0);
    grid->addWidget(spinBox_4, 4, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* extras = new QGridLayout;
    pushButton = advancedWidget<QPushButton>(this, "pushButton");
    pushButton_2 = advancedWidget<QPushButton>(this, "pushButton_2");
    pushButton_3 = advancedWidget<QPushButton>(this, "pushButton_3");
    pushButton_4 = advancedWidget<QPushButton>(this, "pushButton_4");
    checkBox = advancedWidget<QCheckBox>(this, "checkBox");
    checkBox_2 = advancedWidget<QCheckBox>(this, "checkBox_2");
    checkBox_3 = advancedWidget<QCheckBox>(this, "checkBox_3");
    checkBox_4 = advancedWidget<QCheckBox>(this, "checkBox_4");
    QPushButton* buttons[] = {pushButton, pushButton_2, pushButton_3, pushButton_4};
    QCheckBox* checks[] = {checkBox, checkBox_2, checkBox_3, checkBox_4};
    // Row i holds button i in column 0 and check box i in column 1, so the order of the two arrays
    // decides which switch sits beside which button.
    for (int i = 0; i < 4; ++i) {
        extras->addWidget(buttons[i], i, 0);
        extras->addWidget(checks[i], i, 1);
    }

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Confirm and Cancel only close the dialog with a result; nothing in the form is read or
    // stored.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(line);
    lay->addLayout(extras);
    lay->addWidget(buttonBox);
    languageChange();
}

void PW_JiagongAdvanced::languageChange() {
    setWindowTitle(tr("Advanced features"));
    lInsertX->setText(tr("step value"));
    lInsertY->setText(tr("start delay (ms)"));
    lWidth->setText(tr("filter delay(ms)"));
    lHeight->setText(tr("Interval delay (ms)"));
    pushButton->setText(tr("SN reset"));
    pushButton_2->setText(tr("SN+"));
    pushButton_3->setText(tr("SN-"));
    pushButton_4->setText(tr("database reset"));
    checkBox->setText(tr("Redlight Mouse Follow"));
    checkBox_2->setText(tr("Boot marking status"));
    checkBox_3->setText(tr("Datarefresh during marking"));
    checkBox_4->setText(tr("Open Doc reset Performance"));
    // Replaces the button box's default Ok and Cancel texts; these lines must run after buttonBox
    // exists, as they do at the end of the constructor.
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
}
