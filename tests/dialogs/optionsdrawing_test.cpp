// Drawing preferences: what a drawing shows, what OK writes, what Cancel leaves alone, the
// refusals, the grid page's switches and the precision lists.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include "engine/entities/dv_graphic.h"
#include "fileio/filters/dv_filterdxfrw.h"
#include "tests/dialogs/support/dialog_support.h"
#include "ui/dialogs/pw_dialogfactory.h"
#include "ui/dialogs/pw_dlgoptionsdrawing.h"

namespace {

// Each test gets a fresh DV_Graphic, and SetUp switches to the suite's own settings before any
// dialog is built, which the checks on stored settings rely on.
struct DrawingPrefs : ::testing::Test {
    void SetUp() override { dlgtest::useOwnSettings(); }
    DV_Graphic graphic;

    // Presses OK, answering a warning box (if one comes) and reporting its text.
    QString pressOk(PW_DlgOptionsDrawing& d) {
        // The warning stays empty when validate raises no QMessageBox, so an empty result means OK
        // went through without a refusal or warning.
        QString warning;
        // The handler is registered before validate runs because a box opened by validate is modal
        // and would block until answered; accepting it lets validate return.
        dlgtest::whenModal([&warning](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                warning = box->text();
                box->accept();
            }
        });
        d.validate();
        return warning;
    }
};

// setCurrentIndex alone only emits currentIndexChanged; emitting both activated overloads as well
// runs whatever the dialog connected to a user's pick, whichever overload it listens to.
void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
    emit box->activated(box->itemText(index));
}

TEST_F(DrawingPrefs, AnInchDrawingShowsTheMillimetreDefaultsInInches) {
    // $INSUNITS 1 marks the drawing as inches; with the five dimension variables removed, the
    // dialog falls back to its defaults and shows them converted, e.g. 2.5 / 25.4 = 0.0984252 for
    // text height and arrow size, 1.25 / 25.4 = 0.0492126 and 0.625 / 25.4 = 0.0246063.
    graphic.addVariable("$INSUNITS", 1, 70);
    for (const char* name : {"$DIMTXT", "$DIMASZ", "$DIMEXE", "$DIMEXO", "$DIMGAP"})
        graphic.removeVariable(name);
    PW_DlgOptionsDrawing d;
    d.setGraphic(&graphic);
    EXPECT_EQ(d.cbUnit->currentText(), "Inch");
    EXPECT_EQ(d.cbDimTextHeight->currentText(), "0.0984252");
    EXPECT_EQ(d.cbDimAsz->currentText(), "0.0984252");
    EXPECT_EQ(d.cbDimExe->currentText(), "0.0492126");
    EXPECT_EQ(d.cbDimExo->currentText(), "0.0246063");
    EXPECT_EQ(d.cbDimGap->currentText(), "0.0246063");
    // lDimUnit1 takes the inch mark, while lDimUnit7 keeps the generic word.
    EXPECT_EQ(d.lDimUnit1->text(), "\"");
    EXPECT_EQ(d.lDimUnit7->text(), "units");
}

TEST_F(DrawingPrefs, PaperFormatFollowsTheUnitAndReachesTheDrawingOnlyOnOk) {
    graphic.addVariable("$INSUNITS", 4, 70);
    graphic.setPaperFormat(5, true); // A4 landscape
    const DV_Vector before = graphic.getPaperSize();
    PW_DlgOptionsDrawing d;
    d.setGraphic(&graphic);
    // A named format fixes the size, so the width field is disabled and shows A4 landscape as 297
    // by 210 in the drawing's millimetres.
    EXPECT_EQ(d.cbPaperFormat->currentText(), "A4");
    EXPECT_TRUE(d.rbLandscape->isChecked());
    EXPECT_FALSE(d.lePaperWidth->isEnabled());
    EXPECT_EQ(d.lePaperWidth->text(), "297");
    EXPECT_EQ(d.lePaperHeight->text(), "210");
    EXPECT_EQ(d.lDimUnit1->text(), "mm");

    // Index 1 is Inch, so the shown size is converted: 297 / 25.4 = 11.693 and 210 / 25.4 =
    // 8.2677, while the drawing still holds millimetres.
    choose(d.cbUnit, 1);
    EXPECT_EQ(d.lePaperWidth->text(), "11.693");
    EXPECT_EQ(d.lePaperHeight->text(), "8.2677");
    d.rbPortrait->setChecked(true);
    choose(d.cbPaperFormat, 3); // A2
    EXPECT_EQ(graphic.getPaperSize().x, before.x) << "nothing reaches the drawing before OK";
    EXPECT_EQ(graphic.getUnit(), 4);

    // After OK the drawing takes unit 1, format 3 and portrait, and is marked modified;
    // getPaperFormat reports the orientation through its pointer argument.
    EXPECT_EQ(pressOk(d), "");
    EXPECT_EQ(graphic.getUnit(), 1);
    bool landscape = true;
    EXPECT_EQ(graphic.getPaperFormat(&landscape), 3);
    EXPECT_FALSE(landscape);
    EXPECT_TRUE(graphic.isModified());
}

TEST_F(DrawingPrefs, CancelLeavesGridCrosshairPaperAndDefaultsAsTheyWere) {
    graphic.setGridOn(true);
    graphic.setIsometricGrid(false);
    graphic.setCrosshairType(0);
    graphic.setModified(false);
    const DV_Vector paper = graphic.getPaperSize();
    {
        PW_DlgOptionsDrawing d;
        d.setGraphic(&graphic);
        d.rbIsometricGrid->click();
        EXPECT_TRUE(d.rbIsometricGrid->isChecked());
        EXPECT_FALSE(d.rbOrthogonalGrid->isChecked());
        d.rbCrosshairRight->click();
        choose(d.cbPaperFormat, 1);
        d.reject();
    }
    // Reject left the grid, crosshair, paper size and modified flag as set above, and nothing was
    // stored under Appearance.
    EXPECT_FALSE(graphic.isIsometricGrid());
    EXPECT_EQ(graphic.getCrosshairType(), 0);
    EXPECT_EQ(graphic.getPaperSize().x, paper.x);
    EXPECT_EQ(graphic.getPaperSize().y, paper.y);
    EXPECT_FALSE(graphic.isModified());
    EXPECT_FALSE(dlgtest::storedSetting("Appearance/IsometricGrid").isValid());

    {
        PW_DlgOptionsDrawing d;
        d.setGraphic(&graphic);
        d.rbIsometricGrid->click();
        d.rbCrosshairRight->click();
        EXPECT_EQ(pressOk(d), "");
    }
    EXPECT_TRUE(graphic.isIsometricGrid());
    EXPECT_EQ(graphic.getCrosshairType(), 2);
    EXPECT_EQ(dlgtest::storedSetting("Appearance/IsometricGrid").toString(), "1");
    EXPECT_EQ(dlgtest::storedSetting("Appearance/CrosshairType").toString(), "2");
}

TEST_F(DrawingPrefs, GridSwitchesEnableTheirFields) {
    PW_DlgOptionsDrawing d;
    graphic.setGridOn(true);
    graphic.setIsometricGrid(false);
    d.setGraphic(&graphic);
    // Each enabled state formats as 1 or 0, in the order isometric, orthogonal, crosshair, X
    // spacing, Y spacing.
    auto state = [&d] {
        return QString("%1%2%3%4%5")
            .arg(d.rbIsometricGrid->isEnabled())
            .arg(d.rbOrthogonalGrid->isEnabled())
            .arg(d.rbCrosshairTop->isEnabled())
            .arg(d.cbXSpacing->isEnabled())
            .arg(d.cbYSpacing->isEnabled());
    };
    // With the grid on, the crosshair choice is enabled only for an isometric grid and X spacing
    // only for an orthogonal one; Y spacing stays enabled for both.
    EXPECT_EQ(state(), "11011") << "on, orthogonal";
    d.rbIsometricGrid->click();
    EXPECT_EQ(state(), "11101") << "on, isometric";
    d.rbIsometricGrid->click();
    EXPECT_TRUE(d.rbIsometricGrid->isChecked()) << "a click on the checked button keeps it";
    // Switching the grid off disables all five, the grid type buttons included.
    d.cbGridOn->setChecked(false);
    EXPECT_EQ(state(), "00000") << "off";
}

