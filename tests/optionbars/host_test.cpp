// The bars as the dialog factory shows them: which bar a tool gets, the bars kept between
// requests, the snap bars bound to a snapper's numbers, and the print-preview scale box.

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include "bar_fixture.h"
#include "interaction/actions/dv_actiondrawcircles.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/actions/dv_actiondrawother.h"
#include "interaction/edit/dv_actionprintpreview.h"
#include "interaction/info/dv_actiondimension.h"
#include "interaction/input/dv_snapper.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryadapter.h"
#include "ui/optionbars/pw_arcoptions.h"
#include "ui/optionbars/pw_dimoptions.h"
#include "ui/optionbars/pw_drawoptions.h"
#include "ui/optionbars/pw_lineoptions.h"
#include "ui/optionbars/pw_modifyoptions.h"
#include "ui/optionbars/pw_optionbarhost.h"
#include "ui/optionbars/pw_printpreviewoptions.h"

namespace {

// The factory's bar requests, and nothing else, go to a host.
class HostFactory : public DV_DialogFactoryAdapter {
public:
    PW_OptionBarHost host;
    // Each bar request is passed to the host with its on and update flags unchanged.
    void requestOptions(DV_ActionInterface* a, bool on, bool update) override {
        host.requestOptions(a, on, update);
    }
    // The snap values are passed by reference, which lets the host's bars bind to the snapper's
    // own variables and write into them directly.
    void requestSnapDistOptions(double& d, bool on) override { host.requestSnapDistOptions(d, on); }
    void requestSnapMiddleOptions(int& m, bool on) override { host.requestSnapMiddleOptions(m, on); }
    // Releasing takes the addresses of the values that were bound, and the bars drop any binding
    // to them.
    void releaseSnapOptions(const double* d, const int* m) override { host.releaseSnapOptions(d, m); }
    void updateArcTangentialOptions(double& v, bool byRadius) override {
        host.updateArcTangentialOptions(v, byRadius);
    }
};

// SetUp hands the fixture's factory to the singleton DialogFactory, so requests made by the tools
// themselves, such as setSnapMode or building a print preview, reach this host. TearDown clears it
// again, so the singleton is not left holding a factory that is destroyed once the test ends.
class OptionBarHostTest : public OptionBarFixture {
protected:
    void SetUp() override {
        OptionBarFixture::SetUp();
        factory.host.setToolBar(&toolBar);
        DV_DialogFactory::instance()->setFactoryObject(&factory);
    }
    void TearDown() override { DV_DialogFactory::instance()->setFactoryObject(nullptr); }

    // findChildren searches the whole tree below the tool bar, so this counts bars of the given
    // type wherever the host has placed them.
    template <class Bar> int count() const { return toolBar.findChildren<Bar*>().size(); }

