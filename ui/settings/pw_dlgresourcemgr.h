#pragma once
// "Resource management": the administrator's editor of application-wide settings on seven
// pages (start and exit, interface, backup and auto-save, menu management, operation
// permissions, fonts, other). One instance lives for the whole run; its controls are loaded
// once at construction and stored only when its owner calls updateData after an accepted run.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QToolButton;

// How the program restarts after a font import or restore; the shell provides it (its exit
// with restart).
class PW_RestartService {
public:
    virtual ~PW_RestartService() = default;
    virtual void restartProgram() = 0;
};

namespace Ui {
class PW_DlgResourceMgr {
public:
    QListWidget* listWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QWidget* page_0 = nullptr;
    QWidget* page_1 = nullptr;
    QWidget* page_2 = nullptr;
    QWidget* page_3 = nullptr;
    QWidget* page_4 = nullptr;
    QWidget* page_5 = nullptr;
    QWidget* page_6 = nullptr;
    // page 0: general
    QGroupBox* bgNumber_6 = nullptr;
    QCheckBox* cb_execcadrunenable = nullptr;
    QLabel* lPageWidth_80 = nullptr;
    QLineEdit* le_fileexeccadrun = nullptr;
    QPushButton* pb_execcadrun = nullptr;
    QRadioButton* rb_lastopendoc = nullptr;
    QRadioButton* rb_newdoc = nullptr;
    QGroupBox* bgNumber_7 = nullptr;
    QCheckBox* cb_execcadexitenable = nullptr;
    QLabel* lPageWidth_81 = nullptr;
    QLineEdit* le_fileexeccadexit = nullptr;
    QPushButton* pb_execcadexit = nullptr;
    QCheckBox* cb_poweroffenable = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* le_poweroffprompt = nullptr;
    QLabel* label_5 = nullptr;
    QSpinBox* sb_poweroffdelay = nullptr;
    QCheckBox* cb_autoruncad = nullptr;
    // page 1: interface parameters
    QGroupBox* bgNumber_8 = nullptr;
    QLabel* lPageWidth_26 = nullptr;
    QDoubleSpinBox* dsb_mircomove = nullptr;
    QLabel* lPageWidth_27 = nullptr;
    QDoubleSpinBox* dsb_hugemove = nullptr;
    QLabel* lPageWidth_28 = nullptr;
    QDoubleSpinBox* dsb_anglemove = nullptr;
    QLabel* lPageWidth_63 = nullptr;
    QComboBox* cb_language = nullptr;
    QLabel* lPageWidth_64 = nullptr;
    QLabel* lPageWidth_29 = nullptr;
    QSpinBox* dsb_griddistance = nullptr;
    // page 2: backup&restore
    QGroupBox* bgNumber_9 = nullptr;
    QToolButton* tb_backup = nullptr;
    QToolButton* tb_restore = nullptr;
    QGroupBox* bgNumber_10 = nullptr;
    QCheckBox* cb_autosavedoc = nullptr;
    QSpinBox* sb_autosavedoctime = nullptr;
    QLabel* label_6 = nullptr;
    // page 3: menu management
    QTableWidget* tableWidget = nullptr;
    // page 4: operation permissions
    QCheckBox* cb_enableusermgr = nullptr;
    QGroupBox* groupBox = nullptr;
    QRadioButton* rb_engineer = nullptr;
    QRadioButton* rb_administrators = nullptr;
    QLabel* label = nullptr;
    QLineEdit* le_oldpwd = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* le_newpwd = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* le_newpwd2 = nullptr;
    // page 5: font management
    QPushButton* pb_loadttf = nullptr;
    QPushButton* pb_loadshx = nullptr;
    QPushButton* pb_loaddmf = nullptr;
    QCheckBox* cb_enabledefaultfont = nullptr;
    QComboBox* cb_fontlist = nullptr;
    // page 6: other
    QCheckBox* cb_boundarycheck = nullptr;
    QCheckBox* cb_ignoreenter_net = nullptr;
    QCheckBox* cb_extractenable_net = nullptr;
    QCheckBox* cb_ignoreenter_net_2 = nullptr;
    QCheckBox* cb_extractenable_net_2 = nullptr;
    QCheckBox* cb_hideminmaxbutton = nullptr;
    QLabel* lPageWidth_70 = nullptr;
    QLineEdit* le_netipaddr = nullptr;
    QLabel* lPageWidth_71 = nullptr;
    QLineEdit* le_netipaddr_2 = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgResourceMgr : public QDialog, public Ui::PW_DlgResourceMgr {
    Q_OBJECT
public:
    PW_DlgResourceMgr(QWidget* parent = nullptr, bool modal = false,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows a page of the stack; the list's row stays as it is.
    void showPage(int index);

    // Language codes of cb_language by index.
    static QStringList languageCodes();
    // The module entry a row of the menu table switches (-1: none).
    static int moduleEntryOfRow(int row);
    static constexpr int menuRowCount = 39;

    // How the dialog restarts the program after a font import or restore; without one the
    // user is told to restart by hand. Not owned: null removes it.
    static void setRestartService(PW_RestartService* service);
    // The full path of the running program file, for the Windows autorun entry.
    static void setProgramPath(const QString& path);

    // Writes or removes the program's value in the Windows "Run" key of the current user (and
    // removes the machine-wide one); only for a program named "VX-CAD" or "ZN-CAD". Windows
    // only: elsewhere there is no such key and nothing happens.
    static void setAutoRun(const QString& programPath, bool enable);

signals:
    void autoSaveTimerSignal();

public slots:
    // Stores every control; the owner calls it after an accepted run.
    void updateData();
    virtual void languageChange();

    void on_cb_execcadrunenable_toggled(bool checked);
    void on_cb_execcadexitenable_toggled(bool checked);
    void on_cb_poweroffenable_toggled(bool checked);
    void on_pb_execcadrun_clicked();
    void on_pb_execcadexit_clicked();
    void on_pb_loadttf_clicked();
    void on_pb_loadshx_clicked();
    void on_pb_loaddmf_clicked();
    void on_tb_backup_clicked();
    void on_tb_restore_clicked();
    void on_cb_enableusermgr_toggled(bool checked);

private:
    void loadSettings();
    void fillFontList();
    void storePasswordChange();
    QString chooseProgram();
    void importFonts(const QString& caption, const QString& filter, const QString& folderKey,
                     const QString& targetFolder);
    int information(const QString& text);
    void restart();

    QButtonGroup* roleGroup = nullptr;
};
