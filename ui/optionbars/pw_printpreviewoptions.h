#pragma once
// Option bar of the print preview: the scale box with preset and typed scales, the fixed
// scale, line-width scaling, black and white, centring, fitting and the page count.

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "interaction/input/dv_actioninterface.h"

class QCheckBox;
class QComboBox;
class QToolButton;

class PW_PrintPreviewOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_PrintPreviewOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_PrintPreviewOptions() override;
    DV_ActionInterface* getAction() const { return action; }
    bool isScaleFixed() const { return scaleFixed; }
    int presetCount() const { return presetCountValue; }

    // The factor a scale text stands for: "a:b", the inch form "1\" = n\"", or a plain number;
    // 1 for anything unreadable.
    static double factorOf(const QString& text);

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateData();
    virtual void center();
    virtual void setLineWidthScaling(bool state);
    virtual void setBlackWhite(bool on);
    virtual void fit();
    virtual void scale(double factor);
    virtual void scale(const QString& s);
    virtual void updateScaleBox(double f);
    virtual void updateScaleBox();
    virtual void setScaleFixed(bool fixed);
    virtual void calcPagesNum();
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QStringList imperialScales;
    QStringList metricScales;
    bool scaleFixed = false;
    bool lineWidthScaling = false;
    bool blackWhite = false;
    int presetCountValue = 0;
    QComboBox* cbScale;
    QCheckBox* cFixed;
    QToolButton* bScaleLineWidth;
    QToolButton* bBlackWhite;
    QToolButton* bCenter;
    QToolButton* bFit;
    QToolButton* bCalcPagesNum;
};
