/*
 * Builds the print preview's option row and passes each control's action to the attached preview
 * tool. It keeps a scale combo box that holds the presets for the tool's unit and one custom slot
 * after them. setAction must come first: every slot looks the tool up through the guarded action
 * pointer and does nothing without one. Scale texts become factors in factorOf and go to the tool;
 * the box is then re-selected by value with its signals blocked. The fixed-scale, line-width and
 * black-and-white flags are read from the settings at construction and written back when the fixed
 * state changes and on destruction.
 */
#include "ui/optionbars/pw_printpreviewoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

#include "interaction/edit/dv_actionprintpreview.h"
#include "interaction/input/dv_actiontypes.h"
#include "ui/optionbars/pw_optionbarkit.h"

using namespace PW_OptionBarKit;

namespace {
const char* const previewGroup = "/PrintPreview";

// Null both for a null pointer and for an action of another class.
DV_ActionPrintPreview* previewTool(DV_ActionInterface* a) {
    return qobject_cast<DV_ActionPrintPreview*>(a);
}
} // namespace

PW_PrintPreviewOptions::PW_PrintPreviewOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    QHBoxLayout* row = makeRow(this, "Ui_PrintPreviewOptions");
    // Starts empty; the presets go in only when setAction learns the tool's unit.
    cbScale = addComboBox(this, "cbScale", 0);
    cbScale->setEditable(true);
    cbScale->setInsertPolicy(QComboBox::InsertAtTop);
    cFixed = addCheckBox(this, "cFixed");
    row->addStretch();
    auto iconButton = [this](const char* name, const char* icon, bool checkable) {
        QToolButton* b = addToolButton(this, name);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setCheckable(checkable);
        return b;
    };
    bScaleLineWidth = iconButton("bScaleLineWidth", ":/icons/scaleLineWidth.svg", true);
    bBlackWhite = iconButton("bBlackWhite", ":/icons/black_n_white_mode.svg", true);
    bCenter = iconButton("bCenter", ":/icons/center_to_page.svg", false);
    bFit = iconButton("bFit", ":/icons/fit_to_page.svg", false);
    bCalcPagesNum = iconButton("bCalcPagesNum", ":/icons/multi_pages.svg", false);
    // Captions are set here, after all controls exist, since languageChange touches each of them.
    languageChange();

    // One inch on paper to so many inches of drawing.
    for (int n : {1, 2, 4, 8, 16, 32, 64, 128, 256})
        imperialScales << QStringLiteral("1\" = %1\"").arg(n);
    // Reductions come first, then enlargements from the next loop; factorOf turns "1:50" into 0.02
    // and "50:1" into 50.
    for (int n :
         {1, 2, 5, 10, 20, 25, 50, 75, 100, 125, 150, 175, 200, 250, 500, 750, 1000, 2500, 5000, 7500, 10000})
        metricScales << QStringLiteral("1:%1").arg(n);
    for (int n : {2, 5, 10, 20, 25, 50, 75, 100, 125, 150, 175, 200, 250, 500, 750, 1000})
        metricScales << QStringLiteral("%1:1").arg(n);

    // The settings hold 0 or 1; any other non-zero number also counts as on.
    scaleFixed = readNum(previewGroup, "/PrintScaleFixed", 0) != 0;
    lineWidthScaling = readNum(previewGroup, "/ScaleLineWidth", 0) != 0;
    blackWhite = readNum(previewGroup, "/BlackWhiteSet", 0) != 0;

    connect(bCenter, &QToolButton::clicked, this, &PW_PrintPreviewOptions::center);
    connect(bScaleLineWidth, &QToolButton::toggled, this, &PW_PrintPreviewOptions::setLineWidthScaling);
    connect(bBlackWhite, &QToolButton::toggled, this, &PW_PrintPreviewOptions::setBlackWhite);
    // Passes the entry's text, not its index, so preset and custom entries go through the same
    // parsing.
    connect(cbScale, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { scale(cbScale->itemText(index)); });
    connect(bFit, &QToolButton::clicked, this, &PW_PrintPreviewOptions::fit);
    // clicked fires only on user clicks, so the setChecked inside setScaleFixed does not call back
    // here.
    connect(cFixed, &QCheckBox::clicked, this, &PW_PrintPreviewOptions::setScaleFixed);
    connect(bCalcPagesNum, &QToolButton::clicked, this, &PW_PrintPreviewOptions::calcPagesNum);
}

