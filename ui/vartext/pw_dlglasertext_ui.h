/*
 * Declares the widget members of the "Variable Text" dialog form, with one page of controls for
 * each source kind, so dialog code can reach each control directly. Only forward declarations of
 * the Qt classes are used, so a file that calls methods on a member must include that class's Qt
 * header itself. The members are filled by setupUi. retranslateUi handles the displayed texts.
 * Code that reads any pointer must run after setupUi on the same dialog.
 */
#pragma once
// The form of the "Variable Text" dialog: a selector of twelve source kinds and a stack of one
// page per kind. The object names are the dialog's interface: slots are connected by them.

#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QDialog;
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
// This is a plain class of public raw pointers with no constructor or destructor. Its members hold
// no widget until setupUi assigns them, and the class itself never deletes any of them.
class PW_DlgLaserText {
public:
    // ---- frame and selector ----
    QGroupBox* gbtexttype;
    // There are twelve labels here, label_6 to label_17, matching the twelve radio buttons and
    // twelve pages below.
    QLabel *label_6, *label_7, *label_8, *label_9, *label_10, *label_11, *label_12, *label_13, *label_14,
        *label_15, *label_16, *label_17;
    // There is one radio button for each of the twelve source kinds, in the same order as the page
    // sections below.
    QRadioButton *rb_text, *rb_serialnum, *rb_date, *rb_time, *rb_network, *rb_serialport, *rb_file,
        *rb_keyboard, *rb_sql, *rb_random, *rb_hooktext, *rb_file_dedevo;
    QStackedWidget* stackedWidget;
    // The stack holds twelve pages. page sits between page_8 and page_9, so page_9 and page_10
    // hold the tenth and eleventh sections, not the ninth and tenth.
    QWidget *page_0, *page_1, *page_2, *page_3, *page_4, *page_5, *page_6, *page_7, *page_8, *page, *page_9,
        *page_10;
    QPushButton* pushButton_confirm;
    QPushButton* pushButton_cancle;

    // ---- page 0, fixed text ----
    QLabel* lPageHeight_5;
    QLineEdit* normal_text;
    QGroupBox* bgNumber_6;
    // These three choose how the fixed text on page 0 is filled. They share the bgNumber_6 group
    // box.
    QRadioButton *rb_typetext, *rb_typelinefeed, *rb_typeusername;

    // ---- page 1, serial number ----
    QLabel *lPageWidth_22, *lPageWidth_59, *lPageWidth_23, *lPageWidth_60, *lPageWidth_24, *lPageWidth_25,
        *lPageWidth_62, *lPageWidth_61, *label_2, *label;
    // These are the serial number bounds and counters. The date and data file pages reuse a
    // cb_addzero name and these spin box names with a _2 suffix, so a search by name can hit the
    // wrong page.
    QSpinBox *min_snnumber, *sn_stepnum, *max_snnumber, *per_marknum, *current_snnumber, *current_marknum,
        *sn_bitcount;
    QCheckBox *cb_addzero, *cb_autoloop;
    QGroupBox* groupBox;
    QCheckBox *cb_markfinishsignal, *cb_inputio, *cb_keybutton;
    // These buttons open the settings for the finish signal. setupUi ties each setting button to a
    // check box, so cb_inputio and cb_keybutton go with tb_markfinishioinput and
    // tb_markfinishkeyboard.
    QToolButton *tb_markfinishioinput, *tb_markfinishkeyboard;
    QToolButton *tb_addfilter, *tb_delfilter;
    QTableWidget* tableWidget_filter;
    QComboBox* comboBox_decimal;
    QToolButton* tb_customradix;
    QGroupBox* groupBox_2;
    QCheckBox* cb_resetdate;
    QComboBox* cbox_resetdate;
    QToolButton *tb_resettimeadd, *tb_resettimereduce;
    // This list holds reset times added and removed by the two tool buttons above it.
    QListWidget* listWidget_resettime;
    QCheckBox *cb_ioreset, *cb_keyboardreset, *cb_autoreset;
    QToolButton *tb_snresetioinput, *tb_snresetkeyboard;

    // ---- page 2, date ----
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

    // ---- page 3, time ----
    QGroupBox* bgNumber_4;
    QRadioButton *rb_hour24, *rb_hour12, *rb_minuter, *rb_second, *rb_timesection, *rb_timet, *rb_customtime;
    QComboBox* cBox_customtime;
    QCheckBox *cb_addzero_3, *cb_addzero_4;
    QLabel* label_5;
    QLineEdit* le_timesectionnum;
    // These buttons add and remove entries of listWidget_time, with le_timesectionnum as the entry
    // being edited.
    QToolButton *tb_addtimesection, *tb_deltimesection;
    QListWidget* listWidget_time;

    // ---- page 4, network ----
    QLabel *lPageWidth_70, *lPageWidth_71, *lPageWidth_72;
    QLineEdit *le_netipaddr, *le_netipport, *le_command_net;
    QToolButton* tb_networksetting;
    QRadioButton* rb_typelinefeed_2;
    QFrame* line_5;
    // The time-out and extract controls here repeat with the suffixes _serialport and _keyboard.
    // Each page has its own time-out mode box, and setupUi puts all three at index 0, so a change
    // to one group usually needs the same change in the other two.
    QCheckBox *cb_connecttimeout_net, *cb_ignoreenter_net, *cb_extractenable_net;
    QSpinBox* sb_connecttimeout_net;
    QComboBox* cb_timeoutmode_net;
    QRadioButton *rb_keepmode_net, *rb_reducemode_net, *rb_leftenable_net, *rb_rightenable_net, *rb_midenable_net;
    QFrame* line_4;
    QLabel *lPageWidth_105, *lPageWidth_103, *lPageWidth_106, *lPageWidth_104;
    QSpinBox *spinBox_leftlen_net, *spinBox_rightlen_net, *spinBox_midposition_net, *spinBox_midlen_net;

