#pragma once
// Option bar of the stitch tool: split type, the two spacings and the zero. Spacings below
// the split's minimum (0.01 mm, 0.1 degree) cannot be typed.

#include <QPointer>
#include <QWidget>

class DV_ActionInterface;
class DV_ActionStitch;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;

class PW_Stitch : public QWidget {
    Q_OBJECT
public:
    explicit PW_Stitch(QWidget* parent = nullptr);
    ~PW_Stitch() override;

    virtual void setAction(DV_ActionInterface* a, bool update);
    DV_ActionStitch* action() const { return m_action; }

public slots:
    virtual void languageChange();
    void on_cb_type_currentIndexChanged(int index);
    void on_sb_delta1_editingFinished();
    void on_sb_delta2_editingFinished();
    void on_sb_zero1_editingFinished();
    void on_sb_zero2_editingFinished();

private:
    void updateLabels();

    QPointer<DV_ActionStitch> m_action;
    QComboBox* cb_type;
    QGroupBox* gb1;
    QGroupBox* gb2;
    QLabel* lb_delta1;
    QLabel* lb_delta2;
    QLabel* lb_zero1;
    QLabel* lb_zero2;
    QDoubleSpinBox* sb_delta1;
    QDoubleSpinBox* sb_delta2;
    QDoubleSpinBox* sb_zero1;
    QDoubleSpinBox* sb_zero2;
};
