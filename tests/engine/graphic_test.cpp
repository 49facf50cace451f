#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"

namespace {

class IsolatedUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        DV_SettingsStore::instance()->init("VX-CAD-test", "graphic");
    }
    QTemporaryDir dir;
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new IsolatedUserFolders);

void resetSettings() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->clearAll();
    DV_SettingsStore::saveAllowed = true;
}

// A stand-in for the native format: one line "x1 y1 x2 y2" per line entity.
class TextFilter : public DV_FilterInterface {
public:
    static bool failExport;
    static int exports;
    bool canImport(const QString&, DV2::FormatType t) const override { return t == DV2::FormatVXQ; }
    bool canExport(const QString&, DV2::FormatType t) const override { return t == DV2::FormatVXQ; }
    bool fileImport(DV_Graphic& g, const QString& name, DV2::FormatType) override {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList v = in.readLine().split(' ', Qt::SkipEmptyParts);
            if (v.size() != 4)
                return false;
            g.addEntity(new DV_Line(&g, DV_Vector(v[0].toDouble(), v[1].toDouble()),
                                    DV_Vector(v[2].toDouble(), v[3].toDouble())));
        }
        return true;
    }
    bool fileExport(DV_Graphic& g, const QString& name, DV2::FormatType) override {
        ++exports;
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return false;
        QTextStream out(&f);
        for (const DV_Entity* e : g)
            out << e->startPoint().x << ' ' << e->startPoint().y << ' ' << e->endPoint().x << ' '
                << e->endPoint().y << '\n';
        out.flush();
        if (failExport) {
            out << "half-written";
            return false; // a failing writer leaves rubbish behind
        }
        return true;
    }
};
bool TextFilter::failExport = false;
int TextFilter::exports = 0;

QString readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

void writeFile(const QString& name, const QString& text) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

class GraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettings();
        ASSERT_TRUE(dir.isValid());
        DV_FileIO::instance()->clearFilters();
        DV_FileIO::instance()->registerFilter([] { return new TextFilter; });
        TextFilter::failExport = false;
        TextFilter::exports = 0;
        messages.clear();
        DV_Graphic::setMessageHook([this](const QString& m) { messages << m; });
    }
    void TearDown() override { DV_Graphic::setMessageHook(nullptr); }
    QString path(const QString& name) const { return dir.filePath(name); }
    static void addLine(DV_Graphic& g, double x) {
        g.addEntity(new DV_Line(&g, DV_Vector(x, 0), DV_Vector(x + 1, 0)));
    }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QStringList messages;
};

struct UnitCase {
    const char* name;
    const char* unitSetting; // null: absent
    int unit;
    double dimasz;
    double dimexe;
    double dimtxt;
};

