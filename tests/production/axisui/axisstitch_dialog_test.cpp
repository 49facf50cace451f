// The axis-stitch dialog offscreen: the ".vxas" template read back by python's configparser and
// loaded into a fresh dialog, the size stitch cut along X, the run requests, the text stitch by
// letters and the image cut into strips.

#include "support/axisui_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <cstring>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "marking/control/dw_markinghost.h"
#include "production/axisui/axisstitchmarkconfig.h"

namespace {

// Each test gets its own temporary directory with the system initialized in it, and a saved
// drawing of two 100 mm lines along X, 5 mm apart, that the dialogs open by path.
class AxisStitchDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(axuitest::initSystem(dir));
        drawing = dir.path() + "/bar.vxq";
        // 0..100 along X: with 30 mm cells the last 10.2 mm join the third cell.
        ASSERT_TRUE(axuitest::saveDrawing(drawing, {{"a", DV_Vector(0, 0), DV_Vector(100, 0)},
                                                    {"b", DV_Vector(0, 5), DV_Vector(100, 5)}}));
    }
    QTemporaryDir dir;
    QString drawing;
};

// A full save and reload: each option set here is expected back under its key, read first by
// another INI reader and then by a fresh dialog.
TEST_F(AxisStitchDialog, TemplateKeysReadBackAndReload) {
    AxisStitchMarkConfig dlg;
    const auto& w = dlg.widgets();
    {
        // BoxCloser collects the texts of message boxes shown while it lives, so this scope checks
        // that opening the drawing raises none.
        axuitest::BoxCloser closer;
        ASSERT_TRUE(dlg.openDrawing(drawing));
        EXPECT_TRUE(closer.texts.isEmpty()) << closer.texts.join(";").toStdString();
    }
    w.dsb_stitchvalue->setValue(30);
    ASSERT_EQ(dlg.stitchCells().size(), 3u);
    w.cb_marktype->setCurrentIndex(1);
    w.sb_marktimes->setValue(3);
    w.dsb_verticaloffset->setValue(0.5);
    w.cb_roll->setChecked(true);
    w.sb_roll->setValue(40);
    w.dsb_axisoffset->setValue(2.25);
    // Checking "before mark" is saved as aftermark 0, and the go-to-position choice as zerotype 1
    // with its position in zeroposition.
    w.cb_beforemark->setChecked(true);
    w.cb_goposition->setChecked(true);
    w.dsb_position->setValue(12.5);
    const QString file = dir.path() + "/stitch.vxas";
    w.le_templateconfigfile->setText(file);
    {
        axuitest::BoxCloser closer;
        // The save slot is called directly; it writes to the path in the template line edit and
        // reports success in a Notice box.
        dlg.on_pb_savetemplatefile_clicked();
        EXPECT_EQ(closer.texts, QStringList{"Notice|Successfully saved the template file"});
    }
    // Saving also records the template path in the system's laser parameters, under the
    // axisstitchmark group.
    EXPECT_EQ(DV_System::instance()->getLaserParam("axisstitchmark", "path", ""), file);
    // Python's configparser reads the file as UTF-8, so the file must be valid for a second INI
    // reader; absent keys come back as "<missing>".
    const QStringList values = axuitest::pythonIniValues(
        file, "utf-8",
        {"General/curAxis", "path/vxq", "General/axistype", "General/marktype", "General/marktimes",
         "General/voffset", "General/sb_roll", "General/cb_roll", "General/axisoffset", "General/stitchtype",
         "General/stitchvalue", "General/aftermark", "General/zerotype", "General/zeroposition"});
    // The values follow the key list in order; axistype and stitchtype stay 0 because neither
    // option was touched.
    EXPECT_EQ(values, (QStringList{"<missing>", drawing, "0", "1", "3", "0.5", "40", "true", "2.25", "0", "30",
                                   "0", "1", "12.5"}))
        << "no board of the 884 family: no curAxis";

    // A fresh dialog takes everything from the file alone, including the drawing path, which it
    // reopens to rebuild the same three cells.
    AxisStitchMarkConfig again;
    // This closer lives to the end of the test, so the notice box of the second save below is
    // closed as well.
    axuitest::BoxCloser closer;
    ASSERT_TRUE(again.loadTemplate(file));
    const auto& v = again.widgets();
    EXPECT_EQ(v.cb_marktype->currentIndex(), 1);
    EXPECT_EQ(v.sb_marktimes->value(), 3);
    EXPECT_DOUBLE_EQ(v.dsb_verticaloffset->value(), 0.5);
    EXPECT_TRUE(v.cb_roll->isChecked());
    EXPECT_TRUE(v.cb_beforemark->isChecked());
    EXPECT_TRUE(v.cb_goposition->isChecked());
    EXPECT_DOUBLE_EQ(v.dsb_position->value(), 12.5);
    EXPECT_EQ(v.le_cadfile->text(), drawing);
    EXPECT_EQ(again.stitchCells().size(), 3u);

    // The return choice without a position leaves the key out; missing keys take their minimum.
    v.cb_setcurzero->setChecked(true);
    again.on_pb_savetemplatefile_clicked();
    EXPECT_EQ(axuitest::pythonIniValues(file, "utf-8", {"General/zerotype", "General/zeroposition"}),
              (QStringList{"2", "<missing>"}));
    {
        // QSettings writes its changes back when it is destroyed, so this block must close before
        // the third dialog reads the file; in INI format top-level keys live in the General
        // section, which is why the bare names remove General/marktimes and General/stitchvalue.
        QSettings s(file, QSettings::IniFormat);
        s.remove("marktimes");
        s.remove("stitchvalue");
    }
    AxisStitchMarkConfig third;
    ASSERT_TRUE(third.loadTemplate(file));
    EXPECT_EQ(third.widgets().sb_marktimes->value(), 1);
    EXPECT_DOUBLE_EQ(third.widgets().dsb_stitchvalue->value(), 0.1);
}

// A 30 mm size stitch with a 1 mm axis offset, followed by the run requests and the dialog's
// reaction to each of them.
TEST_F(AxisStitchDialog, SizeStitchCellsAndRequests) {
    AxisStitchMarkConfig dlg;
    const auto& w = dlg.widgets();
    w.dsb_axisoffset->setValue(1);
    w.dsb_stitchvalue->setValue(30);
    axuitest::BoxCloser closer;
    ASSERT_TRUE(dlg.openDrawing(drawing));
    const auto& cells = dlg.stitchCells();
    ASSERT_EQ(cells.size(), 3u);
    // Cells cut at -0.1, 29.9 and 59.9 (to 100.1); positions from the drawing's left edge less the axis offset.
    const double expect[3] = {14.9 + 1.0, 44.9 + 1.0, 80.0 + 1.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cells[std::size_t(i)].position.x, expect[i], 1e-6) << i;
        // Each cell has a batch entity; the index past the last cell gives null.
        EXPECT_NE(dlg.batchEntity(i), nullptr) << i;
    }
    EXPECT_EQ(dlg.batchEntity(3), nullptr);

    struct Req {
        int type;
        bool changed;
    };
    std::vector<Req> seen;
    // Only the request type and the changed flag are recorded; the path and the image flag are
    // ignored.
    QObject::connect(&dlg, &AxisStitchMarkConfig::axisStitchMark,
                     [&](const QString&, int type, bool changed, bool) { seen.push_back({type, changed}); });
    // The red-light position button asks for type 0 and disables the options group.
    w.pb_redlight_position->click();
    EXPECT_FALSE(w.groupBox_2->isEnabled()) << "a run request locks the options";
    // While running, the mark button sends nothing; once running is cleared, it sends type 2 with
    // changed set.
    dlg.setRunning(true);
    w.pb_mark->click();
    dlg.setRunning(false);
    w.pb_mark->click();
    ASSERT_EQ(seen.size(), 2u) << "no mark while a run goes on";
    EXPECT_EQ(seen[0].type, 0);
    EXPECT_EQ(seen[1].type, 2);
    EXPECT_TRUE(seen[1].changed);
    // Ending the run counts one mark in le_markcurrent, clears the changed state and enables the
    // options again.
    dlg.slotStopMarkProcess();
    EXPECT_EQ(w.le_markcurrent->text(), "1");
    EXPECT_FALSE(dlg.isChanged());
    EXPECT_TRUE(w.groupBox_2->isEnabled());

    // A new template clears the drawing path, the cells and the mark counter.
    dlg.on_pb_newtemplatefile_clicked();
    EXPECT_TRUE(w.le_cadfile->text().isEmpty());
    EXPECT_TRUE(dlg.stitchCells().empty());
    EXPECT_EQ(w.le_markcurrent->text(), "0");
}

} // namespace

// ---- text stitch and image strips, on a drawing the canvas already shows

namespace {

// Two letters of one stroke each: A 6 wide, B 4 wide, 9 high.
const char kStitchFont[] = "# Name: StitchBlocks\n"
                           "[0041] A\nL 0,0,6,9\n\n"
                           "[0042] B\nL 0,0,4,9\n";

// Hands the dialog the in-memory graphic as the current document and reports every open as
// successful without loading anything, so the dialog measures what the canvas holds rather than
// the file.
class StitchCanvasHost : public DW_MarkingHost {
public:
    DV_EntityContainer* currentDocument() override { return doc; }
    bool openDocumentFile(const QString&) override { return true; }
    // Points at the fixture's graphic; it is set in SetUp before the host is installed.
    DV_Graphic* doc = nullptr;
};

class AxisStitchShown : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(axuitest::initSystem(dir));
        fontPath = dir.path() + "/StitchBlocks.cxf";
        QFile font(fontPath);
        ASSERT_TRUE(font.open(QIODevice::WriteOnly));
        font.write(kStitchFont);
        font.close();
        // The font is written to disk and registered under its path, which addText passes to each
        // text so the letters take its one-stroke shapes.
        DV_FontList::instance()->addFont(new DV_Font(fontPath, true));
        path = dir.path() + "/shown.vxq";
        QFile placeholder(path); // only its existence is asked: the canvas holds the drawing
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
        doc.setFilename(path);
        host.doc = &doc;
        // The previously installed host is kept and put back in TearDown, so later tests see it
        // again.
        previous = DW_MarkingHost::installed();
        DW_MarkingHost::install(&host);
    }
    void TearDown() override { DW_MarkingHost::install(previous); }

    // direction goes straight into the text data; the cases use 0 for horizontal text and 1 for
    // vertical text.
    DV_MText* addText(const QString& text, int direction) {
        auto* t = new DV_MText(&doc, DV_MTextData(9, 1, 0, 0, direction, 1, 1, text, fontPath));
        t->update();
        doc.addEntity(t);
        return t;
    }
    // Box texts shown while the drawing is opened.
    QStringList open(AxisStitchMarkConfig& dlg) {
        axuitest::BoxCloser closer;
        EXPECT_TRUE(dlg.openDrawing(path));
        return closer.texts;
    }

    // Batch i is letter i (along Y from the top): its cell reaches 10 % into the gap after it and
    // 9 % into the gap before it, and the split's own 0.1 mm margin widens the outer ends.
    static void expectLetterCells(const AxisStitchMarkConfig& dlg, DV_MText* text, bool alongY, std::size_t count) {
        // Measures each letter's extent along the stitch axis and checks each cell's centre
        // against that extent widened into the neighbouring gaps.
        const auto& cells = dlg.stitchCells();
        std::vector<std::pair<double, double>> letters;
        // The filled-text test hides its text; the flag is cleared while measuring and put back
        // afterwards, so the caller's state is unchanged.
        const bool undone = text->getFlag(DV2::FlagUndone);
        text->setUndoState(false);
        text->computeBoundsDeep();
        // The text holds lines and each line holds letters, so the nested loop yields one extent
        // per letter, in order.
        for (DV_Entity* line : *text)
            for (DV_Entity* l : *static_cast<DV_EntityContainer*>(line)) {
                l->computeBounds();
                letters.emplace_back(alongY ? l->getMin().y : l->getMin().x, alongY ? l->getMax().y : l->getMax().x);
            }
        // Cell positions are relative to the text's lower or left edge, so this origin is
        // subtracted from each expected centre.
        const double origin = alongY ? text->getMin().y : text->getMin().x;
        text->setUndoState(undone);
        ASSERT_EQ(letters.size(), count);
        ASSERT_EQ(cells.size(), count) << "gap cells are dropped";
        // With a 2 mm gap between two letters along X, the earlier letter's cell ends 0.2 mm into
        // the gap and the later one's starts 0.18 mm into it.
        for (std::size_t i = 0; i < count; ++i) {
            double lo = letters[i].first, hi = letters[i].second;
            const bool first = i == 0, last = i + 1 == count;
            if (!alongY) {
                lo -= first ? 0.1 : 0.09 * (letters[i].first - letters[i - 1].second);
                hi += last ? 0.1 : 0.1 * (letters[i + 1].first - letters[i].second);
            } else {
                hi += first ? 0.1 : 0.09 * (letters[i - 1].first - letters[i].second);
                lo -= last ? 0.1 : 0.1 * (letters[i].first - letters[i + 1].second);
            }
            const double position = alongY ? cells[i].position.y : cells[i].position.x;
            EXPECT_NEAR(position, (lo + hi) / 2 - origin, 1e-6) << i;
            EXPECT_NE(dlg.batchEntity(int(i)), nullptr) << i;
        }
    }

    QTemporaryDir dir;
    QString fontPath;
    QString path;
    DV_Graphic doc;
    StitchCanvasHost host;
    DW_MarkingHost* previous = nullptr;
};