TEST_F(DrawingPrefs, GridSpacingAutoRoundTrips) {
    struct Case {
        const char* typed;
        const char* shownNext;
    };
    // A typed "0" and text that is not a number both come back as "auto", like "auto" itself; only
    // a usable number such as 0.5 is kept.
    for (const Case& c : {Case{"auto", "auto"}, Case{"0", "auto"}, Case{"0.5", "0.5"}, Case{"abc", "auto"}}) {
        {
            PW_DlgOptionsDrawing d;
            d.setGraphic(&graphic);
            d.cbXSpacing->setEditText(c.typed);
            d.cbYSpacing->setEditText(c.typed);
            EXPECT_EQ(pressOk(d), "");
        }
        PW_DlgOptionsDrawing again;
        again.setGraphic(&graphic);
        EXPECT_EQ(again.cbXSpacing->currentText(), c.shownNext) << c.typed;
        EXPECT_EQ(again.cbYSpacing->currentText(), c.shownNext) << c.typed;
    }
}

TEST_F(DrawingPrefs, ScaleFactorSeparatorAndSegmentsAreStoredByTheirRules) {
    struct Case {
        const char* scale;
        const char* factor;
        double storedScale;
        double storedFactor;
    };
    // A scale of 0, -2 or text is stored as 1, and "2*3" is evaluated to 6; a factor of 0 or 1e-11
    // is stored as 1, while 2 and 0.5 are kept.
    for (const Case& c : {Case{"0", "0", 1, 1}, Case{"abc", "1e-11", 1, 1}, Case{"-2", "2", 1, 2},
                          Case{"2*3", "0.5", 6, 0.5}}) {
        PW_DlgOptionsDrawing d;
        d.setGraphic(&graphic);
        d.cbDimScale->setEditText(c.scale);
        d.cbDimFactor->setEditText(c.factor);
        // Separator index 1 is stored as $DIMDSEP 44, the ASCII code of a comma, and a reopened
        // dialog selects index 1 again.
        choose(d.cbDimDSep, 1);
        d.cbSplineSegs->setEditText("12");
        EXPECT_EQ(pressOk(d), "");
        EXPECT_DOUBLE_EQ(graphic.getVariableDouble("$DIMSCALE", 0), c.storedScale) << c.scale;
        EXPECT_DOUBLE_EQ(graphic.getVariableDouble("$DIMLFAC", 0), c.storedFactor) << c.factor;
        EXPECT_EQ(graphic.getVariableInt("$DIMDSEP", 0), 44);
        EXPECT_EQ(graphic.getVariableInt("$SPLINESEGS", 0), 12);
    }
    PW_DlgOptionsDrawing d;
    d.setGraphic(&graphic);
    EXPECT_EQ(d.cbDimDSep->currentIndex(), 1);
}

