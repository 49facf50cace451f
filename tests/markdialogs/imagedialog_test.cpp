// The image settings dialog: the record it edits, the keys of group "image", the resolution
// edits, the grey-to-power table of group "imageColorPower" and the preprocessing tools.

#include <gtest/gtest.h>

#include <QtWidgets>

#include <functional>

#include <qcustomplot.h>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "markdialogs_machine.h"
#include "marking/dialogs/pw_dlgimageconfig.h"

namespace {

// Each test builds its own machine and then a dialog. Every modal dialog the code under test would
// execute goes through answer() instead, so the tests never wait for a user.
class ImageDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this, so it must not outlive the fixture. TearDown clears it before
        // the members are destroyed.
        NQ_DialogRunner::setRunner([this](QDialog* d) { return answer(d); });
    }
    void TearDown() override { NQ_DialogRunner::setRunner(nullptr); }

    // A picture file: grey by pixel (x, y), at the given resolution.
    QString picture(const QString& name, int w, int h, const std::function<int(int, int)>& grey,
                    int dotsPerMetre = 3780) {
        // Format_Grayscale8 holds one byte per pixel, so scanLine(y)[x] is exactly the grey of (x,
        // y). Writing row by row through scanLine skips the padding that narrow rows carry in
        // memory.
        QImage img(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.scanLine(y)[x] = uchar(grey(x, y));
        // The default 3780 dots per metre is about 96 dpi (3780 × 0.0254 ≈ 96.01). The import test
        // instead uses 11811, which gives a pitch of 1000 / 11811 ≈ 0.0847 mm.
        img.setDotsPerMeterX(dotsPerMetre);
        img.setDotsPerMeterY(dotsPerMetre);
        // The picture goes into the machine's temporary folder, so it lives only as long as the
        // fixture. The file suffix picks the format for save().
        const QString path = machine.folder() + "/" + name;
        img.save(path);
        return path;
    }
    // The pitch is 0.1 mm on both axes and both sizes equal the pixel count, so the record starts
    // unscaled. That pitch is why the split labels show "0.1mm" after loading.
    DV_ImageData record(const QString& file, int w, int h) {
        DV_ImageData d;
        d.file = file;
        d.uVector = DV_Vector(0.1, 0.0);
        d.vVector = DV_Vector(0.0, 0.1);
        d.size = DV_Vector(w, h);
        d.nativeSize = DV_Vector(w, h);
        return d;
    }
    // Message boxes are recorded by text and answered with replaceAnswer. File dialogs are
    // counted, then refused when chosenFile is empty or accepted with that file preselected. Every
    // other dialog is refused.
    int answer(QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            boxes << box->text();
            return replaceAnswer;
        }
        if (auto* files = qobject_cast<QFileDialog*>(d)) {
            fileDialogs++;
            if (chosenFile.isEmpty())
                return QDialog::Rejected;
            files->selectFile(chosenFile);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
    QString power(const QString& grey) const { return machine.stored("imageColorPower", grey); }
    // The table has ten rows (0 to 9) and two columns: grey in column 0, power in column 1.
    void setCell(int row, int column, const QString& text) { dlg.tw_map->item(row, column)->setText(text); }
    void apply() { dlg.buttonBox->button(QDialogButtonBox::Apply)->click(); }

    // Members are built in declaration order, so the dialog's constructor already sees this test's
    // ini. That constructor reads the power table and writes its defaults there.
    MarkDialogMachine machine;
    PW_DlgImageConfig dlg;
    // The text of each message box shown, in order.
    QStringList boxes;
    // No by default, so a question about replacing a file is refused unless a test says otherwise.
    int replaceAnswer = QMessageBox::No;
    QString chosenFile;
    int fileDialogs = 0;
};

// Only the grey of each point, in order, so whole tables compare against a QList literal.
QList<int> greysOf(const QVector<PowerMapPoint>& points) {
    QList<int> out;
    for (const PowerMapPoint& p : points)
        out << p.grey;
    return out;
}

} // namespace

