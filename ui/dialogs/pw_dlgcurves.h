#pragma once
// Property dialogs of curves made of many points: polyline and spline (closed flag, degree),
// spline through points (closed flag and an editable table of its points).

#include <QDialog>

#include "ui/dialogs/pw_entityform.h"

class DV_Polyline;
class DV_Spline;
class NQ_SplinePoints;
class QComboBox;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace Ui {
class PW_DlgPolyline : public PW_EntityForm {
public:
    QCheckBox* cbClosed = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
class PW_DlgSpline : public PW_EntityForm {
public:
    QLabel* lDegree = nullptr;
    QComboBox* cbDegree = nullptr;
    QCheckBox* cbClosed = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
class DlgSplinePoints : public PW_EntityForm {
public:
    QCheckBox* cbClosed = nullptr;
    QRadioButton* rbSplinePoints = nullptr;
    QRadioButton* rbControlPoints = nullptr;
    QTableView* tvPoints = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgPolyline : public QDialog, public Ui::PW_DlgPolyline {
    Q_OBJECT
public:
    explicit PW_DlgPolyline(QWidget* parent = nullptr, bool modal = false,
                            Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setPolyline(DV_Polyline& polyline);
    virtual void updatePolyline();
protected slots:
    virtual void languageChange();

private:
    DV_Polyline* polyline = nullptr;
};

class PW_DlgSpline : public QDialog, public Ui::PW_DlgSpline {
    Q_OBJECT
public:
    explicit PW_DlgSpline(QWidget* parent = nullptr, bool modal = false,
                          Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setSpline(DV_Spline& spline);
    virtual void updateSpline();
protected slots:
    virtual void languageChange();

private:
    DV_Spline* spline = nullptr;
};

class NQ_DlgSplinePoints : public QDialog {
    Q_OBJECT
public:
    explicit NQ_DlgSplinePoints(QWidget* parent = nullptr, bool modal = false,
                                Qt::WindowFlags fl = Qt::WindowFlags());
    ~NQ_DlgSplinePoints() override;

    Ui::DlgSplinePoints* form() const { return ui; }
    QStandardItemModel* pointsModel() const { return model; }

public slots:
    void setSpline(NQ_SplinePoints& spline);
    void updateSpline();
    // Rebuilds the table from the entity; what was typed in it is dropped.
    void updatePoints();
    // A changed cell that is no number keeps the dialog open.
    void accept() override;

protected slots:
    virtual void languageChange();

private:
    Ui::DlgSplinePoints* ui = nullptr;
    NQ_SplinePoints* spline = nullptr;
    QStandardItemModel* model = nullptr;
};
