/*
 * Keeps one image entity's marking settings, the grey-to-power table and a preprocessing workspace
 * together in a single dialog. Ui_PW_DlgImageConfig only holds the widget pointers, and
 * PW_DlgImageConfig inherits it, so every widget is a plain member of the dialog. The record is
 * reached through m_data, and the working picture through m_work. The statistics fields are
 * refilled from the working picture after each tool runs. The power table lives in m_points, with
 * its end points kept apart in the four range fields.
 */
#pragma once
// "Image Setting": the marking settings of one bitmap image entity (picture file, resolution
// and point pitch, mark properties), the system-wide grey-to-power table with its plot, and a
// preprocessing tab that filters a grey working copy of the picture. The dialog edits the
// entity's record in place and says freshWindow() whenever the drawing must show a change;
// Cancel returns the record to the last applied state.

#include <QDialog>
#include <QImage>
#include <QVector>

#include "engine/entities/dv_image.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QToolButton;

// One row of the grey-to-power table: a grey level and the power given to it, both zero until set.
struct PowerMapPoint {
    int grey = 0;
    double power = 0.0;
};

// Widget pointers for the dialog, each null until setupUi(form) builds the form, so nothing may
// touch them before that call; retranslateUi(form) sets the texts.
class Ui_PW_DlgImageConfig {
public:
    QLabel* label_6 = nullptr;
    QLineEdit* le_file = nullptr;
    QToolButton* toolButton_filepath = nullptr;
    QTabWidget* tw_set = nullptr;
    QWidget* tab2 = nullptr;
    QWidget* tab = nullptr;
    // resolution
    QGroupBox* groupBox = nullptr;
    QLabel* lHeight_11 = nullptr;
    QCheckBox* cb_lock = nullptr;
    QLabel* lHeight_5 = nullptr;
    QSpinBox* sb_res_orgx = nullptr;
    QSpinBox* sb_res_orgy = nullptr;
    QLabel* lHeight_12 = nullptr;
    QSpinBox* sb_res_curx = nullptr;
    QSpinBox* sb_res_cury = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* lb_splitx = nullptr;
    QLabel* lb_splity = nullptr;
    // mark properties
    QGroupBox* groupBox_4 = nullptr;
    QCheckBox* checkBox_reverse = nullptr;
    QCheckBox* checkBox_mirrorx = nullptr;
    QCheckBox* checkBox_mirrory = nullptr;
    QLabel* label_4 = nullptr;
    QSpinBox* sb_min = nullptr;
    QLabel* label_18 = nullptr;
    QComboBox* cb_method_mark = nullptr;
    QLabel* lb_p1 = nullptr;
    QComboBox* cb_method_hatch = nullptr;
    QLabel* lb_p2 = nullptr;
    QDoubleSpinBox* sb_angle = nullptr;
    QLabel* label = nullptr;
    QSpinBox* sb_thd = nullptr;
    QCustomPlot* widget = nullptr;
    // power mapping
    QGroupBox* gb_power = nullptr;
    QTableWidget* tw_map = nullptr;
    QPushButton* pb_add = nullptr;
    QPushButton* pb_del = nullptr;
    // image enhancement
    QGroupBox* groupBox_3 = nullptr;
    QLabel* label_3 = nullptr;
    QComboBox* cb_ph_method = nullptr;
    QFrame* fm_sigma = nullptr;
    QLabel* label_7 = nullptr;
    QDoubleSpinBox* sb_sigma = nullptr;
    QRadioButton* rb_rh = nullptr;
    QRadioButton* rb_by = nullptr;
    QRadioButton* rb_ph = nullptr;
    QLabel* label_5 = nullptr;
    QComboBox* cb_ph_emp = nullptr;
    QPushButton* pb_ph = nullptr;
    QGroupBox* groupBox_6 = nullptr;
    // Shows the curve picture of the selected grey transformation, chosen by _changeType.
    QLabel* lb_pic = nullptr;
    QButtonGroup* bg_bh = nullptr;
    QRadioButton* rb_log = nullptr;
    QRadioButton* rb_gamma = nullptr;
    QRadioButton* rb_stretch = nullptr;
    QRadioButton* rb_yuzhi = nullptr;
    // Pages by index: 0 log, 1 gamma, 2 stretch, 3 threshold, as _changeType selects them.
    QStackedWidget* sw_hd = nullptr;
    QLabel* label_10 = nullptr;
    QSpinBox* sb_log = nullptr;
    QLabel* label_11 = nullptr;
    QDoubleSpinBox* sb_gamma = nullptr;
    QLabel* label_12 = nullptr;
    QSpinBox* sb_x0 = nullptr;
    QLabel* label_14 = nullptr;
    QSpinBox* sb_x1 = nullptr;
    QLabel* label_13 = nullptr;
    QSpinBox* sb_y0 = nullptr;
    QLabel* label_15 = nullptr;
    QSpinBox* sb_y1 = nullptr;
    QLabel* label_16 = nullptr;
    QSpinBox* sb_yuzhi = nullptr;
    QCheckBox* cb_save = nullptr;
    QPushButton* pb_go_hd = nullptr;
    QGroupBox* ggg = nullptr;
    // Drawn by paintHistogram whenever eventFilter receives a Paint event for this frame.
    QFrame* fm_hst = nullptr;
    QLabel* lb_max = nullptr;
    QLineEdit* le_max = nullptr;
    QLabel* lb_mid = nullptr;
    QLineEdit* le_center = nullptr;
    QLabel* lb_avg = nullptr;
    QLineEdit* le_avg = nullptr;
    QLabel* lb_sq = nullptr;
    QLineEdit* le_sq = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* sb_hst_min = nullptr;
    QLabel* label_9 = nullptr;
    QSpinBox* sb_hst_max = nullptr;
    QPushButton* pb_hst = nullptr;
    QPushButton* pb_revert = nullptr;
    QPushButton* pb_save = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* form);
    void retranslateUi(QDialog* form);
};