// After loading, the first half checks the form against the record. The second half shows that
// image/bililocked is read when setData runs, which is why a second dialog is built once the key
// is set.
TEST_F(ImageDialog, LoadsTheRecordAndTheLock) {
    DV_ImageData d = record(picture("a.png", 40, 30, [](int, int) { return 100; }), 40, 30);
    d.markMethod = 1;
    d.hatchMethod = 3;
    d.thrshould = 99.7;
    dlg.setData(&d);
    EXPECT_EQ(dlg.windowTitle(), "Image Setting");
    EXPECT_EQ(dlg.tw_set->currentIndex(), 1);
    EXPECT_FALSE(dlg.cb_lock->isChecked()) << "a missing key unchecks the form's default";
    EXPECT_EQ(dlg.sb_res_curx->value(), 40);
    EXPECT_EQ(dlg.sb_res_orgy->value(), 30);
    EXPECT_EQ(dlg.lb_splitx->text(), "0.1mm");
    // A threshold of 99.7 shows as 99, so the value is cut, not rounded.
    EXPECT_EQ(dlg.sb_thd->value(), 99);
    EXPECT_EQ(dlg.cb_method_hatch->currentIndex(), 3) << "shown, though it cannot be chosen";
    auto* model = qobject_cast<QStandardItemModel*>(dlg.cb_method_hatch->model());
    ASSERT_TRUE(model);
    // Hatch item 3 has no flags and cannot be picked, yet setData still selects it.
    EXPECT_EQ(model->item(3)->flags(), Qt::ItemFlags());
    EXPECT_TRUE(dlg.cb_method_hatch->isEnabled());
    EXPECT_FALSE(dlg.gb_power->isEnabled());
    ASSERT_FALSE(dlg.workingImage()->isNull());
    EXPECT_EQ(dlg.workingImage()->format(), QImage::Format_Grayscale8);

    DV_System::instance()->setLaserParam("image", "bililocked", "1");
    PW_DlgImageConfig locked;
    DV_ImageData e = record(d.file, 40, 30);
    locked.setData(&e);
    EXPECT_TRUE(locked.cb_lock->isChecked());
    EXPECT_FALSE(locked.cb_method_hatch->isEnabled()) << "single points mark with the power table";
    EXPECT_TRUE(locked.gb_power->isEnabled());
}

// Apply copies the form into the record and writes exactly nine keys to group "image". Cancel then
// returns the record to the last applied state, undoing edits made since.
TEST_F(ImageDialog, ApplyWritesTheRecordAndTheNineKeysAndCancelReturnsThere) {
    DV_ImageData d = record(picture("a.png", 20, 20, [](int, int) { return 50; }), 20, 20);
    dlg.setData(&d);
    dlg.checkBox_mirrorx->setChecked(true);
    dlg.sb_min->setValue(12);
    dlg.cb_method_mark->setCurrentIndex(2);
    dlg.cb_method_hatch->setCurrentIndex(1);
    dlg.sb_angle->setValue(33.25);
    dlg.sb_thd->setValue(140);
    dlg.cb_lock->setChecked(true);
    int fresh = 0;
    QObject::connect(&dlg, &PW_DlgImageConfig::freshWindow, [&fresh] { ++fresh; });
    apply();
    EXPECT_TRUE(d.isMirrorX);
    EXPECT_EQ(d.minMarkGreyValue, 12);
    EXPECT_EQ(d.markMethod, 2);
    EXPECT_DOUBLE_EQ(d.thrshould, 140);
    EXPECT_GE(fresh, 1);
    const struct {
        const char* key;
        const char* value;
    } keys[] = {{"bililocked", "1"},  {"isReverse", "0"},         {"isMirrorX", "1"},
                {"isMirrorY", "0"},   {"minMarkGreyValue", "12"}, {"markMethod", "2"},
                {"hatchMethod", "1"}, {"angle", "33.25"},         {"thrshould", "140"}};
    for (const auto& k : keys)
        EXPECT_EQ(machine.stored("image", k.key), k.value) << k.key;
    // Nine and no more: no other key is written to the group.
    EXPECT_EQ(machine.storedKeys("image").size(), 9);

    dlg.checkBox_mirrory->setChecked(true);
    dlg.sb_res_curx->setValue(10);
    // setValue alone emits valueChanged but not editingFinished. Calling the signal by name
    // triggers the width handler, which writes the record at once.
    QMetaObject::invokeMethod(dlg.sb_res_curx, "editingFinished");
    EXPECT_DOUBLE_EQ(d.size.x, 10);
    // Cancel also undoes the width already written to the record, and the mirror-Y box checked
    // after Apply.
    dlg.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_DOUBLE_EQ(d.size.x, 20) << "back to the applied state";
    EXPECT_TRUE(d.isMirrorX);
    EXPECT_FALSE(d.isMirrorY);
}