TEST_F(DrawingPrefs, RefusalsKeepTheDialogOpenAndTheDrawingUntouched) {
    struct Case {
        int unit;
        int lengthFormat;
        const char* segments;
        const char* warningStart;
    };
    // Engineering with millimetres and Architectural (metric) with inches are refused, as are
    // segment counts that are fractional, negative or not a number.
    for (const Case& c : {Case{4, 2, "8", "For the length formats 'Engineering'"},
                          Case{1, 5, "8", "For the length format 'Architectural (metric)'"},
                          Case{4, 1, "12.7", "The number of line segments"},
                          Case{4, 1, "-3", "The number of line segments"},
                          Case{4, 1, "abc", "The number of line segments"}}) {
        graphic.setModified(false);
        PW_DlgOptionsDrawing d;
        d.setGraphic(&graphic);
        choose(d.cbUnit, c.unit);
        choose(d.cbLengthFormat, c.lengthFormat);
        d.cbSplineSegs->setEditText(c.segments);
        // startsWith lets the check ignore the rest of the warning text.
        EXPECT_TRUE(pressOk(d).startsWith(c.warningStart)) << c.segments;
        // result() stays 0 because validate did not accept the dialog, and neither the modified
        // flag nor $SPLINESEGS changed; reading with fallback 8 passes whether the variable is
        // absent or 8.
        EXPECT_EQ(d.result(), 0);
        EXPECT_FALSE(graphic.isModified());
        EXPECT_EQ(graphic.getVariableInt("$SPLINESEGS", 8), 8);
    }
    PW_DlgOptionsDrawing d;
    d.setGraphic(&graphic);
    choose(d.cbUnit, 1);
    choose(d.cbLengthFormat, 3);
    // Length format index 3 with Inch is accepted and stored as $LUNITS 4, one above its list
    // index.
    EXPECT_EQ(pressOk(d), "") << "Architectural with Inch passes";
    EXPECT_EQ(graphic.getVariableInt("$LUNITS", 0), 4);
}

TEST_F(DrawingPrefs, PrecisionListsPerFormatKeepThePrecision) {
    PW_DlgOptionsDrawing d;
    d.setGraphic(&graphic);
    // Expected list sizes per format index, 0 to 5 for lengths and 0 to 4 for angles; length
    // formats 3 and 4 offer only 8 precisions.
    const int lengthCounts[] = {9, 9, 9, 8, 8, 9};
    for (int f = 0; f < 6; ++f) {
        choose(d.cbLengthFormat, f);
        EXPECT_EQ(d.cbLengthPrecision->count(), lengthCounts[f]) << f;
    }
    const int angleCounts[] = {9, 7, 9, 9, 7};
    for (int f = 0; f < 5; ++f) {
        choose(d.cbAngleFormat, f);
        EXPECT_EQ(d.cbAnglePrecision->count(), angleCounts[f]) << f;
    }
    EXPECT_EQ(d.cbAnglePrecision->itemText(3), "N 0d00'00.0\" E");
    choose(d.cbAngleFormat, 1);
    EXPECT_EQ(d.cbAnglePrecision->itemText(2), QString::fromUtf8("0\u00b000'00\""));

    // The precision is kept by index across a format change: index 4 reads "0.0000" under format 1
    // and "0.0000E+01" under format 0.
    choose(d.cbLengthFormat, 1);
    choose(d.cbLengthPrecision, 4);
    choose(d.cbLengthFormat, 0);
    EXPECT_EQ(d.cbLengthPrecision->currentText(), "0.0000E+01");
    choose(d.cbLengthFormat, 1);
    EXPECT_EQ(d.cbLengthPrecision->currentText(), "0.0000");
    // Index 8 does not exist under format 4, whose list has 8 entries, so the selection clamps to
    // the last one, index 7.
    choose(d.cbLengthPrecision, 8);
    choose(d.cbLengthFormat, 4);
    EXPECT_EQ(d.cbLengthPrecision->currentIndex(), 7) << "a lost precision takes the finest one left";
    EXPECT_EQ(d.cbLengthPrecision->currentText(), "0 1/128");

    // With no format selected, updateLengthPrecision leaves the list empty.
    d.cbLengthFormat->setCurrentIndex(-1);
    d.updateLengthPrecision();
    EXPECT_EQ(d.cbLengthPrecision->count(), 0);
}

