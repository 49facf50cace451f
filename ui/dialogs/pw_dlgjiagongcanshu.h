#pragma once
// The processing-parameter dialog: the mark offset and angle applied to every marked point
// (group "zazuziviz") and the settings of the correction test pattern.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

class PW_DlgJiagongCanshu : public QDialog {
    Q_OBJECT
public:
    PW_DlgJiagongCanshu(QWidget* parent = nullptr, bool modal = true,
                        Qt::WindowFlags flags = Qt::WindowFlags());

    // Reads "zazuziviz"/"mark_offsetx", "mark_offsety", "mark_angle".
    void loadSettings();

public slots:
    // Stores the offsets and angle; false when the ini is not open.
    bool on_pushButton_save_clicked();

signals:
    void saved();

private:
    QDoubleSpinBox* offsetX;
    QDoubleSpinBox* offsetY;
    QDoubleSpinBox* angle;
};
