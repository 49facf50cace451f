#pragma once
// "Drawing Preferences": units and formats, paper, grid, dimension style and spline segments
// of one drawing. Nothing reaches the drawing before OK; Cancel leaves it as it was.

#include <QDialog>
#include <QStringList>

#include "engine/base/dv_vector.h"
#include "ui/dialogs/pw_dlgoptionsdrawing_ui.h"

class DV_Graphic;
class QGraphicsScene;

class PW_DlgOptionsDrawing : public QDialog, public Ui::PW_DlgOptionsDrawing {
    Q_OBJECT
public:
    explicit PW_DlgOptionsDrawing(QWidget* parent = nullptr, bool modal = false,
                                  Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgOptionsDrawing() override;

    // Refill a precision box for the format chosen in the format box, keeping the precision
    // (or the last one the new format has).
    void fillLengthPrecisionList(QComboBox* format, QComboBox* precision);
    void fillAnglePrecisionList(QComboBox* format, QComboBox* precision);

    static int lastShownPage() { return lastTabIndex; }

public slots:
    virtual void setGraphic(DV_Graphic* g);
    virtual void validate();
    virtual void updateLengthPrecision();
    virtual void updateAnglePrecision();
    virtual void updatePreview();
    virtual void updatePaperSize();
    virtual void updateUnitLabels();
    virtual void updateDimLengthPrecision();
    virtual void updateDimAnglePrecision();
    virtual void updatePaperPreview();
    virtual void languageChange();

    void on_rbIsometricGrid_clicked();
    void on_rbCrosshairLeft_toggled(bool checked);
    void on_rbCrosshairTop_toggled(bool checked);
    void on_rbCrosshairRight_toggled(bool checked);
    void on_rbOrthogonalGrid_clicked();
    void on_cbGridOn_toggled(bool on);
    void on_rbLandscape_toggled(bool);
    void on_cbDimFxLon_toggled(bool on);
    void on_tabWidget_currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void initLists();
    void setCrosshairEnabled(bool on);
    void refillPrecision(QComboBox* precision, const QStringList& entries);
    QString spacingText(double value) const;
    double spacingValue(const QComboBox* box) const;
    bool checkFormatAndUnit();
    bool checkSplineSegments();
    void storeDefaults();

    DV_Graphic* graphic = nullptr;
    QGraphicsScene* paperScene = nullptr;
    DV_Vector gridSpacing{false};
    QStringList decimalPrecisionTexts;
    // Chosen here, handed to the drawing on OK.
    int pendingCrosshair = 1;
    bool accepted = false;

    static int lastTabIndex;
};
