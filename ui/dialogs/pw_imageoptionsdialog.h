#pragma once
// Options of exporting the drawing to a bitmap: size (a resolution factor of the drawing's
// size, or typed width and height), borders, background and colouring. Remembered under
// "/Export" when confirmed; sizes below 1 pixel or beyond the cap are refused.

#include <QDialog>
#include <QSize>

#include "engine/base/dv_vector.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Ui {
class PW_ImageOptionsDialog {
public:
    QGroupBox* bgSize = nullptr;
    QLabel* lResolution = nullptr;
    QComboBox* cbResolution = nullptr;
    QLabel* lWidth = nullptr;
    QLineEdit* leWidth = nullptr;
    QLabel* lHeight = nullptr;
    QLineEdit* leHeight = nullptr;
    QGroupBox* bgBorders = nullptr;
    QLabel* lLeftRight = nullptr;
    QLineEdit* leLeftRight = nullptr;
    QLabel* lTopBottom = nullptr;
    QLineEdit* leTopBottom = nullptr;
    QCheckBox* cbSameBorders = nullptr;
    QGroupBox* bgBackground = nullptr;
    QRadioButton* rbWhite = nullptr;
    QRadioButton* rbBlack = nullptr;
    QGroupBox* bgColouring = nullptr;
    QRadioButton* rbBlackWhite = nullptr;
    QRadioButton* rbColoured = nullptr;
    QLabel* lMessage = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_ImageOptionsDialog : public QDialog, public Ui::PW_ImageOptionsDialog {
    Q_OBJECT
public:
    // The largest width or height of an exported bitmap.
    static constexpr int maxPixels = 16384;

    explicit PW_ImageOptionsDialog(QWidget* parent = nullptr, bool modal = false,
                                   Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_ImageOptionsDialog() override = default;

    virtual QSize getSize();
    virtual QSize getBorders();
    virtual bool isBackgroundBlack();
    virtual bool isBlackWhite();

public slots:
    virtual void setGraphicSize(const DV_Vector& size);
    // Stores the options and accepts, unless the size or the borders are unusable.
    virtual void ok();
    virtual void sizeChanged();
    virtual void resolutionChanged();
    virtual void sameBordersChanged();
    virtual void borderChanged();

protected slots:
    virtual void languageChange();

private:
    DV_Vector graphicSize{0.0, 0.0, 0.0};
    bool updateEnabled = false;
    bool useResolution = true;
};
