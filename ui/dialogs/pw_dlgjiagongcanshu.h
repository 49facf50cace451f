#pragma once
// The processing-parameter dialog: field size, axis reversal and swap, the parametric
// distortion model, the end position after a mark, the test pattern, and the five measured
// correction tables whose point-correction run builds the field correction's offset maps.
// Everything it edits lives in group "zazuziviz" and the table groups of "dazivezurparam.ini";
// the offset maps are swapped into DW_CorrectionStore, from which every run takes a snapshot.

#include <QDialog>
#include <QMap>

#include "engine/base/dv_vector.h"
#include "ui/dialogs/pw_dlgjiagongcanshu_ui.h"

class QTableWidget;

class PW_DlgJiagongCanshu : public QDialog, public Ui::PW_DlgJiagongCanshu {
    Q_OBJECT
public:
    PW_DlgJiagongCanshu(QWidget* parent = nullptr, bool modal = true,
                        Qt::WindowFlags flags = Qt::WindowFlags());

    // The outer tab last shown, kept for the next construction.
    static int lastJiagongCanshuTab;

    void initMutiPointTable(int points_rowcount, int points2_rowcount, int points3_rowcount);
    void reloadTablewidgetPointsData(int rowcol);
    void reloadTablewidgetPoints2Data(int rowcol);
    void reloadTablewidgetPoints3Data(int rowcol);
    void resetZazuzivizTableData(int currentindex);
    void printOffsetMap();
    // Measured points from a vision system: pointNum pairs (x, y), point i + 1 in pair i. Only
    // the grid sizes the tables know are taken (9, 25, 49, 81, 121, 1089); a call from another
    // thread is carried out on the dialog's thread. False when the count is refused.
    bool vison_import(int pointNum, const double pointBuf[][2]);
    // Fills the tables from a correction file (".txt", ".xls", ".xlsx"); the point correction
    // runs afterwards in every case.
    void importCorrectionFile(const QString& path);

    // The grid interpolation of one table on the current offset maps.
    void GetGridCorCoor(double& x, double& y, int anum, double m_dLenArea, int points_index = 1) const;
    // The grid stages as the dialog's enable boxes (not the stored switches) choose them.
    void getZazuzivizPoint(double& x, double& y, double m_dLenArea) const;

    // The big-area canvas offset and angle read at start-up, for the laser manager.
    double bigareaOffsetX() const { return bigOffsetX; }
    double bigareaOffsetY() const { return bigOffsetY; }
    double bigareaAngle() const { return bigAngle; }

    QTableWidget* pointTableOf(int tab) const;

public slots:
    // "Apply"; false when it stopped at the end-position check.
    bool on_pushButton_save_clicked();
    void on_pushButton_reset_clicked();
    void on_pushButton_close_clicked();
    void on_laserScope_editingFinished();
    void on_cb_localcorrection_toggled(bool checked);
    void on_sp_localcorrectionsize_valueChanged(double size);
    void on_pushButton_scalex_clicked();
    void on_pushButton_scaley_clicked();
    void on_pushButton_dazivezur_test_clicked();
    void on_pushButton_redlight_test_clicked();
    void on_tb_fileimport_clicked();
    void on_tabWidget_currentChanged(int index);
    void on_tb_pointszazuziviz_clicked();
    void on_tb_resetdata_clicked();
    void on_cb_9pointenable_toggled(bool checked);
    void on_cb_25pointenable_toggled(bool checked);
    void on_cb_pointsenable_toggled(bool checked);
    void on_cb_points2enable_toggled(bool checked);
    void on_cb_points3enable_toggled(bool checked);
    void on_cb_rowcol_currentIndexChanged(int index);
    void on_zazuzivizpoints_enable_toggled(bool checked);
    void on_xaxis_scale_editingFinished();
    void on_yaxis_scale_editingFinished();
    virtual void languageChange();

    void on9pointItemClick(int row, int column);
    void on25pointItemClick(int row, int column);
    void onpointsItemClick(int row, int column);
    void onpoints2ItemClick(int row, int column);
    void onpoints3ItemClick(int row, int column);
    void point9Widget_cellChanged(int row, int column);
    void point25Widget_cellChanged(int row, int column);
    void pointsWidget_cellChanged(int row, int column);
    void points2Widget_cellChanged(int row, int column);
    void points3Widget_cellChanged(int row, int column);

signals:
    void restoreDefaultSetting();

private:
    enum class LoadMode { StartUp, Reset };
    void startUp();
    void loadControls(const QString& group, LoadMode mode);
    double fieldSize(bool storedScope) const;
    void layoutTable(QTableWidget* t, int n) const;
    void setNumberCell(QTableWidget* t, int row, int column, int k) const;
    void reloadTable(int tab, int n);
    void fillFromStorage(QTableWidget* t, const QString& group, int n);
    void storeTable(QTableWidget* t, const QString& group, int n);
    // Reads the measured X and Y of points 1..n*n; false when a cell has no item.
    bool readMeasured(QTableWidget* t, int n);
    void cellChecked(QTableWidget* t, int row, int column);
    void itemClicked(QTableWidget* t, int row, int column);
    void chainToggled(int index, bool checked);
    void scaleLimits(QDoubleSpinBox* box, const QString& axis);
    void scaleCorrection(QDoubleSpinBox* box);
    bool ask(const QString& title, const QString& text);
    void about(const QString& title, const QString& text);
    void callCanvas(const char* slot);
    bool writePoint(QTableWidget* t, int row, int column, const QString& text, bool create);

    QMap<int, DV_Vector> m_idealPoints9;
    QMap<int, DV_Vector> m_idealPoints25;
    QMap<int, DV_Vector> m_idealPoints;
    QMap<int, DV_Vector> m_idealPoints2;
    QMap<int, DV_Vector> m_idealPoints3;
    QMap<int, DV_Vector> m_measuredPoints;
    bool m_bLoading = false;
    double bigOffsetX = 0.0;
    double bigOffsetY = 0.0;
    double bigAngle = 0.0;
    QButtonGroup* drawGroup = nullptr;
};