    // ---- page 5, serial port ----
    QLabel *lPageWidth_73, *lPageWidth_74;
    QLineEdit *le_serialportnum, *le_command_serialport;
    QToolButton* tb_serialportsetting;
    QFrame* line;
    QCheckBox *cb_connecttimeout_serialport, *cb_ignoreenter_serialport, *cb_extractenable_serialport;
    QSpinBox* sb_connecttimeout_serialport;
    QComboBox* cb_timeoutmode_serialport;
    QRadioButton *rb_keepmode_serialport, *rb_reducemode_serialport, *rb_leftenable_serialport,
        *rb_rightenable_serialport, *rb_midenable_serialport;
    QFrame* line_6;
    QLabel *lPageWidth_110, *lPageWidth_107, *lPageWidth_109, *lPageWidth_108;
    QSpinBox *spinBox_leftlen_serialport, *spinBox_rightlen_serialport, *spinBox_midposition_serialport,
        *spinBox_midlen_serialport;

    // ---- page 6, data file ----
    QLabel *lPageWidth_80, *lPageWidth_26, *lPageWidth_63, *lPageWidth_27, *lPageWidth_64, *lPageWidth_28,
        *lPageWidth_29, *lPageWidth_65, *lPageWidth_30;
    QLineEdit* le_fileloadpath;
    QPushButton* pushButton_fileopen;
    // These are the data file counterparts of the serial number spin boxes on page 1.
    // float_keepbit and col_position belong to this page only.
    QSpinBox *col_position, *sn_stepnum_2, *min_snnumber_2, *per_marknum_2, *max_snnumber_2, *current_marknum_2,
        *current_snnumber_2, *float_keepbit;
    QCheckBox *cb_readfileeverytime, *cb_autorun, *cb_globalDB, *cb_fillbits, *cb_syncrow;

    // ---- page 7, keyboard ----
    QLabel *lPageWidth_82, *label_18;
    QLineEdit* le_keyboardtext;
    QCheckBox *cb_fixedletter_keyboard, *cb_connecttimeout_keyboard, *cb_extractenable_keyboard;
    QSpinBox *sb_fixedletter_keyboard, *sb_connecttimeout_keyboard;
    QComboBox* cb_timeoutmode_keyboard;
    QRadioButton *rb_keepmode_keyboard, *rb_reducemode_keyboard, *rb_leftenable_keyboard, *rb_rightenable_keyboard,
        *rb_midenable_keyboard;
    QFrame* line_7;
    QLabel *lPageWidth_100, *lPageWidth_101, *lPageWidth_102, *lPageWidth_99;
    QSpinBox *spinBox_leftlen_keyboard, *spinBox_rightlen_keyboard, *spinBox_midposition_keyboard,
        *spinBox_midlen_keyboard;

    // ---- page 8, database ----
    QLabel *lPageWidth_88, *lPageWidth_83, *lPageWidth_87, *lPageWidth_86, *lPageWidth_85, *lPageWidth_89,
        *lPageWidth_84;
    QComboBox* comboBox_16;
    // The names on this page carry no meaning of their own. Connect slots to them by these exact
    // names.
    QLineEdit *position_fixedx_45, *position_fixedx_40, *position_fixedx_44, *position_fixedx_43;
    QPushButton* pushButton_4;
    QSpinBox *spinBox, *spinBox_2;
    QCheckBox *cbCurrentAttributes_21, *cbCurrentAttributes_22, *cbCurrentAttributes_25;

    // ---- page 9, random string ----
    QLabel *lPageWidth_90, *lPageWidth_91, *lPageWidth_92, *lPageWidth_93;
    QLineEdit *le_randomformat, *le_randomfilter, *le_randomstr;
    // Page 9 has two plain text edits that are not tied to any field shown here.
    QPlainTextEdit *plainTextEdit, *plainTextEdit_2;
    QToolButton* tb_refresh;
    QSpinBox* sb_refreshtimes;
    QComboBox* cbox_randomIndex;

    // ---- page 10, hook text ----
    QLabel* lPageWidth_94;
    QComboBox* cbox_entitylist;
    QCheckBox* cbox_extractenable;
    QRadioButton *rb_extractkeep, *rb_extractremove, *rb_extractleft, *rb_extractright, *rb_extractmid;
    QFrame* line_8;
    QLabel *lPageWidth_95, *lPageWidth_96, *lPageWidth_97, *lPageWidth_98;
    QSpinBox *spinBox_leftlen, *spinBox_rightlen, *spinBox_midposition, *spinBox_midlen;

    // ---- page 11, production list file ----
    QLabel *label_3, *lPageWidth_81, *lPageWidth_31;
    QLineEdit* le_fileloadpath_2;
    QPushButton* pushButton_fileopen_2;
    QSpinBox* col_position_2;
    // This table shows the loaded production list. It uses col_position_2 and le_fileloadpath_2,
    // which are separate from the data file page's controls.
    QTableWidget* tw_data;

    // Builds every widget, runs retranslateUi, links the setting buttons to their check
    // boxes, shows page 0, sets the three time-out modes to index 0 and connects the
    // dialog's slots by name.
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui
