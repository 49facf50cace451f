#pragma once
// The editor of the variable part of one field of a UDI code: a reduced twin of the variable
// text dialog that edits exactly one item. The UDI settings dialog hands the item in through
// workingItems, runs the dialog and, when it was accepted, calls on_pushButton_confirm_clicked
// and takes the first item back. The page's checks run when the operator presses OK, so a
// refused page can be corrected before the dialog closes.

#include <QDialog>
#include <QString>

#include "engine/text/dv_variabletextitem.h"
#include "ui/vartext/pw_dlgudivariabletext_ui.h"

class QAbstractButton;
class QButtonGroup;
class QListWidgetItem;

class PW_DlgUDIVariableText : public QDialog, public Ui::PW_DlgUDIVariableText {
    Q_OBJECT
public:
    PW_DlgUDIVariableText(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    DV_VariableTextItemList workingItems;
    int editMode = 0; // 1: updateData loads the item at editRow
    int editRow = -1;
    QString yearCodes, monthCodes, dayCodes, weekdayCodes, weekOfYearCodes;
    QString timeSlots;

    void loadYearCodes(const QString& codes);
    void loadMonthCodes(const QString& codes);
    void loadDayCodes(const QString& codes);
    void loadWeekdayCodes(const QString& codes);
    void loadWeekOfYearCodes(const QString& codes);
    void loadTimeSlots(const QString& slotText);

signals:
    // Declared for the owner's connections; this dialog never emits it.
    void addLaserText(QString text);

public slots:
    void updateData();
    void on_pushButton_confirm_clicked();
    void on_pushButton_cancle_clicked();
    void onTextTypeButtonClicked(QAbstractButton* button);
    void on_comboBox_decimal_currentIndexChanged(int index);
    void on_pushButton_fileopen_clicked();
    void on_cb_syncrow_toggled(bool checked);
    virtual void languageChange();
    // OK: the page is checked first; a refused page keeps the dialog open.
    void accept() override;

    void onNormalTextSelect(bool on);
    void onLinefeedSelect(bool on);
    void onUserNameSelect(bool on);
    void onDateListDoubleClicked(QListWidgetItem* row);
    void onCbCustomYearClicked(bool on);
    void onDateTypeButtonClicked(QAbstractButton* button);
    void onTimeTypeButtonClicked(QAbstractButton* button);
    void onTimeListDoubleClicked(QListWidgetItem* row);
    void on_tb_addtimesection_clicked();
    void on_tb_deltimesection_clicked();
    void on_tb_addfilter_clicked();
    void on_tb_delfilter_clicked();
    void on_tb_refresh_clicked();

private:
    // The checks of the shown page, with their message; true when the page may be stored.
    bool pageIsSound();
    void hideSlotControls();

    QButtonGroup* sourceGroup;
    QButtonGroup* dateGroup;
    QButtonGroup* timeGroup;
    QButtonGroup* hookKeepGroup;
    QButtonGroup* hookPartGroup;
};
