#pragma once
// The logon dialog: decides the user level at start-up, logs roles on with their passwords
// and off again, and reveals the manufacturer role after a hidden gesture and access code.
// The only writer of the system's user level.

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class PW_SetValueDialog;

namespace Ui {
class PW_DlgUserMgr {
public:
    QRadioButton* rb_engineer = nullptr;
    QCheckBox* cb_autologon = nullptr;
    QToolButton* tb_changjia = nullptr;
    QRadioButton* rb_administrators = nullptr;
    QRadioButton* rb_manufactor = nullptr;
    QLabel* lPageWidth_70 = nullptr;
    QLineEdit* le_pwd = nullptr;
    QPushButton* pb_logon = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgUserMgr : public QDialog, public Ui::PW_DlgUserMgr {
    Q_OBJECT
public:
    PW_DlgUserMgr(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    // Start-up: the level the stored logon gives (see PW_UserLevels), announced even when 0.
    void initLogon();
    // The shell's name for the start-up step.
    void applyStoredLogon() { initLogon(); }
    // Back to level 0; "user_mode" "0" is kept for the next start.
    void logout();

    int mode() const { return curMode; }
    int clickCount() const { return clickCnt; }
    // The hidden code dialog (null before initLogon); its input is named "leNewValue".
    PW_SetValueDialog* codeDialog() const { return valueDlg; }

signals:
    void userModeChanged(int level);
    // The quit code was typed: the program should end through its normal exit.
    void quitRequested();

public slots:
    void on_pb_logon_clicked();
    void on_cb_autologon_toggled(bool checked);
    void on_le_pwd_editingFinished();
    void on_tb_changjia_clicked();
    void onClearClickCnt();
    void onUserTypeButtonClicked(QAbstractButton* button);
    void updateData() {}
    virtual void languageChange();

private:
    void decided(int level, bool storeMode);

    int curMode = 0;
    int clickCnt = 0;
    QButtonGroup* typeGroup = nullptr;
    PW_SetValueDialog* valueDlg = nullptr;
};
