/*
 * Builds the mark-record dialog's widgets in code and gives each one an object name, so that
 * connectSlotsByName at the end of setupUi can hook up the dialog's on_<object>_<signal> slots.
 * setupUi creates the whole layout tree once. It ties the enable box to the group box and the
 * button box to accept and reject, then calls retranslateUi to fill in the texts. retranslateUi
 * sets only texts and item texts, so it can run again on a language change. The combo boxes get
 * empty items here that retranslateUi names by index, so the item order in both functions must
 * agree.
 */
#include "datalinks/markrecord/pw_dlgmarkrecordmgr_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/common/pw_checkcombox.h"

namespace Ui {

namespace {
// Sets the object name and hands back the same widget, so a widget is created, named and stored in
// one expression. The name must equal the <object> part of the dialog's slot names, or
// connectSlotsByName finds no match.
template <typename W> W* mrNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// Must run before any member of the form is used, since every pointer stays null until then. Every
// widget is parented to the dialog or the group box, so Qt deletes them with the dialog.
// connectSlotsByName comes last so that every named child already exists when names are matched.
void PW_DlgMarkRecordMgr::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("PW_DlgMarkRecordMgr"));
    dialog->resize(839, 521);
    dialog->setMinimumSize(300, 190);

    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);

    // The enable box sits outside the group box, so it stays usable while the group box below is
    // disabled through the connection made further down.
    cb_enable = mrNamed(new QCheckBox(dialog), "cb_enable");
    outer->addWidget(cb_enable);

    groupBox = mrNamed(new QGroupBox(dialog), "groupBox");
    auto* inner = new QVBoxLayout(groupBox);
    inner->setSpacing(6);
    inner->setContentsMargins(11, 11, 11, 11);

    auto* flags = new QGridLayout();
    flags->setSpacing(6);
    cb_checkrepeatmark = mrNamed(new QCheckBox(groupBox), "cb_checkrepeatmark");
    cb_tryskiprepeatcode = mrNamed(new QCheckBox(groupBox), "cb_tryskiprepeatcode");
    cb_askallowrepeatmark = mrNamed(new QCheckBox(groupBox), "cb_askallowrepeatmark");
    cb_recordallcontent = mrNamed(new QCheckBox(groupBox), "cb_recordallcontent");
    flags->addWidget(cb_checkrepeatmark, 0, 0);
    flags->addWidget(cb_tryskiprepeatcode, 0, 1);
    flags->addWidget(cb_askallowrepeatmark, 1, 0);
    flags->addWidget(cb_recordallcontent, 1, 1);
    inner->addLayout(flags);

    auto* limits = new QGridLayout();
    limits->setSpacing(6);
    label_3 = mrNamed(new QLabel(groupBox), "label_3");
    sb_dbmaxcount = mrNamed(new QSpinBox(groupBox), "sb_dbmaxcount");
    // The lower bound of 1 keeps the maximum count from being zero. The box starts at 100000 and
    // steps by 100.
    sb_dbmaxcount->setRange(1, 99999999);
    sb_dbmaxcount->setSingleStep(100);
    sb_dbmaxcount->setValue(100000);
    label = mrNamed(new QLabel(groupBox), "label");
    cb_recordtype = mrNamed(new QComboBox(groupBox), "cb_recordtype");
    // These two items are left empty here. retranslateUi names index 0 "After Marking" and index 1
    // "Before Marking", so reordering them here alone would swap their meanings.
    cb_recordtype->addItem(QString());
    cb_recordtype->addItem(QString());
    limits->addWidget(label_3, 0, 0);
    limits->addWidget(sb_dbmaxcount, 0, 1);
    limits->addWidget(label, 1, 0);
    limits->addWidget(cb_recordtype, 1, 1);
    inner->addLayout(limits);

    auto* listRow = new QHBoxLayout();
    // The wide spacing of 40 keeps the entity-list part apart from the overflow part. The trailing
    // stretch keeps both parts packed to the left.
    listRow->setSpacing(40);
    auto* listPart = new QHBoxLayout();
    listPart->setSpacing(6);
    label_5 = mrNamed(new QLabel(groupBox), "label_5");
    checkcomboBox = mrNamed(new PW_CheckCombox(groupBox), "checkcomboBox");
    cb_selectall = mrNamed(new QCheckBox(groupBox), "cb_selectall");
    // With stretch factors 1 and 3, extra width is split between the label and the check combo one
    // to three. The select-all box takes no stretch.
    listPart->addWidget(label_5, 1);
    listPart->addWidget(checkcomboBox, 3);
    listPart->addWidget(cb_selectall);
    listRow->addLayout(listPart);
    auto* overPart = new QHBoxLayout();
    overPart->setSpacing(6);
    label_4 = mrNamed(new QLabel(groupBox), "label_4");
    cb_recovery = mrNamed(new QCheckBox(groupBox), "cb_recovery");
    cb_newdbfile = mrNamed(new QCheckBox(groupBox), "cb_newdbfile");
    overPart->addWidget(label_4);
    overPart->addWidget(cb_recovery);
    overPart->addWidget(cb_newdbfile);
    listRow->addLayout(overPart);
    listRow->addStretch(1);
    inner->addLayout(listRow);

    auto* fileRow = new QHBoxLayout();
    fileRow->setSpacing(6);
    label_7 = mrNamed(new QLabel(groupBox), "label_7");
    le_dbfile = mrNamed(new QLineEdit(groupBox), "le_dbfile");
    // The path can only be changed by code; openDbFile writes it after a successful open.
    le_dbfile->setReadOnly(true);
    le_dbfile->setMinimumWidth(200);
    // This cap of 22 matches the open button's maximum height of 22, so the two line up in the
    // row.
    le_dbfile->setMaximumHeight(22);
    pb_opendbfile = mrNamed(new QPushButton(groupBox), "pb_opendbfile");
    pb_opendbfile->setMaximumSize(100, 22);
    fileRow->addWidget(label_7);
    fileRow->addWidget(le_dbfile);
    fileRow->addWidget(pb_opendbfile);
    fileRow->addStretch(1);
    pb_select = mrNamed(new QPushButton(groupBox), "pb_select");
    label_2 = mrNamed(new QLabel(groupBox), "label_2");
    lineEdit_rowCount = mrNamed(new QLineEdit(groupBox), "lineEdit_rowCount");
    // The counter is the store's row count: only whole non-negative numbers are taken.
    lineEdit_rowCount->setValidator(new QIntValidator(0, 2147483647, lineEdit_rowCount));
    pb_removerecord = mrNamed(new QPushButton(groupBox), "pb_removerecord");
    // This button and the export and marking buttons cannot take keyboard focus. Tab never lands
    // on them, and they are reached by mouse.
    pb_removerecord->setFocusPolicy(Qt::NoFocus);
    fileRow->addWidget(pb_select);
    fileRow->addWidget(label_2);
    fileRow->addWidget(lineEdit_rowCount);
    fileRow->addWidget(pb_removerecord);
    inner->addLayout(fileRow);

    tableView = mrNamed(new QTableView(groupBox), "tableView");
    inner->addWidget(tableView);
    outer->addWidget(groupBox);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(6);
    cb_fileexporttype = mrNamed(new QComboBox(dialog), "cb_fileexporttype");
    cb_fileexporttype->addItem(QString());
    cb_fileexporttype->addItem(QString());
    pb_fileexport = mrNamed(new QPushButton(dialog), "pb_fileexport");
    pb_fileexport->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(cb_fileexporttype, 2);
    bottom->addWidget(pb_fileexport, 1);
    bottom->addStretch(1);
    pb_dazivezur = mrNamed(new QPushButton(dialog), "pb_dazivezur");
    pb_dazivezur->setFocusPolicy(Qt::NoFocus);
    // The box holds only an Ok button; retranslateUi relabels it "Confirm".
    buttonBox = mrNamed(new QDialogButtonBox(QDialogButtonBox::Ok, dialog), "buttonBox");
    bottom->addWidget(pb_dazivezur);
    bottom->addWidget(buttonBox);
    outer->addLayout(bottom);

    // The group box and its children follow the enable box only through toggles. setupUi sets no
    // starting check state, and the group box starts enabled.
    QObject::connect(cb_enable, &QCheckBox::toggled, groupBox, &QGroupBox::setEnabled);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    // Texts are filled in before the by-name connection. Both steps rely on every widget above
    // already existing.
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

