#pragma once
// The "Variable Text" dialog: edits one variable part of a multi-line text at a time. The
// property panel keeps one dialog, hands it the text and a working copy of the text's parts,
// and writes the copy back after each confirm (addLaserText) or list operation.

#include <QDialog>
#include <QString>

#include "engine/text/dv_variabletextitem.h"
#include "ui/vartext/pw_dlglasertext_ui.h"
#include "ui/vartext/pw_vartextpages.h"

class DV_Document;
class DV_MText;
class QAbstractButton;
class QButtonGroup;
class QListWidgetItem;

class PW_DlgLaserText : public QDialog, public Ui::PW_DlgLaserText {
    Q_OBJECT
public:
    PW_DlgLaserText(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    // ---- working copy (owner: the property panel) ----
    DV_MText* targetText = nullptr;
    int editMode = 0;  // 0 confirm appends, 1 confirm replaces the item at editRow
    int editRow = -1;
    DV_VariableTextItemList workingItems;

    // Working code tables of the date page and the slot table of the time page; they live
    // as long as the dialog and only loading and confirm replace them.
    QString yearCodes, monthCodes, dayCodes, weekdayCodes, weekOfYearCodes;
    QString timeSlots;
    int customRadix = 2;
    QString customRadixDigits;

    // Every page to its state for a new item; the working tables stay.
    void resetToDefaults();

    // The panel's operations on the working copy.
    void loadTargetText(DV_MText* text);
    void setWorkingItems(const DV_VariableTextItemList& items);
    void removeItem(int row);
    void swapItems(int a, int b);
    // Reads the default channels into the information fields and decides again whether
    // confirm is possible on the network and serial-port pages.
    void refreshChannelInfo();

    // Date code tables into listWidget_date (the given code text over the parameter file).
    void loadYearCodes(const QString& codes);
    void loadMonthCodes(const QString& codes);
    void loadDayCodes(const QString& codes);
    void loadWeekdayCodes(const QString& codes);
    void loadWeekOfYearCodes(const QString& codes);
    void loadTimeSlots(const QString& slotText);
    // The texts the hook page offers for targetText.
    void refreshHookList();
    // Fills tw_data with the data rows of a production list.
    void fillProductionTable(const QString& file, int column);

signals:
    void addLaserText(QString text);
    void openIOConfigDlg();
    void openNetworkConfigDlg();
    void openSerialportConfigDlg();

public slots:
    void updateData();
    void on_pushButton_confirm_clicked();
    void on_pushButton_cancle_clicked();
    virtual void languageChange();
    void onTextTypeButtonClicked(QAbstractButton* button);
    void onNormalTextSelect(bool on);
    void onLinefeedSelect(bool on);
    void onUserNameSelect(bool on);

    // date and time pages
    void onDateListDoubleClicked(QListWidgetItem* row);
    void onCbCustomYearClicked(bool on);
    void onDateTypeButtonClicked(QAbstractButton* button);
    void onTimeTypeButtonClicked(QAbstractButton* button);
    void onTimeListDoubleClicked(QListWidgetItem* row);
    void on_tb_addtimesection_clicked();
    void on_tb_deltimesection_clicked();

    // serial-number page
    void onResetSnnumberListDoubleClicked(QListWidgetItem* row);
    void on_cb_resetdate_toggled(bool checked);
    void on_comboBox_decimal_currentIndexChanged(int index);
    void on_min_snnumber_2_valueChanged(int value);
    void on_max_snnumber_2_valueChanged(int value);
    void on_tb_addfilter_clicked();
    void on_tb_delfilter_clicked();
    void on_tb_customradix_clicked();
    void on_tb_markfinishioinput_clicked();
    void on_tb_resettimeadd_clicked();
    void on_tb_resettimereduce_clicked();
    void on_tb_snresetioinput_clicked();

    // channel, keyboard, random and hook pages
    void on_cb_connecttimeout_net_toggled(bool checked);
    void on_cb_connecttimeout_serialport_toggled(bool checked);
    void on_cb_connecttimeout_keyboard_toggled(bool checked);
    void on_cb_extractenable_net_toggled(bool checked);
    void on_cb_extractenable_serialport_toggled(bool checked);
    void on_cb_extractenable_keyboard_toggled(bool checked);
    void on_cbox_extractenable_toggled(bool checked);
    void on_cb_fixedletter_keyboard_toggled(bool checked);
    void on_tb_networksetting_clicked();
    void on_tb_serialportsetting_clicked();
    void on_tb_refresh_clicked();

    // file pages
    void on_pushButton_fileopen_clicked();
    void on_pushButton_fileopen_2_clicked();
    void on_cb_syncrow_toggled(bool checked);
    void on_col_position_2_valueChanged(int column);
    void on_tw_data_cellChanged(int row, int column);
    // The database file of the database page.
    void chooseDatabaseFile();

private:
    PW_VarTextPages::ExtractBlock extractBlock(int kind) const;
    void loadItem(const DV_VariableTextItem& item);
    // False (after a message) when the page's checks refuse the item.
    bool saveItem(DV_VariableTextItem& item);
    // The document confirm marks and the hook list walks.
    DV_Document* document() const;
    // A production list is refused unless it is a readable workbook of 13 columns and at
    // least 2 rows.
    bool productionListShape(const QString& file, int* rows = nullptr) const;
    void showProductionTable(const QString& file, int column);

    QButtonGroup* sourceGroup;
    QButtonGroup* dateGroup;
    QButtonGroup* timeGroup;
    QButtonGroup* extractGroups[8];
    // Set while tw_data is filled, so that only the operator's edits are written.
    bool fillingTable = false;
};
