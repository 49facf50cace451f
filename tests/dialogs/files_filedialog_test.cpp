// Drawing file dialogs: filter texts and their format types, the folders and filter
// remembered under "/Paths", the free "Untitled" name, and the import pane.

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "ui/dialogs/graphicpreview.h"
#include "ui/dialogs/pw_filedialog.h"

namespace {

// Two temporary folders: one holding the copied parameter INI that the system singleton is set up
// with, and one for the drawings the tests write.
struct FdEnv {
    QTemporaryDir program;
    QTemporaryDir files;
};

// Setup happens on the first call, so tests may run in any order as long as each calls this first.
// The object is never deleted, so both folders last the whole run. The VXQ filter is registered
// before any drawing is saved.
FdEnv& fdEnv() {
    static FdEnv* e = nullptr;
    if (e)
        return *e;
    e = new FdEnv;
    DV_SettingsStore::instance()->init("VX-CAD-test", "filedialog");
    QFile::copy(QDir::cleanPath(QString(VX_TEST_DATA) + "/../../resources/dazivezurparam.ini"),
                e->program.path() + "/dazivezurparam.ini");
    DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", e->program.path());
    DV_FilterVXQ::registerWithFileIO();
    return *e;
}

QString fdStored(const char* key) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    const QString v = s->readEntry(key, "<none>");
    s->endGroup();
    return v;
}

void fdStore(const char* key, const QString& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    s->writeEntry(key, value);
    s->endGroup();
}

// Saves a drawing with one line as VXQ and returns its path. The check is EXPECT rather than
// ASSERT because ASSERT can only be used in functions returning void.
QString fdDrawing(const QString& path) {
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(0, 0), DV_Vector(40, 20))));
    EXPECT_TRUE(g.saveAs(path, DV2::FormatVXQ, true));
    return path;
}

// Answers the next dialog: picks filter and file, then accepts (or cancels).
struct FdAnswer {
    QString filter;
    QString file;
    bool accept = true;
    QStringList offered;
    QString proposed;
    QString title;
    int runs = 0;
    void install() {
        PW_FileDialog::execHook() = [this](QDialog* d) {
            ++runs;
            auto* fd = qobject_cast<QFileDialog*>(d);
            // With the preview pane, the hook receives the whole dialog, and the inner file dialog
            // is found by its name "fd_file".
            if (!fd)
                fd = d->findChild<QFileDialog*>("fd_file");
            offered = fd->nameFilters();
            proposed = fd->selectedFiles().value(0);
            title = d->windowTitle();
            if (!filter.isEmpty()) {
                fd->selectNameFilter(filter);
                // filterSelected is emitted here, as a user's pick would emit it, so the dialog's
                // handler sees the new filter.
                emit fd->filterSelected(filter);
            }
            if (!file.isEmpty())
                fd->selectFile(file);
            return accept ? QDialog::Accepted : QDialog::Rejected;
        };
    }
    ~FdAnswer() { PW_FileDialog::execHook() = nullptr; }
};

// Each filter text sets its format type number. Two texts must then leave that type alone: the
// "All Drawing" text, and one with no space before the parenthesis. A fresh dialog starts as plain
// DXF and lists 15 filter texts.
TEST(FilesFileDialog, EveryFilterTextGivesItsFormatType) {
    fdEnv();
    const struct {
        const char* filter;
        int type;
    } cases[] = {{"Drawing Exchange DXF 2007 (*.dxf)", 2},
                 {"Drawing Exchange DXF 2004 (*.dxf)", 3},
                 {"Drawing Exchange DXF 2000 (*.dxf)", 4},
                 {"Drawing Exchange DXF R14 (*.dxf)", 5},
                 {"Drawing Exchange DXF R12 (*.dxf)", 6},
                 {"Drawing Exchange (*.dxf)", 2},
                 {"dwg Drawing (*.dwg)", 7},
                 {"Dwix 1.x file (*.dxf)", 1},
                 {"NQF Font (*.nqf)", 8},
                 {"Dwix Font (*.cxf)", 9},
                 {"Jww Drawing (*.jww)", 10},
                 {"Vxq Drawing (*.vxq)", 12},
                 {"Plt Drawing (*.plt)", 13},
                 {"AI Drawing (*.ai)", 14}};
    for (const auto& c : cases) {
        PW_FileDialog d;
        d.formatTypeOfFilter(c.filter);
        EXPECT_EQ(d.currentFormatType(), c.type) << c.filter;
        // "All Drawing" and unknown texts leave the type as it was.
        d.formatTypeOfFilter("All Drawing (*.ai *.plt *.dxf *.jww *.dwg *.vxq)");
        d.formatTypeOfFilter("Vxq Drawing(*.vxq)");
        EXPECT_EQ(d.currentFormatType(), c.type) << c.filter;
    }
    PW_FileDialog fresh;
    EXPECT_EQ(fresh.currentFormatType(), DV2::FormatDXFRW);
    EXPECT_EQ(fresh.filterTexts().size(), 15);
}

// Formats without a suffix of their own fall back to ".dxf", for example the unknown format and
// SVG.
TEST(FilesFileDialog, SuffixOfEachFormat) {
    const struct {
        DV2::FormatType type;
        const char* suffix;
    } cases[] = {{DV2::FormatDWG, ".dwg"}, {DV2::FormatNQF, ".nqf"},     {DV2::FormatCXF, ".cxf"},
                 {DV2::FormatJWW, ".jww"}, {DV2::FormatVXQ, ".vxq"},     {DV2::FormatPLT, ".plt"},
                 {DV2::FormatAI, ".ai"},   {DV2::FormatDXFRW12, ".dxf"}, {DV2::FormatUnknown, ".dxf"},
                 {DV2::FormatSVG, ".dxf"}};
    for (const auto& c : cases)
        EXPECT_EQ(PW_FileDialog::suffixOfFormat(c.type), c.suffix) << c.type;
}

// The first dialog (last constructor argument 0, getOpenFileName(false)) offers only the VXQ
// filter and reports the VXQ type. It stores the file's folder and the filter.
TEST(FilesFileDialog, OpenOffersVxqOnlyOrAllFormatsAndRemembersFolderAndFilter) {
    FdEnv& e = fdEnv();
    const QString file = fdDrawing(e.files.filePath("open.vxq"));
    {
        FdAnswer a;
        a.file = file;
        a.install();
        PW_FileDialog d(nullptr, Qt::Drawer, 0);
        DV2::FormatType type = DV2::FormatUnknown;
        EXPECT_EQ(d.getOpenFileName(false, &type), QDir::toNativeSeparators(file));
        EXPECT_EQ(a.offered, QStringList{"Vxq Drawing (*.vxq)"});
        EXPECT_EQ(a.title, "Open Drawing");
        EXPECT_EQ(type, DV2::FormatVXQ);
        EXPECT_EQ(fdStored("/Open"), e.files.path());
        EXPECT_EQ(fdStored("/OpenFilter"), "Vxq Drawing (*.vxq)");
    }
    {
        // "All Drawing" says nothing about the format: the type is that of a plain DXF.
        FdAnswer a;
        a.file = file;
        a.install();
        // The second dialog (argument 1, getOpenFileName(true)) is titled "Open Block" and lists
        // "All Drawing" first, followed by six formats.
        PW_FileDialog d(nullptr, Qt::WindowFlags(), 1);
        DV2::FormatType type = DV2::FormatUnknown;
        EXPECT_FALSE(d.getOpenFileName(true, &type).isEmpty());
        EXPECT_EQ(a.title, "Open Block");
        EXPECT_EQ(a.offered,
                  (QStringList{"All Drawing (*.ai *.plt *.dxf *.jww *.dwg *.vxq)", "Drawing Exchange (*.dxf)",
                               "dwg Drawing (*.dwg)", "Jww Drawing (*.jww)", "Plt Drawing (*.plt)",
                               "AI Drawing (*.ai)", "Vxq Drawing (*.vxq)"}));
        EXPECT_EQ(type, DV2::FormatDXFRW);
        EXPECT_EQ(fdStored("/OpenFilter"), "All Drawing (*.ai *.plt *.dxf *.jww *.dwg *.vxq)");
    }
}

// A cancelled open returns an empty name and leaves the caller's type and the stored folder and
// filter as they were.
TEST(FilesFileDialog, CancelledOpenReturnsNothingAndStoresNothing) {
    FdEnv& e = fdEnv();
    fdStore("/Open", e.program.path());
    fdStore("/OpenFilter", "Drawing Exchange (*.dxf)");
    FdAnswer a;
    a.file = fdDrawing(e.files.filePath("cancel.vxq"));
    a.accept = false;
    a.install();
    PW_FileDialog d;
    DV2::FormatType type = DV2::FormatJWW;
    EXPECT_TRUE(d.getOpenFileName(true, &type).isEmpty());
    EXPECT_EQ(type, DV2::FormatJWW);
    EXPECT_EQ(fdStored("/Open"), e.program.path());
    EXPECT_EQ(fdStored("/OpenFilter"), "Drawing Exchange (*.dxf)");
}

