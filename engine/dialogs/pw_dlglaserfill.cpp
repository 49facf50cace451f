/*
 * Drives the hatch fill dialog over the caller's vector of DV_HatchData. The constructor builds
 * the form, wires the per-set handlers and restores the last tab. It then runs initWidgets for the
 * defaults and setData to load the sets, in that order, so loaded values overwrite the defaults
 * and the handlers already react to them. Preview and updateData read the pages back through
 * inputs, write them into the vector only when something differs, and store each set through
 * DV_HatchSettings. g_lastFillTab is shared by all instances for the life of the process.
 */
#include "engine/dialogs/pw_dlglaserfill.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/geometry/dv_hatchsettings.h"
#include "engine/text/dv_hatchfill.h"

namespace {
// Index of the tab last shown, kept across dialog instances by on_tabWidget_currentChanged.
int g_lastFillTab = 0;
constexpr double kTolerance = DV_Tolerance::Coarse;
} // namespace

int PW_DlgLaserFill::lastTab() {
    return g_lastFillTab;
}

PW_DlgLaserFill::PW_DlgLaserFill(std::vector<DV_HatchData>* hatchSets, bool isNew, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), sets(hatchSets), newFill(isNew) {
    setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    setModal(true);
    // Places the dialog right of centre and a little high: for a 1920x1080 screen and a 400x600
    // dialog, x = 1520*4/5 = 1216 and y = 480*2/5 = 192.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->size();
        move((s.width() - width()) * 4 / 5, (s.height() - height()) * 2 / 5);
    }
    connect(buttonBox->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this,
            &PW_DlgLaserFill::slotDataApplied);
    // Connected before initWidgets and setData, so the checks they set also update dependent
    // widgets and the other sets.
    for (int i = 0; i < setCount; ++i) {
        Ui::HatchSetWidgets& w = set[i];
        connect(w.rotateEnable, &QAbstractButton::toggled, w.rotateAngle, &QWidget::setEnabled);
        connect(checkBox_hatch[i], &QAbstractButton::toggled, this,
                [this, i](bool on) { setToggled(i, on); });
        connect(w.enableContour, &QAbstractButton::toggled, this,
                [this, i](bool on) { enableContourToggled(i, on); });
        connect(w.contourFirst, &QAbstractButton::toggled, this,
                [this, i](bool on) { contourFirstToggled(i, on); });
    }
    connect(tabWidget, &QTabWidget::currentChanged, this, &PW_DlgLaserFill::on_tabWidget_currentChanged);
    tabWidget->setCurrentIndex(g_lastFillTab);
    initWidgets();
    setData();
}

void PW_DlgLaserFill::initWidgets() {
    // Pens run from 0 to penCount - 1: 16 pens give 0 to 15, and none gives 0 to 0.
    const int penMax = std::max(0, DV_System::penCount() - 1);
    for (int i = 0; i < setCount; ++i) {
        Ui::HatchSetWidgets& w = set[i];
        w.gbMultigraph->hide();
        w.rbEntity->setChecked(true);
        w.rbUnion->setChecked(true);
        w.fillMode->setCurrentIndex(0);
        // This box starts unchecked, so checking it emits toggled and enableContourToggled syncs
        // the other sets.
        w.enableContour->setChecked(true);
        w.spacing->setDecimals(4);
        w.spacing->setRange(0, 999);
        w.spacing->setSingleStep(0.1);
        w.spacing->setValue(0.05);
        w.margin->setDecimals(3);
        w.margin->setRange(0, 999);
        w.margin->setSingleStep(0.1);
        w.angle->setDecimals(2);
        w.angle->setRange(-9999, 9999);
        w.angle->setSingleStep(10);
        w.rotateAngle->setDecimals(2); // the spin box's own range: 0 to 99.99
        w.pen->setRange(0, penMax);
        // Already unchecked, so no toggled signal fires; that is why the page and the rotate angle
        // are disabled explicitly below.
        checkBox_hatch[i]->setChecked(false);
        w.page->setEnabled(false);
        w.rotateEnable->setChecked(false);
        w.rotateAngle->setEnabled(false);
    }
}