TEST_F(DrawingPrefs, PaperPreviewIsEmptyWithoutAPositiveSize) {
    PW_DlgOptionsDrawing d;
    d.setGraphic(&graphic);
    // With format 0 selected, the typed width and height drive the preview, which holds 2 items
    // for 100 by 50.
    choose(d.cbPaperFormat, 0);
    d.lePaperWidth->setText("100");
    d.lePaperHeight->setText("50");
    EXPECT_EQ(d.findChild<QGraphicsView*>("gvPaperPreview")->scene()->items().size(), 2);
    // A zero, negative or non-numeric side empties the scene.
    d.lePaperHeight->setText("0");
    EXPECT_TRUE(d.findChild<QGraphicsView*>("gvPaperPreview")->scene()->items().isEmpty());
    d.lePaperWidth->setText("-5");
    d.lePaperHeight->setText("abc");
    EXPECT_TRUE(d.findChild<QGraphicsView*>("gvPaperPreview")->scene()->items().isEmpty());
}

// What OK wrote, as another program reads it from a saved DXF header.
TEST_F(DrawingPrefs, ConfirmedPreferencesReachTheDxfHeaderAsEzdxfReadsIt) {
    // The test is skipped unless python3 at that path can import ezdxf.
    if (QProcess::execute("/usr/bin/python3", {"-c", "import ezdxf"}) != 0)
        GTEST_SKIP() << "python3-ezdxf is missing";
    {
        PW_DlgOptionsDrawing d;
        d.setGraphic(&graphic);
        choose(d.cbUnit, 1);         // Inch
        choose(d.cbLengthFormat, 3); // Architectural
        choose(d.cbAngleFormat, 1);  // Deg/min/sec
        choose(d.cbAnglePrecision, 2);
        d.cbDimScale->setEditText("2.5");
        d.cbDimTextHeight->setEditText("0.2");
        choose(d.cbDimDSep, 1);
        d.cbSplineSegs->setEditText("16");
        ASSERT_EQ(pressOk(d), "");
    }
    QTemporaryDir dir;
    const QString file = dir.path() + "/prefs.dxf";
    DV_FilterDXFRW filter;
    ASSERT_TRUE(filter.fileExport(graphic, file, DV2::FormatDXFRW2000));
    QProcess p;
    // Merged channels put any Python error text into the compared output, so a failure shows its
    // cause.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("/usr/bin/python3",
            {"-c",
             "import sys, ezdxf\n"
             "h = ezdxf.readfile(sys.argv[1]).header\n"
             "print(h['$INSUNITS'], h['$LUNITS'], h['$AUNITS'], h['$AUPREC'], h['$DIMSCALE'], h['$DIMTXT'],"
             " h['$DIMDSEP'], h['$SPLINESEGS'])\n",
             file});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Expected header: INSUNITS 1 from Inch, LUNITS 4 from length format index 3, AUNITS 1 and
    // AUPREC 2 from the angle picks, the typed scale and text height, DIMDSEP 44 from separator
    // index 1, and 16 segments.
    EXPECT_EQ(QString::fromUtf8(p.readAll()).trimmed(), "1 4 1 2 2.5 0.2 44 16");
}

TEST_F(DrawingPrefs, TheFactoryRunsTheDialogOnTheDrawing) {
    PW_DialogFactory factory(nullptr, nullptr);
    // The factory opens the dialog modally, so this handler fills the segment count and calls
    // validate, which closes the dialog and returns control to requestOptionsDrawingDialog.
    dlgtest::whenModal([](QWidget* w) {
        auto* d = qobject_cast<PW_DlgOptionsDrawing*>(w);
        ASSERT_NE(d, nullptr);
        d->cbSplineSegs->setEditText("32");
        d->validate();
    });
    factory.requestOptionsDrawingDialog(graphic);
    EXPECT_EQ(graphic.getVariableInt("$SPLINESEGS", 0), 32);
}

} // namespace