class GraphicUnitTest : public GraphicTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(GraphicUnitTest, DimensionDefaultsFollowTheDefaultUnit) {
    const UnitCase& c = GetParam();
    if (c.unitSetting) {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/Defaults");
        s->writeEntry("/Unit", QString(c.unitSetting));
        s->endGroup();
    }
    DV_Graphic g;
    EXPECT_EQ(g.getUnit(), c.unit);
    EXPECT_NEAR(g.getVariableDouble("$DIMASZ", -1), c.dimasz, 1e-9);
    EXPECT_NEAR(g.getVariableDouble("$DIMEXE", -1), c.dimexe, 1e-9);
    EXPECT_NEAR(g.getVariableDouble("$DIMTXT", -1), c.dimtxt, 1e-9);
    EXPECT_EQ(g.getVariableInt("$DIMTIH", -1), 0);
    EXPECT_DOUBLE_EQ(g.getPaperScale(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Units, GraphicUnitTest,
                         ::testing::Values(UnitCase{"Absent", nullptr, 0, 2.5, 1.25, 2.5},
                                           UnitCase{"Millimetre", "Millimeter", 4, 2.5, 1.25, 2.5},
                                           UnitCase{"Inch", "Inch", 1, 0.1, 0.05, 0.1}),
                         [](const ::testing::TestParamInfo<UnitCase>& i) { return std::string(i.param.name); });

TEST_F(GraphicTest, NewDocumentLeavesLayerZeroActiveAndUnmodified) {
    DV_Graphic g;
    addLine(g, 0);
    g.addLayer(new DV_Layer("x"));
    g.addBlock(new DV_Block(&g, DV_BlockData("b", DV_Vector(0, 0), false)), false);
    g.newDocument();
    EXPECT_EQ(g.count(), 0u);
    EXPECT_EQ(g.countBlocks(), 0);
    ASSERT_EQ(g.countLayers(), 1);
    EXPECT_EQ(g.getActiveLayer(), g.findLayer("0"));
    EXPECT_FALSE(g.isModified());
}

TEST_F(GraphicTest, ModifiedCombinesDocumentLayersAndBlocks) {
    DV_Graphic g;
    g.newDocument();
    g.toggleLayer("0");
    EXPECT_TRUE(g.isModified());
    g.setModified(false);
    EXPECT_FALSE(g.getLayerList()->isModified());
    g.addBlock(new DV_Block(&g, DV_BlockData("b", DV_Vector(0, 0), false)), false);
    EXPECT_TRUE(g.isModified());
    g.setModified(false);
    EXPECT_FALSE(g.isModified());
}

TEST_F(GraphicTest, LayerZeroCannotBeRemoved) {
    DV_Graphic g;
    g.newDocument();
    g.removeLayer(g.findLayer("0"));
    g.removeLayer(nullptr);
    EXPECT_EQ(g.countLayers(), 1);
}

TEST_F(GraphicTest, EntitiesReachLayersUnitAndVariablesOfTheirDrawing) {
    DV_Graphic g;
    g.newDocument();
    g.addLayer(new DV_Layer("cut"));
    g.activateLayer("cut");
    g.setUnit(4);
    auto* line = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 0));
    g.addEntity(line);
    EXPECT_EQ(line->getLayer(), g.findLayer("cut"));
    EXPECT_EQ(line->getGraphicUnit(), 4);
    line->addGraphicVariable("$TEST", 2.5, 40);
    EXPECT_DOUBLE_EQ(g.getVariableDouble("$TEST", 0), 2.5);
    EXPECT_DOUBLE_EQ(line->getGraphicVariableDouble("$TEST", 0), 2.5);
    EXPECT_EQ(line->getGraphicVariableInt("$MISSING", 7), 7);
    EXPECT_EQ(g.variableDict()->getDouble("$TEST", 0), 2.5);
}

struct FormatCase {
    const char* name;
    const char* variable;
    int stored;
    int expected;
};

