/*
 * Logs the user in at one of several levels. A radio button picks the level, the typed password is
 * checked for that level through PW_UserLevels, and a matching level is set and announced with
 * userModeChanged. initLogon must run before the level buttons act as a group or the hidden code
 * entry exists; it applies the stored level without storing it again. Clicking tb_changjia more
 * than ten times within three seconds opens that code entry, which can reveal the manufacturer
 * level or emit quitRequested.
 */
#include "ui/settings/pw_dlgusermgr.h"

#include "platform/dialogframe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/settings/pw_settingsmessage.h"
#include "ui/settings/pw_userlevels.h"

// connectSlotsByName uses the object names set here to wire the on_..._clicked, on_..._toggled and
// on_..._editingFinished slots.
void Ui::PW_DlgUserMgr::setupUi(QDialog* dialog) {
    dialog->setObjectName("PW_DlgUserMgr");
    dialog->resize(301, 190);
    dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dialog->setMinimumSize(300, 190);
    auto* grid = new QGridLayout(dialog);
    rb_engineer = new QRadioButton(dialog);
    rb_engineer->setObjectName("rb_engineer");
    cb_autologon = new QCheckBox(dialog);
    cb_autologon->setObjectName("cb_autologon");
    // The box is checked before connectSlotsByName runs, so this does not reach
    // on_cb_autologon_toggled or the stored switch.
    cb_autologon->setChecked(true);
    tb_changjia = new QToolButton(dialog);
    tb_changjia->setObjectName("tb_changjia");
    tb_changjia->setIcon(QIcon(":/res/vxqico/operation.svg"));
    tb_changjia->setMinimumSize(16, 16);
    tb_changjia->setAutoRepeat(false);
    rb_administrators = new QRadioButton(dialog);
    rb_administrators->setObjectName("rb_administrators");
    rb_manufactor = new QRadioButton(dialog);
    rb_manufactor->setObjectName("rb_manufactor");
    lPageWidth_70 = new QLabel(dialog);
    lPageWidth_70->setObjectName("lPageWidth_70");
    lPageWidth_70->setWordWrap(false);
    le_pwd = new QLineEdit(dialog);
    le_pwd->setObjectName("le_pwd");
    le_pwd->setEchoMode(QLineEdit::Password);
    le_pwd->setMaximumWidth(200);
    pb_logon = new QPushButton(dialog);
    pb_logon->setObjectName("pb_logon");
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");

    grid->addWidget(rb_engineer, 0, 0);
    grid->addWidget(cb_autologon, 0, 1);
    grid->addWidget(tb_changjia, 0, 2);
    grid->addWidget(rb_administrators, 1, 0);
    grid->addWidget(rb_manufactor, 2, 0);
    grid->addWidget(lPageWidth_70, 3, 0);
    // The password field spans the last two columns of row 3.
    grid->addWidget(le_pwd, 3, 1, 1, 2);
    auto* row = new QHBoxLayout();
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(pb_logon);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(buttonBox);
    grid->addLayout(row, 4, 0, 1, 3);

    retranslateUi(dialog);
    // Cancel only rejects the dialog; it does not change the level.
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui::PW_DlgUserMgr::retranslateUi(QDialog* dialog) {
    auto tr = [](const char* s) { return QCoreApplication::translate("PW_DlgUserMgr", s); };
    dialog->setWindowTitle(tr("Logon"));
    rb_engineer->setText(tr("engineer"));
    cb_autologon->setText(tr("automatic logon"));
    rb_administrators->setText(tr("administrators"));
    rb_manufactor->setText(tr("manufactor"));
    lPageWidth_70->setText(tr("password"));
    pb_logon->setText(tr("Logon"));
    if (QPushButton* cancel = buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setText(tr("Cancel"));
}

// The level buttons are not grouped yet; initLogon does that.
PW_DlgUserMgr::PW_DlgUserMgr(QWidget* parent, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    vxSettingsDialogFrame(this, nullptr);
}

void PW_DlgUserMgr::languageChange() {
    retranslateUi(this);
}

// The first call creates the code entry and the exclusive button group. Every call then resets the
// view: manufacturer hidden, engineer chosen, and the auto-logon box showing the stored switch.
// Last, the stored level is applied with storeMode false, so nothing is written back.
void PW_DlgUserMgr::initLogon() {
    if (!valueDlg) {
        // The access-code entry: a hidden child, kept for the dialog's life. The code is a
        // secret and is never shown while it is typed.
        valueDlg = new PW_SetValueDialog(this, false);
        valueDlg->leNewValue->setEchoMode(QLineEdit::Password);
        valueDlg->hide();

        typeGroup = new QButtonGroup(this);
        typeGroup->setExclusive(true);
        typeGroup->addButton(rb_administrators);
        typeGroup->addButton(rb_engineer);
        typeGroup->addButton(rb_manufactor);
        connect(typeGroup, SIGNAL(buttonClicked(QAbstractButton*)), this,
                SLOT(onUserTypeButtonClicked(QAbstractButton*)));
    }
    rb_manufactor->hide();
    rb_engineer->setChecked(true);
    {
        // Showing the stored switch must not write it back.
        const QSignalBlocker block(cb_autologon);
        cb_autologon->setChecked(PW_UserLevels::autoLogon());
    }
    curMode = PW_UserLevels::storedLogonLevel();
    decided(curMode, false);
}

// Applies the level through PW_UserLevels, storing it only when storeMode is true, then announces
// it.
void PW_DlgUserMgr::decided(int level, bool storeMode) {
    curMode = level;
    PW_UserLevels::setLevel(level, storeMode);
    emit userModeChanged(level);
}

// Drops to the Operator level and stores it, hiding the manufacturer choice again.
void PW_DlgUserMgr::logout() {
    rb_manufactor->hide();
    rb_engineer->setChecked(true);
    decided(PW_UserLevels::Operator, true);
}

// The field is cleared before the check so a typed password does not stay in it after success or
// failure. Only the level of the checked button is tried.
void PW_DlgUserMgr::on_pb_logon_clicked() {
    const QString typed = le_pwd->text();
    le_pwd->clear();
    int level = -1;
    if (rb_engineer->isChecked() && PW_UserLevels::checkPassword(PW_UserLevels::Engineer, typed))
        level = PW_UserLevels::Engineer;
    else if (rb_administrators->isChecked() &&
             PW_UserLevels::checkPassword(PW_UserLevels::Administrators, typed))
        level = PW_UserLevels::Administrators;
    else if (rb_manufactor->isChecked() && PW_UserLevels::checkPassword(PW_UserLevels::Manufactor, typed))
        level = PW_UserLevels::Manufactor;
    // No level passed its check: a warning is shown and the dialog stays open.
    if (level < 0) {
        PW_SettingsMessage::run(this, QMessageBox::Information, "Warning", tr("Password input error!"),
                                QMessageBox::Ok, false);
        return;
    }
    // The manufacturer role is never restored at start-up, so its level is not stored.
    PW_UserLevels::setLevel(level, level != PW_UserLevels::Manufactor);
    curMode = level;
    // The dialog closes before userModeChanged is emitted.
    accept();
    emit userModeChanged(level);
}

// Each toggle by the user is stored at once. initLogon blocks this slot while it shows the stored
// value.
void PW_DlgUserMgr::on_cb_autologon_toggled(bool checked) {
    PW_UserLevels::setAutoLogon(checked);
}

// Moves focus to the logon button once editing of the password ends.
void PW_DlgUserMgr::on_le_pwd_editingFinished() {
    pb_logon->setFocus(Qt::OtherFocusReason);
}

void PW_DlgUserMgr::onClearClickCnt() {
    clickCnt = 0;
}

void PW_DlgUserMgr::onUserTypeButtonClicked(QAbstractButton*) {}

// The first click starts a three-second timer that resets the count, and the eleventh click before
// the timer fires opens the code entry. Clicks 1 to 10 only count; click 11 resets the count to 0
// and goes on. The entry is not opened while it is already visible, nor before initLogon has
// created it.
void PW_DlgUserMgr::on_tb_changjia_clicked() {
    ++clickCnt;
    if (clickCnt == 1)
        QTimer::singleShot(3000, this, &PW_DlgUserMgr::onClearClickCnt);
    if (clickCnt <= 10)
        return;
    clickCnt = 0;
    if (!valueDlg || valueDlg->isVisible())
        return;
    // The echo mode is set again before each run, so the code is masked whatever mode the entry
    // was left in.
    valueDlg->leNewValue->setEchoMode(QLineEdit::Password);
    const bool accepted = NQ_DialogRunner::run(valueDlg) == QDialog::Accepted;
    const QString code = valueDlg->value();
    // The instance is reused: no code may wait in it for the next one to see.
    valueDlg->setValue(QString());
    if (!accepted)
        return;
    // A manufacturer code reveals and selects that level's button; a password is still needed to
    // log on. A quit code emits quitRequested, and any other code does nothing.
    if (PW_UserLevels::isManufactorCode(code)) {
        rb_manufactor->show();
        rb_manufactor->setChecked(true);
    } else if (PW_UserLevels::isQuitCode(code)) {
        emit quitRequested();
        return;
    }
}