    QToolBar toolBar;
    HostFactory factory;
};

TEST_F(OptionBarHostTest, EachToolGetsItsOwnBarOnce) {
    auto line = make<DV_ActionDrawLine>();
    // The second request for the same tool must not add a second bar.
    factory.host.requestOptions(line.get(), true, false);
    factory.host.requestOptions(line.get(), true, false);
    EXPECT_EQ(count<PW_LineOptions>(), 1);
    EXPECT_FALSE(toolBar.isHidden());
    factory.host.requestOptions(line.get(), false, false);
    EXPECT_EQ(count<PW_LineOptions>(), 0);
    EXPECT_TRUE(toolBar.isHidden());

    // A tool without a bar changes nothing, not even whether the tool bar shows.
    auto plain = make<DV_ActionDrawCircle>();
    EXPECT_FALSE(factory.host.requestOptions(plain.get(), true, false));
    EXPECT_TRUE(toolBar.isHidden());

    // The multi-line text bar is put in but leaves a hidden tool bar hidden.
    auto mtext = make<DV_ActionDrawMText>();
    factory.host.requestOptions(mtext.get(), true, true);
    EXPECT_EQ(count<PW_MTextOptions>(), 1);
    EXPECT_TRUE(toolBar.isHidden());
}

// The linear dimension made with (0.0, false) gets both the general dimension bar and the angle
// bar. The one made with (HalfPi, true) gets only the general bar. The first is switched off
// before the second is requested, so the counts do not mix.
TEST_F(OptionBarHostTest, OnlyTheFreeLinearDimensionGetsTheAngleBar) {
    auto free = make<DV_ActionDimLinear>(0.0, false);
    factory.host.requestOptions(free.get(), true, true);
    EXPECT_EQ(count<PW_DimOptions>(), 1);
    EXPECT_EQ(count<PW_DimLinearOptions>(), 1);
    factory.host.requestOptions(free.get(), false, false);

    auto vertical = make<DV_ActionDimLinear>(DV_Math::HalfPi, true);
    factory.host.requestOptions(vertical.get(), true, true);
    EXPECT_EQ(count<PW_DimOptions>(), 1);
    EXPECT_EQ(count<PW_DimLinearOptions>(), 0);
}

// The computed value is shown with three decimals, so 12.3456789 becomes "12.346". byRadius set to
// true writes the angle field and false writes the radius field. Once the tool's bar is switched
// off, the accessor returns null.
TEST_F(OptionBarHostTest, TheTangentialArcShowsWhatTheToolComputed) {
    double value = 12.3456789;
    factory.host.updateArcTangentialOptions(value, true); // no bar yet: nothing happens
    auto tool = make<DV_ActionDrawArcTangential>();
    factory.host.requestOptions(tool.get(), true, false);
    PW_ArcTangentialOptions* bar = factory.host.arcTangentialOptions();
    ASSERT_NE(bar, nullptr);
    factory.host.updateArcTangentialOptions(value, true);
    EXPECT_EQ(input(bar, "leAngle")->text(), QStringLiteral("12.346"));
    factory.host.updateArcTangentialOptions(value, false);
    EXPECT_EQ(input(bar, "leRadius")->text(), QStringLiteral("12.346"));
    factory.host.requestOptions(tool.get(), false, false);
    EXPECT_EQ(factory.host.arcTangentialOptions(), nullptr);
}

// setSnapMode, with distance and middle snapping both on, makes the host create both snap bars,
// bound to the snapper's values. finish(false) must unbind them before the tool itself is
// destroyed.
TEST_F(OptionBarHostTest, SnapBarsLetGoOfASnapperThatEnds) {
    DV_SnapMode mode;
    mode.snapDistance = true;
    mode.snapMiddle = true;
    auto first = make<DV_ActionDrawLine>();
    first->setSnapMode(mode);
    PW_SnapDistOptions* dist = factory.host.snapDistOptions();
    PW_SnapMiddleOptions* middle = factory.host.snapMiddleOptions();
    ASSERT_NE(dist, nullptr);
    ASSERT_NE(middle, nullptr);
    EXPECT_NE(dist->boundValue(), nullptr);
    EXPECT_NE(middle->boundValue(), nullptr);

    first->finish(false);
    EXPECT_EQ(dist->boundValue(), nullptr);
    EXPECT_EQ(middle->boundValue(), nullptr);
    first.reset();
    // Edits after the snapper is gone write nowhere.
    input(dist, "leDist")->setText(QStringLiteral("4"));
    input<QSpinBox>(middle, "sbMiddlePoints")->setValue(5);

    // The next snapper takes what the bars show.
    auto second = make<DV_ActionDrawLine>();
    second->setSnapMode(mode);
    // The host reuses the same distance bar, and binding the new snapper pushes into it the 4 and
    // 5 that the bars were showing.
    ASSERT_EQ(factory.host.snapDistOptions(), dist);
    ASSERT_NE(dist->boundValue(), nullptr);
    EXPECT_DOUBLE_EQ(*dist->boundValue(), 4.0);
    EXPECT_EQ(*middle->boundValue(), 5);
}

// Switching the bar on sets the caller's variable to 1.0, the starting value when the settings are
// empty. Typed text is evaluated and written through the reference at once. On release, the text
// itself ("2*3") is kept rather than 6, and it is evaluated again on the next request.
TEST_F(OptionBarHostTest, ATypedSnapDistanceComesBackAfterARestart) {
    double d = 0.0;
    factory.host.requestSnapDistOptions(d, true);
    EXPECT_DOUBLE_EQ(d, 1.0);
    input(factory.host.snapDistOptions(), "leDist")->setText(QStringLiteral("2*3"));
    EXPECT_DOUBLE_EQ(d, 6.0);
    factory.host.requestSnapDistOptions(d, false);
    EXPECT_EQ(stored(QStringLiteral("/Snap/Distance")).toString(), QStringLiteral("2*3"));
    double again = 0.0;
    factory.host.requestSnapDistOptions(again, true);
    EXPECT_DOUBLE_EQ(again, 6.0);
}

TEST_F(OptionBarHostTest, AStoredMiddleCountOutOfRangeStartsAtOne) {
    // The integer is stored before each request. Both 0 and 150 must give 1, and the stored value
    // must be rewritten to 1 as well. Releasing at the end of each pass makes the next pass a
    // fresh request.
    for (int bad : {0, 150}) {
        store("/Snap", "/MiddlePoints", bad);
        int n = -1;
        factory.host.requestSnapMiddleOptions(n, true);
        EXPECT_EQ(n, 1) << bad;
        EXPECT_EQ(stored(QStringLiteral("/Snap/MiddlePoints")).toInt(), 1) << bad;
        factory.host.requestSnapMiddleOptions(n, false);
    }
}

// ---- print preview ----

class PrintPreviewBarTest : public OptionBarHostTest {
protected:
    // Sets the drawing's unit and paper scale and turns on print preview before the tool is made,
    // because building the tool is what requests the bar, and the bar reads those values at that
    // moment.
    PW_PrintPreviewOptions* open(double paperScale, int unit = 4) {
        graphic.setUnit(unit);
        graphic.setPaperScale(paperScale);
        view->setPrintPreview(true);
        // The tool asks for its bar as it is made.
        tool = make<DV_ActionPrintPreview>();
        return factory.host.printPreviewOptions();
    }
    QComboBox* box(PW_PrintPreviewOptions* bar) { return input<QComboBox>(bar, "cbScale"); }

