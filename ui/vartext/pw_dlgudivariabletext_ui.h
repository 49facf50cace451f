/*
 * Holds one pointer per widget of the variable text dialog, grouped by the stacked page that shows
 * each source kind, plus the two form methods. The radio buttons in the type group are declared in
 * the same order as the page sections below, from text through hook text. setupUi takes the dialog
 * the widgets are built on, and retranslateUi takes the one whose texts are set. In the usual Qt
 * form pattern setupUi runs first, since no member here has an initializer and none points at a
 * widget before it is assigned.
 */
#pragma once
// The form of the UDI field variable text dialog: eleven source kinds, controls at fixed
// places, Chinese source texts. Object names are the dialog's interface.

#include <QtGlobal>

// Only pointers to these classes are stored, so forward declarations are enough here; code that
// calls into a widget must include that widget's Qt header itself.
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace Ui {
class PW_DlgUDIVariableText {
public:
    QGroupBox* gbtexttype;
    // Each name in a shared declaration carries its own asterisk; a name added to such a list
    // without one would declare a whole widget object instead of a pointer.
    QRadioButton *rb_text, *rb_serialnum, *rb_date, *rb_time, *rb_network, *rb_serialport, *rb_file,
        *rb_keyboard, *rb_sql, *rb_random, *rb_hooktext;
    QStackedWidget* stackedWidget;
    // There are eleven page pointers, one per kind button. The sections below are numbered 0 to
    // 10, while the names run page_0 to page_9 plus page, which is declared between page_8 and
    // page_9.
    QWidget *page_0, *page_1, *page_2, *page_3, *page_4, *page_5, *page_6, *page_7, *page_8, *page, *page_9;
    QDialogButtonBox* buttonBox;

    // page 0
    QLabel* lPageHeight_5;
    QLineEdit* normal_text;
    QGroupBox* bgNumber_6;
    QRadioButton *rb_typetext, *rb_typelinefeed, *rb_typeusername;

    // page 1
    QLabel *lPageWidth_22, *lPageWidth_59, *lPageWidth_23, *lPageWidth_60, *lPageWidth_24, *lPageWidth_25,
        *lPageWidth_62, *lPageWidth_61, *label_3, *label_2, *label;
    QSpinBox *min_snnumber, *sn_stepnum, *max_snnumber, *per_marknum, *current_snnumber, *current_marknum,
        *sn_bitcount, *spinBox_radix;
    QCheckBox *cb_addzero, *cb_autoloop;
    QGroupBox *groupBox, *groupBox_2;
    QCheckBox *cb_markfinishsignal, *cb_inputio, *cb_keybutton, *cb_connectendsn, *cb_endsnoutput;
    QComboBox *cbox_inputio, *cbox_keybutton, *cbox_endsnoutput;
    QFrame* line;
    QCheckBox* cb_resetdate;
    QComboBox* cbox_resetdate;
    QListWidget* listWidget_resettime;
    QToolButton *tb_resettimeadd, *tb_resettimereduce;
    QCheckBox *checkBox_10, *checkBox_9, *checkBox_6;
    QComboBox *comboBox_7, *comboBox_6;
    QComboBox* comboBox_decimal;
    QToolButton *tb_addfilter, *tb_delfilter;
    QTableWidget* tableWidget_filter;

    // page 2
    QRadioButton *rdb_year_total, *rdb_year_simple, *rdb_month, *rdb_day, *rdb_dayofyear, *rdb_week,
        *rdb_weekofyear, *rdb_customdate;
    QLabel *year_total, *year_simple, *month_total, *day_total, *day_of_year, *week, *week_of_year;
    QCheckBox* cbCustomYear;
    QListWidget* listWidget_date;
    QLineEdit* le_customdate;
    QLabel *label_4, *lPageWidth_69;
    QComboBox* cb_dateoffset;
    QSpinBox* spinBox_dateoffset;
    QCheckBox* cb_addzero_2;

    // page 3
    QGroupBox* bgNumber_4;
    QRadioButton *rb_hour24, *rb_hour12, *rb_minuter, *rb_second, *rb_timesection, *rb_timet, *rb_customtime;
    QComboBox* cBox_customtime;
    QCheckBox *cb_addzero_3, *cb_addzero_4;
    QLabel* label_5;
    QLineEdit* le_timesectionnum;
    QToolButton *tb_addtimesection, *tb_deltimesection;
    QListWidget* listWidget_time;

    // page 4, network
    QLabel *lPageWidth_70, *lPageWidth_71, *lPageWidth_72;
    // Pages 4, 5 and 7 share one layout: line edits, cbCurrentAttributes check boxes, five
    // rb_date, rb_time and rb_network buttons, four labels, four spin boxes and a QFrame divider.
    // They are told apart only by numeric suffixes, so code for one source must use exactly its
    // own page's suffixes.
    QLineEdit *position_fixedx_30, *position_fixedx_32, *position_fixedx_31;
    QCheckBox *cbCurrentAttributes_28, *cbCurrentAttributes_29, *cbCurrentAttributes_27, *cbCurrentAttributes_15;
    QSpinBox *spinBox_19, *spinBox_18;
    QComboBox* comboBox_3;
    QCheckBox* checkBox_3;
    QRadioButton *rb_date_6, *rb_date_7, *rb_time_6, *rb_time_7, *rb_network_4;
    QLabel *lPageWidth_105, *lPageWidth_103, *lPageWidth_106, *lPageWidth_104;
    QSpinBox *spinBox_14, *spinBox_16, *spinBox_17, *spinBox_15;
    QFrame* line_4;

    // page 5, serial port
    QLabel *lPageWidth_73, *lPageWidth_78, *lPageWidth_75, *lPageWidth_77, *lPageWidth_76, *lPageWidth_74;
    QComboBox *comboBox_14, *comboBox_11, *comboBox_12, *comboBox_15, *comboBox_13, *comboBox_4;
    QLineEdit* position_fixedx_33;
    QCheckBox *cbCurrentAttributes_30, *cbCurrentAttributes_32, *cbCurrentAttributes_31, *cbCurrentAttributes_16;
    QSpinBox *spinBox_23, *spinBox_24;
    QCheckBox* checkBox_4;
    QRadioButton *rb_date_8, *rb_date_9, *rb_time_9, *rb_time_8, *rb_network_5;
    QLabel *lPageWidth_110, *lPageWidth_107, *lPageWidth_109, *lPageWidth_108;
    QSpinBox *spinBox_25, *spinBox_21, *spinBox_20, *spinBox_22;
    QFrame* line_5;

    // page 6, file
    QLabel *lPageWidth_80, *lPageWidth_26, *lPageWidth_63, *lPageWidth_27, *lPageWidth_64, *lPageWidth_28,
        *lPageWidth_29, *lPageWidth_65;
    QLineEdit* le_fileloadpath;
    QPushButton* pushButton_fileopen;
    // These are the page 1 spin box names with a _2 suffix; code for the file source must use this
    // set and not the page 1 widgets of the same base name.
    QSpinBox *col_position, *sn_stepnum_2, *min_snnumber_2, *per_marknum_2, *max_snnumber_2, *current_marknum_2,
        *current_snnumber_2;
    QCheckBox *cb_autorun, *cb_globalDB, *cb_fillbits, *cb_syncrow;

    // page 7, keyboard
    QLabel* lPageWidth_82;
    QLineEdit* position_fixedx_38;
    QCheckBox *cbCurrentAttributes_20, *cbCurrentAttributes_19, *cbCurrentAttributes_26;
    QSpinBox *spinBox_12, *spinBox_13;
    QCheckBox* checkBox_2;
    QRadioButton *rb_date_4, *rb_date_5, *rb_time_5, *rb_time_4, *rb_network_3;
    QLabel *lPageWidth_100, *lPageWidth_101, *lPageWidth_102, *lPageWidth_99;
    QSpinBox *spinBox_8, *spinBox_9, *spinBox_10, *spinBox_11;
    QFrame* line_3;

    // page 8, SQL database
    QLabel *lPageWidth_88, *lPageWidth_83, *lPageWidth_87, *lPageWidth_86, *lPageWidth_85, *lPageWidth_89,
        *lPageWidth_84;
    QComboBox* comboBox_16;
    QLineEdit *position_fixedx_45, *position_fixedx_40, *position_fixedx_44, *position_fixedx_43;
    QPushButton* pushButton_4;
    QSpinBox *spinBox, *spinBox_2;
    QCheckBox *cbCurrentAttributes_21, *cbCurrentAttributes_22, *cbCurrentAttributes_25;

    // page 9, random
    QLabel *lPageWidth_90, *lPageWidth_91, *lPageWidth_92, *lPageWidth_93;
    QLineEdit *le_randomformat, *le_randomfilter, *le_randomstr;
    QPlainTextEdit *plainTextEdit, *plainTextEdit_2;
    QToolButton* tb_refresh;
    QSpinBox* sb_refreshtimes;
    QComboBox* cbox_randomIndex;

    // page 10, hook text
    QLabel* lPageWidth_94;
    QComboBox* cbox_entitylist;
    // Unlike the cbox_ members elsewhere, which are combo boxes, this cbox_ member is a QCheckBox,
    // so it must be treated as a check box despite its prefix.
    QCheckBox* cbox_extractenable;
    QRadioButton *rb_extractleft, *rb_extractkeep, *rb_extractright, *rb_extractremove, *rb_extractmid;
    QLabel *lPageWidth_95, *lPageWidth_96, *lPageWidth_97, *lPageWidth_98;
    QSpinBox *spinBox_leftlen, *spinBox_rightlen, *spinBox_midposition, *spinBox_midlen;
    QFrame* line_2;

    // Receives the dialog to build the widgets on and assigns the pointers above; calling code
    // should not read a member before this returns.
    void setupUi(QDialog* dialog);
    // Sets the displayed texts on the given dialog; in the Qt form pattern it can be called again,
    // for example after a language change, without rebuilding the widgets.
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui
