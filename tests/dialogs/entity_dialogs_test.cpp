// The entity dialogs: values in, entity out, what they refuse, one undo step through the
// modify pattern, Cancel changing nothing, and the text settings read back from the file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_mtext.h"
#include "support/dialog_support.h"
#include "ui/dialogs/pw_dialogfactory.h"
#include "ui/dialogs/pw_dlgcurves.h"
#include "ui/dialogs/pw_dlgdimension.h"
#include "ui/dialogs/pw_dlgentities.h"
#include "ui/dialogs/pw_dlgimage.h"
#include "ui/dialogs/pw_dlginsert.h"
#include "ui/dialogs/pw_dlgmtext.h"
#include "ui/dialogs/pw_dlgtext.h"
#include "ui/widgets/pw_fontbox.h"
#include "ui/widgets/pw_layerbox.h"
#include "ui/widgets/pw_widgetpen.h"

namespace {

// Fixture for every test: a graphic holding the layers "0", "cut" and "engrave", with "0" active,
// so that setLayerByName and the dialogs' layer boxes find real layers.
class EntityDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The MText factory test expects "Draw/TextHeight" to be unset at its start, so this must
        // give each test a settings store that earlier tests did not write to.
        dlgtest::useOwnSettings();
        for (const char* n : {"0", "cut", "engrave"})
            graphic.addLayer(new DV_Layer(n));
        graphic.activateLayer("0");
    }
    // Hands a heap entity to the graphic and returns the same typed pointer, so tests keep using
    // its own getters; entities built on the stack below skip this and never enter the graphic.
    template <class E> E* add(E* e) {
        graphic.addEntity(e);
        return e;
    }
    DV_Graphic graphic;
};

// What the modify tool does after OK: the clone replaces the entity in one undo cycle.
void swapUnderUndo(DV_Graphic& g, DV_Entity* original, DV_Entity* clone) {
    // Both changes sit inside one start/end pair, so a single graphic.undo() reverses both: the
    // clone is undone and the original comes back.
    g.startUndoCycle();
    g.addEntity(clone);
    g.addUndoable(clone);
    // The original is marked undone before it is registered, which hides it while the clone takes
    // its place.
    original->setUndoState(true);
    g.addUndoable(original);
    g.endUndoCycle();
}

