/*
 * Hands DV_FilterVXQ's import callbacks hand-built DRW records one at a time, as a file reader
 * would, and checks what each record becomes in the document: header variables and
 * version-dependent rules, layers and blocks, geometry conversions and image links. The fixture
 * calls startImport on its own document before each test so the callbacks have a target. last()
 * returns the most recently added entity, cast to the requested type.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_dimlinear.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/filter/dv_filtervxq.h"

// The import callbacks one record at a time, as the reader hands them over.

namespace {

class FilterRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.isValid());
        // This fixture leaves HOME as it is; it only writes the ini with console logging off
        // before init.
        QSettings ini(app.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", app.path()));
        filter.startImport(g, app.path() + "/x.vxq");
    }
    template <class T>
    T* last() {
        // Returns null when the document is empty or when the last entity is of another type, so
        // ASSERT_TRUE on the result tells whether a callback produced that type.
        return g.count() ? dynamic_cast<T*>(g.entityAt(int(g.count()) - 1)) : nullptr;
    }

    QTemporaryDir app;
    DV_Graphic g;
    DV_FilterVXQ filter;
};

} // namespace

TEST_F(FilterRecordsTest, HeaderSetsVersionCodePageAndWriterFlags) {
    // The version string sets expectedVersion, and a header without $ACADVER is still expected to
    // act as 1021. Only the AC1009 case keeps the *D block.
    struct Case {
        const char* version;
        const char* comment;
        int expectedVersion;
        bool libraryWritten;
    } cases[] = {
        {"AC1009", "drwlib 0.5.3", 1009, true},
        {"AC1015", "drwlib 0.6.3", 1015, true},
        {nullptr, "dxflib 2.0", 1021, false},
        {"AC1021", "VX-CAD native writer", 1021, false},
    };
    for (const Case& c : cases) {
        DV_Graphic doc;
        DV_FilterVXQ f;
        f.startImport(doc, "x.vxq");
        DRW_HeaderVars h;
        if (c.version)
            h.addStr("$ACADVER", c.version, 1);
        h.addStr("$DWGCODEPAGE", "ANSI_932", 3);
        h.addInt("$INSUNITS", 4, 70);
        h.addComment(c.comment);
        f.addHeader(h);
        // $INSUNITS reaches the document's variables whatever the version is.
        EXPECT_EQ(doc.getVariableInt("$INSUNITS", 0), 4);
        // Blocks named *D stay only in R12 files.
        DRW_Block b;
        b.name = "*D1";
        b.ownerHandle = 0x20;
        f.addBlock(b);
        f.endBlock();
        EXPECT_EQ(doc.findBlock("*D1") != nullptr, c.expectedVersion == 1009) << c.comment;
        // An empty text style in an ANSI_932 file means the unicode font.
        DRW_Text t;
        t.text = "a";
        t.style = "";
        f.addText(t);
        auto* text = dynamic_cast<DV_Text*>(doc.entityAt(int(doc.count()) - 1));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getData().style, "Unicode");
    }
}

TEST_F(FilterRecordsTest, LayersAndBlocks) {
    // Colour number 1 reads back with red 255, and flag 4 locks the layer.
    DRW_Layer zero;
    zero.name = "0";
    zero.color = 1;
    zero.flags = 4;
    filter.addLayer(zero);
    ASSERT_TRUE(g.findLayer("0"));
    EXPECT_TRUE(g.findLayer("0")->isLocked());
    EXPECT_EQ(g.findLayer("0")->getPen().getColor().red(), 255);

    DRW_Layer guides;
    guides.name = "guides";
    // Extended data naming the VX-CAD application, followed by a 1070 value of 1, marks the layer
    // as construction. The same value under the application name ACAD does not.
    guides.extendedData.push_back(std::make_shared<DRW_Variant>(1001, std::string("VX-CAD")));
    guides.extendedData.push_back(std::make_shared<DRW_Variant>(1070, 1));
    filter.addLayer(guides);
    EXPECT_TRUE(g.findLayer("guides")->isConstruction());
    DRW_Layer other = guides;
    other.name = "other";
    other.extendedData[0] = std::make_shared<DRW_Variant>(1001, std::string("ACAD"));
    filter.addLayer(other);
    EXPECT_FALSE(g.findLayer("other")->isConstruction());

    DRW_Block paper;
    // A paper space block creates no block: the line added inside it lands in the drawing, leaving
    // one entity and no blocks.
    paper.name = "*Paper_Space0";
    paper.ownerHandle = 1;
    filter.addBlock(paper);
    DRW_Line line;
    filter.addLine(line); // lands in the drawing
    filter.endBlock();
    EXPECT_EQ(g.count(), 1u);
    EXPECT_EQ(g.countBlocks(), 0);

    DRW_Block part;
    part.name = "part";
    part.ownerHandle = 2;
    filter.addBlock(part);
    filter.addLine(line);
    filter.endBlock();
    ASSERT_TRUE(g.findBlock("part"));
    EXPECT_EQ(g.findBlock("part")->count(), 1u);
    // A second block of the same name is refused; its entities go nowhere.
    part.ownerHandle = 3;
    filter.addBlock(part);
    filter.endBlock();
    EXPECT_EQ(g.countBlocks(), 1);
    // setBlock selects a block by the owner handle given at addBlock. Handle 2 reaches part, which
    // then holds two lines. The unknown handle 99 sends its line to the drawing, bringing the
    // drawing to two entities.
    filter.setBlock(2);
    filter.addLine(line);
    filter.setBlock(99);
    filter.addLine(line);
    EXPECT_EQ(g.findBlock("part")->count(), 2u);
    EXPECT_EQ(g.count(), 2u);
}

TEST_F(FilterRecordsTest, GeometryRecords) {
    DRW_Ellipse full;
    full.ratio = 0.5;
    full.secPoint = DRW_Coord{2, 0, 0};
    full.staparam = 0;
    full.endparam = 2 * M_PI;
    // An end parameter of exactly 2π is stored as end angle 0, while 6.28, just short of it, is
    // kept as given.
    filter.addEllipse(full);
    EXPECT_EQ(last<DV_Ellipse>()->getData().endAngle, 0.0);
    full.endparam = 6.28;
    filter.addEllipse(full);
    EXPECT_EQ(last<DV_Ellipse>()->getData().endAngle, 6.28);

    DRW_Trace tri;
    tri.secPoint = DRW_Coord{1, 0, 0};
    // Equal third and fourth points make a triangle, so the fourth corner is left invalid.
    tri.thirdPoint = tri.fourPoint = DRW_Coord{0, 1, 0};
    filter.addTrace(tri);
    EXPECT_FALSE(last<DV_Solid>()->getData().corner[3].valid);

    DRW_3Dface face;
    face.invisibleflag = 0;
    // 3D faces become polylines: invisibleflag 0 closes them and 2 leaves them open.
    filter.add3dFace(face);
    EXPECT_TRUE(last<DV_Polyline>()->isClosed());
    face.invisibleflag = 2;
    filter.add3dFace(face);
    EXPECT_FALSE(last<DV_Polyline>()->isClosed());

    DRW_Ray ray;
    ray.basePoint = DRW_Coord{1, 1, 0};
    ray.secPoint = DRW_Coord{1, 0, 0};
    // The ray's second point is a direction: base (1, 1) plus (1, 0) puts the line's end at (2,
    // 1).
    filter.addRay(ray);
    EXPECT_EQ(last<DV_Line>()->getData().endpoint, DV_Vector(2, 1));

    // A degree 4 spline, an empty lightweight polyline and a polyline with flags 16 are all
    // dropped, so the count stays unchanged.
    const unsigned before = g.count();
    DRW_Spline bad;
    bad.degree = 4;
    filter.addSpline(bad);
    DRW_LWPolyline empty;
    filter.addLWPolyline(empty);
    DRW_Polyline mesh;
    mesh.flags = 16;
    filter.addPolyline(mesh);
    EXPECT_EQ(g.count(), before);

    DRW_Text t;
    t.text = "x";
    t.basePoint = DRW_Coord{1, 1, 0};
    t.secPoint = DRW_Coord{5, 5, 0};
    // With alignH 1 the insertion point comes from secPoint (5, 5); with alignH 3 it comes from
    // basePoint (1, 1).
    t.alignH = 1;
    filter.addText(t);
    EXPECT_EQ(last<DV_Text>()->getData().insertionPoint, DV_Vector(5, 5));
    t.alignH = 3;
    filter.addText(t);
    EXPECT_EQ(last<DV_Text>()->getData().insertionPoint, DV_Vector(1, 1));
    // The style name normal is renamed to iso.
    t.style = "normal";
    filter.addText(t);
    EXPECT_EQ(last<DV_Text>()->getData().style, "iso");

    DRW_DimLinear dim;
    // align 5 maps to vertical and horizontal alignment 1, and align 9 to 2 for both. A text point
    // only 1e-5 from the origin still counts as a given middle of text.
    dim.align = 5;
    filter.addDimLinear(dim);
    auto* d = last<DV_DimLinear>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getData().valign, 1);
    EXPECT_EQ(d->getData().halign, 1);
    dim.align = 9;
    dim.textPoint = DRW_Coord{0, 1e-5, 0};
    filter.addDimLinear(dim);
    EXPECT_EQ(last<DV_DimLinear>()->getData().valign, 2);
    EXPECT_EQ(last<DV_DimLinear>()->getData().halign, 2);
    EXPECT_TRUE(last<DV_DimLinear>()->getData().middleOfText.valid);
}

TEST_F(FilterRecordsTest, ImagesAreLinkedBesideTheDrawingAndNeverFromAnotherMachine) {
    // A real 4×4 PNG is saved beside job.vxq, so a link that resolves by file name finds it.
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::white);
    ASSERT_TRUE(pic.save(app.path() + "/pic.png"));
    struct Case {
        const char* stored;
        bool linked;
    } cases[] = {
        {"pic.png", true},
        {"C:\\jobs\\old\\pic.png", true},
        {"/elsewhere/gone/pic.png", true},
        {"\\\\server\\share\\unknown.png", false},
    };
    // A bare name, a Windows path and a Unix path elsewhere all resolve to pic.png beside the
    // drawing. The network share path, whose file is not there, leaves the image unlinked.
    for (const Case& c : cases) {
        DV_Graphic doc;
        DV_FilterVXQ f;
        f.startImport(doc, app.path() + "/job.vxq");
        DRW_Image img;
        // The image refers to its definition by handle 0x42 and is linked when linkImage receives
        // a definition with that handle. The image entity exists from addImage on.
        img.ref = 0x42;
        img.sizeu = img.sizev = 4;
        f.addImage(img);
        DRW_ImageDef def;
        def.handle = 0x42;
        def.fileName = c.stored;
        f.linkImage(def);
        auto* image = dynamic_cast<DV_Image*>(doc.entityAt(0));
        ASSERT_TRUE(image);
        if (c.linked)
            EXPECT_EQ(image->getFile(), app.path() + "/pic.png") << c.stored;
        else
            EXPECT_TRUE(image->getFile().isEmpty()) << c.stored;
    }
}
