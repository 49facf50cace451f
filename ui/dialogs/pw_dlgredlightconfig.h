#pragma once
// The red-light settings (group "redlight"): the pointer's speed and its linear alignment to
// the marking laser are stored as soon as they change; the mode, the position display and the
// continuous framing after a mark are stored on Confirm. The preview-outline choice mirrors
// the marking strip's contour box.

#include <QDialog>

#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class PW_DlgRedlightConfig : public QDialog {
    Q_OBJECT
public:
    PW_DlgRedlightConfig(QWidget* parent = nullptr, bool modal = true,
                         Qt::WindowFlags flags = Qt::WindowFlags());

    // The marking strip's "show contour" box, installed by the shell.
    void setContourSwitch(std::function<bool()> get, std::function<void(bool)> set);

    // Fills the controls from the stored settings; run before each showing.
    void init();

public slots:
    virtual void languageChange();
    // Stores the Confirm-only settings; run by the caller after an accepted showing.
    virtual void updateData();
    void on_cb_enablekeepshow_toggled(bool checked);
    void on_spinBox_rlspeed_valueChanged(int value);
    void on_spinBox_offsetx_valueChanged(double value);
    void on_spinBox_offsety_valueChanged(double value);
    void on_spinBox_scalex_valueChanged(double value);
    void on_spinBox_scaley_valueChanged(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void callCanvas(const char* method, bool withBool = false, bool value = false);

    std::function<bool()> contourGet;
    std::function<void(bool)> contourSet;

    QGroupBox* groupBox_mode;
    QRadioButton* rb_internalrl;
    QRadioButton* rb_externalrl;
    QGroupBox* groupBox_param;
    QSpinBox* spinBox_rlspeed;
    QDoubleSpinBox* spinBox_offsetx;
    QDoubleSpinBox* spinBox_offsety;
    QDoubleSpinBox* spinBox_scalex;
    QDoubleSpinBox* spinBox_scaley;
    QGroupBox* groupBox_startup;
    QCheckBox* cb_enableposition;
    QGroupBox* groupBox_preview;
    QRadioButton* rb_markrect;
    QRadioButton* rb_contour;
    QGroupBox* groupBox_keep;
    QCheckBox* cb_enablekeepshow;
    QRadioButton* rb_showgvpositon;
    QRadioButton* rb_showmarkrect;
    QRadioButton* rb_showcontour;
    QPushButton* pushButton_preview;
    QDialogButtonBox* buttonBox;
    class QLabel* labels[5];
};
