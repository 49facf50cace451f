// Hatch pattern files: the names found in the pattern folders, loading on first request
// through the file front end, which entities a pattern keeps, and the refusals.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatchpattern.h"

namespace {

// Stands in for the DXF filter: one entity per line, "LINE x1 y1 x2 y2", "ARC cx cy r a1 a2",
// "CIRCLE cx cy r", "ELLIPSE cx cy mx my ratio", "POLYLINE x y x y ...", "POINT x y".
class FakeDxfFilter : public DV_FilterInterface {
public:
    // Counts every call to fileImport, including those whose file fails to open, since the
    // increment comes first; SetUp zeroes it so a test can tell whether listing or a repeated
    // request read a file.
    static int imports;

    // Only the DXF format type is accepted, and exports are always refused.
    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatDXFRW; }
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }
    // Parses the file a line at a time and adds a new entity to g for each line whose keyword and
    // number count match; any other line is skipped silently. Returns true only if at least one
    // entity was added, so an empty file, or one with no usable line, counts as a failed import.
    bool fileImport(DV_Graphic& g, const QString& fileName, DV2::FormatType) override {
        ++imports;
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        bool any = false;
        while (!in.atEnd()) {
            // SkipEmptyParts lets a run of spaces act as one separator, and a blank line gives an
            // empty list that the next check skips.
            const QStringList w = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.isEmpty())
                continue;
            std::vector<double> v;
            for (int i = 1; i < w.size(); ++i)
                v.push_back(w[i].toDouble());
            DV_Entity* e = nullptr;
            if (w[0] == QLatin1String("LINE") && v.size() == 4)
                e = new DV_Line(&g, DV_Vector(v[0], v[1]), DV_Vector(v[2], v[3]));
            else if (w[0] == QLatin1String("ARC") && v.size() == 5)
                e = new DV_Arc(&g, DV_ArcData(DV_Vector(v[0], v[1]), v[2], v[3], v[4], false));
            else if (w[0] == QLatin1String("CIRCLE") && v.size() == 3)
                e = new DV_Circle(&g, DV_CircleData(DV_Vector(v[0], v[1]), v[2]));
            else if (w[0] == QLatin1String("ELLIPSE") && v.size() == 5)
                e = new DV_Ellipse(&g, DV_EllipseData(DV_Vector(v[0], v[1]), DV_Vector(v[2], v[3]), v[4], 0.0,
                                                      6.283185307179586, false));
            else if (w[0] == QLatin1String("POINT") && v.size() == 2)
                e = new DV_Point(&g, DV_PointData(DV_Vector(v[0], v[1])));
            else if (w[0] == QLatin1String("POLYLINE") && v.size() >= 4) {
                auto* pl = new DV_Polyline(&g);
                // "POLYLINE 0 0 1 0 1 1" gives six numbers and the vertices (0,0), (1,0) and
                // (1,1).
                for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                    pl->addVertex(DV_Vector(v[i], v[i + 1]));
                e = pl;
            }
            if (e) {
                g.addEntity(e);
                any = true;
            }
        }
        return any;
    }
};
int FakeDxfFilter::imports = 0;

// Each test gets two fresh temporary folders and a front end whose only filter is the fake. The
// pattern path setting lists the first folder before the second, which the first-folder-wins test
// depends on.
class PatternFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        // Clearing before registering leaves the fake as the only importer; registerFilter takes a
        // factory that makes a new filter.
        DV_FileIO::instance()->clearFilters();
        DV_FileIO::instance()->registerFilter([] { return new FakeDxfFilter; });
        FakeDxfFilter::imports = 0;
        // Folders are joined with ';' in search order.
        setFolders(first.path() + QLatin1Char(';') + second.path());
    }
    // The pattern list is a singleton, so it is rebuilt with no folders after each test; otherwise
    // the next test could see names from temporary folders that are already deleted.
    void TearDown() override {
        setFolders(QString());
        DV_PatternList::instance()->initPatterns();
        DV_FileIO::instance()->clearFilters();
    }

    static void setFolders(const QString& folders) {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup(QStringLiteral("/Paths"));
        s->setCache(QStringLiteral("/Patterns"), folders);
        s->endGroup();
    }

    // The ASSERT here returns only from this helper, so after a failed write the calling test goes
    // on and fails later on its own expectations.
    static void write(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }

    QTemporaryDir first;
    QTemporaryDir second;
};

TEST_F(PatternFiles, NamesAreLowerCaseBaseNamesListedOnce) {
    write(first, QStringLiteral("ANSI31.dxf"), "LINE 0 0 1 1\n");
    write(second, QStringLiteral("ANSI31.dxf"), "LINE 0 0 2 2\nLINE 0 0 3 3\n");
    write(first, QStringLiteral("brick.old.dxf"), "LINE 0 0 1 0\n");
    write(second, QStringLiteral("brick.dxf"), "LINE 0 0 1 0\n");
    write(second, QStringLiteral("notes.txt"), "LINE 0 0 1 0\n");
    DV_PatternList* list = DV_PatternList::instance();
    list->initPatterns();
    EXPECT_EQ(list->names(), (QStringList{QStringLiteral("ansi31"), QStringLiteral("brick")}));
    // contains ignores case.
    EXPECT_TRUE(list->contains(QStringLiteral("AnSi31")));
    EXPECT_FALSE(list->contains(QStringLiteral("notes")));
    EXPECT_EQ(FakeDxfFilter::imports, 0); // listing reads no file
}

