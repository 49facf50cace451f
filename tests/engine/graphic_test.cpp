/*
 * Tests DV_Graphic, the drawing: the defaults it takes from the settings store, its modified
 * state, who owns entities, layers and blocks when they are added or cloned, layer removal, open,
 * save and auto-save, and the paper layout it forwards to. A global environment points QSettings
 * and the standard paths at a temporary folder. Each GraphicTest resets the settings, registers
 * TextFilter as the only file filter and collects the drawing's messages through a static hook.
 * TextFilter reads and writes one "x1 y1 x2 y2" line per entity, and its static switches let the
 * save tests force a failed export and count exports. Counted line and block subclasses track live
 * instances, so the ownership tests can check that every object is deleted exactly once.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"

namespace {

// Global gtest environment that runs before the tests in this file, so nothing they write reaches
// the real user settings or standard folders.
class IsolatedUserFolders : public ::testing::Environment {
public:
    // Test mode and the QSettings path are set before the store is initialised, so the store
    // starts out against the temporary folder.
    void SetUp() override {
        // If the temporary folder could not be made, the ASSERT leaves SetUp before any path is
        // redirected.
        ASSERT_TRUE(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        DV_SettingsStore::instance()->init("VX-CAD-test", "graphic");
    }
    // Lives as long as the environment, so the redirected settings folder exists for the whole run
    // and is removed when the environment is destroyed.
    QTemporaryDir dir;
};
::testing::Environment* const g_env = vx_test::AddFileEnvironment(__FILE__, new IsolatedUserFolders);

// Called at the start of every GraphicTest, so settings written by one test (unit, paper size)
// cannot change the defaults another test's drawing picks up. The static saveAllowed flag is set
// back to true as well.
void resetSettings() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->clearAll();
    DV_SettingsStore::saveAllowed = true;
}

// A stand-in for the native format: one line "x1 y1 x2 y2" per line entity.
class TextFilter : public DV_FilterInterface {
public:
    // Static because DV_FileIO makes its own instances through the registered factory, so a test
    // cannot reach the instance it uses; GraphicTest::SetUp resets both fields.
    static bool failExport;
    // Counts every call to fileExport, failed ones included, since it is incremented before the
    // file is opened.
    static int exports;
    // Only the VXQ format is accepted, for both import and export; the file name is not looked at.
    bool canImport(const QString&, DV2::FormatType t) const override { return t == DV2::FormatVXQ; }
    bool canExport(const QString&, DV2::FormatType t) const override { return t == DV2::FormatVXQ; }
    // Reads line by line. A line that does not split into exactly four fields fails the whole
    // import, but lines read before it stay in the drawing. For example "not numbers" splits into
    // two fields and returns false.
    bool fileImport(DV_Graphic& g, const QString& name, DV2::FormatType) override {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        while (!in.atEnd()) {
            // SkipEmptyParts lets repeated spaces pass, so "1  2 3 4" still gives four fields,
            // while an empty line gives none and fails.
            const QStringList v = in.readLine().split(' ', Qt::SkipEmptyParts);
            if (v.size() != 4)
                return false;
            g.addEntity(new DV_Line(&g, DV_Vector(v[0].toDouble(), v[1].toDouble()),
                                    DV_Vector(v[2].toDouble(), v[3].toDouble())));
        }
        return true;
    }
    // Walks only the drawing's top-level children, writing each one's start and end point.
    bool fileExport(DV_Graphic& g, const QString& name, DV2::FormatType) override {
        ++exports;
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return false;
        QTextStream out(&f);
        for (const DV_Entity* e : g)
            out << e->startPoint().x << ' ' << e->startPoint().y << ' ' << e->endPoint().x << ' '
                << e->endPoint().y << '\n';
        // The flush puts the complete content into the file before the failure branch appends
        // "half-written", so a failed save leaves a file that looks mostly valid.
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

// Returns "<missing>" rather than an empty string when the file cannot be opened, so a comparison
// with expected content also fails for an absent file.
QString readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

// The ASSERT_TRUE here leaves only this helper, not the calling test.
void writeFile(const QString& name, const QString& text) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Fixture for most tests: fresh settings, a temporary folder for files, TextFilter as the only
// filter, and a list that collects the messages the drawing reports.
class GraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettings();
        ASSERT_TRUE(dir.isValid());
        // Clearing first keeps filters left by an earlier test out of this one, including the
        // state SaveWithoutFileNameOrFilterFails leaves behind by clearing them.
        DV_FileIO::instance()->clearFilters();
        DV_FileIO::instance()->registerFilter([] { return new TextFilter; });
        TextFilter::failExport = false;
        TextFilter::exports = 0;
        messages.clear();
        // The hook captures this, so TearDown removes it; otherwise a later drawing could write
        // into a destroyed fixture.
        DV_Graphic::setMessageHook([this](const QString& m) { messages << m; });
    }
    void TearDown() override { DV_Graphic::setMessageHook(nullptr); }
    // Every file a test writes goes into the per-test temporary folder, which is removed with the
    // fixture.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Adds a unit-length horizontal line from (x, 0) to (x + 1, 0). TextFilter writes it as "x 0
    // x+1 0", so addLine(g, 3) becomes "3 0 4 0".
    static void addLine(DV_Graphic& g, double x) {
        g.addEntity(new DV_Line(&g, DV_Vector(x, 0), DV_Vector(x + 1, 0)));
    }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
    // still noticed.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QStringList messages;
};

// One row of the unit table: the optional /Defaults/Unit setting, and the unit and dimension
// variables a new drawing is expected to get from it.
struct UnitCase {
    const char* name;
    const char* unitSetting; // null: absent
    int unit;
    double dimasz;
    double dimexe;
    double dimtxt;
};

class GraphicUnitTest : public GraphicTest, public ::testing::WithParamInterface<UnitCase> {};

// The setting is written before the drawing is constructed, because the drawing takes these
// defaults when it is built.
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
    // A default of -1 makes a missing variable show up as a mismatch instead of passing by chance.
    EXPECT_NEAR(g.getVariableDouble("$DIMASZ", -1), c.dimasz, 1e-9);
    EXPECT_NEAR(g.getVariableDouble("$DIMEXE", -1), c.dimexe, 1e-9);
    EXPECT_NEAR(g.getVariableDouble("$DIMTXT", -1), c.dimtxt, 1e-9);
    // In every unit case $DIMTIH is 0 and the paper scale is 1.
    EXPECT_EQ(g.getVariableInt("$DIMTIH", -1), 0);
    EXPECT_DOUBLE_EQ(g.getPaperScale(), 1.0);
}

// With no setting the unit is 0, but the sizes match "Millimeter" (2.5, 1.25, 2.5). "Inch" gives
// unit 1 and sizes 25 times smaller, so 2.5 becomes 0.1. The stored string is "Millimeter" even
// though the case name is spelt "Millimetre".
INSTANTIATE_TEST_SUITE_P(Units, GraphicUnitTest,
                         ::testing::Values(UnitCase{"Absent", nullptr, 0, 2.5, 1.25, 2.5},
                                           UnitCase{"Millimetre", "Millimeter", 4, 2.5, 1.25, 2.5},
                                           UnitCase{"Inch", "Inch", 1, 0.1, 0.05, 0.1}),
                         [](const ::testing::TestParamInfo<UnitCase>& i) { return std::string(i.param.name); });

// The drawing is first given an entity, an extra layer and a block, so that newDocument has
// something to clear.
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
    // newDocument leaves the drawing unmodified even though it created layer 0.
    EXPECT_FALSE(g.isModified());
}

// The drawing reports itself modified when its own flag, the layer list or the block list is
// modified, and setModified(false) clears the layer list's flag as well.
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

// g.removeLayer refuses layer 0 and ignores null. RemoveLayerTest shows that the layer list itself
// can remove layer 0.
TEST_F(GraphicTest, LayerZeroCannotBeRemoved) {
    DV_Graphic g;
    g.newDocument();
    g.removeLayer(g.findLayer("0"));
    g.removeLayer(nullptr);
    EXPECT_EQ(g.countLayers(), 1);
}

// An entity reaches its drawing through its parent, so it gets the drawing's active layer, unit
// and variables. A variable written through the entity lands in the drawing's dictionary, and a
// missing one returns the caller's default, here 7.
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

// One row of the format table: the exchange variable stored, its value, and what the matching
// format getter is expected to return.
struct FormatCase {
    const char* name;
    const char* variable;
    int stored;
    int expected;
};

class GraphicFormatTest : public GraphicTest, public ::testing::WithParamInterface<FormatCase> {};

// $AUNITS is read back through getAngleFormat, and any other variable through getLinearFormat.
TEST_P(GraphicFormatTest, StoredExchangeValueMapsToFormat) {
    const FormatCase& c = GetParam();
    DV_Graphic g;
    g.addVariable(c.variable, c.stored, 70);
    const int got = QString(c.variable) == "$AUNITS" ? g.getAngleFormat() : g.getLinearFormat();
    EXPECT_EQ(got, c.expected);
}

// Traced from the rows: $AUNITS 3 is kept but 7 becomes 0. For $LUNITS, 1 becomes 0, 2 becomes 1
// and 5 becomes 4, and the unknown 9 falls back to 1, the same result as 2.
INSTANTIATE_TEST_SUITE_P(Formats, GraphicFormatTest,
                         ::testing::Values(FormatCase{"AngleOutOfRange", "$AUNITS", 7, 0},
                                           FormatCase{"AngleKept", "$AUNITS", 3, 3},
                                           FormatCase{"DecimalLinear", "$LUNITS", 2, 1},
                                           FormatCase{"ScientificLinear", "$LUNITS", 1, 0},
                                           FormatCase{"FractionalLinear", "$LUNITS", 5, 4},
                                           FormatCase{"UnknownLinear", "$LUNITS", 9, 1}),
                         [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

// Only the empty container counts as invalid. The zero-length line still has a bounding box whose
// min equals its max, so two of the three entities remain and the call returns 1, the number
// removed.
TEST_F(GraphicTest, RemoveInvalidEntitiesDropsEmptyBoxesKeepsPoints) {
    DV_Graphic g;
    g.addEntity(new DV_EntityContainer(&g, true)); // box still reset
    g.addEntity(new DV_Line(&g, DV_Vector(2, 2), DV_Vector(2, 2))); // a point: min == max
    addLine(g, 0);
    EXPECT_EQ(g.removeInvalidEntities(), 1);
    EXPECT_EQ(g.count(), 2u);
}

// ---- ownership: every entity, layer and block has exactly one owner ----

// Every child list below root (blocks of drawings included): each entity stands in one list,
// and its parent is the container holding it.
void expectSingleOwnership(DV_EntityContainer& root) {
    // Counts how often each entity is met, walking with an explicit stack instead of recursion. A
    // DV_Graphic also pushes its listed blocks, because blocks live in the block list rather than
    // among its children, and their contents must be checked too. The blocks themselves are
    // therefore not counted, only what they hold.
    QHash<const DV_Entity*, int> seen;
    std::vector<DV_EntityContainer*> todo{&root};
    while (!todo.empty()) {
        DV_EntityContainer* c = todo.back();
        todo.pop_back();
        if (DV_Graphic* g = dynamic_cast<DV_Graphic*>(c))
            for (DV_Block* b : *g->getBlockList())
                todo.push_back(b);
        for (DV_Entity* e : *c) {
            // A count of 2 means the same pointer sits in two lists and would be deleted twice.
            EXPECT_EQ(++seen[e], 1) << "an entity stands in two child lists";
            EXPECT_EQ(e->getParent(), c) << "a child whose parent is another container";
            // Nested containers are walked as well, so lines inside groups and inside blocks are
            // checked.
            if (e->isContainer())
                todo.push_back(static_cast<DV_EntityContainer*>(e));
        }
    }
}

// Every layer reference below the drawing (entities, blocks, their content) points into the
// drawing's own layer list.
void expectLayersOwnedBy(DV_Graphic& g) {
    // Starts from the drawing's children plus its listed blocks. A null layer is accepted; a
    // non-null one must be found in g's own layer list, where indexOf returns -1 for any other
    // layer.
    std::vector<DV_Entity*> todo(g.begin(), g.end());
    for (DV_Block* b : *g.getBlockList())
        todo.push_back(b);
    while (!todo.empty()) {
        DV_Entity* e = todo.back();
        todo.pop_back();
        if (e->getLayer()) {
            EXPECT_GE(g.getLayerList()->indexOf(e->getLayer()), 0) << "a layer of another drawing";
        }
        if (e->isContainer())
            for (DV_Entity* child : *static_cast<DV_EntityContainer*>(e))
                todo.push_back(child);
    }
}

// Number of CountedLine objects alive. Tests reset it in their setup and compare it after
// deletions.
int g_linesAlive = 0;
// A line that counts its constructions and destructions, so a double delete or a leak shows up as
// a wrong g_linesAlive.
class CountedLine : public DV_Line {
public:
    CountedLine(DV_EntityContainer* p, double x) : DV_Line(p, DV_Vector(x, 0), DV_Vector(x + 1, 0)) { ++g_linesAlive; }
    CountedLine(const CountedLine& o) : DV_Line(o) { ++g_linesAlive; }
    ~CountedLine() override { --g_linesAlive; }
    // clone is overridden so that the copies the drawing makes when it is cloned are CountedLines
    // and are counted too; initId is called on the copy before it is returned.
    DV_Entity* clone() const override {
        auto* c = new CountedLine(*this);
        c->initId();
        return c;
    }
};

int g_blocksAlive = 0;
// Only ever grows, so its difference across a call counts the blocks built during that call, even
// those deleted again.
int g_blocksMade = 0;
class CountedBlock : public DV_Block {
public:
    CountedBlock(DV_EntityContainer* parent, const QString& name)
        : DV_Block(parent, DV_BlockData(name, DV_Vector(0, 0), false)) { ++g_blocksAlive; ++g_blocksMade; }
    CountedBlock(const CountedBlock& o) : DV_Block(o) { ++g_blocksAlive; ++g_blocksMade; }
    ~CountedBlock() override { --g_blocksAlive; }
    // replaceChildrenWithCopies is called on the copy so that it holds children of its own;
    // CloneOutlivesItsSource depends on the copy's contents surviving the deletion of the source.
    DV_Entity* clone() const override {
        auto* b = new CountedBlock(*this);
        b->replaceChildrenWithCopies();
        b->initId();
        return b;
    }
};

// Creates an insert that names block at the origin and adds it to parent, which then owns it. The
// block is looked up by name later, through update or getBlockForInsert.
DV_Insert* insertOf(DV_EntityContainer* parent, const QString& block) {
    auto* i = new DV_Insert(parent, DV_InsertData(block, DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 1, 1,
                                                  DV_Vector(0, 0)));
    parent->addEntity(i);
    return i;
}

// One row for AddGroupTest: build makes a container outside the drawing with its lines already
// inside, and lines is how many CountedLines that creates.
struct GroupCase {
    const char* name;
    // Builds the container to add (children already inside) and says how many lines it holds.
    std::function<DV_EntityContainer*(DV_Graphic&)> build;
    int lines;
};

class AddGroupTest : public GraphicTest, public ::testing::WithParamInterface<GroupCase> {};

// g is a unique_ptr so it can be destroyed partway through the test and g_linesAlive checked
// afterwards.
TEST_P(AddGroupTest, AGroupStaysOneChildOwningItsChildren) {
    g_linesAlive = 0;
    auto g = std::make_unique<DV_Graphic>();
    g->newDocument();
    DV_EntityContainer* group = GetParam().build(*g);
    // Checked before addEntity, so a builder that makes the wrong number of lines fails here
    // instead of confusing the later counts.
    ASSERT_EQ(g_linesAlive, GetParam().lines);
    g->addEntity(group);
    EXPECT_EQ(g->count(), 1u);
    EXPECT_EQ(g->entityAt(0), group);
    // The added container still owns its children, so destroying the drawing deletes the group,
    // and the group deletes its lines.
    EXPECT_TRUE(group->isOwner());
    expectSingleOwnership(*g);
    g.reset();
    EXPECT_EQ(g_linesAlive, 0) << "every line deleted exactly once";
}

INSTANTIATE_TEST_SUITE_P(
    Containers, AddGroupTest,
    ::testing::Values(
        GroupCase{"group",
                  [](DV_Graphic& g) {
                      auto* c = new DV_EntityContainer(&g, true);
                      c->addEntity(new CountedLine(c, 0));
                      c->addEntity(new CountedLine(c, 1));
                      return c;
                  },
                  2},
        GroupCase{"nestedGroup",
                  [](DV_Graphic& g) {
                      auto* outer = new DV_EntityContainer(&g, true);
                      auto* inner = new DV_EntityContainer(outer, true);
                      inner->addEntity(new CountedLine(inner, 0));
                      outer->addEntity(inner);
                      outer->addEntity(new CountedLine(outer, 1));
                      return outer;
                  },
                  2},
        GroupCase{"unlistedBlock",
                  [](DV_Graphic& g) {
                      // A block that is not in the block list is treated like any other container:
                      // it becomes one child of the drawing.
                      auto* b = new DV_Block(&g, DV_BlockData("B", DV_Vector(0, 0), false));
                      b->addEntity(new CountedLine(b, 0));
                      return b;
                  },
                  1}),
    [](const ::testing::TestParamInfo<GroupCase>& i) { return std::string(i.param.name); });

// A block already in the block list is refused by addEntity, so it keeps a single owner.
// g_blocksAlive back at 0 after the scope shows it was deleted and not leaked, and a double delete
// would drive the count below 0.
TEST_F(GraphicTest, AListedBlockIsNotAlsoAddedAsAChild) {
    g_blocksAlive = 0;
    {
        DV_Graphic g;
        auto* b = new CountedBlock(&g, "B");
        ASSERT_TRUE(g.addBlock(b, false));
        g.addEntity(b);
        EXPECT_EQ(g.count(), 0u);
        EXPECT_EQ(g.countBlocks(), 1);
    }
    EXPECT_EQ(g_blocksAlive, 0) << "deleted once, by the drawing's block list";
}

// A drawing with layers, a block that uses a layer and inserts another block, entities on a
// layer (also inside a group and undone), an insert and an undo history.
class CloneTest : public GraphicTest {
protected:
    // Order matters here. Inner is listed before Outer, so Outer's nested insert of "Inner" can be
    // resolved. Outer becomes the active block. line is recorded in an undo cycle. The last child
    // added is the insert of "Outer", which the tests later find with entityAt(count() - 1).
    void SetUp() override {
        GraphicTest::SetUp();
        g_linesAlive = 0;
        g_blocksAlive = 0;
        source = std::make_unique<DV_Graphic>();
        source->newDocument();
        auto* red = new DV_Layer("red");
        // The construction flag is set so the clone test can see that layer properties are copied,
        // not only names.
        red->setConstruction(true);
        source->addLayer(red);
        source->activateLayer("red");

        auto* inner = new CountedBlock(source.get(), "Inner");
        inner->addEntity(new CountedLine(inner, 5));
        source->addBlock(inner, false);
        auto* outer = new CountedBlock(source.get(), "Outer");
        auto* inBlock = new CountedLine(outer, 0);
        inBlock->setLayer(red);
        outer->addEntity(inBlock);
        // Outer holds its line at index 0 and this insert at index 1, the positions the tests read
        // back with entityAt.
        insertOf(outer, "Inner");
        source->addBlock(outer, false);
        source->activateBlock(outer);

        auto* line = new CountedLine(source.get(), 1);
        line->setLayer(red);
        source->addEntity(line);
        {
            // The braces end the scope object before the later entities are added, so only line is
            // in the source's undo history.
            DV_UndoScope scope(source.get());
            scope.addUndoable(line);
        }
        auto* group = new DV_EntityContainer(source.get(), true);
        auto* grouped = new CountedLine(group, 2);
        grouped->setLayer(red);
        group->addEntity(grouped);
        source->addEntity(group);
        auto* undone = new CountedLine(source.get(), 3);
        undone->setLayer(red);
        // An entity marked as undone is still a child and still on red, so cloning and layer moves
        // must handle it too.
        undone->setUndoState(true);
        source->addEntity(undone);
        DV_Insert* ins = insertOf(source.get(), "Outer");
        // update resolves the insert's block by name, and the ASSERT checks it found the listed
        // Outer object itself.
        ins->update();
        ASSERT_EQ(ins->getBlockForInsert(), outer);
    }
    // Held in a unique_ptr so CloneOutlivesItsSource can destroy the source early.
    std::unique_ptr<DV_Graphic> source;
};

TEST_F(CloneTest, CloneOwnsCopiesOfLayersAndBlocks) {
    // clone returns a DV_Entity*, and the static_cast relies on DV_Graphic::clone producing a
    // DV_Graphic.
    std::unique_ptr<DV_Graphic> c(static_cast<DV_Graphic*>(source->clone()));
    ASSERT_EQ(c->countLayers(), source->countLayers());
    for (int i = 0; i < c->countLayers(); ++i) {
        EXPECT_NE(c->layerAt(i), source->layerAt(i));
        // Each layer is a new object with the same name, in the same order.
        EXPECT_EQ(c->layerAt(i)->getName(), source->layerAt(i)->getName());
    }
    ASSERT_NE(c->findLayer("red"), nullptr);
    EXPECT_TRUE(c->findLayer("red")->isConstruction());
    EXPECT_EQ(c->getActiveLayer(), c->findLayer("red"));

    ASSERT_EQ(c->countBlocks(), 2);
    for (int i = 0; i < c->countBlocks(); ++i) {
        EXPECT_NE(c->blockAt(i), source->blockAt(i));
        EXPECT_EQ(c->blockAt(i)->getName(), source->blockAt(i)->getName());
        // The clone's blocks are parented to the clone and report it as their graphic, so they
        // reach the clone's layers and variables rather than the source's.
        EXPECT_EQ(c->blockAt(i)->getParent(), c.get());
        EXPECT_EQ(c->blockAt(i)->getGraphic(), c.get());
    }
    EXPECT_EQ(c->getActiveBlock(), c->findBlock("Outer"));
    expectLayersOwnedBy(*c);
    expectSingleOwnership(*c);
    EXPECT_EQ(c->countUndoCycles(), 0) << "the source's history names the source's entities";
}

// g_blocksMade - made == 2 means clone built exactly one copy per listed block; a block copied,
// refused and deleted would push the difference above 2. The nested insert inside the copied Outer
// must resolve to the copied Inner.
TEST_F(CloneTest, CloneCopiesEachBlockOnceAndLooksUpItsOwn) {
    DV_Block* outer = source->findBlock("Outer");
    auto* nested = static_cast<DV_Insert*>(outer->entityAt(1));
    ASSERT_EQ(nested->entityType(), DV2::EntityInsert);
    ASSERT_EQ(nested->getBlockForInsert(), source->findBlock("Inner"));

    const int made = g_blocksMade;
    std::unique_ptr<DV_Graphic> c(static_cast<DV_Graphic*>(source->clone()));
    EXPECT_EQ(g_blocksMade - made, 2) << "no block copied only to be refused";
    EXPECT_EQ(c->countBlocks(), 2);
    // The insert is the last child because insertOf added it last in SetUp.
    auto* ins = static_cast<DV_Insert*>(c->entityAt(c->count() - 1));
    EXPECT_EQ(ins->getBlockForInsert(), c->findBlock("Outer"));
    auto* nestedCopy = static_cast<DV_Insert*>(c->findBlock("Outer")->entityAt(1));
    EXPECT_EQ(nestedCopy->getBlockForInsert(), c->findBlock("Inner")) << "not the source's block";
}

// After the clone, every counted line and block exists twice, once in each drawing, so deleting
// the source must bring both counts down to half; the 4 blocks alive after cloning drop to 2.
TEST_F(CloneTest, CloneOutlivesItsSource) {
    std::unique_ptr<DV_Graphic> c(static_cast<DV_Graphic*>(source->clone()));
    const int lines = g_linesAlive;
    const int blocks = g_blocksAlive;
    source.reset();
    EXPECT_EQ(g_blocksAlive, blocks / 2) << "the source deleted its own blocks only";
    EXPECT_EQ(g_linesAlive, lines / 2) << "the source deleted its own entities only";

    // Everything the clone refers to is still alive (the sanitizer build checks the reads).
    expectLayersOwnedBy(*c);
    auto* ins = static_cast<DV_Insert*>(c->entityAt(c->count() - 1));
    ASSERT_EQ(ins->entityType(), DV2::EntityInsert);
    EXPECT_EQ(ins->getBlockForInsert(), c->findBlock("Outer"));
    // Regenerating the insert in the clone must find content in the clone's own Outer, which
    // countDeep() > 0 confirms.
    ins->update();
    EXPECT_GT(ins->countDeep(), 0u);
    EXPECT_FALSE(c->undo()) << "no history to undo";
    // newDocument comes before destruction to check that clearing and then destroying the clone
    // deletes nothing twice.
    c->newDocument();
    c.reset();
    EXPECT_EQ(g_blocksAlive, 0);
    EXPECT_EQ(g_linesAlive, 0);
}

TEST_F(CloneTest, ListenersOfTheSourceDoNotHearTheClone) {
    // One object listens to both lists and counts every callback it gets.
    struct Counter : DV_LayerListListener, DV_BlockListListener {
        int calls = 0;
        void onLayerAdded(DV_Layer*) override { ++calls; }
        void onLayerListModified(bool) override { ++calls; }
        void onBlockListModified(bool) override { ++calls; }
    } counter;
    source->addLayerListListener(&counter);
    source->addBlockListListener(&counter);
    // The listeners are registered on the source before cloning, and no change to the clone's
    // lists may reach them, so calls must stay 0.
    std::unique_ptr<DV_Graphic> c(static_cast<DV_Graphic*>(source->clone()));
    c->addLayer(new DV_Layer("blue"));
    c->addBlock(new DV_Block(c.get(), DV_BlockData("New", DV_Vector(0, 0), false)), true);
    c->setModified(false);
    EXPECT_EQ(counter.calls, 0);
}

// SetUp made two CountedBlocks. newDocument must delete them, every counted line, and the undo
// history that named those lines, leaving only layer 0.
TEST_F(CloneTest, NewDocumentAndDestructionFreeBlocksAndHistory) {
    EXPECT_EQ(g_blocksAlive, 2);
    source->newDocument();
    EXPECT_EQ(g_blocksAlive, 0);
    EXPECT_EQ(g_linesAlive, 0);
    EXPECT_EQ(source->countUndoCycles(), 0) << "the history named the deleted entities";
    EXPECT_FALSE(source->undo());
    EXPECT_EQ(source->countLayers(), 1);
}

// ---- removing a layer ----

struct RemoveLayerCase {
    const char* name;
    const char* removed;
    const char* target; // where the entities go
};

class RemoveLayerTest : public GraphicTest, public ::testing::WithParamInterface<RemoveLayerCase> {};

// Every kind of entity that can sit on a layer is put on the removed one: a plain line, an undone
// line, a line in a group, the group itself, a line in a block, the block, and the insert's
// generated entities. The recorder checks, at the moment onLayerRemoved fires, that none of them
// still points to that layer.
TEST_P(RemoveLayerTest, EntitiesMoveOffTheLayerBeforeListenersHear) {
    const RemoveLayerCase& rc = GetParam();
    DV_Graphic g;
    g.newDocument();
    g.addLayer(new DV_Layer("a"));
    g.addLayer(new DV_Layer("red"));
    // Looked up before anything is added, so removed is the layer object whose pointer the
    // entities will hold.
    DV_Layer* removed = g.findLayer(rc.removed);

    QList<DV_Entity*> onLayer;
    auto* plain = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 0));
    g.addEntity(plain);
    auto* undone = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 0));
    undone->setUndoState(true);
    g.addEntity(undone);
    auto* group = new DV_EntityContainer(&g, true);
    auto* grouped = new DV_Line(group, DV_Vector(0, 0), DV_Vector(1, 0));
    group->addEntity(grouped);
    g.addEntity(group);
    auto* block = new DV_Block(&g, DV_BlockData("B", DV_Vector(0, 0), false));
    auto* inBlock = new DV_Line(block, DV_Vector(0, 0), DV_Vector(1, 0));
    block->addEntity(inBlock);
    g.addBlock(block, false);
    DV_Insert* ins = insertOf(&g, "B");
    ins->update();
    onLayer << plain << undone << grouped << inBlock << group << block;
    for (DV_Entity* e : onLayer)
        e->setLayer(removed);
    ins->update(); // the generated copies are on the layer too
    for (DV_Entity* e : *ins)
        onLayer << e;

    // Records each event as text. offLayer runs inside onLayerRemoved, so it sees the state at the
    // moment listeners are told, not after removeLayer returns.
    struct Recorder : DV_LayerListListener {
        QStringList events;
        std::function<bool()> offLayer;
        void onLayerRemoved(DV_Layer* l) override {
            events << "removed:" + l->getName() + (offLayer() ? ":moved" : ":stuck");
        }
        void onLayerListModified(bool m) override { events << QString("modified:%1").arg(m); }
    } rec;
    // removed is only compared as a pointer here and never dereferenced.
    rec.offLayer = [&] {
        for (DV_Entity* e : onLayer)
            if (e->getLayer() == removed)
                return false;
        return true;
    };
    g.addLayerListListener(&rec);
    // Goes through the layer list directly, which, unlike g.removeLayer, can remove layer 0 (the
    // zeroItselfToFirstRemaining case).
    g.getLayerList()->removeLayer(removed);

    // The expected order is the removal event, with every entity already moved, followed by one
    // modified event with true.
    EXPECT_EQ(rec.events, QStringList({QString("removed:%1:moved").arg(rc.removed), "modified:1"}));
    EXPECT_EQ(g.findLayer(rc.removed), nullptr);
    DV_Layer* target = g.findLayer(rc.target);
    ASSERT_NE(target, nullptr);
    for (DV_Entity* e : onLayer)
        EXPECT_EQ(e->getLayer(), target);
    expectLayersOwnedBy(g);
}

// Removing "red" moves its entities to layer 0. Removing "0" itself moves them to "a", the first
// layer left, since the layers were added as 0, a, red.
INSTANTIATE_TEST_SUITE_P(Layers, RemoveLayerTest,
                         ::testing::Values(RemoveLayerCase{"toLayerZero", "red", "0"},
                                           RemoveLayerCase{"zeroItselfToFirstRemaining", "0", "a"}),
                         [](const ::testing::TestParamInfo<RemoveLayerCase>& i) {
                             return std::string(i.param.name);
                         });

// A layer that is not in g's list must be neither deleted nor taken off entities. The line is a
// stack object that was never added to g, so it keeps its pointer to the layer.
TEST_F(GraphicTest, RemovingALayerOfAnotherDrawingLeavesItAlive) {
    DV_Graphic g;
    g.newDocument();
    DV_Layer foreign("x"); // deleting it would be a free of a stack object
    DV_Line line(&g, DV_Vector(0, 0), DV_Vector(1, 0));
    line.setLayer(&foreign);
    g.removeLayer(&foreign);
    EXPECT_EQ(foreign.getName(), "x");
    EXPECT_EQ(line.getLayer(), &foreign);
    EXPECT_EQ(g.countLayers(), 1);
}

// ---- open, save, auto-save ----

TEST_F(GraphicTest, SaveOfUnmodifiedDrawingWritesNothing) {
    // save(false) on an unmodified drawing returns true without calling the filter, so no file is
    // created and exports stays 0.
    DV_Graphic g;
    g.newDocument();
    g.setFilename(path("a.vxq"));
    EXPECT_TRUE(g.save(false));
    EXPECT_FALSE(QFile::exists(path("a.vxq")));
    EXPECT_EQ(TextFilter::exports, 0);
}

// saveAs writes through TextFilter, clears the modified flag, and records both the name and the
// format. open with FormatUnknown picks the format from the ".vxq" suffix, as DetectFormatBySuffix
// shows.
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
    // open remembers the file time; the disk-change guard in FileChangedOnDiskIsNotOverwritten
    // compares the file against it.
    EXPECT_TRUE(h.fileTime().isValid());
    EXPECT_EQ(h.getFormatType(), DV2::FormatUnknown) << "open does not store the format";
}

// A file with bad content still sets the file name but leaves the loaded name empty. An unknown
// suffix fails, and so does a missing file, because TextFilter cannot open it.
TEST_F(GraphicTest, OpenFailuresReportFalse) {
    DV_Graphic g;
    writeFile(path("bad.vxq"), "not numbers\n");
    EXPECT_FALSE(g.open(path("bad.vxq"), DV2::FormatVXQ));
    EXPECT_EQ(g.getFilename(), path("bad.vxq"));
    EXPECT_TRUE(g.getLoadedFilename().isEmpty());
    EXPECT_FALSE(g.open(path("x.unknown"), DV2::FormatUnknown));
    EXPECT_FALSE(g.open(path("missing.vxq"), DV2::FormatVXQ));
}

// A file is saved with owner read/write and group read, then the drawing is changed and
// auto-saved. A failing export must keep the old content, the modified flag and the auto-save, and
// remove its half-written file. A failing saveAs must restore the old name. A final good save
// replaces the content, keeps the permissions and deletes the auto-save.
TEST_F(GraphicTest, FailedSaveKeepsOldFileAutoSaveAndModifiedState) {
    DV_Graphic g;
    g.newDocument();
    addLine(g, 1);
    ASSERT_TRUE(g.saveAs(path("a.vxq"), DV2::FormatVXQ, false));
    const QString before = readAll(path("a.vxq"));
    QFile::setPermissions(path("a.vxq"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    addLine(g, 7);
    // The flag is set explicitly rather than relying on addEntity to set it.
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
    // Checking one group flag that was set and one flag that was not shows that the mode given by
    // setPermissions survived the file being replaced.
    EXPECT_TRUE(kept.testFlag(QFile::ReadGroup)) << "the replaced file keeps its permissions";
    EXPECT_FALSE(kept.testFlag(QFile::ReadOther));
    EXPECT_FALSE(QFile::exists(g.getAutoSaveFilename()));
}

// Two drawings alive at once must get different absolute auto-save paths, and saving one of them
// under a name removes only its own auto-save.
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

// The drawing's destructor deletes its auto-save file, which is checked once the scope has ended.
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

// The file's time is set an hour before the time the drawing remembered, so the guard has to react
// to any difference, not only to a newer file. Both save and saveAs to the same path refuse, with
// exactly one message naming the file, while saving to another path still works.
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

// An auto-save (or a failed save) must leave the drawing's own file identity as it was, so
// that the guard against overwriting a file changed on disk still holds afterwards.
struct IdentityCase {
    const char* name;
    std::function<void(DV_Graphic&, const QString& dir)> step;
};

class FileIdentityTest : public GraphicTest, public ::testing::WithParamInterface<IdentityCase> {};

// The drawing first gets a name, a format and a loaded file time; after the step, all of these
// must be unchanged. The later foreign write sets the remembered time minus an hour, so the only
// thing that can stop the final save is the guard that compares against the remembered time.
TEST_P(FileIdentityTest, LeavesNameFormatAndDiskGuardAlone) {
    writeFile(path("a.vxq"), "0 0 1 1\n");
    DV_Graphic g;
    ASSERT_TRUE(g.saveAs(path("a.vxq"), DV2::FormatVXQ, true));
    ASSERT_TRUE(g.open(path("a.vxq"), DV2::FormatVXQ));
    const QDateTime time = g.fileTime();
    ASSERT_TRUE(time.isValid());
    addLine(g, 5);
    g.setModified(true);

    // dir.path() is passed in because the case lambdas are free functions with no access to the
    // fixture.
    GetParam().step(g, dir.path());

    EXPECT_EQ(g.getFilename(), path("a.vxq"));
    EXPECT_EQ(g.getFormatType(), DV2::FormatVXQ);
    EXPECT_EQ(g.getLoadedFilename(), path("a.vxq"));
    EXPECT_EQ(g.fileTime(), time);
    EXPECT_TRUE(g.isModified());

    // Someone else writes the file: the next normal save must still refuse.
    writeFile(path("a.vxq"), "9 9 9 9\n");
    {
        QFile f(path("a.vxq"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(time.addSecs(-3600), QFileDevice::FileModificationTime);
    }
    messages.clear();
    EXPECT_FALSE(g.save(false));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(readAll(path("a.vxq")), "9 9 9 9\n");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FileIdentityTest,
    ::testing::Values(IdentityCase{"autoSave",
                                   [](DV_Graphic& g, const QString&) {
                                       ASSERT_TRUE(g.save(true));
                                       ASSERT_TRUE(QFile::exists(g.getAutoSaveFilename()));
                                   }},
                      IdentityCase{"failedSaveAsToAnotherFile",
                                   [](DV_Graphic& g, const QString& dir) {
                                       // failExport is switched off again inside the step, so the
                                       // later save fails only because of the disk guard, not
                                       // because of the filter.
                                       TextFilter::failExport = true;
                                       EXPECT_FALSE(g.saveAs(dir + "/b.vxq", DV2::FormatVXQ, false));
                                       TextFilter::failExport = false;
                                   }}),
    [](const ::testing::TestParamInfo<IdentityCase>& i) { return std::string(i.param.name); });

// QFile::link makes a symbolic link here. After saving, link.vxq must still be a link and the new
// content must be in real.vxq, so the save writes through the link instead of replacing the link
// with a regular file.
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

// Without a file name save fails, and with no filter registered saveAs fails before writing
// anything, leaving the folder empty.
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

// The backup name is the file name with "~" appended, and an existing backup is overwritten
// ("stale" becomes "new"). An empty name or a missing file returns false.
TEST_F(GraphicTest, BackupCopyNeedsAnExistingFile) {
    EXPECT_FALSE(DV_Graphic::makeBackupCopy(QString()));
    EXPECT_FALSE(DV_Graphic::makeBackupCopy(path("none.vxq")));
    writeFile(path("a.vxq"), "new");
    writeFile(path("a.vxq~"), "stale");
    EXPECT_TRUE(DV_Graphic::makeBackupCopy(path("a.vxq")));
    EXPECT_EQ(readAll(path("a.vxq~")), "new");
}

TEST(FileIOTest, DetectFormatBySuffix) {
    // Uses its own QTemporaryDir because it is a plain TEST with no fixture.
    QTemporaryDir dir;
    const QString dxf = dir.filePath("a.DXF");
    writeFile(dxf, "0\nEOF\n");
    // Suffix matching ignores case ("DXF", "Svg", "SVGZ"), and ".svgz" maps to SVG. The second
    // argument changes some answers: a missing .dxf is Unknown with true but DXFRW with false, and
    // a .dwg name is DWG only with true.
    EXPECT_EQ(DV_FileIO::detectFormat(dxf, true), DV2::FormatDXFRW);
    EXPECT_EQ(DV_FileIO::detectFormat(dir.filePath("missing.dxf"), true), DV2::FormatUnknown);
    EXPECT_EQ(DV_FileIO::detectFormat(dir.filePath("missing.dxf"), false), DV2::FormatDXFRW);
    EXPECT_EQ(DV_FileIO::detectFormat("x.dwg", true), DV2::FormatDWG);
    EXPECT_EQ(DV_FileIO::detectFormat("x.dwg", false), DV2::FormatUnknown);
    EXPECT_EQ(DV_FileIO::detectFormat("x.vxq", false), DV2::FormatVXQ);
    EXPECT_EQ(DV_FileIO::detectFormat("x.Svg", false), DV2::FormatSVG);
    EXPECT_EQ(DV_FileIO::detectFormat("x.SVGZ", true), DV2::FormatSVG);
    EXPECT_EQ(DV_FileIO::detectFormat("noext", false), DV2::FormatUnknown);
}

// ---- paper ----
// The layout's own rules are tested with DV_PaperLayout; here: what the drawing adds (its
// construction, its unit, its extent, its copies) and that its paper operations are the
// layout's.

TEST_F(GraphicTest, NewDrawingStoresTheRememberedPaperInItsUnit) {
    // The remembered paper is written in millimetres, and the default unit is set to Inch before
    // construction. $PLIMMAX must therefore hold the paper in inches: 297 / 25.4 ≈ 11.69 and 210 /
    // 25.4 ≈ 8.27.
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Defaults");
    s->writeEntry("/Unit", QString("Inch"));
    s->endGroup();
    s->beginGroup("/Print");
    s->writeEntry("/PaperSizeX", 297.0);
    s->writeEntry("/PaperSizeY", 210.0);
    s->endGroup();
    DV_Graphic g;
    // Written at construction: a later change of the remembered paper does not reach it.
    const DV_Vector limit = g.getVariableVector("$PLIMMAX", DV_Vector(false));
    // DV_Vector(false) is an invalid default, so a valid result proves the variable was written.
    ASSERT_TRUE(limit.valid);
    EXPECT_NEAR(limit.x, 297 / 25.4, 1e-9);
    EXPECT_NEAR(limit.y, 210 / 25.4, 1e-9);
    // After switching to unit 4 the paper size reads 297 by 210 again. Because the width exceeds
    // the height, the format is reported as landscape.
    g.setUnit(4);
    EXPECT_TRUE(g.getPaperSize().equals2D(DV_Vector(297, 210), 1e-9)) << g.getPaperSize();
    bool landscape = false;
    EXPECT_EQ(g.getPaperFormat(&landscape), 5);
    EXPECT_TRUE(landscape);
}

// The layout's mended behaviour, reached through the drawing.
struct PaperStepCase {
    const char* name;
    std::function<void(DV_Graphic&)> step;
    std::function<void(const DV_Graphic&)> check;
};

class GraphicPaperTest : public GraphicTest, public ::testing::WithParamInterface<PaperStepCase> {};

// Every case starts from unit 4, format 4 in portrait, scale 3, 2 by 2 pages, and margins 1, 2, 3,
// 4 in the order left, top, right, bottom, which is the order the margin getters below confirm.
// Each case then applies one step and checks what must remain.
TEST_P(GraphicPaperTest, DrawingForwardsToItsLayout) {
    DV_Graphic g;
    g.setUnit(4);
    g.setPaperFormat(4, false); // A3 portrait
    g.setPaperScale(3);
    g.setPagesNum(2, 2);
    g.setMargins(1, 2, 3, 4);
    GetParam().step(g);
    GetParam().check(g);
}

INSTANTIATE_TEST_SUITE_P(
    Paper, GraphicPaperTest,
    ::testing::Values(
        PaperStepCase{"customFormatKeepsThePaper", [](DV_Graphic& g) { g.setPaperFormat(0, true); },
                      [](const DV_Graphic& g) { EXPECT_EQ(g.getPaperSize(), DV_Vector(297, 420)); }},
        PaperStepCase{"hugePageCountIgnored", [](DV_Graphic& g) { g.setPagesNumFromText("1e300x3"); },
                      [](const DV_Graphic& g) {
                          // The horizontal count 1e300 does not fit an int and is ignored, so it
                          // stays 2, while the vertical 3 is applied.
                          EXPECT_EQ(g.getPagesNumH(), 2);
                          EXPECT_EQ(g.getPagesNumV(), 3);
                      }},
        PaperStepCase{"failedFitKeepsTheScale", [](DV_Graphic& g) { EXPECT_FALSE(g.fitToPage()); },
                      [](const DV_Graphic& g) {
                          // The drawing has no entities, so there is no extent to fit; fitToPage
                          // returns false and the scale stays 3.
                          EXPECT_EQ(g.getPaperScale(), 3.0);
                          EXPECT_EQ(g.getPaperSize(), DV_Vector(210, 297));
                      }},
        PaperStepCase{"marginsInUnits", [](DV_Graphic& g) { g.setUnit(1); g.setMarginsInUnits(1, -1, -1, -1); },
                      [](const DV_Graphic& g) {
                          // Margins are given in inches. The left margin of 1 inch reads back from
                          // the plain getter as 25.4, and -1 leaves the top at 2. The bottom of 4
                          // reads back in units as 4 / 25.4.
                          EXPECT_DOUBLE_EQ(g.getMarginLeft(), 25.4);
                          EXPECT_DOUBLE_EQ(g.getMarginTop(), 2);
                          EXPECT_DOUBLE_EQ(g.getMarginBottomInUnits(), 4 / 25.4);
                      }},
        PaperStepCase{"copyKeepsTheLayout",
                      [](DV_Graphic& g) { g.setPaperScaleFixed(true); },
                      [](const DV_Graphic& g) {
                          // The copy must carry the fixed-scale flag, the margins, the page
                          // counts, the scale, the paper size and the print area of the source's
                          // layout.
                          std::unique_ptr<DV_Graphic> c(static_cast<DV_Graphic*>(g.clone()));
                          EXPECT_TRUE(c->isPaperScaleFixed());
                          EXPECT_EQ(c->getMarginRight(), 3);
                          EXPECT_EQ(c->getPagesNumV(), 2);
                          EXPECT_EQ(c->getPaperScale(), 3.0);
                          EXPECT_EQ(c->getPaperSize(), DV_Vector(297, 420));
                          EXPECT_EQ(c->getPrintAreaSize(true), g.getPrintAreaSize(true));
                      }}),
    [](const ::testing::TestParamInfo<PaperStepCase>& i) { return std::string(i.param.name); });

// The line's extent is 100 by 50. The expected numbers agree with paper = base + scale × point.
// With base (-21, 54) and scale 2.1, x 10..110 maps to 0..210 and y 20..70 maps to 96..201,
// centred at (105, 148.5). At 2.2 the drawing is bigger than the paper, and centerToPage gives x
// -27 + 22 = -5 to 215 and y 49.5 + 44 = 93.5 to 203.5, the same centre.
TEST_F(GraphicTest, FitToPageUsesTheDrawingsExtent) {
    DV_Graphic g;
    g.setUnit(4);
    g.addEntity(new DV_Line(&g, DV_Vector(10, 20), DV_Vector(110, 70)));
    EXPECT_TRUE(g.fitToPage());
    EXPECT_NEAR(g.getPaperScale(), 2.1, 1e-12);
    EXPECT_TRUE(g.getPaperInsertionBase().equals2D(DV_Vector(-21, 54), 1e-9)) << g.getPaperInsertionBase();
    EXPECT_FALSE(g.isBiggerThanPaper());
    g.setPaperScale(2.2);
    EXPECT_TRUE(g.isBiggerThanPaper());
    g.centerToPage();
    EXPECT_TRUE(g.getPaperInsertionBase().equals2D(DV_Vector(-27, 49.5), 1e-9)) << g.getPaperInsertionBase();
}

} // namespace
