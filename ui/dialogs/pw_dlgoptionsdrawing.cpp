/*
 * Implements a drawing-preferences dialog. setGraphic copies a DV_Graphic's header variables and
 * its paper, grid and margin settings into the form, the slots keep dependent widgets consistent
 * while the user edits, and validate writes everything back. Precision combo boxes are rebuilt
 * whenever their format box changes, through fillLengthPrecisionList and fillAnglePrecisionList,
 * which both end in refillPrecision. The paper fields, the orientation radios and the
 * QGraphicsScene preview update one another, so updatePaperSize and updatePaperPreview block
 * signals while they write widgets. setGraphic only reads the drawing; validate writes it only
 * after checkFormatAndUnit and checkSplineSegments pass, and the accepted flag it sets lets the
 * destructor store grid defaults in the settings store.
 */
#include "ui/dialogs/pw_dlgoptionsdrawing.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMessageBox>
#include <cmath>
#include <cstdio>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_dimension.h"
#include "engine/text/dv_font.h"
#include "fileio/filter/dv_filtervxq.h"

// Index of the page shown last, shared by every instance so that a new dialog reopens on the same
// tab; on_tabWidget_currentChanged updates it and the constructor reads it.
int PW_DlgOptionsDrawing::lastTabIndex = 0;

namespace {

// Unit numbers as DV_Units takes them: kMillimeter is the source unit of paper-format sizes and
// default dimension sizes, while kInch and kMeter are compared with the unit parsed from cbUnit in
// checkFormatAndUnit.
constexpr int kMillimeter = 4;
constexpr int kInch = 1;
constexpr int kMeter = 6;

// Length formats by entry: the drawing stores entry + 1.
const char* const kLengthFormats[] = {"Scientific", "Decimal", "Engineering", "Architectural", "Fractional",
                                      "Architectural (metric)"};
// Angle format names; unlike the length formats, the entry index is stored unchanged in $AUNITS
// and $DIMAUNIT.
const char* const kAngleFormats[] = {"Decimal Degrees", "Deg/min/sec", "Gradians", "Radians", "Surveyor's units"};

// Builds count texts by inserting 0 to count-1 zeros after a dot between head and tail, so the
// entry index equals the number of decimals; withPattern("0", "E+01", 3) gives 0E+01, 0.0E+01 and
// 0.00E+01.
QStringList withPattern(const QString& head, const QString& tail, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << head + (i == 0 ? QString() : QStringLiteral(".") + QString(i, QLatin1Char('0'))) + tail;
    return out;
}

// Returns eight texts: head+tail alone, then head followed by the fractions 1/2 up to 1/128 in
// doubling steps. Index n above 0 therefore means a denominator of 2^n; for example, index 3 is
// 1/8.
QStringList fractions(const QString& head, const QString& tail) {
    QStringList out{head + tail};
    for (int d = 2; d <= 128; d *= 2)
        out << head + QStringLiteral(" 1/%1").arg(d) + tail;
    return out;
}

// Shortest 'g'-style text with at most digits significant digits; for example, general(297.0, 5)
// gives "297".
QString general(double v, int digits) { return QString::number(v, 'g', digits); }

// Evaluates user-typed text with DV_Math::eval and passes 0.0 as its fallback argument; paper
// size, margins and several dimension sizes go through it.
double exprOrZero(const QString& text) { return DV_Math::eval(text, 0.0); }

// Converts a color through DV_FilterVXQ::colorToNumber and keeps only the number output; the
// second output written into color24 is dropped.
int dxfColorNumber(const DV_Color& c) {
    int number = 0;
    int color24 = -1;
    DV_FilterVXQ::colorToNumber(c, &number, &color24);
    return number;
}

} // namespace

// paperScene has no parent and belongs to the dialog, which deletes it in the destructor. setupUi
// must run before the tab index is restored and before initLists, because both use the widgets it
// creates; setupUi opens on the grid page, and lastTabIndex then overrides that.
PW_DlgOptionsDrawing::PW_DlgOptionsDrawing(QWidget* parent, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl), paperScene(new QGraphicsScene) {
    setModal(modal);
    setupUi(this);
    tabWidget->setCurrentIndex(lastTabIndex);
    initLists();
}

// storeDefaults runs first because it still reads the radio buttons. The scene is detached from
// the view before it is deleted, so the view never refers to a freed scene.
PW_DlgOptionsDrawing::~PW_DlgOptionsDrawing() {
    storeDefaults();
    gvPaperPreview->setScene(nullptr);
    delete paperScene;
}

// Fills the fixed combo lists once. The unit and paper combos are filled in order with 0..20 and
// 0..16, so a combo index equals the unit or paper-format number that DV_Units and DV_Graphic
// take. Paper entry 0 is the format whose size comes from the width and height fields.
void PW_DlgOptionsDrawing::initLists() {
    // Nine texts from "0" to "0.00000000", shared by decimal and metric-architectural lengths and
    // by decimal degrees.
    decimalPrecisionTexts = withPattern(QStringLiteral("0"), QString(), 9);
    for (int i = 0; i <= 20; ++i)
        cbUnit->addItem(DV_Units::unitName(i, true));
    // The drawing combos and the dimension combos get the same lists, so the same index means the
    // same format in both.
    for (const char* name : kLengthFormats) {
        cbLengthFormat->addItem(tr(name));
        cbDimLUnit->addItem(tr(name));
    }
    for (const char* name : kAngleFormats) {
        cbAngleFormat->addItem(tr(name));
        cbDimAUnit->addItem(tr(name));
    }
    for (int i = 0; i <= 16; ++i)
        cbPaperFormat->addItem(DV_Units::paperFormatName(i));
    // Fills the view with the window color, so only the rectangles drawn by updatePaperPreview
    // stand out.
    gvPaperPreview->setScene(paperScene);
    gvPaperPreview->setBackgroundBrush(QBrush(palette().color(QPalette::Window), Qt::SolidPattern));
    cbDimTxSty->init();
}

// ---- precision lists

void PW_DlgOptionsDrawing::refillPrecision(QComboBox* precision, const QStringList& entries) {
    // The old index survives clear(). On a box that is filled for the first time it is -1, so the
    // box is left without a selection until the caller picks one, as setGraphic does right after
    // each fill.
    const int keep = precision->currentIndex();
    precision->clear();
    precision->addItems(entries);
    // A precision the new format lacks becomes its finest one, never "none".
    if (keep >= entries.size())
        precision->setCurrentIndex(entries.size() - 1);
    else
        precision->setCurrentIndex(keep);
}

// Picks precision texts by length format index: 0 scientific, 1 and 5 decimal, 2 decimal 0'-0"
// texts, 3 fractional 0'-0" texts, 4 plain fractions. Any other index, such as -1 on an empty box,
// logs an error and leaves the list empty, so refillPrecision empties the precision box.
void PW_DlgOptionsDrawing::fillLengthPrecisionList(QComboBox* format, QComboBox* precision) {
    QStringList entries;
    switch (format->currentIndex()) {
    case 0: entries = withPattern(QStringLiteral("0"), QStringLiteral("E+01"), 9); break;
    case 1:
    case 5: entries = decimalPrecisionTexts; break;
    case 2: entries = withPattern(QStringLiteral("0'-0"), QStringLiteral("\""), 9); break;
    case 3: entries = fractions(QStringLiteral("0'-0"), QStringLiteral("\"")); break;
    case 4: entries = fractions(QStringLiteral("0"), QString()); break;
    default: DV_DEBUG::instance()->print(2, "PW_DlgOptionsDrawing::updateLengthPrecision: error"); break;
    }
    refillPrecision(precision, entries);
}

// Picks texts by angle format index. Decimal degrees reuse the nine decimal texts, and gradians
// and radians get nine texts ending in g or r. Degrees/minutes/seconds and surveyor's units get
// seven texts each: whole degrees, then minutes, then seconds with 0 to 4 decimals. An unknown
// index leaves the list empty.
void PW_DlgOptionsDrawing::fillAnglePrecisionList(QComboBox* format, QComboBox* precision) {
    QStringList entries;
    // Degree sign built from its code point U+00B0.
    const QString deg = QString(QChar(0x00B0));
    switch (format->currentIndex()) {
    case 0: entries = decimalPrecisionTexts; break;
    case 1:
        entries << QStringLiteral("0") + deg << QStringLiteral("0") + deg + QStringLiteral("00'");
        for (const QString& s : withPattern(QStringLiteral("00"), QStringLiteral("\""), 5))
            entries << QStringLiteral("0") + deg + QStringLiteral("00'") + s;
        break;
    case 2: entries = withPattern(QStringLiteral("0"), QStringLiteral("g"), 9); break;
    case 3: entries = withPattern(QStringLiteral("0"), QStringLiteral("r"), 9); break;
    case 4:
        entries << QStringLiteral("N 0d E") << QStringLiteral("N 0d00' E");
        for (const QString& s : withPattern(QStringLiteral("00"), QStringLiteral("\" E"), 5))
            entries << QStringLiteral("N 0d00'") + s;
        break;
    default: break;
    }
    refillPrecision(precision, entries);
}

// setupUi connects these four slots to the activated signal of each format box; each slot pairs a
// format box with its own precision box.
void PW_DlgOptionsDrawing::updateLengthPrecision() { fillLengthPrecisionList(cbLengthFormat, cbLengthPrecision); }
void PW_DlgOptionsDrawing::updateAnglePrecision() { fillAnglePrecisionList(cbAngleFormat, cbAnglePrecision); }
void PW_DlgOptionsDrawing::updateDimLengthPrecision() { fillLengthPrecisionList(cbDimLUnit, cbDimDec); }
void PW_DlgOptionsDrawing::updateDimAnglePrecision() { fillAnglePrecisionList(cbDimAUnit, cbDimADec); }

