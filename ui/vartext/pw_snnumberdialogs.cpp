/*
 * Implements two small dialogs for serial-number settings. The reset-time dialog wraps one time
 * edit, and the caller sets and reads its text. The custom-radix dialog pairs a base spin box (2
 * to 64) with a list holding one "digit->letter" row per digit. setRadixData seeds both from
 * stored text, and a change of base rebuilds the list from storedTable. Double-clicking a row
 * edits its letter, validate demands distinct letters, and digitTable turns the rows back into the
 * "#"-joined table of the letters that differ from the defaults.
 */
#include "ui/vartext/pw_snnumberdialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTimeEdit>

#include "engine/base/dv_debug.h"
#include "engine/text/dv_mtext_fields.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/common/pw_setvaluedialog.h"

namespace {

// The letters a digit has without a table: 0-9, A-Z, "?" from 36 on.
QString defaultLetter(int digit) {
    // digitTable compares against this letter, which keeps default letters out of the stored
    // table.
    return QString(DV_MTextFields::defaultDigit(digit));
}

} // namespace

// ---- reset time ----

void Ui::PW_SnnumberTimeDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PW_SnnumberTimeDialog");
    dialog->resize(180, 69);
    dialog->setBaseSize(0, 0);
    dialog->setSizeGripEnabled(false);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(50, 40, 121, 23);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    timeEdit_reset = new QTimeEdit(dialog);
    timeEdit_reset->setObjectName("timeEdit_reset");
    timeEdit_reset->setGeometry(10, 10, 161, 22);
    retranslateUi(dialog);
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(validate()));
    QMetaObject::connectSlotsByName(dialog);
}

void Ui::PW_SnnumberTimeDialog::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PW_SnnumberTimeDialog", "Block Settings"));
}

PW_SnnumberTimeDialog::PW_SnnumberTimeDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setupUi(this);
    setModal(modal);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    // The time is shown as a 24-hour HH:mm:ss, and timeText returns exactly this shown text, for
    // example "06:30:00".
    timeEdit_reset->setDisplayFormat("HH:mm:ss");
}

void PW_SnnumberTimeDialog::setTimeText(const QString& text) {
    // There is no validity check here, unlike setSlot of the time-slot dialog.
    timeEdit_reset->setTime(QTime::fromString(text, QStringLiteral("hh:mm:ss")));
}

QString PW_SnnumberTimeDialog::timeText() const {
    // This is the edit's displayed text, so its form follows the display format set in the
    // constructor.
    return timeEdit_reset->text();
}

void PW_SnnumberTimeDialog::setBlockList(DV_BlockList*) {
    DV_DEBUG::instance()->printDebug("PW_SnnumberTimeDialog::setBlockList");
}

void PW_SnnumberTimeDialog::validate() {
    // Any time is accepted, since there is nothing to check.
    accept();
}

void PW_SnnumberTimeDialog::cancel() {
    reject();
}

void PW_SnnumberTimeDialog::languageChange() {
    retranslateUi(this);
}

// ---- custom radix ----

void Ui::PW_CustomRadixDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PW_CustomRadixDialog");
    dialog->resize(200, 270);
    dialog->setBaseSize(0, 0);
    dialog->setSizeGripEnabled(false);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(70, 240, 121, 23);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    listWidget = new QListWidget(dialog);
    listWidget->setObjectName("listWidget");
    listWidget->setGeometry(10, 40, 181, 192);
    layoutWidget = new QWidget(dialog);
    layoutWidget->setObjectName("layoutWidget");
    layoutWidget->setGeometry(20, 10, 161, 22);
    horizontalLayout = new QHBoxLayout(layoutWidget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(layoutWidget);
    label->setObjectName("label");
    horizontalLayout->addWidget(label);
    spinBox_reset = new QSpinBox(layoutWidget);
    spinBox_reset->setObjectName("spinBox_reset");
    spinBox_reset->setRange(2, 64);
    horizontalLayout->addWidget(spinBox_reset);
    retranslateUi(dialog);
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(validate()));
    QMetaObject::connectSlotsByName(dialog);
}

void Ui::PW_CustomRadixDialog::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PW_CustomRadixDialog", "format setting"));
    label->setText(QCoreApplication::translate("PW_CustomRadixDialog", "radix(2-64)"));
}

PW_CustomRadixDialog::PW_CustomRadixDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setupUi(this);
    setModal(modal);
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // A double-click on a row opens the editor for that digit's letter.
    connect(listWidget, &QListWidget::itemDoubleClicked, this, &PW_CustomRadixDialog::onLetterListDoubleClicked);
}