void PW_DlgLaserFill::setData() {
    if (!sets)
        return;
    // A vector shorter than three loads only the sets it has; the other pages keep their defaults.
    const int n = std::min<int>(int(sets->size()), setCount);
    for (int i = 0; i < n; ++i) {
        const DV_HatchData& s = (*sets)[i];
        Ui::HatchSetWidgets& w = set[i];
        // Checking an enabled set runs setToggled, which makes its page current, so the
        // highest-numbered enabled set ends up shown and g_lastFillTab follows it.
        checkBox_hatch[i]->setChecked(s.enable);
        w.enableContour->setChecked(s.enableContour);
        w.contourFirst->setChecked(s.contourFirst);
        w.edgeRound->setChecked(s.edgeRound);
        w.crossFill->setChecked(s.crossFill);
        // Only non-default choices are applied; mode 0 and cross mode 0 rely on initWidgets having
        // checked rbEntity and rbUnion, which their siblings uncheck through the shared group box
        // parent.
        if (s.coordinateMode == 1)
            w.rbDocument->setChecked(true);
        if (s.fillMode >= 0 && s.fillMode < w.fillMode->count())
            w.fillMode->setCurrentIndex(s.fillMode);
        if (s.crossMode == 1)
            w.rbDifference->setChecked(true);
        else if (s.crossMode == 2)
            w.rbComplementary->setChecked(true);
        else if (s.crossMode == 3)
            w.rbMixed->setChecked(true);
        w.spacing->setValue(s.spacing);
        w.margin->setValue(s.margin);
        w.averageFill->setChecked(s.averageFill);
        w.angle->setValue(DV_Math::rad2deg(s.angle));
        w.pen->setValue(s.penNumber);
        if (s.rotateEnable)
            w.rotateEnable->setChecked(true);
        w.rotateAngle->setValue(DV_Math::rad2deg(s.rotateAngle));
    }
}

void PW_DlgLaserFill::setToggled(int i, bool on) {
    set[i].page->setEnabled(on);
    if (on)
        tabWidget->setCurrentIndex(i);
}

void PW_DlgLaserFill::enableContourToggled(int i, bool on) {
    // Checking the other boxes emits their toggled signals, which call back here. The recursion
    // stops because setChecked with an unchanged state emits nothing. For example, checking set 0
    // checks set 1, whose handler checks set 2, whose handler finds both others already checked.
    set[i].contourFirst->setEnabled(on);
    for (int k = 0; k < setCount; ++k)
        if (k != i)
            set[k].enableContour->setChecked(on);
}

void PW_DlgLaserFill::contourFirstToggled(int i, bool on) {
    for (int k = 0; k < setCount; ++k)
        if (k != i)
            set[k].contourFirst->setChecked(on);
}

int PW_DlgLaserFill::multigraphChoice(int i) const {
    const Ui::HatchSetWidgets& w = set[i];
    if (w.rbDifference->isChecked())
        return 1;
    if (w.rbComplementary->isChecked())
        return 2;
    if (w.rbMixed->isChecked())
        return 3;
    return 0;
}

PW_DlgLaserFill::Inputs PW_DlgLaserFill::inputs(int i) const {
    Inputs s{};
    const Ui::HatchSetWidgets& w = set[i];
    s.enable = checkBox_hatch[i]->isChecked();
    s.enableContour = w.enableContour->isChecked();
    s.contourFirst = w.contourFirst->isChecked();
    s.edgeRound = w.edgeRound->isChecked();
    s.crossFill = w.crossFill->isChecked();
    s.coordinateMode = w.rbDocument->isChecked() ? 1 : 0;
    s.fillMode = w.fillMode->currentIndex();
    s.crossMode = multigraphChoice(i);
    s.spacing = w.spacing->value();
    s.margin = w.margin->value();
    s.averageFill = w.averageFill->isChecked();
    // Reads the displayed text without its suffix instead of value(), passes it through
    // DV_Math::eval with 0.0, and converts degrees to radians.
    s.angle = DV_Math::deg2rad(DV_Math::eval(w.angle->cleanText(), 0.0));
    s.rotateEnable = w.rotateEnable->isChecked();
    s.rotateAngle = DV_Math::deg2rad(DV_Math::eval(w.rotateAngle->cleanText(), 0.0));
    s.penNumber = w.pen->value();
    return s;
}