// At 0.1 mm, 512 pixels are 51.2 mm wide. A width of 256 keeps the 51.2 mm, so the pitch becomes
// 51.2 / 256 = 0.2 mm. With the lock on, the height follows: 300 × 256 / 512 = 150.
TEST_F(ImageDialog, WidthEditKeepsThePhysicalWidthAndScalesTheWorkingImage) {
    DV_ImageData d = record(picture("a.png", 512, 300, [](int x, int) { return x % 256; }), 512, 300);
    // The lock is read by setData, so it must be stored before it.
    DV_System::instance()->setLaserParam("image", "bililocked", "1");
    dlg.setData(&d);
    dlg.sb_res_curx->setValue(256);
    QMetaObject::invokeMethod(dlg.sb_res_curx, "editingFinished");
    EXPECT_DOUBLE_EQ(d.size.y, 150);
    EXPECT_EQ(dlg.sb_res_cury->value(), 150);
    EXPECT_DOUBLE_EQ(d.uVector.x, 0.2);
    EXPECT_DOUBLE_EQ(d.vVector.y, 0.2);
    EXPECT_EQ(dlg.lb_splity->text(), "0.2mm");
    EXPECT_EQ(dlg.workingImage()->size(), QSize(256, 150));

    // Under the lock, doubling the height from 150 to 300 doubles the width back to 512, while
    // both pitches stay at 0.2 mm.
    dlg.sb_res_cury->setValue(300);
    QMetaObject::invokeMethod(dlg.sb_res_cury, "editingFinished");
    EXPECT_DOUBLE_EQ(d.size.x, 512);
    EXPECT_EQ(dlg.lb_splitx->text(), "0.2mm") << "the height edit leaves the pitches";
    EXPECT_DOUBLE_EQ(d.uVector.x, 0.2);
}

// The record is turned by a right angle, with u along +y and v along −x. Importing a 64 × 48
// picture at 11811 dots per metre sets the pitch to 1000 / 11811 mm but keeps each vector's
// direction.
TEST_F(ImageDialog, ImportTakesThePicturesResolutionAlongTheImagesOwnAxes) {
    DV_ImageData d = record(picture("a.png", 10, 10, [](int, int) { return 0; }), 10, 10);
    d.uVector = DV_Vector(0.0, 0.2); // an image turned by a right angle
    d.vVector = DV_Vector(-0.2, 0.0);
    dlg.setData(&d);
    chosenFile = picture(
        "dpi.png", 64, 48, [](int, int) { return 200; }, 11811);
    // The button opens exactly one file dialog through the hook, which accepts chosenFile. The
    // folder of that file is then stored as the user setting Paths/OpenImage.
    dlg.toolButton_filepath->click();
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_EQ(d.file, chosenFile);
    EXPECT_DOUBLE_EQ(d.size.x, 64);
    EXPECT_DOUBLE_EQ(d.nativeSize.y, 48);
    EXPECT_NEAR(d.uVector.magnitude(), 1000.0 / 11811, 1e-12);
    EXPECT_NEAR(d.uVector.x, 0.0, 1e-12) << "the direction stays";
    EXPECT_NEAR(d.vVector.x, -1000.0 / 11811, 1e-12);
    EXPECT_EQ(dlg.le_file->text(), chosenFile);
    EXPECT_EQ(MarkDialogMachine::userSetting("Paths/OpenImage").toString(), machine.folder());
}

