/*
 * Property dialogs for polylines, splines and splines through points, each built from the shared
 * entity form plus its own fields. Every dialog runs the same cycle: a set call keeps a pointer to
 * the entity and loads the widgets, and the matching update call writes the widgets back into that
 * entity, doing nothing if no set call came first. The points dialog lists fit points or control
 * points in an editable table. Its accept keeps the dialog open on any non-empty cell that is not
 * a number.
 */
#include "ui/dialogs/pw_dlgcurves.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/nq_splinepoints.h"

// ---- forms ----

void Ui::PW_DlgPolyline::setupUi(QDialog* d) {
    // The dialog's own fields go between setupEntityForm and finishEntityForm, and retranslateUi
    // comes last because it needs every widget to exist.
    setupEntityForm(d, "PW_DlgPolyline");
    cbClosed = addCheck("cbClosed");
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgPolyline::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgPolyline", "Polyline", {"Closed"});
}

void Ui::PW_DlgSpline::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgSpline");
    lDegree = new QLabel(buttonGroup8);
    lDegree->setObjectName("lDegree");
    cbDegree = new QComboBox(buttonGroup8);
    cbDegree->setObjectName("cbDegree");
    cbDegree->setEditable(false);
    // Only degrees 1 to 3 can be picked; setSpline selects the entry by its text.
    cbDegree->addItems({"1", "2", "3"});
    geometryGrid->addWidget(lDegree, 0, 0);
    geometryGrid->addWidget(cbDegree, 0, 1);
    fieldLabels << lDegree;
    cbClosed = addCheck("cbClosed");
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgSpline::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgSpline", "Spline", {"Degree:", "Closed"});
}

void Ui::DlgSplinePoints::setupUi(QDialog* d) {
    setupEntityForm(d, "DlgSplinePoints");
    cbClosed = addCheck("cbClosed");
    rbSplinePoints = new QRadioButton(buttonGroup8);
    rbSplinePoints->setObjectName("rbSplinePoints");
    rbSplinePoints->setChecked(true);
    rbControlPoints = new QRadioButton(buttonGroup8);
    rbControlPoints->setObjectName("rbControlPoints");
    // The first button opens a new row and the second joins that row. With 2 rows, rbSplinePoints
    // goes to row 2, the grid then counts 3, and rbControlPoints goes to row 3 - 1 = 2, column 1.
    geometryGrid->addWidget(rbSplinePoints, geometryGrid->rowCount(), 0);
    geometryGrid->addWidget(rbControlPoints, geometryGrid->rowCount() - 1, 1);
    fieldLabels << rbSplinePoints << rbControlPoints;
    tvPoints = new QTableView(buttonGroup8);
    tvPoints->setObjectName("tvPoints");
    // The table spans both columns of the next row.
    geometryGrid->addWidget(tvPoints, geometryGrid->rowCount(), 0, 1, 2);
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::DlgSplinePoints::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "DlgSplinePoints", "SplinePoints", {"Closed"});
    rbSplinePoints->setText(QCoreApplication::translate("DlgSplinePoints", "Spline Points"));
    rbControlPoints->setText(QCoreApplication::translate("DlgSplinePoints", "Control Points"));
    tvPoints->setToolTip(QCoreApplication::translate("DlgSplinePoints", "Points on Spline"));
    tvPoints->setWhatsThis(QCoreApplication::translate("DlgSplinePoints", "Points on Spline"));
}

// ---- polyline ----

