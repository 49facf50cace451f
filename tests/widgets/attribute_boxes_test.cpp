// The attribute boxes of the pen and entity dialogs (colour, width, line type, layer), the font
// and dimension-zeros boxes, and the pen widget that puts three of them together.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGroupBox>
#include <QListView>
#include <QStandardItemModel>

#include "engine/base/dv_pen.h"
#include "engine/entities/dv_layer.h"
#include "engine/text/dv_font.h"
#include "ui/widgets/nw_dimzerosbox.h"
#include "ui/widgets/pw_colorbox.h"
#include "ui/widgets/pw_fontbox.h"
#include "ui/widgets/pw_layerbox.h"
#include "ui/widgets/pw_linetypebox.h"
#include "ui/widgets/pw_widgetpen.h"
#include "ui/widgets/pw_widthbox.h"

namespace {

// The colour the custom-colour hook returns in place of a dialog; an invalid QColor means the pick
// was cancelled.
QColor attrCustomAnswer;
QColor answerCustom(const QColor&, QWidget*) {
    return attrCustomAnswer;
}

// Counts the emissions of a signal.
struct Emissions {
    template <class Sender, class Signal> Emissions(Sender* sender, Signal signal) {
        // The lambda takes any arguments, so one helper fits any signal; it captures this, so the
        // object must stay in place while the sender can still emit.
        QObject::connect(sender, signal, [this](auto&&...) { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

// Picks an entry the way a user does: the box is told its entry was activated.
void activate(QComboBox& box, int index) {
    box.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the signal a user's pick produces, so it is
    // emitted by hand.
    emit box.activated(index);
}

TEST(AttributeColorBox, StartEntryFollowsTheOptionalEntries) {
    // With no optional entries the box starts on Black / White; with By Layer it starts there;
    // with Unchanged as well it starts on index 0, with Custom at 3 and Red at 4.
    PW_ColorBox plain(false, false);
    EXPECT_EQ(plain.currentText(), "Black / White");
    EXPECT_EQ(plain.getColor(), DV_Color(Qt::black));
    EXPECT_FALSE(plain.getColor().isByLayer());

    PW_ColorBox byLayer(true, false);
    EXPECT_EQ(byLayer.currentText(), "By Layer");
    EXPECT_TRUE(byLayer.getColor().isByLayer());

    PW_ColorBox unchanged(true, true);
    EXPECT_EQ(unchanged.currentIndex(), 0);
    EXPECT_TRUE(unchanged.isUnchanged());
    EXPECT_EQ(unchanged.itemText(3), "Custom");
    EXPECT_EQ(unchanged.itemText(4), "Red");
}

TEST(AttributeColorBox, SetColorMatchesNamedColoursWithinThree) {
    PW_ColorBox box(true, false);
    Emissions spy(&box, &PW_ColorBox::colorChanged);
    // 254,1,0 is within a few units of red in each channel, so Red is chosen and colorChanged
    // fires once.
    box.setColor(DV_Color(254, 1, 0));
    EXPECT_EQ(box.currentText(), "Red");
    EXPECT_EQ(QColor(box.getColor()), QColor(Qt::red));
    EXPECT_EQ(spy.count(), 1);

    // 200,100,50 matches no named colour, so Custom is selected with its exact RGB.
    box.setColor(DV_Color(200, 100, 50));
    EXPECT_EQ(box.currentText(), "Custom");
    EXPECT_EQ(box.getColor(), DV_Color(200, 100, 50));
    EXPECT_EQ(spy.count(), 1) << "choosing Custom from code emits nothing";

    DV_Color layerColour(10, 20, 30);
    layerColour.setFlag(DV2::FlagByLayer);
    // A by-layer flag selects By Layer whatever the RGB.
    box.setColor(layerColour);
    EXPECT_EQ(box.currentText(), "By Layer");
    EXPECT_TRUE(box.getColor().isByLayer());
}

TEST(AttributeColorBox, CancelledCustomColourKeepsRgbButDropsTheLayerFlag) {
    PW_ColorBox::setCustomColorHook(answerCustom);
    PW_ColorBox box(true, false);
    ASSERT_TRUE(box.getColor().isByLayer());
    attrCustomAnswer = QColor();
    // A cancelled pick keeps the previous RGB, black, but clears the by-layer flag; a real answer
    // becomes the colour.
    activate(box, box.findText("Custom"));
    EXPECT_FALSE(box.getColor().isByLayer());
    EXPECT_EQ(QColor(box.getColor()).rgb(), QColor(Qt::black).rgb());

    attrCustomAnswer = QColor(12, 34, 56);
    activate(box, box.findText("Custom"));
    EXPECT_EQ(box.getColor(), DV_Color(12, 34, 56));
    // The hook is cleared so later tests do not receive this answer.
    PW_ColorBox::setCustomColorHook(nullptr);
}

TEST(AttributeWidthBox, PositionsWithUnchangedAndByLayer) {
    // With both optional entries, WidthDefault is index 3 and Width211 index 27.
    PW_WidthBox box(true, true);
    EXPECT_TRUE(box.isUnchanged());
    box.setWidth(DV2::WidthDefault);
    EXPECT_EQ(box.currentIndex(), 3);
    EXPECT_EQ(box.getWidth(), DV2::WidthDefault);
    box.setWidth(DV2::Width211);
    EXPECT_EQ(box.currentIndex(), 27);
    EXPECT_EQ(box.currentText(), "2.11mm");
    box.setWidth(DV2::WidthByBlock);
    EXPECT_EQ(box.getWidth(), DV2::WidthByBlock);
    box.setWidth(DV2::Width050);
    // Picking entry 0, Unchanged, leaves getWidth on the last width set.
    activate(box, 0);
    EXPECT_TRUE(box.isUnchanged());
    EXPECT_EQ(box.getWidth(), DV2::Width050) << "unchanged keeps the stored width";
}

TEST(AttributeWidthBox, EveryFixedWidthRoundTrips) {
    // The 24 fixed widths in hundredths of a millimetre; for example 211 shows as 2.11.
    const int widths[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                          53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    PW_WidthBox box(false, false);
    for (int w : widths) {
        box.setWidth(DV2::LineWidth(w));
        EXPECT_EQ(int(box.getWidth()), w);
        // The entry text is the width in millimetres.
        EXPECT_TRUE(box.currentText().startsWith(QString::number(w / 100.0, 'f', 2))) << w;
    }
    const int before = box.currentIndex();
    // A box without By Layer refuses WidthByLayer and stays on its last entry.
    box.setWidth(DV2::WidthByLayer);
    EXPECT_EQ(box.currentIndex(), before);
}

TEST(AttributeLineTypeBox, ValuesAndRefusals) {
    PW_LineTypeBox plain(false, false);
    plain.setLineType(DV2::DashLine);
    const int before = plain.currentIndex();
    // Without the optional entries LineByLayer is refused and DashLine stays.
    plain.setLineType(DV2::LineByLayer);
    EXPECT_EQ(plain.currentIndex(), before);
    EXPECT_EQ(plain.getLineType(), DV2::DashLine);
    plain.setLineType(DV2::DotLineX2);
    EXPECT_EQ(plain.currentText(), "Dot (large)");
    // Every type from 0 to 25 round-trips.
    for (int t = 0; t <= 25; ++t) {
        plain.setLineType(DV2::LineType(t));
        EXPECT_EQ(int(plain.getLineType()), t);
    }

    PW_LineTypeBox full(true, true);
    EXPECT_TRUE(full.isUnchanged());
    full.setLineType(DV2::LineByBlock);
    // In the full box By Block is index 2; activating index 1 gives By Layer.
    EXPECT_EQ(full.currentIndex(), 2);
    EXPECT_EQ(full.getLineType(), DV2::LineByBlock);
    EXPECT_FALSE(full.isUnchanged());
    activate(full, 1);
    EXPECT_EQ(full.getLineType(), DV2::LineByLayer);
}

TEST(AttributeLayerBox, SortedWithoutByBlockUnlessAsked) {
    DV_LayerList layers;
    for (const char* n : {"zeta", "ByBlock", "0", "alpha"})
        layers.addLayer(new DV_Layer(n));
    PW_LayerBox box;
    Emissions spy(&box, &PW_LayerBox::layerChanged);
    box.init(&layers, false, true);
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    EXPECT_EQ(shown, QStringList({"- Unchanged -", "0", "alpha", "zeta"}));
    EXPECT_TRUE(box.isUnchanged());
    EXPECT_EQ(box.getLayer(), nullptr);
    // init emits layerChanged at least once.
    EXPECT_GE(spy.count(), 1);

    box.setLayerByName("alpha");
    EXPECT_EQ(box.getLayer(), layers.find("alpha"));
    EXPECT_FALSE(box.isUnchanged());
    // Lookup is case sensitive: Alpha matches nothing, so there is no current index and no layer.
    box.setLayerByName("Alpha");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.getLayer(), nullptr);

    PW_LayerBox withBlock;
    withBlock.init(&layers, true, false);
    EXPECT_GE(withBlock.findText("ByBlock"), 0);
    // With no Unchanged entry, entry 0 is a real layer and getLayer returns it.
    EXPECT_EQ(withBlock.getLayer(), layers.find(withBlock.itemText(0)));
}

TEST(AttributeFontBox, StandardFirstSymbolFacesInDefaultFont) {
    PW_FontBox box;
    box.addFont("standard");
    // standard stays first; Wingdings is drawn in the default font, DejaVu Sans in its own family,
    // and rows are 30 high.
    box.addFonts({"Wingdings", "DejaVu Sans", "Arial"});
    EXPECT_EQ(box.itemText(0), "standard");
    auto* view = qobject_cast<QListView*>(box.view());
    ASSERT_NE(view, nullptr);
    const QFont wing = box.model()->data(box.model()->index(1, 0), Qt::FontRole).value<QFont>();
    EXPECT_EQ(wing.family(), QFont().family());
    const QFont deja = box.model()->data(box.model()->index(2, 0), Qt::FontRole).value<QFont>();
    EXPECT_EQ(deja.family(), "DejaVu Sans");
    EXPECT_EQ(box.model()->data(box.model()->index(2, 0), Qt::SizeHintRole).toSize().height(), 30);

    // Any case finds the entry; "standard" anywhere in the name gives the stroke font.
    EXPECT_EQ(box.findFont("arial"), 3);
    EXPECT_EQ(box.findFont("ARIAL"), 3);
    EXPECT_EQ(box.findFont("my standard font"), 0);
    EXPECT_EQ(box.findFont("Helvetica"), -1);
}

// init lists standard plus every installed family and emits fontChanged once; standard never emits
// qfontChanged, not even when activated.
TEST(AttributeFontBox, StandardEmitsNoQFontAndSetFontRenames) {
    PW_FontBox box;
    Emissions fonts(&box, &PW_FontBox::fontChanged);
    Emissions qfonts(&box, &PW_FontBox::qfontChanged);
    box.init();
    EXPECT_EQ(box.itemText(0), "standard");
    EXPECT_EQ(box.count(), 1 + QFontDatabase().families().size());
    EXPECT_EQ(fonts.count(), 1);
    EXPECT_EQ(qfonts.count(), 0);
    activate(box, 0);
    EXPECT_EQ(qfonts.count(), 0);

    const int entries = box.count();
    // setFont renames entry 0 rather than adding one; fontChanged reaches 3 over the activation
    // and setFont, and qfontChanged fires once for Arial.
    box.setFont("Arial");
    EXPECT_EQ(box.itemText(0), "Arial");
    EXPECT_EQ(box.count(), entries);
    EXPECT_EQ(fonts.count(), 3);
    EXPECT_EQ(qfonts.count(), 1);
}

TEST(AttributeDimzerosBox, ValuesRoundTripAndRowsTick) {
    // The plain box takes values 0 to 3; with feet-inch rows it takes 0 to 15, and each value
    // round-trips.
    for (int v = 0; v <= 3; ++v) {
        NW_DimzerosBox angular;
        angular.setData(v);
        EXPECT_EQ(angular.getData(), v);
    }
    for (int v = 0; v <= 15; ++v) {
        NW_DimzerosBox linear;
        linear.enableFeetInchRows();
        linear.setData(v);
        EXPECT_EQ(linear.getData(), v);
    }
    NW_DimzerosBox linear;
    linear.enableFeetInchRows();
    // Value 13 ticks rows 1 and 2 only, and the box text stays the heading select:.
    linear.setData(13);
    auto* model = qobject_cast<QStandardItemModel*>(linear.model());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(model->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(model->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(model->item(4)->checkState(), Qt::Unchecked);
    EXPECT_EQ(model->item(4)->text(), "remove 0\"");
    EXPECT_EQ(linear.currentText(), "select:");
    // Ticked rows are not selectable, so clicking a row toggles it instead of choosing it.
    EXPECT_FALSE(model->item(1)->flags() & Qt::ItemIsSelectable);
}

TEST(AttributePenWidget, UnchangedEntriesAndReadBack) {
    PW_WidgetPen unchangedPen;
    // true, true puts all three boxes on Unchanged; picking Blue frees only the colour.
    unchangedPen.setPen(DV_Pen(DV_Color(255, 0, 0), DV2::Width050, DV2::DashLine), true, true, "Pen");
    EXPECT_TRUE(unchangedPen.isColorUnchanged());
    EXPECT_TRUE(unchangedPen.isWidthUnchanged());
    EXPECT_TRUE(unchangedPen.isLineTypeUnchanged());
    activate(*unchangedPen.cbColor, unchangedPen.cbColor->findText("Blue"));
    EXPECT_FALSE(unchangedPen.isColorUnchanged());
    EXPECT_TRUE(unchangedPen.isWidthUnchanged());
    EXPECT_TRUE(unchangedPen.isLineTypeUnchanged());
    EXPECT_EQ(QColor(unchangedPen.getPen().getColor()), QColor(Qt::blue));

    // A by-block colour, width and line type come back through the widget, but flags and screen
    // width return as 0.
    DV_Color byBlock(0, 0, 0);
    byBlock.setFlag(DV2::FlagByBlock);
    DV_Pen source(byBlock, DV2::Width025, DV2::CenterLine);
    source.setScreenWidth(3.0);
    source.setFlag(DV2::FlagInvalidPen);
    PW_WidgetPen shown;
    shown.setPen(source, true, false, "Pen");
    const DV_Pen back = shown.getPen();
    EXPECT_TRUE(back.getColor().isByBlock());
    EXPECT_EQ(back.getWidth(), DV2::Width025);
    EXPECT_EQ(back.getLineType(), DV2::CenterLine);
    EXPECT_EQ(back.getFlags(), 0);
    EXPECT_EQ(back.getScreenWidth(), 0.0);
}

TEST(AttributePenWidget, TitlesAndLayerPens) {
    PW_WidgetPen keep;
    // An empty title leaves Pen, and false, false leaves out the By Layer and By Block entries.
    keep.setPen(DV_Pen(), false, false, QString());
    EXPECT_EQ(keep.bgPen->title(), "Pen");
    EXPECT_EQ(keep.cbColor->findText("By Layer"), -1);
    EXPECT_EQ(keep.cbWidth->findText("By Block"), -1);
    EXPECT_EQ(keep.cbLineType->findText("By Layer"), -1);

    PW_WidgetPen layerPen;
    layerPen.setPen(DV_Pen(), false, false, "Default Pen");
    EXPECT_EQ(layerPen.bgPen->title(), "Default Pen");
    // languageChange sets the title back to Pen, replacing Default Pen.
    QMetaObject::invokeMethod(&layerPen, "languageChange");
    EXPECT_EQ(layerPen.bgPen->title(), "Pen");
}

} // namespace