    // Kept as a member so the tool, and with it the bar, lives until the test ends.
    std::unique_ptr<DV_ActionPrintPreview> tool;
};

// A scale that matches a preset selects it and leaves the drawing at 0.5. Other scales get a
// single custom entry placed after the 37 presets: 0.3 shows "1:3.33333" at index 37, and 4.0 then
// replaces that entry, so the count stays at 38. Choosing "1:10" sets the drawing to 0.1.
TEST_F(PrintPreviewBarTest, TheBoxSelectsAPresetOrShowsOneCustomEntry) {
    PW_PrintPreviewOptions* bar = open(0.5);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->presetCount(), 37);
    EXPECT_EQ(box(bar)->currentText(), QStringLiteral("1:2"));
    EXPECT_DOUBLE_EQ(graphic.getPaperScale(), 0.5);

    bar->scale(0.3);
    EXPECT_EQ(box(bar)->currentText(), QStringLiteral("1:3.33333"));
    EXPECT_EQ(box(bar)->currentIndex(), 37);
    bar->scale(4.0);
    EXPECT_EQ(box(bar)->currentText(), QStringLiteral("4:1"));
    EXPECT_EQ(box(bar)->count(), 38);

    box(bar)->setCurrentIndex(box(bar)->findText(QStringLiteral("1:10")));
    EXPECT_DOUBLE_EQ(graphic.getPaperScale(), 0.1);
}

// The inch presets are given in inch notation, but once chosen the box shows the plain ratio, so
// "1\" = 4\"" gives 0.25 and displays "1:4".
TEST_F(PrintPreviewBarTest, InchDrawingsOfferInchPresets) {
    PW_PrintPreviewOptions* bar = open(1.0, 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->presetCount(), 9);
    box(bar)->setCurrentIndex(box(bar)->findText(QStringLiteral("1\" = 4\"")));
    EXPECT_DOUBLE_EQ(graphic.getPaperScale(), 0.25);
    EXPECT_EQ(box(bar)->currentText(), QStringLiteral("1:4"));
}

TEST_F(PrintPreviewBarTest, ScaleTexts) {
    const struct {
        const char* text;
        double factor;
    } cases[] = {{"1:0", 1.0}, {"x", 1.0}, {"-2:1", -2.0}, {"2:5", 0.4}, {"1\" = 8\"", 0.125}, {"2.5", 2.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PW_PrintPreviewOptions::factorOf(QString::fromUtf8(c.text)), c.factor) << c.text;
}

// Fixing the scale writes both the fixed flag and the current scale text straight away, disables
// the box and hides the fit button. While fixed, scale(4.0) leaves the drawing at 0.5. A second
// click clears the flag and shows fit again.
TEST_F(PrintPreviewBarTest, AFixedScaleLocksTheBoxAndTheDrawing) {
    PW_PrintPreviewOptions* bar = open(0.5);
    ASSERT_NE(bar, nullptr);
    input<QCheckBox>(bar, "cFixed")->click();
    EXPECT_TRUE(graphic.isPaperScaleFixed());
    EXPECT_FALSE(box(bar)->isEnabled());
    EXPECT_TRUE(input<QToolButton>(bar, "bFit")->isHidden());
    EXPECT_EQ(stored(QStringLiteral("/PrintPreview/PrintScaleFixed")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("/PrintPreview/PrintScaleValue")).toString(), QStringLiteral("1:2"));
    // The drawing keeps its scale whatever is asked of it.
    bar->scale(4.0);
    EXPECT_DOUBLE_EQ(graphic.getPaperScale(), 0.5);

    input<QCheckBox>(bar, "cFixed")->click();
    EXPECT_FALSE(input<QToolButton>(bar, "bFit")->isHidden());
    EXPECT_EQ(stored(QStringLiteral("/PrintPreview/PrintScaleFixed")).toInt(), 0);
}

TEST_F(PrintPreviewBarTest, ClosingKeepsTheLineWidthAndBlackWhiteChoices) {
    PW_PrintPreviewOptions* bar = open(1.0);
    ASSERT_NE(bar, nullptr);
    input<QToolButton>(bar, "bBlackWhite")->click();
    // Switching the tool's bar off destroys it, and the checks after this line are what it kept as
    // it ended.
    factory.host.requestOptions(tool.get(), false, false);
    EXPECT_EQ(factory.host.printPreviewOptions(), nullptr);
    EXPECT_EQ(stored(QStringLiteral("/PrintPreview/BlackWhiteSet")).toString(), QStringLiteral("1"));
    // An unchanged default is not written again; either way it reads back as off.
    EXPECT_EQ(stored(QStringLiteral("/PrintPreview/ScaleLineWidth")).toInt(), 0);
}

} // namespace
