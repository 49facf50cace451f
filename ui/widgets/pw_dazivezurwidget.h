#pragma once
// The pen panel: a row of the 100 pen icons above the parameter table of the current pen.
// Every edited value is checked against fixed limits and the connected laser source's limits;
// an accepted change replaces the panel's pen and asks the shell (updateContainerLaserparam)
// to copy it into the active drawing. The panel keeps its own copy of the drawing's pens.

#include <QWidget>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_vector.h"

class QListWidget;
class QListWidgetItem;
class QTableWidget;
class PW_DazivEzurParam;

class PW_DazivEzurWidget : public QWidget {
    Q_OBJECT
public:
    PW_DazivEzurWidget(QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~PW_DazivEzurWidget() override;

    // Table rows that other code names.
    enum Row {
        RowPen = 0,
        RowLaserSection = 1,
        RowPower = 2,
        RowFrequency = 3,
        RowCurrent = 4,
        RowPulseWidth = 5,
        RowOpenDelay = 6,
        RowCloseDelay = 7,
        RowGalvoSection = 8,
        RowMarkStep = 12,
        RowJumpSpeed = 14,
        RowMaxJumpDistance = 19,
        RowOtherSection = 20,
        RowMarkTimes = 21,
        RowParamName = 36,
        RowApply = 37,
        RowLibrary = 38,
        RowApplyDefault = 39,
        RowResetDefault = 40,
        RowCount = 41
    };

    // The drawing's pens; ignored with fewer than DV_System::penCount() entries. A value copy.
    void setPenParamList(const DV_PenParamsList& list);
    // The pen list's current row while it is shown, else 0: the pen an edit goes to.
    int currentPenIndex() const;
    // The pen list's current row (-1 without one).
    int currentRow() const;
    // A copy of the panel's pen at the pen list's current row.
    DV_LaserParams currentPen() const;
    // Loads a library set into the current pen, shows it and asks for it to be applied.
    void applyLibraryParams(const DV_LaserParams& set);
    void showPen(int n);
    // The table's texts as a pen: the 29 parameter cells and the name row.
    DV_LaserParams paramsFromTable() const;

    // For the process modules' own panels.
    void useSinglePen();
    void hideLibraryRow();
    DV_PenParamsList& penList() { return pens; }
    const DV_PenParamsList& penList() const { return pens; }

    void setPanelEnabled(bool on);
    QListWidget* penListWidget() const { return list; }
    QTableWidget* paramTable() const { return params; }
    PW_DazivEzurParam* libraryDialog() const { return library; }
    DV_Vector lastClicked() const { return lastClickedCell; }

public slots:
    void onItemClick(int row, int collum);
    void paramChange(int row, int column);
    void penItemChanged(QListWidgetItem* item);
    void onPenListItemChanged(int n);
    void checkLaserFrenqcy();
    void resetToDefault();
    void slotDazivezurParamDlg();
    void slotModifyDefaultLaserParam();
    void toggleLaserSection();
    void toggleGalvoSection();
    void toggleOtherSection();

    QString getLaserPowerValue() const;
    QString getLaserFrequencyValue() const;
    QString getLaserPulseWidthValue() const;
    QString getOpenLightDelayValue() const;
    QString getCloseLightDelayValue() const;
    QString getLaserSpeedValue() const;
    QString getLaserOverDelayValue() const;
    QString getKneePointDelayValue() const;
    QString getLaserStepDistanceValue() const;
    QString getJumpSpeedValue() const;
    QString getMinJumpDelayValue() const;
    QString getMaxJumpDelayValue() const;
    QString getMaxJumpDistanceValue() const;
    QString getMarkTimesValue() const;

signals:
    void closed();
    void updateContainerLaserparam();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTable();
    QString cellText(int row, const QString& fallback = QString()) const;
    void setCellBlocked(int row, const QString& text);
    // Checks the value of one row; may rewrite the cell (signals blocked).
    void checkValue(int row);
    void hint(const QString& left);

    QListWidget* list = nullptr;
    QTableWidget* params = nullptr;
    PW_DazivEzurParam* library = nullptr;
    DV_PenParamsList pens;
    DV_Vector lastClickedCell{-1.0, -1.0};
};