TEST_F(EntityDialogs, UntouchedFieldsKeepExactValuesAndLayer) {
    auto* line = add(new DV_Line(&graphic, DV_Vector(0.123456789, 1.0 / 3.0), DV_Vector(10.987654321, 2.0)));
    line->setLayerByName("engrave");
    PW_DlgLine dlg;
    // The field shows six significant digits (0.123456789 appears as "0.123457"), yet the checks
    // below still find the exact start point, so fields the user did not touch must not be re-read
    // from their rounded text.
    dlg.setLine(*line);
    EXPECT_EQ(dlg.leStartX->text(), "0.123457");
    EXPECT_EQ(dlg.cbLayer->currentText(), "engrave");
    // Typed text is evaluated as an expression: "2*2" sets end Y to 4.
    dlg.leEndY->setText("2*2");
    dlg.updateLine();
    EXPECT_DOUBLE_EQ(line->startPoint().x, 0.123456789);
    EXPECT_DOUBLE_EQ(line->startPoint().y, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(line->endPoint().x, 10.987654321);
    EXPECT_DOUBLE_EQ(line->endPoint().y, 4.0);
    ASSERT_NE(line->getLayer(), nullptr);
    EXPECT_EQ(line->getLayer()->getName(), "engrave");
}

// Each case gives the radius text and whether OK should close the dialog; empty, non-numeric, zero
// and negative radii must all be refused.
TEST_F(EntityDialogs, UnusableTextsAreRefusedAndTheDialogStaysOpen) {
    const struct {
        const char* name;
        const char* radius;
        bool accepted;
    } cases[] = {{"empty", "", false},
                 {"word", "wide", false},
                 {"zero", "0", false},
                 {"negative", "-2", false},
                 {"expression", "2*3", true}};
    for (const auto& c : cases) {
        // A fresh circle and dialog per case, so a refusal in one case cannot leave state for the
        // next.
        DV_Circle circle(&graphic, DV_CircleData(DV_Vector(1, 1), 5.0));
        PW_DlgCircle dlg;
        dlg.setCircle(circle);
        // The dialog is shown so that clicking OK runs its accept check and result() reflects it.
        dlg.show();
        dlg.leRadius->setText(c.radius);
        dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.name;
        // The message label is visible exactly when the input was refused.
        EXPECT_EQ(dlg.lMessage->isHidden(), c.accepted) << c.name;
        if (c.accepted) {
            // "2*3" is evaluated to 6, which replaces the old radius of 5.
            dlg.updateCircle();
            EXPECT_DOUBLE_EQ(circle.radius(), 6.0) << c.name;
        }
    }
}

TEST_F(EntityDialogs, EllipseMinorLongerThanMajorSwapsTheAxes) {
    // Major point (10, 0) with ratio 0.5 gives a minor axis of 5, as the fields below show.
    DV_Ellipse e(&graphic,
                 DV_EllipseData(DV_Vector(0, 0), DV_Vector(10, 0), 0.5, 0.0, DV_Math::TwoPi, false));
    PW_DlgEllipse dlg;
    dlg.setEllipse(e);
    EXPECT_EQ(dlg.leMajor->text(), "10");
    EXPECT_EQ(dlg.leMinor->text(), "5");
    // Typing a minor of 20 makes it longer than the major of 10; the axes are swapped so the major
    // is 20 and the ratio becomes 10 / 20 = 0.5.
    dlg.leMinor->setText("20");
    dlg.updateEllipse();
    EXPECT_NEAR(e.getMajorP().magnitude(), 20.0, 1e-9);
    EXPECT_NEAR(e.getRatio(), 0.5, 1e-12);
    // The long axis now stands upright; the ellipse still runs through (10, 0) and (0, 20).
    EXPECT_NEAR(std::fabs(e.getMajorP().y), 20.0, 1e-9);
    // Mapping (10, 0) to its parameter and back lands on the same point, so the old major end now
    // lies on the minor axis.
    const DV_Vector side = e.getPointAt(e.getParamAngle(DV_Vector(10, 0)));
    EXPECT_NEAR(side.x, 10.0, 1e-9);
    EXPECT_NEAR(side.y, 0.0, 1e-9);
    // A full ellipse stays full: the angle span is still one turn after the swap.
    EXPECT_NEAR(std::fabs(e.getEndAngle() - e.getStartAngle()), DV_Math::TwoPi, 1e-9);
}

TEST_F(EntityDialogs, ModifyThroughTheFactoryUndoesInOneStepAndCancelChangesNothing) {
    auto* circle = add(new DV_Circle(&graphic, DV_CircleData(DV_Vector(2, 3), 4.0)));
    QWidget owner;
    PW_DialogFactory factory(&owner, nullptr);

    // The cancel pass edits a clone the graphic does not hold, so the graphic's circle is
    // untouched either way.
    std::unique_ptr<DV_Entity> kept(circle->clone());
    // The callback receives the dialog the factory opens, types 99 and rejects it.
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgCircle*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->leRadius->setText("99");
        dlg->reject();
    });
    // Rejecting makes the factory return false, and the radius stays 4 although 99 was typed.
    EXPECT_FALSE(factory.requestModifyEntityDialog(kept.get()));
    EXPECT_DOUBLE_EQ(static_cast<DV_Circle*>(kept.get())->radius(), 4.0);

    // This clone is later added to the graphic by swapUnderUndo, which replaces the circle with
    // it.
    DV_Entity* clone = circle->clone();
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgCircle*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->leRadius->setText("7.5");
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(factory.requestModifyEntityDialog(clone));
    swapUnderUndo(graphic, circle, clone);
    EXPECT_DOUBLE_EQ(clone->radius(), 7.5);
    EXPECT_TRUE(circle->isUndone());
    // One undo reverses the whole cycle: the circle is live again with radius 4 and the clone is
    // undone.
    ASSERT_TRUE(graphic.undo());
    EXPECT_FALSE(circle->isUndone());
    EXPECT_TRUE(clone->isUndone());
    EXPECT_DOUBLE_EQ(circle->radius(), 4.0);

    // Entities without a dialog are declined at once.
    DV_Graphic other;
    // A DV_Graphic passed as the entity gets no dialog, and the call returns false.
    EXPECT_FALSE(factory.requestModifyEntityDialog(&other));
}