// Safe to call again at any time after setupUi. It reads every string in the "PW_DlgMarkRecordMgr"
// context, the same context the store's QT_TRANSLATE_NOOP entries use, so one translation context
// covers both.
void PW_DlgMarkRecordMgr::retranslateUi(QDialog* dialog) {
    // The form class is not a QObject and has no tr of its own; this lambda fixes the translation
    // context in one place.
    auto tr = [](const char* text) { return QCoreApplication::translate("PW_DlgMarkRecordMgr", text); };
    dialog->setWindowTitle(tr("MarkRecord"));
    cb_enable->setText(tr("Enable marking records"));
    cb_checkrepeatmark->setText(tr("Check for duplication"));
    cb_tryskiprepeatcode->setText(tr("Attempt to skip duplicate codes"));
    cb_askallowrepeatmark->setText(tr("Enquire duplicate marking is allowed"));
    cb_recordallcontent->setText(tr("Records all content"));
    label_3->setText(tr("DB max count"));
    label->setText(tr("Record Mode"));
    cb_recordtype->setItemText(0, tr("After Marking"));
    cb_recordtype->setItemText(1, tr("Before Marking"));
    label_5->setText(tr("EntityList"));
    cb_selectall->setText(tr("selectAll"));
    label_4->setText(tr("Exceeding the max record:"));
    cb_recovery->setText(tr("Covering old records"));
    cb_newdbfile->setText(tr("Auto generate new DB"));
    label_7->setText(tr("file:"));
    pb_opendbfile->setText(tr("Open"));
    pb_select->setText(tr("Load record"));
    label_2->setText(tr("Record count"));
    // The counter field also holds the live record count, so "0" is written only when the field is
    // empty. A language change therefore keeps the current count.
    if (lineEdit_rowCount->text().isEmpty())
        lineEdit_rowCount->setText(QStringLiteral("0"));
    pb_removerecord->setText(tr("Delete record"));
    cb_fileexporttype->setItemText(0, tr("txt file"));
    cb_fileexporttype->setItemText(1, tr("excel file"));
    pb_fileexport->setText(tr("Export"));
    pb_dazivezur->setText(tr("Marking"));
    // button() returns null when the box has no Ok button; the guard skips the relabel in that
    // case.
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setText(tr("Confirm"));
}

} // namespace Ui
