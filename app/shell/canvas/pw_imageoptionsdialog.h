#pragma once
// Options of an image export: pixel size (proportional to the drawing), borders, background
// and whether everything is drawn in one colour.

#include <QDialog>
#include <QSize>

#include "engine/base/dv_vector.h"

class QCheckBox;
class QSpinBox;

class PW_ImageOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PW_ImageOptionsDialog(QWidget* parent = nullptr);

    // The drawing's size; the pixel size starts at it and keeps its proportions.
    void setGraphicSize(const DV_Vector& size);
    QSize getSize() const;
    QSize getBorders() const;
    bool isBackgroundBlack() const;
    bool isBlackWhite() const;

private:
    void widthChanged(int w);
    void heightChanged(int h);

    QSpinBox* width;
    QSpinBox* height;
    QSpinBox* borderX;
    QSpinBox* borderY;
    QCheckBox* black;
    QCheckBox* blackWhite;
    DV_Vector graphicSize{1.0, 1.0};
    bool adjusting = false;
};