bool PW_DlgLaserFill::updateData() {
    // With fewer than three sets nothing is read or written, and the call reports no change.
    if (!sets || int(sets->size()) < setCount) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "PW_DlgLaserFill::updateData: three hatch sets expected");
        return false;
    }
    bool differs = false;
    Inputs in[setCount];
    for (int i = 0; i < setCount; ++i) {
        in[i] = inputs(i);
        const DV_HatchData& s = (*sets)[i];
        // Once differs is true, the short circuit skips the remaining comparisons, but every page
        // is still read into in[]. Doubles count as equal within kTolerance; all other fields
        // compare exactly.
        differs = differs || in[i].enable != s.enable || in[i].enableContour != s.enableContour ||
                  in[i].contourFirst != s.contourFirst || in[i].edgeRound != s.edgeRound ||
                  in[i].crossFill != s.crossFill || in[i].coordinateMode != s.coordinateMode ||
                  in[i].fillMode != s.fillMode || in[i].crossMode != s.crossMode ||
                  std::fabs(in[i].spacing - s.spacing) > kTolerance ||
                  std::fabs(in[i].margin - s.margin) > kTolerance || in[i].averageFill != s.averageFill ||
                  in[i].penNumber != s.penNumber || std::fabs(in[i].angle - s.angle) > kTolerance ||
                  in[i].rotateEnable != s.rotateEnable ||
                  std::fabs(in[i].rotateAngle - s.rotateAngle) > kTolerance;
    }
    if (!differs)
        return false;
    // All three sets are overwritten and saved, not only the one that differs.
    for (int i = 0; i < setCount; ++i) {
        DV_HatchData& s = (*sets)[i];
        s.enable = in[i].enable;
        s.enableContour = in[i].enableContour;
        s.contourFirst = in[i].contourFirst;
        s.edgeRound = in[i].edgeRound;
        s.crossFill = in[i].crossFill;
        s.coordinateMode = in[i].coordinateMode;
        s.fillMode = in[i].fillMode;
        s.crossMode = in[i].crossMode;
        s.spacing = in[i].spacing;
        s.margin = in[i].margin;
        s.averageFill = in[i].averageFill;
        s.angle = in[i].angle;
        s.rotateEnable = in[i].rotateEnable;
        s.rotateAngle = in[i].rotateAngle;
        s.penNumber = in[i].penNumber;
    }
    for (int i = 0; i < setCount; ++i)
        DV_HatchSettings::save(i, (*sets)[i]);
    return true;
}

void PW_DlgLaserFill::slotDataApplied() {
    const bool changed = updateData();
    // An existing fill previews only after a change; a new fill always previews, even when nothing
    // was taken over.
    if (!newFill && !changed)
        return;
    previewed = true;
    // Preview stays disabled so it cannot be clicked again while the nested loop below runs; the
    // loop keeps handling events and quits after previewPauseMs, which is 2000 ms by default.
    QAbstractButton* preview = buttonBox->button(QDialogButtonBox::Apply);
    preview->setEnabled(false);
    emit hatchDataChanged();
    // The interface keeps running while the caller redraws; Preview waits meanwhile.
    QEventLoop loop;
    QTimer::singleShot(previewPauseMs, &loop, &QEventLoop::quit);
    loop.exec();
    preview->setEnabled(true);
}

void PW_DlgLaserFill::languageChange() {
    retranslateUi(this);
}

void PW_DlgLaserFill::on_tabWidget_currentChanged(int index) {
    g_lastFillTab = index;
}
