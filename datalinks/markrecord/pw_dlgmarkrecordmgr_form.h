/*
 * Declares a plain holder of widget pointers for the mark-record dialog. It owns nothing, because
 * the widgets belong to the dialog through Qt parenting. Every pointer is null until setupUi runs,
 * and retranslateUi needs setupUi to have run first. The dialog and its store reach the widgets
 * through these public members.
 */
#pragma once
// The form of the mark-record dialog, built in code. Widgets carry their object names so that
// the dialog's on_<object>_<signal> slots connect by name.

class PW_CheckCombox;
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace Ui {

// Each member's name matches the object name setupUi gives its widget. Renaming one side alone
// breaks the on_<name>_<signal> slot connection.
class PW_DlgMarkRecordMgr {
public:
    QCheckBox* cb_enable = nullptr;
    QGroupBox* groupBox = nullptr;
    QCheckBox* cb_checkrepeatmark = nullptr;
    QCheckBox* cb_tryskiprepeatcode = nullptr;
    QCheckBox* cb_askallowrepeatmark = nullptr;
    QCheckBox* cb_recordallcontent = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* sb_dbmaxcount = nullptr;
    QLabel* label = nullptr;
    QComboBox* cb_recordtype = nullptr;
    QLabel* label_5 = nullptr;
    PW_CheckCombox* checkcomboBox = nullptr;
    QCheckBox* cb_selectall = nullptr;
    QLabel* label_4 = nullptr;
    QCheckBox* cb_recovery = nullptr;
    QCheckBox* cb_newdbfile = nullptr;
    QLabel* label_7 = nullptr;
    QLineEdit* le_dbfile = nullptr;
    QPushButton* pb_opendbfile = nullptr;
    QPushButton* pb_select = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* lineEdit_rowCount = nullptr;
    QPushButton* pb_removerecord = nullptr;
    QTableView* tableView = nullptr;
    QComboBox* cb_fileexporttype = nullptr;
    QPushButton* pb_fileexport = nullptr;
    QPushButton* pb_dazivezur = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui
