// The block library browser: the merged folder tree, the icon grid sorted by full path,
// cached thumbnails remade when not newer than their part, parts of one name in two library
// folders, Escape, and Insert without a chosen part.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

#include <memory>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "ui/widgets/pw_librarywidget.h"

namespace {

// Reads the test parts: one line "x1 y1 x2 y2" per line entity.
class LibraryLinesFilter : public DV_FilterInterface {
public:
    // Only the format tag is checked, so every part in the test libraries reaches fileImport.
    // Export is always refused.
    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatDXFRW; }
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    // Any line that is not exactly four fields fails the whole import. The three-word line "not a
    // drawing" is what makes a part unreadable further down. Lines read before the bad one are
    // still added to g.
    bool fileImport(DV_Graphic& g, const QString& fileName, DV2::FormatType) override {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList n = in.readLine().split(' ', Qt::SkipEmptyParts);
            if (n.size() != 4)
                return false;
            g.addEntity(new DV_Line(&g, DV_Vector(n[0].toDouble(), n[1].toDouble()),
                                    DV_Vector(n[2].toDouble(), n[3].toDouble())));
        }
        return true;
    }
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }
};

// Holds the temporary home and the two library folder paths inside it.
struct LibEnv {
    QTemporaryDir home;
    QString libA, libB;
};

// Built once and kept for the whole run, so every Library test shares one temporary home, one
// settings store and one registered filter.
LibEnv& libEnv() {
    static LibEnv* e = nullptr;
    if (e)
        return *e;
    e = new LibEnv;
    // These are set before the settings store is initialised, so paths derived from HOME and the
    // XDG variables point into the temporary directory.
    qputenv("HOME", e->home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (e->home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (e->home.path() + "/data").toLocal8Bit());
    QCoreApplication::setOrganizationName("VX-CAD-test");
    QCoreApplication::setApplicationName("library");
    DV_SettingsStore::instance()->init("VX-CAD-test", "library");
    DV_FileIO::instance()->registerFilter([] { return new LibraryLinesFilter; });
    e->libA = e->home.path() + "/libA";
    e->libB = e->home.path() + "/libB";
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    // The library setting lists both folders joined by ';', which is why one tree can merge
    // folders from both libraries.
    s->writeEntry("/Library", e->libA + ";" + e->libB);
    s->endGroup();
    return *e;
}

// Creates the parent folders first. The default content is the two diagonals of a 10 by 10 square.
// If the file cannot be opened, ASSERT_TRUE returns early and the test fails.
void writePart(const QString& path, const QString& lines = "0 0 10 10\n0 10 10 0\n") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(lines.toUtf8());
}

// Looks only at direct children and returns the first one whose text matches, or nullptr when none
// does.
QStandardItem* childNamed(QStandardItem* parent, const QString& text) {
    for (int r = 0; r < parent->rowCount(); ++r)
        if (parent->child(r)->text() == text)
            return parent->child(r);
    return nullptr;
}

QStringList childTexts(QStandardItem* parent) {
    QStringList out;
    for (int r = 0; r < parent->rowCount(); ++r)
        out << parent->child(r)->text();
    return out;
}

class Library : public ::testing::Test {
protected:
    // Both libraries and the thumbnail cache are wiped, so each test starts with no thumbnails.
    // After setup, screws exists in both libraries, and each library has its own a.dxf with
    // different lines. nuts exists only in libB, and the empty folder small exists only in libA.
    void SetUp() override {
        LibEnv& e = libEnv();
        QDir(e.libA).removeRecursively();
        QDir(e.libB).removeRecursively();
        QDir(PW_LibraryWidget::cacheFolder()).removeRecursively();
        writePart(e.libA + "/screws/m6.bolt.dxf");
        writePart(e.libA + "/screws/m6.nut.dxf", "0 0 0 50\n");
        writePart(e.libA + "/screws/a.dxf");
        writePart(e.libB + "/screws/b.dxf");
        writePart(e.libB + "/screws/a.dxf", "0 0 50 0\n");
        writePart(e.libB + "/nuts/n.dxf");
        QDir().mkpath(e.libA + "/screws/small");
    }
    // Finds a top-level folder of the merged tree by its text.
    QStandardItem* folder(PW_LibraryWidget& w, const QString& name) {
        return childNamed(w.getDirModel()->invisibleRootItem(), name);
    }
    // Sets the current folder and then calls updatePreview directly, which fills the icon grid for
    // that folder without waiting for view signals.
    void choose(PW_LibraryWidget& w, QStandardItem* dirItem) {
        w.getDirView()->setCurrentIndex(dirItem->index());
        w.updatePreview(dirItem->index());
    }
};