// One text case; the cut runs along Y when axisType is 1.
struct TextStitchCase {
    const char* name;
    const char* text;
    int direction;
    int axisType;
    std::size_t plainCells; // 0: cut by letters; else this many 3 mm cells and the direction notice
};

class AxisStitchTextCut : public AxisStitchShown, public ::testing::WithParamInterface<TextStitchCase> {};

// Letters cut along their writing direction give one batch each, the gap cells holding nothing;
// each letter's cell reaches 10 % into the gap after it and 9 % into the gap before it.
TEST_P(AxisStitchTextCut, BatchesFollowTheLetters) {
    const TextStitchCase& c = GetParam();
    DV_MText* text = addText(c.text, c.direction);
    AxisStitchMarkConfig dlg;
    // Axis type 0 cuts along X and axis type 1 along Y.
    dlg.widgets().cb_axistype->setCurrentIndex(c.axisType);
    dlg.widgets().cb_textstitch->setChecked(true);
    const QStringList boxes = open(dlg);
    const auto& cells = dlg.stitchCells();
    const bool alongY = c.axisType == 1;
    // When the writing direction does not match the axis, the dialog shows the direction error and
    // falls back to plain 3 mm cells.
    if (c.plainCells > 0) {
        EXPECT_EQ(boxes, QStringList{"Error|Please set the axis direction correctly!"});
        ASSERT_EQ(cells.size(), c.plainCells);
        // From the box's left edge less the split's 0.1 mm margin; the last cell takes a short rest.
        EXPECT_NEAR(cells[0].position.x, 1.4, 1e-6);
        // For the 6 mm text, the second of two cells spans 2.9 to 6.1 with centre 4.5, which is
        // 3.1 from the first centre at 1.4; for 11 mm and four cells, the second spans 2.9 to 5.9
        // with centre 4.4, which is 3.0 from the first.
        EXPECT_NEAR(cells[1].position.x - cells[0].position.x, c.plainCells > 2 ? 3.0 : 3.1, 1e-6);
        return;
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
    expectLetterCells(dlg, text, alongY, std::strlen(c.text));
}

// The name lambda gives each case its readable test name.
INSTANTIATE_TEST_SUITE_P(Texts, AxisStitchTextCut,
                         // The plain cuts: 6 mm wide (cut at -0.1 and 2.9, the rest joins), 11 mm wide.
                         ::testing::Values(TextStitchCase{"HorizontalAlongX", "ABA", 0, 0, 0},
                                           TextStitchCase{"VerticalAlongY", "ABA", 1, 1, 0},
                                           TextStitchCase{"VerticalAlongX", "ABA", 1, 0, 2},
                                           TextStitchCase{"TwoLines", "AB\nA", 0, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hatch fills the text and the text itself is hidden: the dialog still cuts by the hidden text's
// letters and leaves the text hidden.
TEST_F(AxisStitchShown, FilledTextIsMeasuredByItsHiddenText) {
    DV_MText* text = addText("ABA", 0);
    auto* fill = new DV_Hatch(&doc, std::vector<DV_HatchData>{});
    fill->setOriginalEntities({text});
    fill->initContour(-1); // the fill marks copies of the letters
    doc.addEntity(fill);
    // Hiding the text leaves only the fill visible, the case the dialog has to see through.
    text->setUndoState(true);
    AxisStitchMarkConfig dlg;
    dlg.widgets().cb_textstitch->setChecked(true);
    const QStringList boxes = open(dlg);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
    EXPECT_TRUE(text->isUndone()) << "hidden again after the measure";
    expectLetterCells(dlg, text, false, 3);
}

// With the letters overlapping there is no gap to cut in, so the dialog refuses with the
// minimum-step error and builds no cells.
TEST_F(AxisStitchShown, OverlappingLettersAreRefusedWithTheReason) {
    DV_MText* text = addText("ABA", 0);
    text->setLetterSpacing(-6.0); // each letter reaches into the next
    text->update();
    AxisStitchMarkConfig dlg;
    dlg.widgets().cb_textstitch->setChecked(true);
    const QStringList boxes = open(dlg);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Error|Every step must be at least 0.01 mm (0.1 degree for angles).");
    EXPECT_TRUE(dlg.stitchCells().empty());
}

class AxisStitchImage : public AxisStitchShown {
protected:
    // A black picture of 0.1 mm pixels with a white column at the right edge of every 100.
    DV_Image* addImage(int width, int height) {
        // At 0.1 mm a pixel, 400 pixels make 40 mm; the white columns sit at x = 99, 199, 299 and
        // 399.
        QImage picture(width, height, QImage::Format_Grayscale8);
        picture.fill(0);
        for (int x = 99; x < width; x += 100)
            for (int y = 0; y < height; ++y)
                picture.setPixel(x, y, qRgb(255, 255, 255));
        imageFile = dir.path() + "/strips.png";
        EXPECT_TRUE(picture.save(imageFile));
        DV_ImageData d;
        d.file = imageFile;
        d.uVector = DV_Vector(0.1, 0);
        d.vVector = DV_Vector(0, 0.1);
        // size is given in pixels, while uVector and vVector make each pixel 0.1 mm along X and
        // along Y.
        d.size = DV_Vector(width, height);
        auto* image = new DV_Image(&doc, d);
        image->setSourceImage(new QImage(picture));
        doc.addEntity(image);
        return image;
    }
    QString imageFile;
};

// A 10 mm size on the 40 mm picture cuts at -0.1, 9.9, 19.9 and 29.9, and the last 0.2 mm joins
// the fourth cell, giving four strips of 100 columns.
TEST_F(AxisStitchImage, SizeStitchMarksOneStripPerBatch) {
    addImage(400, 50);
    AxisStitchMarkConfig dlg;
    dlg.widgets().dsb_stitchvalue->setValue(10);
    const QStringList boxes = open(dlg);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
    ASSERT_EQ(dlg.stitchCells().size(), 4u);
    EXPECT_TRUE(dlg.hasImage());
    int columns = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg.batchEntity(i), nullptr) << "the strips are what is marked";
        DV_Image* strip = dlg.batchImage(i);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getWidth(), 100);
        EXPECT_EQ(strip->getHeight(), 50);
        columns += strip->getWidth();
        const QImage pixels = strip->sourceImage();
        ASSERT_EQ(pixels.width(), 100);
        // Column 0 being black and column 99 white shows that each strip starts just after a white
        // column and ends on one.
        EXPECT_LT(qGray(pixels.pixel(0, 10)), 64);
        EXPECT_GT(qGray(pixels.pixel(99, 10)), 192) << "each strip keeps its last column";
    }
    // The widths add up to 400, so no column is lost or repeated between strips.
    EXPECT_EQ(columns, 400);
}

// The picture is 5 mm high, so a 5 mm size along Y cuts at -0.1 and 4.9 and the 0.2 mm rest joins
// that cell: one cell holding the whole picture.
TEST_F(AxisStitchImage, OneStripAlongYTakesThePicture) {
    addImage(400, 50);
    AxisStitchMarkConfig dlg;
    dlg.widgets().cb_axistype->setCurrentIndex(1);
    dlg.widgets().dsb_stitchvalue->setValue(5);
    open(dlg);
    ASSERT_EQ(dlg.stitchCells().size(), 1u);
    ASSERT_NE(dlg.batchImage(0), nullptr);
    EXPECT_EQ(dlg.batchImage(0)->getWidth(), 400);
    EXPECT_EQ(dlg.batchImage(0)->getHeight(), 50);
}

// With the picture file removed, opening reports an error, yet the cells are still built; only the
// strips are missing.
TEST_F(AxisStitchImage, UnreadablePictureGivesNoStrips) {
    addImage(400, 50);
    AxisStitchMarkConfig dlg;
    dlg.widgets().dsb_stitchvalue->setValue(10);
    ASSERT_TRUE(QFile::remove(imageFile));
    const QStringList boxes = open(dlg);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error|")) << boxes[0].toStdString();
    EXPECT_FALSE(dlg.stitchCells().empty());
    EXPECT_EQ(dlg.batchImage(0), nullptr);
}

// Text stitch on a picture is refused with the stitch-type error, and afterwards neither the mark
// button nor the red-light button sends a request.
TEST_F(AxisStitchImage, TextStitchRefusesAnImage) {
    addImage(400, 50);
    AxisStitchMarkConfig dlg;
    dlg.widgets().cb_textstitch->setChecked(true);
    EXPECT_EQ(open(dlg), QStringList{"Error|Please set the stitching type correctly!"});
    int requests = 0;
    QObject::connect(&dlg, &AxisStitchMarkConfig::axisStitchMark, [&](const QString&, int, bool, bool) { ++requests; });
    dlg.widgets().pb_mark->click();
    dlg.widgets().pb_redlight->click();
    EXPECT_EQ(requests, 0);
}

} // namespace

namespace {

// Entity stitch marks a lone picture whole; once a line is added beside it, the dialog refuses
// with the single-image error and gives no strip.
TEST_F(AxisStitchImage, EntityStitchMarksALonePictureWhole) {
    addImage(400, 50);
    AxisStitchMarkConfig dlg;
    dlg.widgets().cb_entitystitch->setChecked(true);
    EXPECT_TRUE(open(dlg).isEmpty());
    ASSERT_NE(dlg.batchImage(0), nullptr);
    EXPECT_EQ(dlg.batchImage(0)->getWidth(), 400);

    doc.addEntity(new DV_Line(&doc, DV_LineData(DV_Vector(0, 10), DV_Vector(40, 10))));
    AxisStitchMarkConfig mixed;
    mixed.widgets().cb_entitystitch->setChecked(true);
    EXPECT_EQ(open(mixed), QStringList{"Error|Can only handle a single image object!"});
    EXPECT_EQ(mixed.batchImage(0), nullptr);
}

} // namespace