// Formats one fixed sample length and one sample angle with the current Units-page choices. It
// runs after user changes to those boxes and at the end of every updatePaperSize.
void PW_DlgOptionsDrawing::updatePreview() {
    lLinear->setText(DV_Units::formatLinear(14.43112351, cbUnit->currentIndex(), cbLengthFormat->currentIndex(),
                                            cbLengthPrecision->currentIndex(), false));
    lAngular->setText(
        DV_Units::formatAngle(0.5327714, cbAngleFormat->currentIndex(), cbAnglePrecision->currentIndex()));
}

// ---- loading

void PW_DlgOptionsDrawing::setGraphic(DV_Graphic* g) {
    // A null drawing is only reported on stdout and leaves the form and the graphic member as they
    // were. If no drawing was set before, validate then only accepts.
    if (!g) {
        std::fputs(" PW_DlgOptionsDrawing::setGraphic(nullptr)\n", stdout);
        return;
    }
    graphic = g;

    // $INSUNITS outside 1..20, including the default 0, maps to unit 0. The combo is then searched
    // by the unit's name, which works because initLists adds the names in unit order.
    int insunits = g->getVariableInt(QStringLiteral("$INSUNITS"), 0);
    insunits = (insunits >= 1 && insunits <= 20) ? DV_Units::numberToUnit(insunits) : 0;
    cbUnit->setCurrentIndex(
        cbUnit->findText(DV_Units::unitName(insunits, true), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // $LUNITS is one-based, so the default 2 selects entry 1, Decimal. The format must be set
    // before the precision list is rebuilt, and the precision index only afterwards, because the
    // rebuild replaces the entries.
    cbLengthFormat->setCurrentIndex(g->getVariableInt(QStringLiteral("$LUNITS"), 2) - 1);
    fillLengthPrecisionList(cbLengthFormat, cbLengthPrecision);
    cbLengthPrecision->setCurrentIndex(g->getVariableInt(QStringLiteral("$LUPREC"), 4));
    // $AUNITS is used directly as an index; the default 0 selects Decimal Degrees.
    cbAngleFormat->setCurrentIndex(g->getVariableInt(QStringLiteral("$AUNITS"), 0));
    fillAnglePrecisionList(cbAngleFormat, cbAnglePrecision);
    cbAnglePrecision->setCurrentIndex(g->getVariableInt(QStringLiteral("$AUPREC"), 2));

    // getPaperFormat returns the format number and reports the orientation through its pointer
    // argument.
    bool landscape = false;
    const int format = g->getPaperFormat(&landscape);
    DV_DEBUG::instance()->printDebug("PW_DlgOptionsDrawing::setGraphic: paper format is: %d", format);
    cbPaperFormat->setCurrentIndex(format);
    {
        // Blocks rbLandscape so that on_rbLandscape_toggled cannot call updatePaperSize while the
        // size fields still hold old text. Checking rbPortrait unchecks rbLandscape, which would
        // otherwise emit the signal as well.
        const QSignalBlocker block(rbLandscape);
        (landscape ? rbLandscape : rbPortrait)->setChecked(true);
    }
    // Only format 0 takes its size from the drawing; updatePaperSize, called further down, fills
    // in the size of every other format.
    if (format == 0) {
        const DV_Vector size = g->getPaperSize();
        lePaperWidth->setText(general(size.x, 5));
        lePaperHeight->setText(general(size.y, 5));
    }
    lePaperWidth->setEnabled(format == 0);
    lePaperHeight->setEnabled(format == 0);

    // The grid-type radios are editable only with the grid on, and the crosshair only with an
    // isometric grid; on_cbGridOn_toggled applies the same rules.
    const bool gridOn = g->isGridOn();
    const bool isometric = g->isIsometricGrid();
    cbGridOn->setChecked(gridOn);
    rbIsometricGrid->setChecked(isometric);
    rbOrthogonalGrid->setChecked(!isometric);
    rbIsometricGrid->setEnabled(gridOn);
    rbOrthogonalGrid->setEnabled(gridOn);
    // Any crosshair value other than 0 or 1 is shown on the Right button.
    pendingCrosshair = g->getCrosshairType();
    switch (pendingCrosshair) {
    case 0: rbCrosshairLeft->setChecked(true); break;
    case 1: rbCrosshairTop->setChecked(true); break;
    default: rbCrosshairRight->setChecked(true); break;
    }
    setCrosshairEnabled(gridOn && isometric);

    // A missing $GRIDUNIT reads as (0,0), which spacingText shows as auto. X spacing is editable
    // only for an orthogonal grid; Y spacing is editable whenever the grid is on.
    gridSpacing = g->getVariableVector(QStringLiteral("$GRIDUNIT"), DV_Vector(0.0, 0.0));
    cbXSpacing->setEditText(spacingText(gridSpacing.x));
    cbYSpacing->setEditText(spacingText(gridSpacing.y));
    cbXSpacing->setEnabled(gridOn && !isometric);
    cbYSpacing->setEnabled(gridOn);

    // Dimension defaults are given in millimetres and converted into the unit selected above; a
    // drawing without $DIMTXT, for example, shows 2.5 mm expressed in that unit. This only uses
    // the drawing's unit because cbUnit was set first.
    const int unit = cbUnit->currentIndex();
    auto mm = [unit](double v) { return DV_Units::convert(v, kMillimeter, unit); };
    auto showDouble = [g](QComboBox* box, const char* name, double def) {
        box->setEditText(general(g->getVariableDouble(QString::fromLatin1(name), def), 6));
    };
    showDouble(cbDimFactor, "$DIMLFAC", 1.0);
    showDouble(cbDimScale, "$DIMSCALE", 1.0);
    showDouble(cbDimTextHeight, "$DIMTXT", mm(2.5));
    showDouble(cbDimExe, "$DIMEXE", mm(1.25));
    showDouble(cbDimExo, "$DIMEXO", mm(0.625));
    showDouble(cbDimGap, "$DIMGAP", mm(0.625));
    showDouble(cbDimAsz, "$DIMASZ", mm(2.5));
    showDouble(cbDimTsz, "$DIMTSZ", 0.0);
    cbDimTih->setCurrentIndex(g->getVariableInt(QStringLiteral("$DIMTIH"), 0));

    // The color and width boxes are initialised before any value is put into them.
    for (PW_ColorBox* box : {cbDimClrT, cbDimClrE, cbDimClrD})
        box->init(true, false);
    for (PW_WidthBox* box : {cbDimLwD, cbDimLwE})
        box->init(true, false);
    cbDimFxL->setValue(g->getVariableDouble(QStringLiteral("$DIMFXL"), mm(1.0)));
    // Any positive $DIMFXLON turns the fixed extension length on, and the length field is editable
    // only then.
    const bool fixedLength = g->getVariableInt(QStringLiteral("$DIMFXLON"), 0) > 0;
    cbDimFxLon->setChecked(fixedLength);
    cbDimFxL->setEnabled(fixedLength);
    cbDimLwD->setWidth(DV2::lineWidthFromInt(g->getVariableInt(QStringLiteral("$DIMLWD"), -2)));
    cbDimLwE->setWidth(DV2::lineWidthFromInt(g->getVariableInt(QStringLiteral("$DIMLWE"), -2)));
    // Missing dimension formats fall back to the drawing's own format variables; like $LUNITS,
    // $DIMLUNIT is one-based.
    cbDimLUnit->setCurrentIndex(
        g->getVariableInt(QStringLiteral("$DIMLUNIT"), g->getVariableInt(QStringLiteral("$LUNITS"), 2)) - 1);
    fillLengthPrecisionList(cbDimLUnit, cbDimDec);
    cbDimDec->setCurrentIndex(
        g->getVariableInt(QStringLiteral("$DIMDEC"), g->getVariableInt(QStringLiteral("$LUPREC"), 4)));
    cbDimZin->enableFeetInchRows();
    cbDimZin->setData(g->getVariableInt(QStringLiteral("$DIMZIN"), 1));
    cbDimAUnit->setCurrentIndex(
        g->getVariableInt(QStringLiteral("$DIMAUNIT"), g->getVariableInt(QStringLiteral("$AUNITS"), 0)));
    fillAnglePrecisionList(cbDimAUnit, cbDimADec);
    cbDimADec->setCurrentIndex(
        g->getVariableInt(QStringLiteral("$DIMADEC"), g->getVariableInt(QStringLiteral("$AUPREC"), 2)));
    cbDimAZin->setData(g->getVariableInt(QStringLiteral("$DIMAZIN"), 0));
    cbDimClrD->setColor(DV_Dimension::numberToColor(g->getVariableInt(QStringLiteral("$DIMCLRD"), 0)));
    cbDimClrE->setColor(DV_Dimension::numberToColor(g->getVariableInt(QStringLiteral("$DIMCLRE"), 0)));
    cbDimClrT->setColor(DV_Dimension::numberToColor(g->getVariableInt(QStringLiteral("$DIMCLRT"), 0)));
    cbDimTxSty->setFont(g->getVariableString(QStringLiteral("$DIMTXSTY"), QStringLiteral("standard")));
    // Only the value 44 selects the comma entry; any other value shows the period entry, and
    // validate then writes 0.
    cbDimDSep->setCurrentIndex(g->getVariableInt(QStringLiteral("$DIMDSEP"), 0) == 44 ? 1 : 0);

    // A missing $SPLINESEGS reads as 8.
    const int splineSegs = g->getVariableInt(QStringLiteral("$SPLINESEGS"), 8);
    cbSplineSegs->setEditText(QString::number(splineSegs));
    DV_DEBUG::instance()->printDebug("PW_DlgOptionsDrawing::setGraphic: splinesegs is: %d", splineSegs);

    // Fills width, height and unit labels for the chosen format and unit; updateUnitLabels calls
    // updatePaperSize a second time. The preview drawn here still uses the old margin texts, and
    // each margin setText below redraws it through textChanged.
    updatePaperSize();
    updateUnitLabels();

    leMarginLeft->setText(general(g->getMarginLeftInUnits(), 6));
    leMarginTop->setText(general(g->getMarginTopInUnits(), 6));
    leMarginRight->setText(general(g->getMarginRightInUnits(), 6));
    leMarginBottom->setText(general(g->getMarginBottomInUnits(), 6));
    // Redraws once more after all four margins are in place, because the redraws in between saw
    // partly updated margins.
    updatePaperPreview();
    sbPagesNumH->setValue(g->getPagesNumH());
    sbPagesNumV->setValue(g->getPagesNumV());
}

// A spacing of zero is shown as the translated auto text; any other value is shown with up to six
// significant digits.
QString PW_DlgOptionsDrawing::spacingText(double value) const {
    const QString text = general(value, 6);
    return text == QLatin1String("0") ? tr("auto") : text;
}

double PW_DlgOptionsDrawing::spacingValue(const QComboBox* box) const {
    const QString text = box->currentText();
    if (text == tr("auto"))
        return 0.0;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

// ---- OK

bool PW_DlgOptionsDrawing::checkFormatAndUnit() {
    // Format indices 2 and 3 (Engineering, Architectural) require Inch, and 5 (Architectural
    // (metric)) requires Meter. The unit is parsed from the combo's text, not taken from its
    // index. On failure a warning is shown and validate returns with the dialog still open.
    const int format = cbLengthFormat->currentIndex();
    const int unit = DV_Units::stringToUnit(cbUnit->currentText());
    if ((format == 2 || format == 3) && unit != kInch) {
        QMessageBox::warning(this, tr("Options"),
                             tr("For the length formats 'Engineering' and 'Architectural', the "
                                "unit must be set to Inch."),
                             QMessageBox::Ok);
        return false;
    }
    if (format == 5 && unit != kMeter) {
        QMessageBox::warning(this, tr("Options"),
                             tr("For the length format 'Architectural (metric)', the unit must be set to Meter."),
                             QMessageBox::Ok);
        return false;
    }
    return true;
}

// A patch needs at least one segment; a fraction or a word would be cut or stored as 0.
bool PW_DlgOptionsDrawing::checkSplineSegments() {
    // Accepts a whole value from DV_Math::eval between 1 and 1e6: "8" passes, while "2.5", "0" and
    // text that fails to evaluate are refused and bring the Splines page to the front.
    bool ok = false;
    const double v = DV_Math::eval(cbSplineSegs->currentText(), &ok);
    if (ok && v >= 1.0 && v == std::floor(v) && v <= 1e6)
        return true;
    QMessageBox::warning(this, tr("Options"),
                         tr("The number of line segments per spline patch must be a whole number of at least 1."),
                         QMessageBox::Ok);
    tabWidget->setCurrentWidget(tab5);
    return false;
}

// Runs when OK is pressed. Both checks run before anything is written, so a refusal leaves the
// drawing untouched and the dialog open. With no drawing set it still accepts, which lets
// storeDefaults save the grid type and crosshair choice.
void PW_DlgOptionsDrawing::validate() {
    if (!checkFormatAndUnit() || !checkSplineSegments())
        return;
    if (!graphic) {
        accepted = true;
        accept();
        return;
    }
    DV_Graphic* g = graphic;

    // The unit combo index is passed as the unit number, and format index + 1 restores the
    // one-based $LUNITS.
    g->setUnit(cbUnit->currentIndex());
    g->addVariable(QStringLiteral("$LUNITS"), cbLengthFormat->currentIndex() + 1, 70);
    g->addVariable(QStringLiteral("$LUPREC"), cbLengthPrecision->currentIndex(), 70);
    g->addVariable(QStringLiteral("$AUNITS"), cbAngleFormat->currentIndex(), 70);
    g->addVariable(QStringLiteral("$AUPREC"), cbAnglePrecision->currentIndex(), 70);

    const int format = cbPaperFormat->currentIndex();
    g->setPaperFormat(format, rbLandscape->isChecked());
    // For format 0 the typed size is stored, and the orientation the drawing then reports is
    // copied back into the radios.
    if (format == 0) {
        g->setPaperSize(DV_Vector(exprOrZero(lePaperWidth->text()), exprOrZero(lePaperHeight->text())));
        bool landscape = false;
        g->getPaperFormat(&landscape);
        rbLandscape->setChecked(landscape);
    }
    g->setMarginsInUnits(exprOrZero(leMarginLeft->text()), exprOrZero(leMarginTop->text()),
                         exprOrZero(leMarginRight->text()), exprOrZero(leMarginBottom->text()));
    g->setPagesNum(sbPagesNumH->value(), sbPagesNumV->value());
    g->setGridOn(cbGridOn->isChecked());
    g->setIsometricGrid(rbIsometricGrid->isChecked());
    // pendingCrosshair holds the last crosshair radio the user checked, or the drawing's value if
    // none was clicked.
    g->setCrosshairType(pendingCrosshair);

    // gridSpacing is also what storeDefaults saves when the dialog is destroyed.
    gridSpacing = DV_Vector(spacingValue(cbXSpacing), spacingValue(cbYSpacing), 0.0);
    g->addVariable(QStringLiteral("$GRIDUNIT"), gridSpacing, 10);

    // Written only when it really changed; any valid height still regenerates the texts.
    auto writeIfChanged = [g](const char* name, const QString& text) {
        // Compares with the stored value, or with 1.0 if the variable is absent, using a tolerance
        // of 1e-10; text that fails to evaluate is neither written nor counted as a change.
        bool ok = false;
        const double v = DV_Math::eval(text, &ok);
        if (ok && std::fabs(v - g->getVariableDouble(QString::fromLatin1(name), 1.0)) > 1e-10) {
            g->addVariable(QString::fromLatin1(name), v, 40);
            return true;
        }
        return false;
    };
    // The height is evaluated here only for its validity, and the value is discarded.
    bool ok = false;
    DV_Math::eval(cbDimTextHeight->currentText(), &ok);
    bool updateText = ok;
    writeIfChanged("$DIMTXT", cbDimTextHeight->currentText());
    // Extension offset and enlargement are written on every OK and never set updateText.
    g->addVariable(QStringLiteral("$DIMEXE"), exprOrZero(cbDimExe->currentText()), 40);
    g->addVariable(QStringLiteral("$DIMEXO"), exprOrZero(cbDimExo->currentText()), 40);
    if (writeIfChanged("$DIMGAP", cbDimGap->currentText()))
        updateText = true;

    // differs runs before $DIMLFAC and $DIMSCALE are written further down, so it compares the
    // typed text with the old values; writing them first would hide every change.
    auto differs = [g](const char* name, const QString& text) {
        bool valid = false;
        const double v = DV_Math::eval(text, &valid);
        return valid && std::fabs(v - g->getVariableDouble(QString::fromLatin1(name), 1.0)) > 1e-10;
    };
    if (differs("$DIMLFAC", cbDimFactor->currentText()) || differs("$DIMSCALE", cbDimScale->currentText()))
        updateText = true;

    g->addVariable(QStringLiteral("$DIMASZ"), exprOrZero(cbDimAsz->currentText()), 40);
    g->addVariable(QStringLiteral("$DIMTSZ"), exprOrZero(cbDimTsz->currentText()), 40);
    if (cbDimTih->currentIndex() != g->getVariableInt(QStringLiteral("$DIMTIH"), 0)) {
        g->addVariable(QStringLiteral("$DIMTIH"), cbDimTih->currentIndex(), 70);
        updateText = true;
    }

    // A factor within 1e-10 of zero, and any scale at or below a tiny positive threshold (zero and
    // negatives included), are stored as 1.0. For example, a scale of "-2" becomes 1.0, while a
    // factor of "-2" is kept.
    double factor = exprOrZero(cbDimFactor->currentText());
    if (std::fabs(factor) < 1e-10)
        factor = 1.0;
    double scale = exprOrZero(cbDimScale->currentText());
    if (scale <= 2.220446049250313e-16)
        scale = 1.0;
    g->addVariable(QStringLiteral("$DIMLFAC"), factor, 40);
    g->addVariable(QStringLiteral("$DIMSCALE"), scale, 40);
    // The width values of the width boxes are stored as plain integers.
    g->addVariable(QStringLiteral("$DIMLWD"), static_cast<int>(cbDimLwD->getWidth()), 70);
    g->addVariable(QStringLiteral("$DIMLWE"), static_cast<int>(cbDimLwE->getWidth()), 70);
    g->addVariable(QStringLiteral("$DIMFXL"), cbDimFxL->value(), 40);
    g->addVariable(QStringLiteral("$DIMFXLON"), cbDimFxLon->isChecked() ? 1 : 0, 70);
    // $DIMLUNIT is one-based again; $DIMAUNIT, like $AUNITS, is the plain index.
    g->addVariable(QStringLiteral("$DIMLUNIT"), cbDimLUnit->currentIndex() + 1, 70);
    g->addVariable(QStringLiteral("$DIMDEC"), cbDimDec->currentIndex(), 70);
    g->addVariable(QStringLiteral("$DIMZIN"), cbDimZin->getData(), 70);
    g->addVariable(QStringLiteral("$DIMAUNIT"), cbDimAUnit->currentIndex(), 70);
    g->addVariable(QStringLiteral("$DIMADEC"), cbDimADec->currentIndex(), 70);
    g->addVariable(QStringLiteral("$DIMAZIN"), cbDimAZin->getData(), 70);
    g->addVariable(QStringLiteral("$DIMCLRD"), dxfColorNumber(cbDimClrD->getColor()), 70);
    g->addVariable(QStringLiteral("$DIMCLRE"), dxfColorNumber(cbDimClrE->getColor()), 70);
    g->addVariable(QStringLiteral("$DIMCLRT"), dxfColorNumber(cbDimClrT->getColor()), 70);
    // The text style is written only when the font box returns a font; its file name is what
    // setGraphic later passes back to setFont.
    if (DV_Font* font = cbDimTxSty->getFont())
        g->addVariable(QStringLiteral("$DIMTXSTY"), font->getFileName(), 2);
    g->addVariable(QStringLiteral("$DIMDSEP"), cbDimDSep->currentIndex() == 1 ? 44 : 0, 70);
    // checkSplineSegments has already accepted this text as a whole number, so the int cast keeps
    // the value that was checked.
    g->addVariable(QStringLiteral("$SPLINESEGS"), static_cast<int>(DV_Math::eval(cbSplineSegs->currentText(), 8.0)),
                   70);
    DV_DEBUG::instance()->printDebug("PW_DlgOptionsDrawing::validate: splinesegs is: %s",
                                     cbSplineSegs->currentText().toLatin1().constData());

    // updateText tells the drawing whether the dimension texts must be regenerated as well.
    g->updateDimensions(updateText);
    g->setModified(true);
    accepted = true;
    accept();
}

// The defaults for new drawings follow only what was confirmed.
void PW_DlgOptionsDrawing::storeDefaults() {
    // Runs from the destructor; only an accepted dialog writes, so Cancel or closing the window
    // leaves the stored defaults unchanged.
    if (!accepted)
        return;
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("/Appearance"));
    store->writeEntry(QStringLiteral("/IsometricGrid"),
                      rbIsometricGrid->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Same codes as pendingCrosshair: Left 0, Top 1, Right 2. Top is also the result when no
    // button is checked.
    int crosshair = 1;
    if (rbCrosshairLeft->isChecked())
        crosshair = 0;
    else if (rbCrosshairRight->isChecked())
        crosshair = 2;
    store->writeEntry(QStringLiteral("/CrosshairType"), QString::number(crosshair));
    // Grid spacing is skipped when gridSpacing is not valid; the member starts as
    // DV_Vector{false}, and only setGraphic and validate replace it.
    if (gridSpacing.valid) {
        store->writeEntry(QStringLiteral("/GridSpacingX"), gridSpacing.x);
        store->writeEntry(QStringLiteral("/GridSpacingY"), gridSpacing.y);
    }
    store->endGroup();
}

// ---- grid page

void PW_DlgOptionsDrawing::setCrosshairEnabled(bool on) {
    for (QRadioButton* b : {rbCrosshairLeft, rbCrosshairTop, rbCrosshairRight})
        b->setEnabled(on);
}

// Applies the enabling rules of setGraphic: crosshair only with an isometric grid, X spacing only
// with an orthogonal grid, Y spacing whenever the grid is shown.
void PW_DlgOptionsDrawing::on_cbGridOn_toggled(bool on) {
    rbIsometricGrid->setEnabled(on);
    rbOrthogonalGrid->setEnabled(on);
    setCrosshairEnabled(on && rbIsometricGrid->isChecked());
    cbXSpacing->setEnabled(on && rbOrthogonalGrid->isChecked());
    cbYSpacing->setEnabled(on);
}

// rbIsometricGrid is not auto-exclusive (see setupGridPage), so this slot and
// on_rbOrthogonalGrid_clicked keep the two grid-type buttons opposite each other by hand.
void PW_DlgOptionsDrawing::on_rbIsometricGrid_clicked() {
    // Not auto-exclusive: a click on the checked button unchecks it.
    if (!rbIsometricGrid->isChecked()) {
        rbIsometricGrid->setChecked(true);
        return;
    }
    rbOrthogonalGrid->setChecked(false);
    cbXSpacing->setEnabled(false);
    setCrosshairEnabled(true);
}

// Counterpart of on_rbIsometricGrid_clicked: if the click unchecked the button it re-checks
// itself; otherwise it clears the isometric button, enables X spacing and disables the crosshair.
void PW_DlgOptionsDrawing::on_rbOrthogonalGrid_clicked() {
    if (!rbOrthogonalGrid->isChecked()) {
        rbOrthogonalGrid->setChecked(true);
        return;
    }
    rbIsometricGrid->setChecked(false);
    cbXSpacing->setEnabled(true);
    setCrosshairEnabled(false);
}

// Only the checked transition updates pendingCrosshair; the unchecked signal of the previously
// checked button changes nothing.
void PW_DlgOptionsDrawing::on_rbCrosshairLeft_toggled(bool checked) {
    if (checked)
        pendingCrosshair = 0;
}
void PW_DlgOptionsDrawing::on_rbCrosshairTop_toggled(bool checked) {
    if (checked)
        pendingCrosshair = 1;
}
void PW_DlgOptionsDrawing::on_rbCrosshairRight_toggled(bool checked) {
    if (checked)
        pendingCrosshair = 2;
}

// ---- paper page

void PW_DlgOptionsDrawing::updatePaperSize() {
    // Predefined formats take their size in millimetres from DV_Units and convert it to the
    // current unit; format 0 reuses the typed fields.
    const int format = cbPaperFormat->currentIndex();
    DV_Vector size;
    if (format > 0)
        size = DV_Units::convert(DV_Units::paperFormatToSize(format), kMillimeter, cbUnit->currentIndex());
    else
        size = DV_Vector(exprOrZero(lePaperWidth->text()), exprOrZero(lePaperHeight->text()));
    // Swaps the sides so the longer one follows the orientation radio: with Landscape checked, 100
    // by 200 becomes 200 by 100, and a square is unaffected.
    if (rbLandscape->isChecked() != (size.x > size.y))
        std::swap(size.x, size.y);
    {
        // Blocked so that textChanged does not redraw the preview, and reset the orientation radio
        // from a half-updated size, between the width and height updates; the preview is redrawn
        // once at the end.
        const QSignalBlocker bw(lePaperWidth);
        const QSignalBlocker bh(lePaperHeight);
        lePaperWidth->setText(general(size.x, 5));
        lePaperHeight->setText(general(size.y, 5));
    }
    lePaperWidth->setEnabled(format == 0);
    lePaperHeight->setEnabled(format == 0);
    updatePreview();
    updatePaperPreview();
}

// Fires on both checking and unchecking, so choosing Portrait also reaches updatePaperSize.
void PW_DlgOptionsDrawing::on_rbLandscape_toggled(bool) { updatePaperSize(); }

// Draws the paper as a grey rectangle scaled to fit the view, and the area inside the margins as a
// white rectangle on top of it.
void PW_DlgOptionsDrawing::updatePaperPreview() {
    const double w = exprOrZero(lePaperWidth->text());
    const double h = exprOrZero(lePaperHeight->text());
    {
        // The orientation radio follows the typed size. Blocking it keeps on_rbLandscape_toggled
        // from calling updatePaperSize, which would call back into this method.
        const QSignalBlocker block(rbLandscape);
        (w > h ? rbLandscape : rbPortrait)->setChecked(true);
    }
    paperScene->clear();
    // Without a positive size there is no scale: show nothing.
    if (!(w > 0.0) || !(h > 0.0)) {
        paperScene->setSceneRect(0, 0, 0, 0);
        return;
    }
    // Pixels per drawing unit, leaving 10 pixels of the view free. For example, a 210 by 160 view
    // and 100 by 50 paper give s = min(200/100, 150/50) = 2, so the paper is 200 by 100 pixels.
    const double s = std::min((gvPaperPreview->width() - 10) / w, (gvPaperPreview->height() - 10) / h);
    // Rounds to the nearest pixel, with halves rounded up.
    auto px = [s](double v) { return static_cast<int>(std::floor(v * s + 0.5)); };
    // Converts the margin text to pixels; a negative result falls back to the drawing's stored
    // margin, or to 0 without a drawing.
    auto margin = [&](const QLineEdit* edit, double stored) {
        const int m = px(exprOrZero(edit->text()));
        return m < 0 ? static_cast<int>(stored) : m;
    };
    const int left = margin(leMarginLeft, graphic ? graphic->getMarginLeftInUnits() : 0.0);
    const int top = margin(leMarginTop, graphic ? graphic->getMarginTopInUnits() : 0.0);
    const int right = margin(leMarginRight, graphic ? graphic->getMarginRightInUnits() : 0.0);
    const int bottom = margin(leMarginBottom, graphic ? graphic->getMarginBottomInUnits() : 0.0);
    const int P = px(w);
    const int Q = px(h);
    paperScene->setSceneRect(0, 0, P, Q);
    paperScene->addRect(0, 0, P, Q, QPen(Qt::black, 0, Qt::SolidLine), QBrush(Qt::lightGray, Qt::SolidPattern));
    // The inner rectangle is inset by the margins plus one pixel for the outline. With the example
    // above and margins of 10 units (20 px), it starts at (21, 21) and is 159 by 59.
    paperScene->addRect(left + 1, top + 1, P - right - left - 1, Q - bottom - top - 1, QPen(Qt::NoPen),
                        QBrush(Qt::white, Qt::SolidPattern));
}

// Puts the unit sign after six dimension fields; lDimUnit7, next to the fixed extension length,
// keeps the text set by retranslateUi. The paper size is recomputed because predefined formats are
// converted into the selected unit.
void PW_DlgOptionsDrawing::updateUnitLabels() {
    const QString sign = DV_Units::unitSign(cbUnit->currentIndex());
    for (QLabel* l : {lDimUnit1, lDimUnit2, lDimUnit3, lDimUnit4, lDimUnit5, lDimUnit6})
        l->setText(sign);
    updatePaperSize();
}

// The fixed length is editable only while its check box is on.
void PW_DlgOptionsDrawing::on_cbDimFxLon_toggled(bool on) { cbDimFxL->setEnabled(on); }

// connectSlotsByName runs after setupUi's own tab changes, so only later switches are stored.
void PW_DlgOptionsDrawing::on_tabWidget_currentChanged(int index) { lastTabIndex = index; }

// Re-applies every translated text, which also resets the first spacing entry and all seven unit
// labels.
void PW_DlgOptionsDrawing::languageChange() { retranslateUi(this); }

// The preview scale depends on the view size, so the preview is redrawn on every resize and when
// the dialog is first shown.
void PW_DlgOptionsDrawing::resizeEvent(QResizeEvent* e) {
    updatePaperPreview();
    QDialog::resizeEvent(e);
}

void PW_DlgOptionsDrawing::showEvent(QShowEvent* e) {
    updatePaperPreview();
    QDialog::showEvent(e);
}