class GraphicFormatTest : public GraphicTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(GraphicFormatTest, StoredExchangeValueMapsToFormat) {
    const FormatCase& c = GetParam();
    DV_Graphic g;
    g.addVariable(c.variable, c.stored, 70);
    const int got = QString(c.variable) == "$AUNITS" ? g.getAngleFormat() : g.getLinearFormat();
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, GraphicFormatTest,
                         ::testing::Values(FormatCase{"AngleOutOfRange", "$AUNITS", 7, 0},
                                           FormatCase{"AngleKept", "$AUNITS", 3, 3},
                                           FormatCase{"DecimalLinear", "$LUNITS", 2, 1},
                                           FormatCase{"ScientificLinear", "$LUNITS", 1, 0},
                                           FormatCase{"FractionalLinear", "$LUNITS", 5, 4},
                                           FormatCase{"UnknownLinear", "$LUNITS", 9, 1}),
                         [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

TEST_F(GraphicTest, RemoveInvalidEntitiesDropsEmptyBoxesKeepsPoints) {
    DV_Graphic g;
    g.addEntity(new DV_EntityContainer(&g, true)); // box still reset
    g.addEntity(new DV_Line(&g, DV_Vector(2, 2), DV_Vector(2, 2))); // a point: min == max
    addLine(g, 0);
    EXPECT_EQ(g.removeInvalidEntities(), 1);
    EXPECT_EQ(g.count(), 2u);
}

TEST_F(GraphicTest, AddingAGroupAlsoListsItsChildrenWithoutDoubleDelete) {
    auto g = std::make_unique<DV_Graphic>();
    auto* group = new DV_EntityContainer(g.get(), true);
    group->addEntity(new DV_Line(group, DV_Vector(0, 0), DV_Vector(1, 0)));
    group->addEntity(new DV_Line(group, DV_Vector(0, 1), DV_Vector(1, 1)));
    g->addEntity(group);
    EXPECT_EQ(g->count(), 3u);
    g.reset(); // would crash on a double delete
    SUCCEED();
}

TEST_F(GraphicTest, CloneSharesLayersButOwnsEntitiesAndAutoSaveFile) {
    DV_Graphic g;
    g.newDocument();
    addLine(g, 0);
    std::unique_ptr<DV_Graphic> c(static_cast<DV_Graphic*>(g.clone()));
    EXPECT_EQ(c->findLayer("0"), g.findLayer("0"));
    ASSERT_EQ(c->count(), 1u);
    EXPECT_NE(c->entityAt(0), g.entityAt(0));
    EXPECT_NE(c->getAutoSaveFilename(), g.getAutoSaveFilename());
}

// ---- open, save, auto-save ----

TEST_F(GraphicTest, SaveOfUnmodifiedDrawingWritesNothing) {
    DV_Graphic g;
    g.newDocument();
    g.setFilename(path("a.vxq"));
    EXPECT_TRUE(g.save(false));
    EXPECT_FALSE(QFile::exists(path("a.vxq")));
    EXPECT_EQ(TextFilter::exports, 0);
}

TEST_F(GraphicTest, SaveAsWritesAndOpenReadsBack) {
    DV_Graphic g;
    g.newDocument();
    addLine(g, 3);
    ASSERT_TRUE(g.saveAs(path("a.vxq"), DV2::FormatVXQ, false));
    EXPECT_FALSE(g.isModified());
    EXPECT_EQ(g.getFilename(), path("a.vxq"));
    EXPECT_EQ(g.getFormatType(), DV2::FormatVXQ);
    EXPECT_EQ(readAll(path("a.vxq")), "3 0 4 0\n");
    EXPECT_EQ(filesInDir(), QStringList({"a.vxq"})) << "no temporary file left";

    DV_Graphic h;
    ASSERT_TRUE(h.open(path("a.vxq"), DV2::FormatUnknown));
    EXPECT_EQ(h.count(), 1u);
    EXPECT_FALSE(h.isModified());
    EXPECT_EQ(h.getLoadedFilename(), path("a.vxq"));
    EXPECT_TRUE(h.fileTime().isValid());
    EXPECT_EQ(h.getFormatType(), DV2::FormatUnknown) << "open does not store the format";
}

TEST_F(GraphicTest, OpenFailuresReportFalse) {
    DV_Graphic g;
    writeFile(path("bad.vxq"), "not numbers\n");
    EXPECT_FALSE(g.open(path("bad.vxq"), DV2::FormatVXQ));
    EXPECT_EQ(g.getFilename(), path("bad.vxq"));
    EXPECT_TRUE(g.getLoadedFilename().isEmpty());
    EXPECT_FALSE(g.open(path("x.unknown"), DV2::FormatUnknown));
    EXPECT_FALSE(g.open(path("missing.vxq"), DV2::FormatVXQ));
}

TEST_F(GraphicTest, FailedSaveKeepsOldFileAutoSaveAndModifiedState) {
    DV_Graphic g;
    g.newDocument();
    addLine(g, 1);
    ASSERT_TRUE(g.saveAs(path("a.vxq"), DV2::FormatVXQ, false));
    const QString before = readAll(path("a.vxq"));
    QFile::setPermissions(path("a.vxq"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    addLine(g, 7);
    g.setModified(true);
    ASSERT_TRUE(g.save(true));
    ASSERT_TRUE(QFile::exists(g.getAutoSaveFilename()));

    TextFilter::failExport = true;
    EXPECT_FALSE(g.save(false));
    EXPECT_EQ(readAll(path("a.vxq")), before);
    EXPECT_TRUE(g.isModified());
    EXPECT_TRUE(QFile::exists(g.getAutoSaveFilename()));
    EXPECT_EQ(filesInDir(), QStringList({"a.vxq"})) << "the half-written temporary file is gone";

    EXPECT_FALSE(g.saveAs(path("b.vxq"), DV2::FormatVXQ, false));
    EXPECT_EQ(g.getFilename(), path("a.vxq")) << "save-as puts the old name back";
    EXPECT_FALSE(QFile::exists(path("b.vxq")));

    TextFilter::failExport = false;
    ASSERT_TRUE(g.save(false));
    EXPECT_EQ(readAll(path("a.vxq")), "1 0 2 0\n7 0 8 0\n");
    const QFile::Permissions kept = QFile::permissions(path("a.vxq"));
    EXPECT_TRUE(kept.testFlag(QFile::ReadGroup)) << "the replaced file keeps its permissions";
    EXPECT_FALSE(kept.testFlag(QFile::ReadOther));
    EXPECT_FALSE(QFile::exists(g.getAutoSaveFilename()));
}

TEST_F(GraphicTest, EachDrawingHasItsOwnAutoSaveFile) {
    DV_Graphic one;
    DV_Graphic two;
    one.newDocument();
    two.newDocument();
    addLine(one, 1);
    addLine(two, 2);
    one.setModified(true);
    two.setModified(true);
    ASSERT_NE(one.getAutoSaveFilename(), two.getAutoSaveFilename());
    EXPECT_TRUE(QFileInfo(one.getAutoSaveFilename()).isAbsolute());

    ASSERT_TRUE(one.save(true));
    ASSERT_TRUE(two.save(true));
    EXPECT_TRUE(one.isModified()) << "an auto-save leaves the drawing to be saved";
    EXPECT_EQ(readAll(one.getAutoSaveFilename()), "1 0 2 0\n");
    EXPECT_EQ(readAll(two.getAutoSaveFilename()), "2 0 3 0\n");

    ASSERT_TRUE(one.saveAs(path("one.vxq"), DV2::FormatVXQ, false));
    EXPECT_FALSE(QFile::exists(one.getAutoSaveFilename()));
    EXPECT_TRUE(QFile::exists(two.getAutoSaveFilename())) << "another drawing's auto-save survives";
}

TEST_F(GraphicTest, ClosingADrawingDiscardsItsAutoSave) {
    QString name;
    {
        DV_Graphic g;
        g.newDocument();
        addLine(g, 1);
        g.setModified(true);
        ASSERT_TRUE(g.save(true));
        name = g.getAutoSaveFilename();
        ASSERT_TRUE(QFile::exists(name));
    }
    EXPECT_FALSE(QFile::exists(name));
}

TEST_F(GraphicTest, FileChangedOnDiskIsNotOverwritten) {
    writeFile(path("a.vxq"), "0 0 1 1\n");
    DV_Graphic g;
    ASSERT_TRUE(g.open(path("a.vxq"), DV2::FormatVXQ));
    g.saveAs(path("a.vxq"), DV2::FormatVXQ, true); // take the format
    addLine(g, 5);
    g.setModified(true);
    {
        QFile f(path("a.vxq"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(g.fileTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    const QString other = readAll(path("a.vxq"));
    EXPECT_FALSE(g.save(false));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.value(0).contains(path("a.vxq")));
    EXPECT_FALSE(g.saveAs(path("a.vxq"), DV2::FormatVXQ, false));
    EXPECT_EQ(readAll(path("a.vxq")), other);
    EXPECT_TRUE(g.saveAs(path("b.vxq"), DV2::FormatVXQ, false));
}

TEST_F(GraphicTest, SavingThroughALinkReplacesTheLinkedFile) {
    writeFile(path("real.vxq"), "old\n");
    ASSERT_TRUE(QFile::link(path("real.vxq"), path("link.vxq")));
    DV_Graphic g;
    g.newDocument();
    addLine(g, 0);
    ASSERT_TRUE(g.saveAs(path("link.vxq"), DV2::FormatVXQ, false));
    EXPECT_TRUE(QFileInfo(path("link.vxq")).isSymLink());
    EXPECT_EQ(readAll(path("real.vxq")), "0 0 1 0\n");
}

TEST_F(GraphicTest, SaveWithoutFileNameOrFilterFails) {
    DV_Graphic g;
    g.newDocument();
    g.setModified(true);
    EXPECT_FALSE(g.save(false));
    DV_FileIO::instance()->clearFilters();
    EXPECT_FALSE(g.saveAs(path("a.vxq"), DV2::FormatVXQ, false));
    EXPECT_FALSE(QFile::exists(path("a.vxq")));
    EXPECT_TRUE(filesInDir().isEmpty());
}

TEST_F(GraphicTest, BackupCopyNeedsAnExistingFile) {
    EXPECT_FALSE(DV_Graphic::makeBackupCopy(QString()));
    EXPECT_FALSE(DV_Graphic::makeBackupCopy(path("none.vxq")));
    writeFile(path("a.vxq"), "new");
    writeFile(path("a.vxq~"), "stale");
    EXPECT_TRUE(DV_Graphic::makeBackupCopy(path("a.vxq")));
    EXPECT_EQ(readAll(path("a.vxq~")), "new");
}

TEST(FileIOTest, DetectFormatBySuffix) {
    QTemporaryDir dir;
    const QString dxf = dir.filePath("a.DXF");
    writeFile(dxf, "0\nEOF\n");
    EXPECT_EQ(DV_FileIO::detectFormat(dxf, true), DV2::FormatDXFRW);
    EXPECT_EQ(DV_FileIO::detectFormat(dir.filePath("missing.dxf"), true), DV2::FormatUnknown);
    EXPECT_EQ(DV_FileIO::detectFormat(dir.filePath("missing.dxf"), false), DV2::FormatDXFRW);
    EXPECT_EQ(DV_FileIO::detectFormat("x.dwg", true), DV2::FormatDWG);
    EXPECT_EQ(DV_FileIO::detectFormat("x.dwg", false), DV2::FormatUnknown);
    EXPECT_EQ(DV_FileIO::detectFormat("x.vxq", false), DV2::FormatVXQ);
    EXPECT_EQ(DV_FileIO::detectFormat("x.Svg", false), DV2::FormatSVG);
    EXPECT_EQ(DV_FileIO::detectFormat("noext", false), DV2::FormatUnknown);
}

// ---- paper ----

TEST_F(GraphicTest, PaperDefaultsToA4PortraitAndFollowsTheRememberedSize) {
    {
        DV_Graphic g;
        g.setUnit(4);
        bool landscape = true;
        EXPECT_EQ(g.getPaperSize(), DV_Vector(210, 297));
        EXPECT_EQ(g.getPaperFormat(&landscape), 5);
        EXPECT_FALSE(landscape);
    }
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Print");
    s->writeEntry("/PaperSizeX", 297.0);
    s->writeEntry("/PaperSizeY", 210.0);
    s->endGroup();
    DV_Graphic g;
    bool landscape = false;
    EXPECT_EQ(g.getPaperSize(), DV_Vector(297, 210));
    EXPECT_EQ(g.getPaperFormat(&landscape), 5);
    EXPECT_TRUE(landscape);
}

TEST_F(GraphicTest, ChangingTheUnitConvertsPaperButNotTheRememberedSize) {
    DV_Graphic g;
    g.setUnit(4);
    g.setUnit(1);
    EXPECT_NEAR(g.getPaperSize().x, 210 / 25.4, 1e-3);
    EXPECT_NEAR(g.getPaperSize().y, 297 / 25.4, 1e-3);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Print");
    EXPECT_NEAR(s->readEntry("/PaperSizeX", "0").toDouble(), 210.0, 1e-9);
    EXPECT_NEAR(s->readEntry("/PaperSizeY", "0").toDouble(), 297.0, 1e-9);
    s->endGroup();
}

TEST_F(GraphicTest, MarginsAndPages) {
    DV_Graphic g;
    g.setMargins(-1, 5, -1, -1);
    EXPECT_EQ(g.getMarginTop(), 5);
    EXPECT_EQ(g.getMarginLeft(), 0);
    struct { const char* text; int h; int v; } cases[] = {
        {"2x3", 2, 3}, {"2X3", 1, 1}, {"x3", 1, 1}, {"0x0", 1, 1}, {"2*2x3", 4, 3}};
    for (const auto& c : cases) {
        g.setPagesNum(1, 1);
        g.setPagesNumFromText(c.text);
        EXPECT_EQ(g.getPagesNumH(), c.h) << c.text;
        EXPECT_EQ(g.getPagesNumV(), c.v) << c.text;
    }
}

TEST_F(GraphicTest, FitToPage) {
    DV_Graphic empty;
    empty.setUnit(4);
    empty.setPaperFormat(5, true);
    EXPECT_FALSE(empty.fitToPage());
    EXPECT_EQ(empty.getPaperSize(), DV_Vector(210, 297));

    DV_Graphic g;
    g.setUnit(4);
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(100, 50)));
    EXPECT_TRUE(g.fitToPage());
    EXPECT_NEAR(g.getPaperScale(), 2.1, 1e-12);
    EXPECT_NEAR(g.getPaperInsertionBase().x, 0.0, 1e-9);
    EXPECT_NEAR(g.getPaperInsertionBase().y, (297 - 105) / 2.0, 1e-9);
}

} // namespace