PW_PrintPreviewOptions::~PW_PrintPreviewOptions() {
    writeEntry(previewGroup, "/PrintScaleFixed", scaleFixed ? 1 : 0);
    writeEntry(previewGroup, "/ScaleLineWidth", lineWidthScaling ? QStringLiteral("1") : QStringLiteral("0"));
    writeEntry(previewGroup, "/BlackWhiteSet", blackWhite ? QStringLiteral("1") : QStringLiteral("0"));
    // The box text is kept so that a later fixed-scale setAction can apply it again from
    // /PrintScaleValue.
    writeEntry(previewGroup, "/PrintScaleValue", cbScale->currentText());
    action = nullptr;
}

void PW_PrintPreviewOptions::setAction(DV_ActionInterface* a, bool update) {
    // Both the rtti value and the cast must agree; a mismatch detaches the bar, and every slot
    // then goes quiet.
    DV_ActionPrintPreview* tool = (a && a->rtti() == DV2::ActionFilePrintPreview) ? previewTool(a) : nullptr;
    if (!tool) {
        wrongType("PW_PrintPreviewOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // First attach: fill the presets for the tool's unit (1 picks the inch list) and select the
    // tool's current scale.
    if (!update) {
        const double paperScale = tool->getScale();
        const bool wasFixed = scaleFixed;
        // While the presets go in, the box's own signals must not rescale the drawing.
        scaleFixed = true;
        cbScale->setDuplicatesEnabled(false);
        {
            const QSignalBlocker quiet(cbScale);
            cbScale->insertItems(0, tool->getUnit() == 1 ? imperialScales : metricScales);
        }
        // The presets end here; index presetCountValue is the custom slot that updateScaleBox
        // reuses.
        presetCountValue = cbScale->count();
        updateScaleBox(paperScale);
        scaleFixed = wasFixed;
    } else if (scaleFixed || tool->isPaperScaleFixed()) {
        if (!tool->isPaperScaleFixed()) {
            const QString stored = readText(previewGroup, "/PrintScaleValue", QStringLiteral("1:1"));
            // Cleared for this one call, since scale(QString) would otherwise parse the box text
            // instead of the stored one.
            scaleFixed = false;
            scale(stored);
        }
        scaleFixed = true;
    } else {
        const double paperScale = tool->getScale();
        // A zero or near-zero tool scale counts as unset, and the drawing is fitted instead.
        if (paperScale > 1e-10)
            scale(paperScale);
        else
            fit();
        updateScaleBox();
        scaleFixed = false;
    }
    // Every path ends by pushing all three stored flags to the tool and to the controls.
    setScaleFixed(scaleFixed);
    setBlackWhite(blackWhite);
    setLineWidthScaling(lineWidthScaling);
}

void PW_PrintPreviewOptions::updateData() {}

void PW_PrintPreviewOptions::center() {
    if (auto* tool = previewTool(action))
        tool->center();
}

void PW_PrintPreviewOptions::setLineWidthScaling(bool state) {
    auto* tool = previewTool(action);
    if (!tool)
        return;
    // When called from code, the button is brought in line; the toggled signal it then emits comes
    // back here once and finds nothing to change.
    if (bScaleLineWidth->isChecked() != state)
        bScaleLineWidth->setChecked(state);
    lineWidthScaling = state;
    tool->setLineWidthScaling(state);
}

void PW_PrintPreviewOptions::setBlackWhite(bool on) {
    auto* tool = previewTool(action);
    if (!tool)
        return;
    if (bBlackWhite->isChecked() != on)
        bBlackWhite->setChecked(on);
    blackWhite = on;
    tool->setBlackWhite(on);
}

void PW_PrintPreviewOptions::fit() {
    auto* tool = previewTool(action);
    // Fitting would change a locked scale, so it is ignored while the scale is fixed.
    if (!tool || scaleFixed)
        return;
    tool->fit();
    updateScaleBox();
}

// Examples: "1:50" gives 0.02, "1\" = 8\"" gives 0.125 and "2.5" gives 2.5; a zero divisor or an
// unreadable part leaves 1.
double PW_PrintPreviewOptions::factorOf(const QString& text) {
    double factor = 1.0;
    bool ok1 = false, ok2 = false;
    if (text.contains(QLatin1Char(':'))) {
        const int at = text.indexOf(QLatin1Char(':'));
        const double a = evaluate(text.left(at), &ok1);
        const double b = evaluate(text.mid(at + 1), &ok2);
        if (ok1 && ok2 && b > 1e-6)
            factor = a / b;
    } else if (text.contains(QLatin1Char('='))) {
        // "1\" = 8\"": the number between the blank after "=" and the closing inch sign.
        const int from = text.indexOf(QLatin1Char('=')) + 2;
        // For "1\" = 8\"" the '=' is at index 3, so from is 5 and the length is 7 - 1 - 5 = 1,
        // which takes "8".
        const double n = evaluate(text.mid(from, text.size() - 1 - from), &ok1);
        if (ok1 && n > 1e-6)
            factor = 1.0 / n;
    } else {
        const double v = evaluate(text, &ok1);
        if (ok1)
            factor = v;
    }
    return factor;
}

void PW_PrintPreviewOptions::scale(const QString& s) {
    auto* tool = previewTool(action);
    if (!tool)
        return;
    // While the scale is fixed, the box text wins over the passed text, so applying it again keeps
    // the locked value.
    const double factor = factorOf(scaleFixed ? cbScale->currentText() : s);
    // The tool gets only the magnitude; the box is updated only when the tool accepts the scale.
    if (tool->setScale(std::fabs(factor), false))
        updateScaleBox(factor);
}

void PW_PrintPreviewOptions::scale(double factor) {
    auto* tool = previewTool(action);
    if (!tool)
        return;
    if (tool->setScale(std::fabs(factor), false))
        updateScaleBox(std::fabs(factor));
}

void PW_PrintPreviewOptions::updateScaleBox(double f) {
    // Selecting an entry would scale again; the drawing already has this scale.
    const QSignalBlocker quiet(cbScale);
    for (int i = 0; i < cbScale->count(); ++i) {
        const QString t = cbScale->itemText(i);
        const int at = t.indexOf(QLatin1Char(':'));
        // Only "a:b" entries can be matched by value; all other entries are skipped.
        if (at < 0)
            continue;
        bool okA = false, okB = false;
        const double a = t.left(at).toDouble(&okA);
        const double b = t.mid(at + 1).toDouble(&okB);
        // The match allows 1e-10, so the 1/50 from factorOf selects "1:50".
        if (okA && okB && std::fabs(b) > 1e-10 && std::fabs(a / b - f) < 1e-10) {
            cbScale->setCurrentIndex(i);
            return;
        }
    }
    // When no preset matches, f = 3 becomes "3:1" and f = 0.004 becomes "1:250"; a zero factor
    // leaves the text empty.
    QString custom;
    if (f > 1.0)
        custom = QStringLiteral("%1:1").arg(f);
    else if (std::fabs(f) > 1e-10)
        custom = QStringLiteral("1:%1").arg(1.0 / f);
    // There is one custom slot after the presets; it is overwritten rather than added again, so
    // the box does not grow with each new scale.
    if (cbScale->count() > presetCountValue)
        cbScale->setItemText(presetCountValue, custom);
    else
        cbScale->addItem(custom);
    cbScale->setCurrentIndex(presetCountValue);
}

void PW_PrintPreviewOptions::updateScaleBox() {
    if (auto* tool = previewTool(action))
        updateScaleBox(tool->getScale());
}

void PW_PrintPreviewOptions::setScaleFixed(bool fixed) {
    if (auto* tool = previewTool(action))
        tool->setPaperScaleFixed(fixed);
    // The flag and the widgets change even when no tool is attached.
    scaleFixed = fixed;
    cbScale->setDisabled(fixed);
    bFit->setVisible(!fixed);
    if (cFixed->isChecked() != fixed)
        cFixed->setChecked(fixed);
    // Written at once, not only in the destructor.
    writeEntry(previewGroup, "/PrintScaleFixed", fixed ? 1 : 0);
    writeEntry(previewGroup, "/PrintScaleValue", cbScale->currentText());
}

void PW_PrintPreviewOptions::calcPagesNum() {
    if (auto* tool = previewTool(action))
        tool->calcPagesNum();
}

void PW_PrintPreviewOptions::languageChange() {
    const char* c = "Ui_PrintPreviewOptions";
    setWindowTitle(barText(c, "Print Preview Options"));
    setToolTip(QString());
    cFixed->setText(barText(c, "fixed"));
    cFixed->setToolTip(
        barText(c, "<html><head/><body><p>Print Scale is locked to the current value</p></body></html>"));
    bScaleLineWidth->setToolTip(barText(c, "Apply Print Scale to line width"));
    bBlackWhite->setToolTip(barText(c, "Toggle Black / White mode"));
    bCenter->setToolTip(barText(c, "Center to page"));
    bFit->setToolTip(barText(c, "Fit to page"));
    bCalcPagesNum->setToolTip(barText(c, "Calculate number of pages needed to contain the drawing"));
}