// Derives from the Ui class as well as QDialog, so setupUi fills the dialog's own members.
class PW_DlgImageConfig : public QDialog, public Ui_PW_DlgImageConfig {
    Q_OBJECT
public:
    PW_DlgImageConfig(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_DlgImageConfig() override;

    void setData(DV_ImageData* data);
    void updateData();
    // The record being edited; revert and save do nothing with the file while this is null.
    DV_ImageData* data() const { return m_data; }
    // The grey working copy of the picture that the preprocessing tools change.
    QImage* workingImage() const { return m_work; }

    // Statistics of the last run.
    const QVector<int>& histogram() const { return m_hist; }
    // Mean, median, deviation and mode are integers, truncated from the pixel values of the
    // working picture.
    int mean() const { return m_mean; }
    int median() const { return m_median; }
    int standardDeviation() const { return m_sd; }
    int mode() const { return m_mode; }

    // The grey-to-power mapping.
    const QVector<PowerMapPoint>& powerPoints() const { return m_points; }
    // False, with the message box and nothing stored, for end points out of range or equal greys.
    bool setPowerRange(int firstGrey, int lastGrey, int firstPower, int lastPower);
    // Hands back the stored end points through the four references.
    void powerRange(int& firstGrey, int& lastGrey, int& firstPower, int& lastPower) const;
    void rebuildPowerTable(int count);
    // Check and rebuild without storing.
    void applyPowerTable();
    void resetPowerAxes();
    void resetPowerGraph();
    void initPowerMapping();

    // Paints the histogram frame itself and passes every other event on to QDialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Emitted by toolTail after each preprocessing tool, revert or equalisation, so the drawing
    // picks up the new working picture.
    void freshWindow();

public slots:
    void reject() override;
    virtual void languageChange();
    void on_toolButton_filepath_clicked();
    void _changeType(QAbstractButton* button);
    void on_pb_ph_clicked();
    void on_pb_go_hd_clicked();
    void on_pb_hst_clicked();
    void on_pb_revert_clicked();
    void on_pb_save_clicked();
    void on_cb_ph_method_currentIndexChanged(int index);
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_tw_set_currentChanged(int index);
    void on_sb_res_curx_editingFinished();
    void on_sb_res_cury_editingFinished();
    void on_cb_method_mark_currentIndexChanged(int index);
    void handleMouseMove(QMouseEvent* event);
    void modifyTablebPowerData(int row, int column);

private:
    void loadWorkingImage(const QString& file);
    void updateHistogram();
    void toolTail();
    void showPitches();
    void initPowerPlot();
    void initPowerTable();
    void commitPowerTable();
    void showPointTip(const PowerMapPoint& p, const QPoint& at);
    void paintHistogram();

    DV_ImageData* m_data = nullptr;
    // A by-value record, separate from the one m_data points at.
    DV_ImageData m_saved;
    QImage* m_work = nullptr;
    // One bin per grey level 0 to 255, indexed directly by pixel value; updateHistogram clears and
    // refills it.
    QVector<int> m_hist = QVector<int>(256, 0);
    int m_mean = 0;
    int m_median = 0;
    int m_sd = 0;
    int m_mode = 0;
    QVector<PowerMapPoint> m_points;
    // The default range is grey 0 to 255 mapped onto power 0 to 100.
    int m_firstGrey = 0;
    int m_lastGrey = 255;
    int m_firstPower = 0;
    int m_lastPower = 100;
};
