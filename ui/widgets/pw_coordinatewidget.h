#pragma once
// Status-bar field with the coordinates of the current point of the active drawing, in that
// drawing's unit and linear format.

#include <QWidget>

class DV_Graphic;
class DV_Vector;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Ui {
class PW_CoordinateWidget {
public:
    QHBoxLayout* hboxLayout = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* lCoord1 = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
} // namespace Ui

class PW_CoordinateWidget : public QWidget, public Ui::PW_CoordinateWidget {
    Q_OBJECT
public:
    explicit PW_CoordinateWidget(QWidget* parent = nullptr, const char* name = nullptr,
                                 Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_CoordinateWidget() override = default;

    DV_Graphic* getGraphic() const { return graphic; }

public slots:
    // Not owned; null keeps the last text. With a drawing the origin is shown in its format.
    virtual void setGraphic(DV_Graphic* graphic);
    // Only the absolute point is shown; without a drawing nothing changes.
    virtual void setCoordinates(double x, double y, double rx, double ry, bool updateFormat);
    virtual void setCoordinates(const DV_Vector& abs, const DV_Vector& rel, bool updateFormat);

protected slots:
    virtual void languageChange();

private:
    DV_Graphic* graphic = nullptr;
    int linearFormat = 2;
    int linearPrecision = 3;
};