// The proposed name is the first of "Untitled.vxq", "Untitled1.vxq", "Untitled2.vxq", ... that
// does not exist in the stored save folder.
TEST(FilesFileDialog, SaveProposesTheFirstFreeUntitledName) {
    QTemporaryDir dir;
    fdEnv();
    // Stored without a trailing separator: one is added before the names are tested.
    fdStore("/Save", dir.path());
    {
        FdAnswer a;
        a.accept = false;
        a.install();
        PW_FileDialog d;
        EXPECT_TRUE(d.getSaveFileName(nullptr).isEmpty());
        EXPECT_EQ(QFileInfo(a.proposed).fileName(), "Untitled.vxq");
    }
    // Opening for write creates each file empty; each QFile closes when it is destroyed at the end
    // of the statement.
    for (const char* taken : {"Untitled.vxq", "Untitled1.vxq"})
        QFile(dir.filePath(taken)).open(QIODevice::WriteOnly);
    FdAnswer a;
    a.install();
    PW_FileDialog d;
    DV2::FormatType type = DV2::FormatDXFRW;
    // Accepting the proposal returns its path with native separators and the VXQ type. The offered
    // list has six filters with VXQ first, and the stored folder is written back without a
    // trailing separator.
    const QString name = d.getSaveFileName(&type);
    EXPECT_EQ(QFileInfo(a.proposed).fileName(), "Untitled2.vxq");
    EXPECT_EQ(a.title, "Save Drawing As");
    EXPECT_EQ(a.offered.first(), "Vxq Drawing (*.vxq)");
    EXPECT_EQ(a.offered.size(), 6);
    EXPECT_EQ(name, QDir::toNativeSeparators(dir.filePath("Untitled2.vxq")));
    EXPECT_EQ(type, DV2::FormatVXQ);
    EXPECT_EQ(fdStored("/Save"), dir.path());
}

// Picking the R12 filter gives its own type, and the stored folder here ends in a separator.
TEST(FilesFileDialog, SavePickedDxfR12GivesItsTypeAndSuffix) {
    QTemporaryDir dir;
    fdEnv();
    fdStore("/Save", dir.path() + "/");
    FdAnswer a;
    a.filter = "Drawing Exchange DXF R12 (*.dxf)";
    a.file = "part";
    a.install();
    PW_FileDialog d;
    DV2::FormatType type = DV2::FormatVXQ;
    const QString name = d.getSaveFileName(&type);
    EXPECT_EQ(type, DV2::FormatDXFRW12);
    // A name typed without suffix takes the suffix of the filter picked.
    EXPECT_EQ(QFileInfo(name).fileName(), "part.dxf");
}

// A cancelled save returns an empty name and leaves both the caller's type and the stored folder
// unchanged.
TEST(FilesFileDialog, CancelledSaveLeavesTypeAndFolder) {
    QTemporaryDir dir;
    fdEnv();
    fdStore("/Save", dir.path());
    FdAnswer a;
    a.accept = false;
    a.install();
    PW_FileDialog d;
    DV2::FormatType type = DV2::FormatJWW;
    EXPECT_TRUE(d.getSaveFileName(&type).isEmpty());
    EXPECT_EQ(type, DV2::FormatJWW);
    EXPECT_EQ(fdStored("/Save"), dir.path());
}

// Casting nullptr to QWidget* selects the static overload. The name "plan" comes back ending in
// "plan.jww" with the JWW type.
TEST(FilesFileDialog, StaticSaveAppendsTheSuffixOfThePickedFilter) {
    QTemporaryDir dir;
    fdEnv();
    fdStore("/Save", dir.path());
    FdAnswer a;
    a.filter = "JWW (*.jww)";
    a.file = dir.filePath("plan");
    a.install();
    DV2::FormatType type = DV2::FormatUnknown;
    const QString name = PW_FileDialog::getSaveFileName(static_cast<QWidget*>(nullptr), &type);
    EXPECT_TRUE(name.endsWith("plan.jww")) << qPrintable(name);
    EXPECT_EQ(type, DV2::FormatJWW);
}

