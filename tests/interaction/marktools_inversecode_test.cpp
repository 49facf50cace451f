// The inverse barcode switch: selected barcode texts flip their inverse flag in one undo step;
// other texts and unselected codes stay as they are.

#include <gtest/gtest.h>

#include <QPointer>

#include "engine/base/dv_debug.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_mtext.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/marktools/dv_actiondrawinversecode.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// The name under which ensureBarcodeFont registers its barcode font; texts using it report
// isBarcodeFont() as true.
const QString kBarcodeFont = QStringLiteral("ITF-14");

// Runs once per process, guarded by a static flag: it registers the font and sets a letter hook
// that turns content of n characters into n bar strings. For "12" these are "0,0;1,10" and
// "2,0;3,10", with a scale of (1, 1).
void ensureBarcodeFont() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
    DV_FontList::instance()->addFont(new DV_Font(kBarcodeFont, true));
    // One bar per character.
    DV_Font::sources().barcodeLetters = [](DV_Font& font, const QString& content) {
        QStringList lines;
        for (int i = 0; i < content.size(); ++i)
            lines << QStringLiteral("%1,0;%2,10").arg(2 * i).arg(2 * i + 1);
        font.setLetterText(content, lines);
        font.setBarcodeScale(DV_Vector(1.0, 1.0));
    };
}

// Only texts that are not undone, in the drawing's iteration order; undone originals and their
// replacements are told apart this way.
std::vector<DV_MText*> liveTexts(const DV_Graphic& g) {
    std::vector<DV_MText*> out;
    for (DV_Entity* e : g)
        if (!e->isUndone() && e->entityType() == DV2::EntityMText)
            out.push_back(static_cast<DV_MText*>(e));
    return out;
}

class Inversecode : public ::testing::Test {
protected:
    void SetUp() override {
        ensureBarcodeFont();
        view = std::make_unique<InputTestView>(&g);
    }
    // Ends any tool still running before the view and drawing are destroyed.
    void TearDown() override { view->killAllActions(); }

    // The inverse flag and update are applied before the text enters the drawing; selection is set
    // only after addEntity.
    DV_MText* add(const QString& text, const QString& font, bool inverse, bool selected) {
        auto* t = new DV_MText(&g, DV_MTextData(9, 1, 0, 0, 0, 1, 1, text, font));
        t->setInverse(inverse);
        t->update();
        g.addEntity(t);
        t->setSelected(selected);
        return t;
    }
    // Returns true when the tool has already been deleted right after becoming current, which
    // QPointer shows by turning null.
    bool run() {
        QPointer<DV_ActionDrawInversecode> tool = new DV_ActionDrawInversecode(g, *view);
        EXPECT_EQ(tool->rtti(), DV2::ActionDrawInversecode);
        view->setCurrentAction(tool);
        return tool.isNull();
    }

    InputRecordingFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
};

// Selected barcode texts are replaced: the originals become undone, and new selected copies carry
// the flipped flag. The unselected code and the text in an unknown font are not touched. Two
// originals are undone and two copies added, so four texts are still live.
TEST_F(Inversecode, SelectedBarcodesFlipInOneUndoStep) {
    DV_MText* off = add("12", kBarcodeFont, false, true);
    DV_MText* on = add("34", kBarcodeFont, true, true);
    DV_MText* idle = add("56", kBarcodeFont, false, false);
    DV_MText* plain = add("AB", "no-such-font", false, true);
    ASSERT_TRUE(off->isBarcodeFont());
    ASSERT_FALSE(plain->isBarcodeFont());
    // Baseline, so the test can require exactly one added undo cycle.
    const int cycles = g.countUndoCycles();

    EXPECT_TRUE(run()) << "the switch ends at once";
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    EXPECT_TRUE(off->isUndone());
    EXPECT_TRUE(on->isUndone());
    EXPECT_FALSE(idle->isUndone());
    EXPECT_FALSE(idle->barcodeParams().style.drawBorder);
    EXPECT_FALSE(plain->isUndone());
    EXPECT_FALSE(plain->barcodeParams().style.drawBorder);

    // Walks the replacement copies; "12" was off and must now be inverse, while "34" was on and
    // must now draw no border.
    int nowOn = 0, nowOff = 0;
    for (DV_MText* t : liveTexts(g)) {
        if (t == idle || t == plain)
            continue;
        EXPECT_TRUE(t->isSelected());
        if (t->getText() == "12") {
            EXPECT_TRUE(t->isInverseBarcode());
            ++nowOn;
        } else if (t->getText() == "34") {
            EXPECT_FALSE(t->barcodeParams().style.drawBorder);
            ++nowOff;
        }
    }
    EXPECT_EQ(nowOn, 1);
    EXPECT_EQ(nowOff, 1);
    EXPECT_EQ(liveTexts(g).size(), 4u);

    // One undo brings back both originals with their original inverse flags, and the live count
    // stays four.
    ASSERT_TRUE(g.undo());
    EXPECT_FALSE(off->isUndone());
    EXPECT_FALSE(on->isUndone());
    EXPECT_FALSE(off->isInverseBarcode());
    EXPECT_TRUE(on->isInverseBarcode());
    EXPECT_EQ(liveTexts(g).size(), 4u);
}

// When no barcode text is selected, the switch adds no entity and no undo cycle, and reports
// exactly one message.
TEST_F(Inversecode, NoBarcodeSelectedTellsAndChangesNothing) {
    add("AB", "no-such-font", false, true);
    add("12", kBarcodeFont, false, false);
    const unsigned total = g.count();
    EXPECT_TRUE(run());
    EXPECT_EQ(g.count(), total);
    EXPECT_EQ(g.countUndoCycles(), 0);
    EXPECT_EQ(ui.messages.size(), 1);
}

} // namespace