// Row counts are rounded half to even: 2.5 gives 2, 3.5 gives 4, and the expression "2*3" gives 6.
TEST_F(EntityDialogs, InsertCountsRoundHalfToEven) {
    const struct {
        const char* typed;
        int rows;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"2*3", 6}};
    for (const auto& c : cases) {
        DV_Insert insert(&graphic,
                         DV_InsertData("bolt", DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 1, 1, DV_Vector(0, 0)));
        PW_DlgInsert dlg;
        dlg.setInsert(insert);
        dlg.leRows->setText(c.typed);
        // Row spacing ends up as the spacing's y and column spacing as its x, as the checks below
        // show.
        dlg.leRowSpacing->setText("5");
        dlg.leColSpacing->setText("10");
        dlg.updateInsert();
        EXPECT_EQ(insert.getRows(), c.rows) << c.typed;
        EXPECT_DOUBLE_EQ(insert.getSpacing().x, 10.0);
        EXPECT_DOUBLE_EQ(insert.getSpacing().y, 5.0);
        // The block name is not among the edited fields and must survive.
        EXPECT_EQ(insert.getBlockName(), "bolt");
    }
}

TEST_F(EntityDialogs, PolylineClosedFlag) {
    auto* pl = add(new DV_Polyline(&graphic));
    pl->addVertex(DV_Vector(0, 0));
    pl->addVertex(DV_Vector(10, 0));
    pl->addVertex(DV_Vector(10, 10));
    // The count is taken before closing, because closing adds one to it and reopening must take it
    // back.
    const int open = pl->count();
    PW_DlgPolyline dlg;
    dlg.setPolyline(*pl);
    EXPECT_FALSE(dlg.cbClosed->isChecked());
    dlg.cbClosed->setChecked(true);
    dlg.updatePolyline();
    EXPECT_TRUE(pl->isClosed());
    EXPECT_EQ(pl->count(), open + 1);
    PW_DlgPolyline again;
    again.setPolyline(*pl);
    again.cbClosed->setChecked(false);
    again.updatePolyline();
    EXPECT_FALSE(pl->isClosed());
    EXPECT_EQ(pl->count(), open);
}

TEST_F(EntityDialogs, DimensionLabelsSplitAndJoin) {
    // The diameter sign getLabel writes; a leading U+00F8 is read as diameter too but rewritten
    // with this sign.
    const QString dia(QChar(0x2205));
    const struct {
        const char* name;
        QString label;
        QString main, upper, lower;
        bool diameter;
        QString joined;
    } cases[] = {
        {"only tolerance", "\\S+0.1^ -0.2;", "", "+0.1", "-0.2", false, "\\S+0.1^ -0.2;"},
        {"caret without blank", "<>\\S+0.1^-0.2;", "<>", "+0.1", "-0.2", false, "<>\\S+0.1^ -0.2;"},
        {"read diameter", QString(QChar(0x00F8)) + "<>", "<>", "", "", true, dia + "<>"},
        {"no caret", "12\\S+0.1", "12\\S+0.1", "", "", false, "12\\S+0.1"},
    };
    for (const auto& c : cases) {
        PW_DimensionLabelEditor editor;
        editor.setLabel(c.label);
        EXPECT_EQ(editor.leLabel->text(), c.main) << c.name;
        EXPECT_EQ(editor.leTol1->text(), c.upper) << c.name;
        EXPECT_EQ(editor.leTol2->text(), c.lower) << c.name;
        EXPECT_EQ(editor.bDiameter->isChecked(), c.diameter) << c.name;
        EXPECT_EQ(editor.getLabel(), c.joined) << c.name;
    }
    PW_DimensionLabelEditor editor;
    editor.bDiameter->setChecked(true);
    // With the diameter flag and no main text, the label becomes the sign plus "<>".
    EXPECT_EQ(editor.getLabel(), dia + "<>");
    editor.leTol1->setText("+1");
    // With only an upper tolerance the lower part stays empty, giving "^ ;".
    EXPECT_EQ(editor.getLabel(), dia + "<>\\S+1^ ;");
    editor.leLabel->setText("30C");
    editor.leLabel->setCursorPosition(2);
    // insertSign puts the text of symbol item 1 at the cursor, between "30" and "C".
    editor.insertSign(editor.cbSymbol->itemText(1));
    EXPECT_EQ(editor.leLabel->text(), QString("30") + QChar(0x00B0) + "C");
}

