#pragma once
// Option bars of the dimension tools: label, diameter sign and tolerances of every
// dimension, and the angle of the free linear dimension.

#include <QDialog>
#include <QPointer>

#include "interaction/input/dv_actioninterface.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class PW_DimOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_DimOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DimOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // The composed text of the dimension being built, from the label, sign and tolerances.
    virtual void updateLabel();
    virtual void insertSign(const QString& c);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lLabel;
    QToolButton* bDiameter;
    QLineEdit* leLabel;
    QComboBox* cbSymbol;
    QToolButton* toolButton;
    QLineEdit* leTol1;
    QToolButton* toolButton_2;
    QLineEdit* leTol2;
};

class PW_DimLinearOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_DimLinearOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DimLinearOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    // The update flag works the other way round here: with it the stored angle is shown,
    // without it the tool's.
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateAngle(const QString& a);
    virtual void setHor();
    virtual void setVer();
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lAngle;
    QLineEdit* leAngle;
    QToolButton* bHor;
    QToolButton* bVer;
};
