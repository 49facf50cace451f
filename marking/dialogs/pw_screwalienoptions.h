#pragma once
// The option bar of the screw-alien tool: screw radius, screw density (tied to half the
// radius while "auto" is on) and the switch to removing screw paths. Every change goes
// straight to the tool, which regenerates its preview, and the three values are stored under
// "/ScrewAlien" so that the next use of the tool starts from them.

#include <QDialog>

class DV_ActionInterface;
class DV_ActionScrewAlien;
class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;

class Ui_PW_ScrewAlienOptions {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QDoubleSpinBox* sb_radius = nullptr;
    QLabel* label_2 = nullptr;
    QDoubleSpinBox* sb_densy = nullptr;
    QCheckBox* cb_auto = nullptr;
    QPushButton* pb_delete = nullptr;

    void setupUi(QDialog* form);
    void retranslateUi(QDialog* form);
};

class PW_ScrewAlienOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_ScrewAlienOptions(QWidget* parent = nullptr);
    ~PW_ScrewAlienOptions() override;

    // Binds the bar to a screw-alien tool (action type 238) and shows the tool's values with
    // update set, the stored ones otherwise. Any other tool is refused and nothing changes.
    void setAction(DV_ActionInterface* action, bool update);
    DV_ActionScrewAlien* action() const { return m_action; }
    void saveSettings();

    Ui_PW_ScrewAlienOptions& form() { return ui; }

public slots:
    void on_sb_radius_valueChanged(double value);
    void on_sb_densy_valueChanged(double value);
    void on_cb_auto_toggled(bool checked);
    void on_pb_delete_clicked();

private:
    Ui_PW_ScrewAlienOptions ui;
    DV_ActionScrewAlien* m_action = nullptr;
};