// The two screws folders merge into one item, and the top level is sorted. folderPathOf builds the
// path relative to a library, starting with the separator; a null item gives an empty string.
TEST_F(Library, FoldersOfAllLibrariesMergeIntoOneSortedTree) {
    PW_LibraryWidget w(nullptr, "Library");
    EXPECT_EQ(w.objectName(), QString("Library"));
    QStandardItem* root = w.getDirModel()->invisibleRootItem();
    EXPECT_EQ(childTexts(root), QStringList({"nuts", "screws"}));
    EXPECT_EQ(childTexts(folder(w, "screws")), QStringList({"small"}));
    EXPECT_EQ(w.folderPathOf(childNamed(folder(w, "screws"), "small")),
              QDir::separator() + QString("screws") + QDir::separator() + "small");
    EXPECT_EQ(w.folderPathOf(nullptr), QString());
    EXPECT_EQ(w.getDirModel()->horizontalHeaderItem(0)->text(), QString("Directories"));

    // Refresh adds new folders and keeps the items; Rebuild drops vanished ones.
    QStandardItem* screws = folder(w, "screws");
    QDir().mkpath(libEnv().libB + "/washers");
    QDir(libEnv().libA + "/screws/small").removeRecursively();
    w.refresh();
    EXPECT_EQ(folder(w, "screws"), screws);
    EXPECT_EQ(childTexts(root), QStringList({"nuts", "screws", "washers"}));
    EXPECT_EQ(childTexts(screws), QStringList({"small"}));
    w.buildTree();
    EXPECT_EQ(childTexts(folder(w, "screws")), QStringList());
    EXPECT_EQ(w.getIconModel()->rowCount(), 0);
}