void PW_CustomRadixDialog::setRadixData(const QString& base, const QString& table) {
    // The table is stored before fillList runs so that the rebuilt list shows its letters.
    storedTable = table;
    // Text that is not a number gives 0.
    const int n = base.trimmed().toInt();
    // Blocking stops valueChanged from reaching on_spinBox_reset_valueChanged, which would build
    // the list a second time.
    const QSignalBlocker block(spinBox_reset);
    spinBox_reset->setValue(n);
    // This uses the spin box's clamped value rather than n. A base "99" lists 64 rows, and "0" or
    // "x" lists 2.
    fillList(spinBox_reset->value());
}

QString PW_CustomRadixDialog::radixText() const {
    return QString::number(spinBox_reset->value());
}

void PW_CustomRadixDialog::fillList(int base) {
    listWidget->clear();
    QMap<int, QString> own;
    // Each '#' entry must split into exactly two parts on '='. For example, "3=Z#junk#5=Q" keeps
    // 3→Z and 5→Q, and a later entry for the same digit replaces an earlier one.
    for (const QString& entry : storedTable.split('#')) {
        const QStringList kv = entry.split('=');
        if (kv.size() == 2)
            own.insert(kv.at(0).toInt(), kv.at(1));
    }
    // There is one row per digit from 0 to base-1. Base 12 with table "10=X" gives rows 0->0 …
    // 9->9, 10->X, 11->B.
    for (int d = 0; d < base; ++d)
        listWidget->addItem(QStringLiteral("%1->%2").arg(d).arg(own.contains(d) ? own.value(d) : defaultLetter(d)));
}

QString PW_CustomRadixDialog::digitTable() {
    QString table;
    for (int i = 0; i < listWidget->count(); ++i) {
        const QStringList parts = listWidget->item(i)->text().split("->");
        if (parts.size() != 2)
            continue;
        // Default letters are left out, so a list of nothing but defaults yields an empty table.
        if (parts.at(1) == defaultLetter(parts.at(0).toInt()))
            continue;
        if (!table.isEmpty())
            table += '#';
        table += parts.at(0) + '=' + parts.at(1);
    }
    // This keeps storedTable in step, so a later change of base rebuilds the list with these
    // letters.
    storedTable = table;
    return table;
}

QStringList PW_CustomRadixDialog::letters() const {
    QStringList out;
    for (int i = 0; i < listWidget->count(); ++i)
        out << listWidget->item(i)->text().section("->", 1);
    return out;
}

void PW_CustomRadixDialog::validate() {
    const QStringList l = letters();
    QSet<QString> distinct;
    bool sound = true;
    for (const QString& s : l) {
        // "#" and "=" separate the table's entries; such a letter would be lost.
        if (s.isEmpty() || s == "#" || s == "=" || distinct.contains(s))
            sound = false;
        // The letter is inserted even when it is bad, so the count in the message counts each
        // letter once. Base 4 with letters 0,1,1,3 reports "4 digits, 3 different letters".
        distinct.insert(s);
    }
    if (!sound) {
        QMessageBox box(QMessageBox::Warning, tr("Error"),
                        tr("Each digit needs a letter of its own: %1 digits, %2 different letters")
                            .arg(l.size())
                            .arg(distinct.size()),
                        QMessageBox::Ok, this);
        NQ_DialogRunner::run(&box);
        return;
    }
    accept();
}

void PW_CustomRadixDialog::cancel() {
    reject();
}

void PW_CustomRadixDialog::languageChange() {
    retranslateUi(this);
}

void PW_CustomRadixDialog::on_spinBox_reset_valueChanged(int base) {
    // The list is rebuilt from storedTable. Letters edited since the last digitTable call are lost
    // when the base changes.
    fillList(base);
}

void PW_CustomRadixDialog::onLetterListDoubleClicked(QListWidgetItem* row) {
    if (!row)
        return;
    PW_SetValueDialog dlg(this, false);
    const QStringList parts = row->text().trimmed().split("->");
    // split always returns at least one part, so parts.at(0) is safe here. The title reads like
    // "7=".
    dlg.setWindowTitle(parts.at(0) + '=');
    if (parts.size() == 2)
        dlg.setValue(parts.at(1));
    // A cancelled or empty entry leaves the row as it was.
    if (NQ_DialogRunner::run(&dlg) != QDialog::Accepted || dlg.value().isEmpty())
        return;
    // Only the first character is kept, so typing "AB" sets the letter A.
    row->setText(parts.at(0) + "->" + dlg.value().left(1));
}