// The pane starts with the preview off, mode 0 and auto scale on. While the preview is off,
// updatePreview reads nothing; when it is on, one line is read. takeGraphic hands the drawing to
// the caller. With the pane added, the hook receives the whole dialog: the inner file dialog is
// embedded, not its own window, and sits above the picture. The dialog's size must be 650x468.
TEST(FilesFileDialog, EmbeddedPaneRunsTheWholeDialogAndDrawsOnlyWhenAsked) {
    FdEnv& e = fdEnv();
    const QString file = fdDrawing(e.files.filePath("pane.vxq"));
    PW_FileDialog d;
    d.addPreviewPane();
    auto* picture = d.findChild<QLabel*>("wd_pre");
    auto* preview = d.findChild<QCheckBox*>("preview");
    ASSERT_TRUE(picture && preview);
    EXPECT_FALSE(preview->isChecked());
    EXPECT_EQ(d.importMode(), 0);
    EXPECT_TRUE(d.autoScale());
    d.updatePreview(file);
    EXPECT_EQ(d.takeGraphic(), nullptr); // preview off: nothing read
    preview->setChecked(true);
    d.updatePreview(file);
    std::unique_ptr<DV_Graphic> g(d.takeGraphic());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->count(), 1u);

    bool shownInside = false;
    PW_FileDialog::execHook() = [&](QDialog* run) {
        EXPECT_EQ(run, &d); // with the pane, the whole dialog runs
        run->show();
        QApplication::processEvents();
        QFileDialog* inner = d.innerDialog();
        shownInside = inner->isVisible() && !inner->isWindow() && picture->isVisible() &&
                      inner->geometry().bottom() < picture->geometry().top();
        run->hide();
        inner->selectFile(file);
        return int(QDialog::Accepted);
    };
    EXPECT_FALSE(d.getOpenFileName(false, nullptr).isEmpty());
    PW_FileDialog::execHook() = nullptr;
    EXPECT_TRUE(shownInside);
    EXPECT_EQ(d.size(), QSize(650, 468));
}

// The pane's options come from the "importvector" machine parameters. A mode of "7" falls back to
// id 0. With all four keys removed, the defaults are preview off, mode 0, auto scale on and
// duplicate filtering on.
TEST(FilesGraphicPreview, OptionsStartFromTheMachineIni) {
    fdEnv();
    DV_System* sys = DV_System::instance();
    const struct {
        const char *prev, *mode, *scale, *dup;
        bool previewOn;
        int modeId;
        bool scaleOn, dupOn;
    } cases[] = {{"1", "1", "0", "0", true, 1, false, false},
                 {"0", "2", "1", "1", false, 2, true, true},
                 {"0", "7", "1", "0", false, 0, true, false}};
    for (const auto& c : cases) {
        sys->setLaserParam("importvector", "prev", c.prev);
        sys->setLaserParam("importvector", "mode", c.mode);
        sys->setLaserParam("importvector", "autoscale", c.scale);
        sys->setLaserParam("importvector", "filterduplicates", c.dup);
        GraphicPreview pane;
        EXPECT_EQ(pane.previewEnabled(), c.previewOn) << c.mode;
        EXPECT_EQ(pane.importMode(), c.modeId) << c.mode;
        EXPECT_EQ(pane.autoScale(), c.scaleOn) << c.mode;
        EXPECT_EQ(pane.filterDuplicates(), c.dupOn) << c.mode;
    }
    for (const char* key : {"prev", "mode", "autoscale", "filterduplicates"})
        sys->laserSettings()->remove(QString("importvector/") + key);
    GraphicPreview defaults;
    EXPECT_FALSE(defaults.previewEnabled());
    EXPECT_EQ(defaults.importMode(), 0);
    EXPECT_TRUE(defaults.autoScale());
    EXPECT_TRUE(defaults.filterDuplicates());
}

// A file of garbage bytes, with the preview on, still becomes the current file, in native
// separators. It yields no drawing and a preview image that is white at every 7th pixel in both
// directions.
TEST(FilesGraphicPreview, UnreadableFileGivesAWhitePictureAndNoDrawing) {
    FdEnv& e = fdEnv();
    const QString bad = e.files.filePath("broken.vxq");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a drawing");
    f.close();
    GraphicPreview pane;
    pane.findChild<QCheckBox*>()->setChecked(true);
    pane.setCurrentFile(bad);
    EXPECT_EQ(pane.currentFile(), QDir::toNativeSeparators(bad));
    EXPECT_EQ(pane.takeGraphic(), nullptr);
    const QImage img = pane.previewImage();
    ASSERT_FALSE(img.isNull());
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255));
}

// With the preview off, setting a file reads nothing. Turning the preview on afterwards reads the
// file set last.
TEST(FilesGraphicPreview, CheckingThePreviewDrawsTheLastHighlightedFile) {
    FdEnv& e = fdEnv();
    const QString file = fdDrawing(e.files.filePath("later.vxq"));
    DV_System::instance()->setLaserParam("importvector", "prev", "0");
    GraphicPreview pane;
    pane.setCurrentFile(file);
    EXPECT_EQ(pane.takeGraphic(), nullptr);
    pane.findChild<QCheckBox*>()->setChecked(true);
    std::unique_ptr<DV_Graphic> g(pane.takeGraphic());
    ASSERT_TRUE(g);
    EXPECT_EQ(QDir::toNativeSeparators(g->getFilename()), QDir::toNativeSeparators(file));
}

} // namespace