TEST_F(Library, AFolderLinkBackUpEndsTheScanInsteadOfRecursing) {
    // The link inside small points back at screws, so a scan that followed it would never end.
    ASSERT_TRUE(QFile::link(libEnv().libA + "/screws", libEnv().libA + "/screws/small/again"));
    PW_LibraryWidget w;
    QStandardItem* small = childNamed(folder(w, "screws"), "small");
    ASSERT_NE(small, nullptr);
    // The link is listed once; below it the scan stops.
    QStandardItem* again = childNamed(small, "again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rowCount(), 0);
}

// The grid lists libA's three parts first and libB's two after them, each sorted by name, so the
// path sorts before the file name. Each item shows the name without .dxf.
TEST_F(Library, GridListsThePartsOfEveryLibraryByFullPathWithThumbnails) {
    PW_LibraryWidget w;
    choose(w, folder(w, "screws"));
    QStandardItemModel* icons = w.getIconModel();
    ASSERT_EQ(icons->rowCount(), 5);
    QStringList texts;
    for (int r = 0; r < icons->rowCount(); ++r)
        texts << icons->item(r)->text();
    // libA's a, m6.bolt and m6.nut, then libB's a and b.
    EXPECT_EQ(texts, QStringList({"a", "m6.bolt", "m6.nut", "a", "b"}));
    // Thumbnails are cached as folder/name.png, with only the final .dxf replaced.
    const QString thumb = PW_LibraryWidget::cacheFolder() + "screws/m6.bolt.png";
    ASSERT_TRUE(QFileInfo(thumb).isFile());
    // Two parts that share the name up to the first dot keep two thumbnails.
    const QString nutThumb = PW_LibraryWidget::cacheFolder() + "screws/m6.nut.png";
    ASSERT_TRUE(QFileInfo(nutThumb).isFile());
    EXPECT_NE(QImage(thumb), QImage(nutThumb));
    // Cutting the name at the first dot would have put m6.bolt and m6.nut on one m6.png; the test
    // requires that no such file appears.
    EXPECT_FALSE(QFileInfo(PW_LibraryWidget::cacheFolder() + "screws/m6.png").exists());
    // The thumbnail is 64 by 64 and must have at least one pixel darker than mid-grey.
    QImage image(thumb);
    EXPECT_EQ(image.size(), QSize(64, 64));
    int darkest = 255;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_LT(darkest, 128); // the part is drawn in black on white
    EXPECT_FALSE(icons->item(1)->icon().isNull());
}

TEST_F(Library, PartsOfOneNameInTwoLibrariesInsertTheirOwnFile) {
    PW_LibraryWidget w;
    choose(w, folder(w, "screws"));
    QStandardItemModel* icons = w.getIconModel();
    // Items 0 and 3 both read "a", but each one keeps its own library's file.
    EXPECT_EQ(w.partPathOf(icons->item(0)), libEnv().libA + "/screws/a.dxf");
    EXPECT_EQ(w.partPathOf(icons->item(3)), libEnv().libB + "/screws/a.dxf");
    EXPECT_EQ(w.partPathOf(nullptr), QString());
}

// A cached thumbnail is reused only when it is newer than its part. Equal modification times count
// as stale, so the file is written again. A thumbnail dated an hour later is returned untouched.
TEST_F(Library, ThumbnailNotNewerThanItsPartIsRemade) {
    PW_LibraryWidget w;
    const QString part = libEnv().libA + "/screws/a.dxf";
    const QString sep = QDir::separator();
    const QString png = w.getPathToPixmap(sep + "screws", "a.dxf", part);
    ASSERT_TRUE(QFileInfo(png).isFile());
    const QDateTime partTime = QFileInfo(part).lastModified();
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(partTime, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(w.getPathToPixmap(sep + "screws", "a.dxf", part), png);
    EXPECT_GT(QFileInfo(png).lastModified(), partTime); // written again

    const QDateTime later = partTime.addSecs(3600);
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(later, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(w.getPathToPixmap(sep + "screws", "a.dxf", part), png);
    EXPECT_EQ(QFileInfo(png).lastModified(), later); // newer: used as it is

    // A thumbnail beside the part in a library folder is used too.
    const QString beside = libEnv().libB + "/nuts/n.png";
    // A plain image next to n.dxf, dated later than the part, is returned instead of a cached one.
    QImage(64, 64, QImage::Format_RGB32).save(beside, "PNG");
    QFile f(beside);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(later, QFileDevice::FileModificationTime));
    EXPECT_EQ(w.getPathToPixmap(sep + "nuts", "n.dxf", libEnv().libB + "/nuts/n.dxf"), beside);
}

// broken.dxf fails to import but is still listed, first, ahead of libB's n. It gets a non-null
// blank icon, and no thumbnail is cached for it.
TEST_F(Library, UnreadablePartGetsTheBlankIcon) {
    writePart(libEnv().libA + "/nuts/broken.dxf", "not a drawing\n");
    PW_LibraryWidget w;
    choose(w, folder(w, "nuts"));
    ASSERT_EQ(w.getIconModel()->rowCount(), 2);
    EXPECT_EQ(w.getIconModel()->item(0)->text(), QString("broken"));
    EXPECT_FALSE(w.getIconModel()->item(0)->icon().isNull());
    EXPECT_FALSE(QFileInfo(PW_LibraryWidget::cacheFolder() + "nuts/broken.png").exists());
}

// Only Escape emits escape; the A key does not.
TEST_F(Library, EscapeIsSignalledAndInsertWithoutAPartDoesNothing) {
    PW_LibraryWidget w;
    int escapes = 0;
    QObject::connect(&w, &PW_LibraryWidget::escape, [&escapes] { ++escapes; });
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&w, &other);
    EXPECT_EQ(escapes, 1);

    DV_Graphic graphic;
    DV_StaticGraphicView view(200, 200);
    view.setContainer(&graphic);
    PW_ActionHandler handler;
    handler.setView(&view);
    handler.setDocument(&graphic);
    int started = 0;
    // The factory only counts its calls and returns nullptr, so no action actually starts.
    NQ_ToolRegistry::registerTool(212, [&started](const NQ_ToolContext&) -> DV_ActionInterface* {
        ++started;
        return nullptr;
    });
    w.setActionHandler(&handler);
    choose(w, folder(w, "screws"));
    // With a folder chosen but no grid item selected, Insert must not ask for the tool.
    w.getInsertButton()->click(); // nothing chosen in the grid
    EXPECT_EQ(started, 0);
    w.getIconView()->setCurrentIndex(w.getIconModel()->item(3)->index());
    w.getInsertButton()->click(); // the tool is asked for; this registry refuses it
    EXPECT_EQ(started, 1);
    // Removing the registration keeps this factory, and its reference to a local counter, away
    // from later tests.
    NQ_ToolRegistry::unregisterTool(212);
}

} // namespace
