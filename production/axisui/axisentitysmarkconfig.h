#pragma once
// The axis-entities marking dialog: a table of rows, each naming entities of one drawing and the
// axis position where they are marked; the position modes (equal step, evenly spread, fixed),
// the axis return option before or after a run, the production counter, ".vxae" templates and
// the requests of production, red-light and single-row runs. The control-card manager carries
// out a run and reads the rows back through markRows and markAxisIndex.

#include <QDialog>
#include <QList>
#include <QString>

#include "marking/control/dw_markinghost.h"

class PW_CheckCombox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;

class AxisEntitysMarkConfig : public QDialog {
    Q_OBJECT
public:
    explicit AxisEntitysMarkConfig(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~AxisEntitysMarkConfig() override;

    void clearRows();
    void updatePositions();
    void setUnitText(const QString& text);

    bool loadTemplateFile(const QString& path);
    bool runTemplate(const QString& path, int mode);
    void startMarkRun();
    void startRedlightRun();
    QList<AxisEntityRow> markRows(int index) const;
    int markAxisIndex() const;

    bool isRunning() const { return running; }
    void setRunning(bool on) { running = on; }
    // The kind of the run whose end is pending: 2 production, 1 red light, 0 one row, -1 none.
    int runMode() const { return m_runMode; }
    QString drawingPath() const { return cadPath; }

signals:
    void axisEntitysMark(QString path, int mode, int index);
    void openIOConfigDlgSignal();
    void openYDKZConfigDlgSignal();
    void syncOpenCadFile(QString path);
    void axisStopSignal();

public slots:
    void onTextTypeButtonClicked(QAbstractButton* button);
    void on_pb_opentemplatefile_clicked();
    void on_pb_savetemplatefile_clicked();
    void on_pb_mark_clicked();
    void on_pb_cancel_clicked();
    void on_tb_add_clicked();
    void on_tb_up_clicked();
    void on_tb_down_clicked();
    void on_tb_remove_clicked();
    void on_cb_triggleenable_toggled(bool checked);
    void on_cb_loadTemplate_toggled(bool checked);
    void on_cb_makrtargetenable_toggled(bool checked);
    void on_pb_currentreset_clicked();
    void on_pb_newtemplatefile_clicked();
    void on_pb_portdlg_clicked();
    void on_pb_ydkzdlg_clicked();
    void on_pb_openacdfile_clicked();
    void slotStopMarkProcess();
    void slotCheckAxisState();
    void on_pb_redlight_clicked();
    void onRedlightPositon();
    void on_dsb_equalstart_valueChanged(double value);
    void on_dsb_equaladdvalue_valueChanged(double value);
    void on_dsb_averagestart_valueChanged(double value);
    void on_dsb_averageend_valueChanged(double value);

private:
    void buildForm();
    void computePositions(QAbstractButton* mode);
    void setPositionsEditable(bool on);
    void addRowWidgets(int row, const QStringList& names, const QList<bool>& checked, const QString& position,
                       const QString& runText);
    PW_CheckCombox* rowChoice(int row) const;
    void swapRows(int a, int b);
    void readStartupOptions();
    void startRun(int mode);
    // The return option on the current axis; a home or move starts 100 ms later from the
    // event loop, after the control-card manager's stop of the axis.
    // when: 0 before a production run, 1 before a red-light run, 2 after a run.
    void applyReturnOption(int when);
    void waitAxisStill();
    void setGroupsEnabled(bool on);

    QLineEdit* le_templateconfigfile = nullptr;
    QPushButton* pb_opentemplatefile = nullptr;
    QPushButton* pb_savetemplatefile = nullptr;
    QPushButton* pb_newtemplatefile = nullptr;
    QPushButton* pb_portdlg = nullptr;
    QPushButton* pb_ydkzdlg = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QLabel* label_axischoose = nullptr;
    QComboBox* cb_axischoose = nullptr;
    QLineEdit* le_unittype = nullptr;
    QCheckBox* cb_absposition = nullptr;
    QCheckBox* cb_relativeposition = nullptr;
    QCheckBox* cb_equalvalue = nullptr;
    QDoubleSpinBox* dsb_equalstart = nullptr;
    QDoubleSpinBox* dsb_equaladdvalue = nullptr;
    QCheckBox* cb_averagevalue = nullptr;
    QDoubleSpinBox* dsb_averagestart = nullptr;
    QDoubleSpinBox* dsb_averageend = nullptr;
    QCheckBox* cb_fixedposition = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QCheckBox* cb_beforemark = nullptr;
    QCheckBox* cb_aftermark = nullptr;
    QCheckBox* cb_gozero = nullptr;
    QCheckBox* cb_goposition = nullptr;
    QDoubleSpinBox* dsb_position = nullptr;
    QCheckBox* cb_setcurzero = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QLineEdit* le_cadfile = nullptr;
    QPushButton* pb_openacdfile = nullptr;
    QLineEdit* le_addstep = nullptr;
    QToolButton* tb_add = nullptr;
    QToolButton* tb_up = nullptr;
    QToolButton* tb_down = nullptr;
    QToolButton* tb_remove = nullptr;
    QTableWidget* tw_data = nullptr;
    QGroupBox* groupBox = nullptr;
    QCheckBox* cb_triggleenable = nullptr;
    QCheckBox* cb_loadTemplate = nullptr;
    QPushButton* pb_redlight = nullptr;
    QCheckBox* cb_makrtargetenable = nullptr;
    QLineEdit* le_marktarget = nullptr;
    QPushButton* pb_currentreset = nullptr;
    QLineEdit* le_markcurrent = nullptr;
    QPushButton* pb_mark = nullptr;
    QPushButton* pb_cancel = nullptr;

    QButtonGroup* absGroup = nullptr;
    QButtonGroup* whenGroup = nullptr;
    QButtonGroup* returnGroup = nullptr;
    QButtonGroup* modeGroup = nullptr;

    QString cadPath;
    QTimer* pollTimer = nullptr;
    int m_runMode = -1;
    bool running = false;
};