// Tab 0 lends the working image to the record as its preview and computes statistics; for a
// uniform picture of 100 the mean is 100. Tab 1 takes the preview away again, and each of the two
// switches emits freshWindow once.
TEST_F(ImageDialog, TabChangeSwitchesThePreview) {
    DV_ImageData d = record(picture("a.png", 8, 8, [](int, int) { return 100; }), 8, 8);
    dlg.setData(&d);
    int fresh = 0;
    QObject::connect(&dlg, &PW_DlgImageConfig::freshWindow, [&fresh] { ++fresh; });
    dlg.tw_set->setCurrentIndex(0);
    EXPECT_EQ(d.externalImage, dlg.workingImage());
    EXPECT_EQ(dlg.mean(), 100);
    dlg.tw_set->setCurrentIndex(1);
    EXPECT_EQ(d.externalImage, nullptr);
    EXPECT_EQ(fresh, 2);
}

// ---- grey-to-power table ----

TEST_F(ImageDialog, PowerTableStartsFromTheDefaultLine) {
    // Without any record, the constructor builds the default line. Its greys step by 255 / 9 = 28
    // (integer division), and the last point is forced to 255. Powers show cut to whole numbers
    // (33 in row 3), and only end cells can be edited. It also writes ten keys to the ini, among
    // them 195 = 78.
    EXPECT_EQ(greysOf(dlg.powerPoints()), (QList<int>{0, 28, 56, 84, 112, 140, 168, 196, 224, 255}));
    EXPECT_DOUBLE_EQ(dlg.powerPoints()[5].power, 56);
    EXPECT_EQ(dlg.tw_map->item(3, 1)->text(), "33");
    EXPECT_FALSE(dlg.tw_map->item(3, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(dlg.tw_map->item(9, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(machine.storedKeys("imageColorPower").size(), 10) << "the load wrote the defaults";
    EXPECT_EQ(power("195"), "78");
    EXPECT_EQ(dlg.widget->graphCount(), 2);
    EXPECT_EQ(dlg.widget->graph(1)->dataCount(), 10);
}

// The end edits set the start power to 10.7 and the end grey to 200. Apply spreads the greys with
// step 200 / 9 = 22, so the ninth point is 198, and the last is forced to 200. The whole old table
// is replaced, so grey 230 now maps to power 0.
TEST_F(ImageDialog, CommittedEndPointsReachTheFileAndTheSystemTable) {
    setCell(0, 1, "10.7");
    setCell(9, 0, "200");
    apply();
    EXPECT_EQ(greysOf(dlg.powerPoints()), (QList<int>{0, 22, 44, 66, 88, 110, 132, 154, 176, 200}));
    EXPECT_EQ(power("0"), "10") << "end powers are cut to whole percent";
    EXPECT_EQ(power("200"), "100");
    EXPECT_EQ(power("255"), "<none>");
    // The system interpolates with slopes rounded to two decimals.
    EXPECT_NEAR(DV_System::instance()->imageColorPowerTable(200), 100.0, 0.1);
    EXPECT_DOUBLE_EQ(DV_System::instance()->imageColorPowerTable(0), 10.0);
    EXPECT_DOUBLE_EQ(DV_System::instance()->imageColorPowerTable(230), 0.0)
        << "no level of the old table survives";
}

// Falling greys are spread the same way: the step is (100 − 200) / 9 = −11, so point 1 is 200 − 11
// = 189.
TEST_F(ImageDialog, FallingGreysAreAccepted) {
    setCell(0, 0, "200");
    setCell(9, 0, "100");
    apply();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(dlg.powerPoints()[1].grey, 189);
    EXPECT_EQ(dlg.powerPoints()[9].grey, 100);
}

// One cell edit that the dialog must refuse on Apply.
struct BadEnds {
    const char* name;
    int row;
    int column;
    const char* text;
};

class ImageDialogBadEnds : public ImageDialog, public ::testing::WithParamInterface<BadEnds> {};

// Each refused edit shows exactly one message box with the range text. The table reverts to the
// default line and the ini keeps its ten keys, including power 100 at grey 255.
TEST_P(ImageDialogBadEnds, AreRefusedAndThePreviousLineIsWrittenAgain) {
    const BadEnds& c = GetParam();
    setCell(c.row, c.column, c.text);
    apply();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QString::fromUtf8("灰度范围0~255,功率范围0~100,请检查错误!"));
    EXPECT_EQ(greysOf(dlg.powerPoints()), (QList<int>{0, 28, 56, 84, 112, 140, 168, 196, 224, 255}));
    EXPECT_EQ(machine.storedKeys("imageColorPower").size(), 10);
    EXPECT_EQ(power("255"), "100");
}

// Equal end greys (start 0, end 0) are refused, while falling ones are accepted.
const BadEnds badEnds[] = {{"greyAbove255", 9, 0, "300"},
                           {"powerAbove100", 9, 1, "120"},
                           {"negativeGrey", 0, 0, "-1"},
                           {"equalGreys", 9, 0, "0"}};
// Each case is named by its name field, so a failure shows which edit it was.
INSTANTIATE_TEST_SUITE_P(Ends, ImageDialogBadEnds, ::testing::ValuesIn(badEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// removeLaserParam drops the ten keys the fixture's dialog wrote. A stored group of only nine keys
// is not used: a new dialog shows the default line and writes the defaults again.
TEST_F(ImageDialog, AGroupOfNineKeysShowsTheDefaultLine) {
    DV_System* sys = DV_System::instance();
    sys->removeLaserParam("imageColorPower");
    for (int i = 0; i < 9; ++i)
        sys->setLaserParam("imageColorPower", QString::number(i * 10), "5");
    PW_DlgImageConfig fresh;
    EXPECT_EQ(greysOf(fresh.powerPoints()), (QList<int>{0, 28, 56, 84, 112, 140, 168, 196, 224, 255}));
    EXPECT_EQ(power("195"), "78");
}

// ---- preprocessing ----

TEST_F(ImageDialog, UniformPictureStatisticsEqualisationAndHistogram) {
    // For a picture that is 100 everywhere, the average, median and maximum are all 100 and the
    // spread is 0. Equalisation moves all 16 × 8 = 128 pixels to level 255.
    DV_ImageData d = record(picture("u.png", 16, 8, [](int, int) { return 100; }), 16, 8);
    dlg.setData(&d);
    dlg.tw_set->setCurrentIndex(0);
    EXPECT_EQ(dlg.le_avg->text(), "100");
    EXPECT_EQ(dlg.le_center->text(), "100");
    EXPECT_EQ(dlg.le_max->text(), "100");
    EXPECT_EQ(dlg.le_sq->text(), "0");
    // At 256 pixels wide, each grey level gets one column, which is what the checks at columns 100
    // and 101 rely on.
    dlg.fm_hst->resize(256, 120);
    const QImage shot = dlg.fm_hst->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 0), QColor(Qt::black)) << "the one bar reaches the top";
    EXPECT_EQ(shot.pixelColor(101, 0), QColor(Qt::white));
    dlg.pb_hst->click();
    EXPECT_EQ(dlg.mean(), 255);
    EXPECT_EQ(dlg.histogram()[255], 16 * 8);
}

// Grayscale rows are 32-bit aligned in memory, so a 5-pixel row takes 8 bytes. The histogram and
// the mean must count only the 35 real pixels, with the mean taken by integer division.
TEST_F(ImageDialog, PaddedRowsCountLikeUnpaddedOnes) {
    // Five pixels wide: the rows are padded in memory.
    auto grey = [](int x, int y) { return (x * 37 + y * 11) % 256; };
    DV_ImageData a = record(picture("five.png", 5, 7, grey), 5, 7);
    dlg.setData(&a);
    dlg.tw_set->setCurrentIndex(0);
    QVector<int> expected(256, 0);
    long long sum = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) {
            ++expected[grey(x, y)];
            sum += grey(x, y);
        }
    EXPECT_EQ(dlg.histogram(), expected);
    EXPECT_EQ(dlg.mean(), int(sum / 35));
}

// The picture has one row of five known levels. The stretch result is checked on the first three
// pixels only. The threshold page starts at the median. At 128, pixel 127 rises to 255 while 126
// stays; once cb_save is cleared, pixels below the cut become 0.
TEST_F(ImageDialog, GreyTransformations) {
    const int levels[] = {100, 150, 255, 127, 126};
    DV_ImageData d = record(picture("g.png", 5, 1, [&](int x, int) { return levels[x]; }), 5, 1);
    dlg.setData(&d);
    auto pixels = [this] {
        QList<int> out;
        for (int x = 0; x < 5; ++x)
            out << dlg.workingImage()->constScanLine(0)[x];
        return out;
    };
    dlg.rb_stretch->setChecked(true);
    dlg.pb_go_hd->click();
    EXPECT_EQ(pixels().mid(0, 3), (QList<int>{40, 210, 255}));

    dlg.pb_revert->click();
    dlg.rb_yuzhi->click();
    EXPECT_EQ(dlg.sw_hd->currentIndex(), 3);
    EXPECT_EQ(dlg.sb_yuzhi->value(), dlg.median());
    dlg.sb_yuzhi->setValue(128);
    dlg.pb_go_hd->click();
    EXPECT_EQ(pixels(), (QList<int>{100, 255, 255, 255, 126}));
    dlg.pb_revert->click();
    dlg.cb_save->setChecked(false);
    dlg.pb_go_hd->click();
    EXPECT_EQ(pixels(), (QList<int>{0, 255, 255, 255, 0}));

    // Method 1 hides the sigma frame and method 2 shows it.
    dlg.cb_ph_method->setCurrentIndex(1);
    EXPECT_TRUE(dlg.fm_sigma->isHidden());
    dlg.cb_ph_method->setCurrentIndex(2);
    EXPECT_FALSE(dlg.fm_sigma->isHidden());
}

// In a uniform 9 × 9 picture, the median keeps 90 inside. At a corner, four window pixels lie
// inside and five outside count as 0, so the median there is 0.
TEST_F(ImageDialog, SmoothingAWindowOfOneLevelKeepsTheLevelInside) {
    DV_ImageData d = record(picture("s.png", 9, 9, [](int, int) { return 90; }), 9, 9);
    dlg.setData(&d);
    dlg.rb_ph->setChecked(true);
    dlg.cb_ph_method->setCurrentIndex(1); // median
    dlg.pb_ph->click();
    EXPECT_EQ(dlg.workingImage()->constScanLine(4)[4], 90);
    EXPECT_EQ(dlg.workingImage()->constScanLine(0)[0], 0) << "outside counts as 0: five of nine values";
}

// Saving "photo.large.png" writes "photo_.png" beside it and points the record at the new file.
// Saving again from the original would overwrite that file, so the user is asked, and only Yes
// replaces the grey 30 with 200.
TEST_F(ImageDialog, SavingWritesBesideThePictureAndAsksBeforeReplacing) {
    DV_ImageData d = record(picture("photo.large.png", 4, 4, [](int, int) { return 30; }), 4, 4);
    dlg.setData(&d);
    const QString target = machine.folder() + "/photo_.png";
    dlg.pb_save->click();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(d.file).canonicalFilePath(), QFileInfo(target).canonicalFilePath());

    // The original picture saved again would replace that file: the user is asked first.
    d.file = machine.folder() + "/photo.large.png";
    // The working image is changed so that a replaced file can be told apart from the old one by
    // its first pixel.
    dlg.workingImage()->fill(200);
    dlg.pb_save->click();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(QImage(target).pixelColor(0, 0).red(), 30) << "not replaced without a yes";
    replaceAnswer = QMessageBox::Yes;
    dlg.pb_save->click();
    EXPECT_EQ(QImage(target).pixelColor(0, 0).red(), 200);
}