TEST_F(EntityDialogs, ImageSizesFollowOneScaleAndZeroIsRefused) {
    // 200 x 100 pixels at 0.1 per pixel on both vectors give the 20 x 10 size checked below.
    DV_Image image(&graphic, DV_ImageData(0, DV_Vector(0, 0), DV_Vector(0.1, 0), DV_Vector(0, 0.1),
                                          DV_Vector(200, 100), "logo.png", 50, 50, 0));
    PW_DlgImage dlg;
    dlg.setImage(image);
    EXPECT_EQ(dlg.leWidth->text(), "20");
    EXPECT_EQ(dlg.leHeight->text(), "10");
    EXPECT_EQ(dlg.leScale->text(), "0.1");
    EXPECT_EQ(dlg.leSize->text(), "200 x 100");
    EXPECT_EQ(dlg.leDPI->text(), "254");
    dlg.leWidth->setText("40");
    // A width of 40 over 200 pixels gives scale 0.2, and the height follows the same scale: 100 x
    // 0.2 = 20.
    dlg.changeWidth();
    EXPECT_DOUBLE_EQ(dlg.getScale(), 0.2);
    EXPECT_EQ(dlg.leHeight->text(), "20");
    EXPECT_EQ(dlg.leDPI->text(), "254");
    // Zero, non-numeric and empty scales are refused: the scale stays 0.2, the message shows, and
    // the field is reset to "0.2".
    for (const char* bad : {"0", "abc", ""}) {
        dlg.leScale->setText(bad);
        dlg.changeScale();
        EXPECT_DOUBLE_EQ(dlg.getScale(), 0.2) << bad;
        EXPECT_FALSE(dlg.lMessage->isHidden()) << bad;
        EXPECT_EQ(dlg.leScale->text(), "0.2") << bad;
    }
    dlg.leDPI->setText("0");
    // A DPI of 0 is refused and leaves the scale at 0.2.
    dlg.changeDPI();
    EXPECT_DOUBLE_EQ(dlg.getScale(), 0.2);
    dlg.leAngle->setText("90");
    // An angle of 90 turns the u vector to half pi while keeping its length at the scale 0.2.
    dlg.updateImage();
    EXPECT_NEAR(image.getUVector().magnitude(), 0.2, 1e-12);
    EXPECT_NEAR(image.getUVector().angle(), DV_Math::HalfPi, 1e-9);
}

TEST_F(EntityDialogs, TextKeepsAnUnlistedFontAndStoresNewTextSettings) {
    // "nosuchfont" is absent from the font list, yet the dialog must show it and write it back
    // unchanged.
    DV_Text text(&graphic, DV_TextData(DV_Vector(0, 0), DV_Vector(0, 0), 2.5, 0.8, 2, 2, 0, "ABC",
                                       "nosuchfont", DV_Math::deg2rad(30.0), 0));
    {
        PW_DlgText dlg;
        dlg.setText(text, false);
        EXPECT_EQ(dlg.leHeight->text(), "2.5");
        EXPECT_EQ(dlg.leAngle->text(), "30");
        EXPECT_EQ(dlg.getAlignment(), 6);
        EXPECT_EQ(dlg.cbFont->currentText(), "nosuchfont");
        // The whole existing text starts out selected.
        EXPECT_EQ(dlg.teText->selectedText(), "ABC");
        dlg.updateText();
    }
    EXPECT_EQ(text.getStyle(), "nosuchfont");
    EXPECT_DOUBLE_EQ(text.getHeight(), 2.5);
    EXPECT_DOUBLE_EQ(text.getAngle(), DV_Math::deg2rad(30.0));

    // A default-built text with true as the second argument gets the defaults: pen widget hidden,
    // height "1.0", alignment 7.
    DV_Text fresh(&graphic, DV_TextData());
    {
        PW_DlgText dlg;
        dlg.setText(fresh, true);
        EXPECT_TRUE(dlg.wPen->isHidden());
        EXPECT_EQ(dlg.leHeight->text(), "1.0");
        EXPECT_EQ(dlg.getAlignment(), 7);
        dlg.leHeight->setText("letters");
        dlg.show();
        // A non-numeric height makes OK keep the dialog open.
        dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dlg.isVisible());
        dlg.leHeight->setText("3");
        // The stored text is "XY": the leading code "\A1;" is dropped when the dialog writes it
        // back.
        dlg.teText->setText("\\A1;XY");
        dlg.setAlignment(1);
        dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(dlg.result(), int(QDialog::Accepted));
        dlg.updateText();
    }
    EXPECT_EQ(fresh.getText(), "XY");
    EXPECT_EQ(fresh.getAlignment(), 1);
    // Accepting a new text stores its height and alignment, the latter under
    // "Draw/TextAlignmentT".
    EXPECT_EQ(dlgtest::storedSetting("Draw/TextHeight").toString(), "3");
    EXPECT_EQ(dlgtest::storedSetting("Draw/TextAlignmentT").toInt(), 1);
    {
        PW_DlgText dlg;
        dlg.setText(fresh, true);
        dlg.leHeight->setText("8");
        // Rejecting must not store the typed height of 8, so the value from the accepted dialog
        // stays.
        dlg.reject();
    }
    EXPECT_EQ(dlgtest::storedSetting("Draw/TextHeight").toString(), "3");
}