// The first folder's ANSI31 holds one line and the second's holds two, so a count of 1 shows which
// file was read.
TEST_F(PatternFiles, FirstFolderWinsAndEveryCaseGetsTheSamePattern) {
    write(first, QStringLiteral("ANSI31.dxf"), "LINE 0 0 1 1\n");
    write(second, QStringLiteral("ANSI31.dxf"), "LINE 0 0 2 2\nLINE 0 0 3 3\n");
    DV_PatternList* list = DV_PatternList::instance();
    list->initPatterns();
    DV_Pattern* p = list->requestPattern(QStringLiteral("Ansi31"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isLoaded());
    EXPECT_EQ(p->entityType(), DV2::EntityPattern);
    // getFileName holds the lower-case pattern name, not the requested spelling or a path.
    EXPECT_EQ(p->getFileName(), QStringLiteral("ansi31"));
    ASSERT_EQ(p->count(), 1u);
    EXPECT_EQ(p->entityAt(0)->getParent(), p);
    // A second request with another spelling returns the same object without importing again.
    EXPECT_EQ(list->requestPattern(QStringLiteral("ansi31")), p);
    EXPECT_EQ(FakeDxfFilter::imports, 1); // loaded once
}

// Points and polylines are dropped, while lines, arcs, circles and ellipses keep their file order.
// A file left with nothing still counts as loaded, with zero entities.
TEST_F(PatternFiles, KeepsOnlyPlainCurvesInFileOrder) {
    write(first, QStringLiteral("mixed.dxf"),
          "POINT 1 1\nLINE 0 0 1 1\nPOLYLINE 0 0 1 0 1 1\nARC 0 0 1 0 1.5\nCIRCLE 0 0 2\nELLIPSE 0 0 2 0 0.5\n");
    write(first, QStringLiteral("polys.dxf"), "POLYLINE 0 0 1 0 1 1\nPOINT 2 2\n");
    DV_PatternList* list = DV_PatternList::instance();
    list->initPatterns();
    DV_Pattern* p = list->requestPattern(QStringLiteral("mixed"));
    ASSERT_NE(p, nullptr);
    std::vector<DV2::EntityType> types;
    for (DV_Entity* e : *p)
        types.push_back(e->entityType());
    EXPECT_EQ(types, (std::vector<DV2::EntityType>{DV2::EntityLine, DV2::EntityArc, DV2::EntityCircle,
                                                     DV2::EntityEllipse}));
    DV_Pattern* polys = list->requestPattern(QStringLiteral("polys"));
    ASSERT_NE(polys, nullptr);
    EXPECT_TRUE(polys->isLoaded());
    EXPECT_EQ(polys->count(), 0u);
}

// An import that fails still marks the pattern loaded, while a file missing at request time leaves
// it unloaded. loadPattern then searches the folders again, and here it finds the copy written to
// the second folder rather than where the name was first listed.
TEST_F(PatternFiles, RefusalsAndFilesThatVanish) {
    write(first, QStringLiteral("gone.dxf"), "LINE 0 0 1 1\n");
    write(first, QStringLiteral("empty.dxf"), "");
    DV_PatternList* list = DV_PatternList::instance();
    list->initPatterns();
    EXPECT_EQ(list->requestPattern(QStringLiteral("unknown")), nullptr);

    // A file that cannot be imported: empty but loaded.
    DV_Pattern* empty = list->requestPattern(QStringLiteral("empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isLoaded());
    EXPECT_EQ(empty->count(), 0u);

    // Listed, but its file is gone by the first request: an empty, unloaded pattern that
    // searches again later.
    ASSERT_TRUE(QFile::remove(first.filePath(QStringLiteral("gone.dxf"))));
    DV_Pattern* gone = list->requestPattern(QStringLiteral("gone"));
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->isLoaded());
    write(second, QStringLiteral("gone.dxf"), "LINE 0 0 1 1\n");
    EXPECT_TRUE(gone->loadPattern());
    EXPECT_EQ(gone->count(), 1u);
}

// A pattern built from a full path does not load until loadPattern is called; its clone gets its
// own copies of the children.
TEST_F(PatternFiles, PatternByPathAndClone) {
    write(second, QStringLiteral("direct.dxf"), "LINE 0 0 1 1\nCIRCLE 0 0 1\n");
    DV_Pattern p(second.filePath(QStringLiteral("direct.dxf")));
    EXPECT_FALSE(p.isLoaded());
    EXPECT_TRUE(p.loadPattern());
    EXPECT_EQ(p.count(), 2u);
    std::unique_ptr<DV_Entity> copy(p.clone());
    ASSERT_EQ(copy->entityType(), DV2::EntityPattern);
    // The cast rests on the entity type asserted just above.
    auto* c = static_cast<DV_Pattern*>(copy.get());
    ASSERT_EQ(c->count(), 2u);
    EXPECT_NE(c->entityAt(0), p.entityAt(0)); // children copied, not shared
    // A path with no file makes loadPattern fail outright.
    DV_Pattern missing(first.filePath(QStringLiteral("nothing-here")));
    EXPECT_FALSE(missing.loadPattern());
}

// Printing lists only patterns already loaded: right after initPatterns only the header line comes
// out, and the output grows once "one" has been requested.
TEST_F(PatternFiles, StreamOutputListsLoadedPatterns) {
    write(first, QStringLiteral("one.dxf"), "LINE 0 0 1 1\n");
    write(first, QStringLiteral("two.dxf"), "LINE 0 0 1 1\n");
    DV_PatternList* list = DV_PatternList::instance();
    list->initPatterns();
    std::ostringstream before;
    before << *list;
    EXPECT_EQ(before.str(), "Patternlist: \n");
    ASSERT_NE(list->requestPattern(QStringLiteral("one")), nullptr);
    std::ostringstream after;
    after << *list;
    EXPECT_GT(after.str().size(), before.str().size());
}

} // namespace
