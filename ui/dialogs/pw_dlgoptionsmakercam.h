#pragma once
// "Export as CAM/plain SVG": the settings of the plain SVG export, kept in the settings group
// "/ExportMakerCam". Save stores them all and accepts; Cancel stores nothing.

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;

class PW_DlgOptionsMakerCam : public QDialog {
    Q_OBJECT
public:
    explicit PW_DlgOptionsMakerCam(QWidget* parent = nullptr, bool modal = false,
                                   Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgOptionsMakerCam() override;

    void loadSettings();
    void saveSettings();

public slots:
    void validate();
    void cancel();
    void languageChange();

private:
    QGroupBox* gbLayers;
    QGroupBox* gbBlocks;
    QGroupBox* gbEllipses;
    QGroupBox* gbImages;
    QGroupBox* gbDashLines;
    QLabel* lbDefaultElementWidth;
    QDoubleSpinBox* dSpinBoxDefaultElementWidth;
    QCheckBox* checkInvisibleLayers;
    QCheckBox* checkConstructionLayers;
    QCheckBox* checkBlocksInline;
    QCheckBox* checkEllipsesToBeziers;
    QCheckBox* checkImages;
    QLabel* lbDashLinePatternLength;
    QDoubleSpinBox* dSpinBoxDashLinePatternLength;
    QCheckBox* checkDashDotLines;
    QDialogButtonBox* buttonBox;
};