PW_DlgPolyline::PW_DlgPolyline(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgPolyline::setPolyline(DV_Polyline& p) {
    polyline = &p;
    PW_EntityDialogs::loadPenAndLayer(p, wPen, cbLayer);
    cbClosed->setChecked(p.isClosed());
}

void PW_DlgPolyline::updatePolyline() {
    if (!polyline)
        return;
    // Opening an open polyline, or closing a closed one untouched, changes nothing.
    if (cbClosed->isChecked() != polyline->isClosed())
        polyline->setClosed(cbClosed->isChecked());
    DV_Pen pen = wPen->getPen();
    // The screen width is taken from the polyline's current pen, so the dialog never changes it.
    pen.setScreenWidth(polyline->getPen(false).getScreenWidth());
    polyline->setPen(pen);
    // The layer is set only while the box has a current entry; with none, the polyline stays on
    // its layer.
    if (cbLayer->count() > 0 && cbLayer->currentIndex() >= 0)
        polyline->setLayerByName(cbLayer->currentText());
    polyline->update();
}

void PW_DlgPolyline::languageChange() {
    retranslateUi(this);
}

// ---- spline ----

PW_DlgSpline::PW_DlgSpline(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgSpline::setSpline(DV_Spline& s) {
    spline = &s;
    PW_EntityDialogs::loadPenAndLayer(s, wPen, cbLayer);
    // A degree outside 1 to 3 finds no entry, and index -1 leaves the box empty, which
    // updateSpline then reads as no change.
    cbDegree->setCurrentIndex(cbDegree->findText(QString::number(s.getDegree())));
    cbClosed->setChecked(s.isClosed());
}

void PW_DlgSpline::updateSpline() {
    if (!spline)
        return;
    // setDegree keeps only 1 to 3; an empty box leaves the degree alone.
    spline->setDegree(int(std::nearbyint(DV_Math::eval(cbDegree->currentText(), 0.0))));
    spline->setClosed(cbClosed->isChecked());
    PW_EntityDialogs::writePenAndLayer(*spline, wPen, cbLayer);
    spline->update();
}

void PW_DlgSpline::languageChange() {
    retranslateUi(this);
}

// ---- spline through points ----

NQ_DlgSplinePoints::NQ_DlgSplinePoints(QWidget* parent, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setModal(modal);
    // The form is held through a raw pointer and deleted in the destructor.
    ui = new Ui::DlgSplinePoints;
    ui->setupUi(this);
    // Toggling either button also toggles rbSplinePoints, so this one connection rebuilds the
    // table on every switch of the view.
    connect(ui->rbSplinePoints, &QRadioButton::toggled, this, &NQ_DlgSplinePoints::updatePoints);
}

NQ_DlgSplinePoints::~NQ_DlgSplinePoints() {
    delete ui;
}

void NQ_DlgSplinePoints::setSpline(NQ_SplinePoints& s) {
    spline = &s;
    PW_EntityDialogs::loadPenAndLayer(s, ui->wPen, ui->cbLayer);
    ui->cbClosed->setChecked(s.isClosed());
    // More than two fit points are needed to offer them. With two or fewer, the control points are
    // shown and the fit-point view is disabled.
    const bool enoughPoints = s.getData().fitPoints.size() > 2;
    {
        // The toggle would rebuild the table twice; once below is enough.
        const QSignalBlocker block(ui->rbSplinePoints);
        if (enoughPoints) {
            ui->rbSplinePoints->setChecked(true);
        } else {
            ui->rbControlPoints->setChecked(true);
            ui->rbSplinePoints->setEnabled(false);
        }
    }
    updatePoints();
}

void NQ_DlgSplinePoints::updatePoints() {
    if (!spline)
        return;
    const std::vector<DV_Vector>& points =
        ui->rbSplinePoints->isChecked() ? spline->getData().fitPoints : spline->getData().controlPoints;
    // A fresh model parented to the dialog on each call; every cell holds the same number text
    // that updateSpline later compares against.
    model = new QStandardItemModel(int(points.size()), 2, this);
    model->setHorizontalHeaderLabels({"x", "y"});
    for (int i = 0; i < int(points.size()); ++i) {
        model->setItem(i, 0, new QStandardItem(PW_NumberFields::text(points[std::size_t(i)].x)));
        model->setItem(i, 1, new QStandardItem(PW_NumberFields::text(points[std::size_t(i)].y)));
    }
    ui->tvPoints->setModel(model);
}

void NQ_DlgSplinePoints::accept() {
    if (model)
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < 2; ++c) {
                const QString text = model->item(r, c) ? model->item(r, c)->text() : QString();
                bool ok = false;
                // eval only tests the text here; the value is read again in updateSpline.
                DV_Math::eval(text, &ok);
                // An empty cell keeps its coordinate; anything else must be a number.
                if (!text.trimmed().isEmpty() && !ok) {
                    // The message label shows the refusal, and the early return keeps the dialog
                    // open.
                    PW_EntityDialogs::refuse(
                        ui->lMessage,
                        QCoreApplication::translate("PW_NumberFields", "\"%1\" is not a number.").arg(text));
                    return;
                }
            }
    ui->lMessage->hide();
    QDialog::accept();
}

void NQ_DlgSplinePoints::updateSpline() {
    if (!spline)
        return;
    // The closed flag and the pen go in before the points, and the list written is the one the
    // radio button selects at that moment.
    spline->setClosed(ui->cbClosed->isChecked());
    PW_EntityDialogs::writePenAndLayer(*spline, ui->wPen, ui->cbLayer);
    std::vector<DV_Vector>& points =
        ui->rbSplinePoints->isChecked() ? spline->getData().fitPoints : spline->getData().controlPoints;
    // The update of setClosed may have emptied the list: then there is nowhere to write.
    if (model && !points.empty())
        for (int r = 0; r < model->rowCount(); ++r) {
            // Row r edits point r of the list shown.
            DV_Vector& p = points[std::min(std::size_t(r), points.size() - 1)];
            const QString xt = model->item(r, 0) ? model->item(r, 0)->text() : QString();
            const QString yt = model->item(r, 1) ? model->item(r, 1)->text() : QString();
            // A cell still showing the loaded text keeps the exact coordinate.
            if (xt != PW_NumberFields::text(p.x))
                p.x = DV_Math::eval(xt, p.x);
            if (yt != PW_NumberFields::text(p.y))
                p.y = DV_Math::eval(yt, p.y);
        }
    spline->update();
}

void NQ_DlgSplinePoints::languageChange() {
    ui->retranslateUi(this);
}
