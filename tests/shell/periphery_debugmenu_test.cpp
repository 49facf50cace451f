// The debugging menu's entity dump, written beside the program into debug_entities.html.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/shell/debug/nq_simpletests.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

namespace {


// The dump is read from the temporary folder, which SetUp makes the current directory. TearDown
// restores the old directory so later tests are not left in a folder that is deleted with the
// fixture.
class DebugMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = QDir::currentPath();
        QDir::setCurrent(tmp.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }
    QString dump() {
        QFile f(tmp.filePath("debug_entities.html"));
        // "<missing>" lets a test tell an absent file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString("<missing>");
    }
    QTemporaryDir tmp;
    QString previous;
};

TEST_F(DebugMenuTest, WithoutActiveDrawingTheDumpIsEmpty) {
    NQ_SimpleTests tests(nullptr);
    // A stale file is written first, so the empty expectation shows that the dump truncates it
    // rather than leaving it alone.
    QFile old(tmp.filePath("debug_entities.html"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();
    tests.slotTestDumpEntities();
    EXPECT_EQ(dump(), "");
}

TEST_F(DebugMenuTest, ContainersNestTheirChildrenUnderContents) {
    DV_Graphic g;
    // A circle centred at (1, 2) with radius 3, whose radius must appear in its table.
    g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(1, 2), 3)));
    auto* pl = new DV_Polyline(&g);
    pl->addVertex(DV_Vector(0, 0));
    pl->addVertex(DV_Vector(10, 0));
    g.addEntity(pl);
    NQ_SimpleTests tests(nullptr);
    // The container is passed in directly instead of using an active drawing.
    tests.slotTestDumpEntities(&g);
    const QString html = dump();
    EXPECT_FALSE(html.contains("<html>")); // a given container appends, without a page frame
    EXPECT_TRUE(html.contains("<b>Circle:</b>"));
    EXPECT_TRUE(html.contains("<td>Radius: 3</td>"));
    EXPECT_TRUE(html.contains("<b>Unknown Entity: 11</b>"));
    // The polyline's header must come before "Contents:" and its segment's Line header after it,
    // which shows that children are nested under their parent.
    const int contents = html.indexOf("Contents:");
    ASSERT_GT(contents, html.indexOf("Unknown Entity: 11"));
    EXPECT_GT(html.indexOf("<b>Line:</b>", contents), contents);
    EXPECT_EQ(html.count("<table border=\"1\">"), 3); // circle, polyline and its one segment
}

} // namespace
