/*
 * Tests DV_FileIO with the filters of DV_Filters::registerAll. It covers format detection, opening
 * DXF through DV_Graphic::open, DXF export at each version, the DWG path with its confirmation
 * hook and replaceable reader, the order in which filter factories answer, the spline counter
 * during an open, and hatch patterns read from DXF. The message hook, the confirm hook and the DWG
 * reader are static or held by the singleton, so TearDown clears them; otherwise they would
 * outlive the fixture whose list the message hook captures.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <iterator>
#include <memory>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_spline.h"
#include "engine/text/dv_hatchpattern.h"
#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/filters/dv_filters.h"
#include "tests/exchange/dwg_fixture.h"

// The registry with the filters of this library: format detection, the filter that answers,
// the DWG question, and the spline counter around an open.

namespace {

class FilterRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_Filters::registerAll();
        // The hook captures this, so it must be cleared in TearDown before the fixture and its
        // messages list are destroyed.
        DV_Graphic::setMessageHook([this](const QString& m) { messages << m; });
    }
    void TearDown() override {
        DV_Graphic::setMessageHook(nullptr);
        DV_FileIO::instance()->setConfirmHook(nullptr);
        DV_FilterDXFRW::setDwgReader(nullptr);
    }

    QString write(const QString& name, const QByteArray& bytes) const {
        const QString p = dir.path() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    static QByteArray oneLineDxf() {
        // A single ENTITIES section with one LINE on layer 0 from (1,2) to (3,4).
        return "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n0\nENDSEC\n0\nEOF\n";
    }

    QTemporaryDir dir;
    QStringList messages;
};

TEST_F(FilterRegistryTest, SuffixesDetectFormats) {
    const struct {
        const char* name;
        bool forImport;
        DV2::FormatType type;
    } cases[] = {
        {"a.b.cxf", true, DV2::FormatCXF}, {"x.nqf", false, DV2::FormatNQF}, {"x.PLT", true, DV2::FormatPLT},
        {"x.ai", true, DV2::FormatAI},      {"x.svg", true, DV2::FormatSVG}, {"x.dwg", true, DV2::FormatDWG},
        {"x.dwg", false, DV2::FormatUnknown}, {"noSuffix", true, DV2::FormatUnknown},
        {"missing.dxf", true, DV2::FormatUnknown}, // a .dxf must be readable
    };
    for (const auto& c : cases)
        EXPECT_EQ(DV_FileIO::detectFormat(dir.path() + "/" + c.name, c.forImport), c.type) << c.name;
    EXPECT_EQ(DV_FileIO::detectFormat(write("Drawing.DXF", oneLineDxf()), true), DV2::FormatDXFRW);
}

TEST_F(FilterRegistryTest, DxfOpensThroughTheDrawing) {
    DV_Graphic g;
    // FormatUnknown makes open detect DXF by itself, and a freshly opened drawing is not marked
    // modified.
    ASSERT_TRUE(g.open(write("plan.dxf", oneLineDxf()), DV2::FormatUnknown));
    ASSERT_EQ(g.count(), 1u);
    EXPECT_EQ(g.entityAt(0)->entityType(), DV2::EntityLine);
    EXPECT_FALSE(g.isModified());
}

TEST_F(FilterRegistryTest, ExportsByType) {
    DV_Graphic g;
    g.newDocument();
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 1)));
    // Neither DWG nor PLT can be written.
    EXPECT_FALSE(DV_FileIO::instance()->fileExport(g, dir.path() + "/x.dwg", DV2::FormatUnknown));
    EXPECT_FALSE(DV_FileIO::instance()->fileExport(g, dir.path() + "/x.plt", DV2::FormatPLT));
    // The loop assumes FormatDXFRW through FormatDXFRW12 are five consecutive values. For example,
    // FormatDXFRW+4 must contain AC1009.
    for (int t = DV2::FormatDXFRW; t <= DV2::FormatDXFRW12; ++t) {
        const QString p = dir.path() + QString("/x%1.dxf").arg(t);
        ASSERT_TRUE(DV_FileIO::instance()->fileExport(g, p, DV2::FormatType(t))) << t;
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const char* versions[] = {"AC1021", "AC1018", "AC1015", "AC1014", "AC1009"};
        EXPECT_TRUE(bytes.contains(versions[t - DV2::FormatDXFRW])) << t;
    }
}

// A DWG file written by the test's own writer opens as a drawing through the exchange layer's reader.
TEST_F(FilterRegistryTest, DwgDrawingOpensThroughTheFilter) {
    const std::string bytes = dwgsample::sampleDrawing().file();
    const QString dwg = write("plan.dwg", QByteArray(bytes.data(), int(bytes.size())));
    // Accepting the prompt at once lets the import go on without a dialog.
    DV_FileIO::instance()->setConfirmHook([](const QString&, const QString&) { return true; });
    DV_Graphic g;
    g.newDocument();
    // The trace is on in tests: what it shows must not change the result.
    ASSERT_TRUE(DV_FileIO::instance()->fileImport(g, dwg, DV2::FormatUnknown)) << messages.join('|').toStdString();
    EXPECT_EQ(messages.value(0), "Opened dwg file version dwg version 2000.");
    int lines = 0;
    for (DV_Entity* e : g)
        if (e->entityType() == DV2::EntityLine && !e->isUndone())
            ++lines;
    EXPECT_GE(lines, 1);
    EXPECT_NE(g.findLayer("Cut"), nullptr);
}

TEST_F(FilterRegistryTest, DwgAsksFirstAndRefusesWithoutReader) {
    const QString dwg = write("plan.DWG", "not a drawing");
    int asked = 0;
    // This hook refuses, so the import fails after exactly one question and before anything is
    // read.
    DV_FileIO::instance()->setConfirmHook([&](const QString& title, const QString& text) {
        ++asked;
        EXPECT_EQ(title, "Warning");
        EXPECT_EQ(text, "experimental, save your work first.\nContinue?");
        return false;
    });
    DV_Graphic g;
    g.newDocument();
    EXPECT_FALSE(DV_FileIO::instance()->fileImport(g, dwg, DV2::FormatUnknown));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.isEmpty()); // cancelled: nothing was read

    // Accepting without an installed reader gives an unknown version and an unsupported-version
    // message.
    DV_FileIO::instance()->setConfirmHook([&](const QString&, const QString&) { return ++asked, true; });
    EXPECT_FALSE(DV_FileIO::instance()->fileImport(g, dwg, DV2::FormatUnknown));
    EXPECT_EQ(messages, QStringList({"Opened dwg file version unknown.", "unsupported dwg version"}));

    // With a reader installed, its version and error are reported.
    messages.clear();
    // The reader's version code 2 and error code 9 are reported through the messages expected
    // below.
    DV_FilterDXFRW::setDwgReader([](const QByteArray&, DRW_Interface*, bool, int* version, int* error) {
        *version = 2;
        *error = 9;
        return false;
    });
    EXPECT_FALSE(DV_FileIO::instance()->fileImport(g, dwg, DV2::FormatDWG));
    EXPECT_EQ(messages, QStringList({"Opened dwg file version dwg version 11 or 12.",
                                     "error reading tables in dwg file"}));
    // A DXF named .dwg and given as DXF is still asked about, then read as DXF.
    const QString dxfNamedDwg = write("odd.dwg", oneLineDxf());
    const int before = asked;
    // The .dwg name alone triggers the question, even though the content is read as DXF and
    // succeeds.
    EXPECT_TRUE(DV_FileIO::instance()->fileImport(g, dxfNamedDwg, DV2::FormatDXFRW));
    EXPECT_EQ(asked, before + 1);
}

// The filters are asked in a fixed order; each answers one import format of its own.
TEST_F(FilterRegistryTest, FiltersAreAskedInTheirOrder) {
    const DV2::FormatType expected[] = {DV2::FormatNQF, DV2::FormatDXFRW, DV2::FormatCXF, DV2::FormatJWW,
                                        DV2::FormatDXF1, DV2::FormatVXQ, DV2::FormatPLT, DV2::FormatAI,
                                        DV2::FormatSVG};
    const QList<DV_FileIO::Factory> factories = DV_FileIO::instance()->filterFactories();
    ASSERT_GE(factories.size(), int(std::size(expected)));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        // The unique_ptr frees each filter created by its factory. Each filter is asked with an
        // empty name for formats 1 to 15, and the lowest it accepts is compared.
        std::unique_ptr<DV_FilterInterface> f(factories[i]());
        ASSERT_NE(f, nullptr);
        int first = DV2::FormatUnknown;
        for (int t = 1; t <= 15 && first == DV2::FormatUnknown; ++t)
            if (f->canImport(QString(), DV2::FormatType(t)))
                first = t;
        EXPECT_EQ(first, int(expected[i])) << i;
    }
}

TEST_F(FilterRegistryTest, OpenCountsSplinesOnlyWhileReading) {
    // A filter that records whether the counter ran while it read.
    struct CountingProbe : DV_FilterInterface {
        // The probe answers only FormatUnused11, so no registered filter claims this format before
        // it.
        bool canImport(const QString&, DV2::FormatType t) const override { return t == DV2::FormatUnused11; }
        bool canExport(const QString&, DV2::FormatType) const override { return false; }
        bool fileImport(DV_Graphic&, const QString&, DV2::FormatType) override {
            seen() = DV_Spline::isCounting();
            return true;
        }
        bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }
        // A static local keeps the observed value after the filter object is gone.
        static bool& seen() {
            static bool s = false;
            return s;
        }
    };
    DV_FileIO::instance()->registerFilter([] { return new CountingProbe; });
    DV_Graphic g;
    // Passing the probe's format to open sends the read to this filter, whatever the file holds.
    ASSERT_TRUE(g.open(write("probe.any", "x"), DV2::FormatUnused11));
    EXPECT_TRUE(CountingProbe::seen());
    // After the open the counter is off again.
    EXPECT_FALSE(DV_Spline::isCounting());
}

} // namespace

// Hatch patterns are small DXF drawings read through the registry: their lines, arcs and
// circles are kept, other kinds are not hatch lines.
TEST_F(FilterRegistryTest, HatchPatternReadsItsDxfFile) {
    const QString file = write("stripes.dxf", "0\nSECTION\n2\nENTITIES\n"
                                              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
                                              "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n0.5\n"
                                              "0\nPOINT\n8\n0\n10\n0\n20\n0\n"
                                              "0\nENDSEC\n0\nEOF\n");
    DV_Pattern pattern(file);
    ASSERT_TRUE(pattern.loadPattern());
    // The POINT is dropped, leaving the line and the circle in file order. The circle of radius
    // 0.5 at the origin reaches x = 0.5.
    ASSERT_EQ(pattern.count(), 2u);
    EXPECT_EQ(pattern.entityAt(0)->entityType(), DV2::EntityLine);
    EXPECT_EQ(pattern.entityAt(1)->entityType(), DV2::EntityCircle);
    EXPECT_NEAR(pattern.entityAt(1)->getMax().x, 0.5, 1e-9);
}
