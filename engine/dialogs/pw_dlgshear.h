#pragma once
// The shear dialog: two slant angles in degrees, written as radians into the caller's
// record once the dialog was accepted. Angles of (nearly) 90 degrees are refused with a
// message and the dialog stays open.

#include <QDialog>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
struct DV_ShearData;

class PW_DlgShear : public QDialog {
    Q_OBJECT
public:
    explicit PW_DlgShear(QWidget* parent = nullptr, bool modal = true,
                         Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgShear() override = default;

    // The boxes start at 0 whatever the record holds.
    virtual void setData(DV_ShearData* data);
    // Writes both angles into the record (radians).
    virtual void updateData();
    // The two entered angles, in radians; false when one is unusable.
    bool enteredAngles(double& angleX, double& angleY) const;

    QLabel* lAngle = nullptr;
    QDoubleSpinBox* leAngle_x = nullptr;
    QLabel* lLength = nullptr;
    QDoubleSpinBox* leAngle_y = nullptr;
    QLabel* lMessage = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public slots:
    virtual void languageChange();
    void accept() override;

private:
    DV_ShearData* data = nullptr;
};