TEST_F(EntityDialogs, MTextShowsItsOwnTextPlainAndFilesAreUtf8) {
    DV_MText text(&graphic, DV_MTextData(2.0, 1.0, 0, 0, 0, 1, 1.0, "<b>5</b>", "standard"));
    PW_DlgMText dlg;
    dlg.setText(text, false);
    // Markup in an existing text is shown as plain characters, not rendered.
    EXPECT_EQ(dlg.teText->toPlainText(), "<b>5</b>");
    QTemporaryDir dir;
    const QString file = dir.filePath("t.txt");
    dlg.teText->setPlainText(QString::fromUtf8("30\u00b0C \u03c0"));
    // save writes UTF-8: each non-ASCII character becomes the two bytes checked below.
    dlg.save(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("30\xc2\xb0"
                                      "C \xcf\x80"));
    dlg.teText->clear();
    dlg.load(file);
    EXPECT_EQ(dlg.teText->toPlainText(), QString::fromUtf8("30\u00b0C \u03c0"));
    dlg.teText->setPlainText("<b>5</b>");
    // Writing back plain text containing markup keeps it verbatim, and the height stays 2.
    dlg.updateText();
    EXPECT_EQ(text.getText(), "<b>5</b>");
    EXPECT_DOUBLE_EQ(text.getHeight(), 2.0);
}

TEST_F(EntityDialogs, NewMTextThroughTheFactoryStoresItsSettingsOnlyWhenAccepted) {
    QWidget owner;
    PW_DialogFactory factory(&owner, nullptr);
    DV_MText text(&graphic, DV_MTextData());
    // For a new MText the pen widget and layer box are hidden; this pass types a height and
    // rejects.
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgMText*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->wPen->isHidden());
        EXPECT_TRUE(dlg->cbLayer->isHidden());
        dlg->leHeight->setText("9");
        dlg->reject();
    });
    // Rejecting returns false and stores no text height.
    EXPECT_FALSE(factory.requestMTextDialog(&text));
    EXPECT_FALSE(dlgtest::storedSetting("Draw/TextHeight").isValid());

    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgMText*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->leHeight->setText("4");
        dlg->leAngle->setText("90");
        dlg->setAlignment(5);
        dlg->teText->setPlainText("line one\nline two");
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    // Accepting applies the values to the entity, turning 90 degrees into half pi, and stores
    // height, alignment and text under the "Draw/" keys checked below.
    ASSERT_TRUE(factory.requestMTextDialog(&text));
    EXPECT_DOUBLE_EQ(text.getHeight(), 4.0);
    EXPECT_NEAR(text.getTransformAngle(), DV_Math::HalfPi, 1e-9);
    EXPECT_EQ(text.getAlignment(), 5);
    EXPECT_EQ(text.getText(), "line one\nline two");
    EXPECT_EQ(dlgtest::storedSetting("Draw/TextHeight").toString(), "4");
    EXPECT_EQ(dlgtest::storedSetting("Draw/TextAlignment").toInt(), 5);
    EXPECT_EQ(dlgtest::storedSetting("Draw/TextString").toString(), "line one\nline two");
}

TEST_F(EntityDialogs, UnicodePagesListTheirCharacters) {
    PW_DlgText dlg;
    DV_Text t(&graphic, DV_TextData());
    dlg.setText(t, true);
    dlg.teText->clear();
    const struct {
        const char* page;
        int entries;
        QString first;
    } cases[] = {{"[0370-03FF] Greek and Coptic", 144, "[0370] " + QString(QChar(0x0370))},
                 {"[10300-1032F] Old Italic", 48, "[10300] " + QString::fromUcs4(U"\U00010300", 1)}};
    for (const auto& c : cases) {
        const int i = dlg.cbUniPage->findText(c.page);
        ASSERT_GE(i, 0) << c.page;
        dlg.cbUniPage->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to fill the
        // character list.
        emit dlg.cbUniPage->activated(i);
        EXPECT_EQ(dlg.cbUniChar->count(), c.entries) << c.page;
        EXPECT_EQ(dlg.cbUniChar->itemText(0), c.first) << c.page;
    }
    // The current character is now the first Old Italic entry, which lies beyond 16 bits, so the
    // text must hold a surrogate pair that fromUcs4 matches.
    dlg.insertChar();
    EXPECT_EQ(dlg.teText->text(), QString::fromUcs4(U"\U00010300", 1));
    // The page box lists 108 pages in all.
    EXPECT_EQ(dlg.cbUniPage->count(), 108);
}

} // namespace
