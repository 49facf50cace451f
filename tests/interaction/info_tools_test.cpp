// The measuring tools: what each writes to the command history for clicked and typed
// input, and that none of them changes the drawing.

#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/info/dv_actioninfo.h"
#include "support/tool_testkit.h"

namespace {

class InfoTools : public ToolFixture {
protected:
    // Every measuring test ends by checking that no undo cycle was added, so the drawing never
    // changed.
    void TearDown() override {
        EXPECT_EQ(graphic.countUndoCycles(), 0);
        ToolFixture::TearDown();
    }
};

TEST_F(InfoTools, AngleIsSignedFromTheFirstArmToTheSecond) {
    addLine(100, 100, 200, 100);
    addLine(100, 100, 100, 200);
    auto* tool = start(new DV_ActionInfoAngle(graphic, *view));
    // Picking the horizontal arm then the vertical one gives +90 with no alternative. The reverse
    // order gives -90 plus " or 270", that is 360 - 90.
    input->click(180, 100);
    input->click(100, 180);
    ASSERT_EQ(factory.messages.size(), 1);
    EXPECT_TRUE(factory.messages[0].startsWith(QStringLiteral("Angle: 90"))) << factory.messages[0].toStdString();
    EXPECT_FALSE(factory.messages[0].contains(QStringLiteral(" or ")));
    input->click(100, 180);
    input->click(180, 100);
    ASSERT_EQ(factory.messages.size(), 2);
    EXPECT_TRUE(factory.messages[1].startsWith(QStringLiteral("Angle: -90"))) << factory.messages[1].toStdString();
    EXPECT_TRUE(factory.messages[1].contains(QStringLiteral(" or 270")));
    EXPECT_EQ(tool->getStatus(), 0);
}

TEST_F(InfoTools, ParallelLinesHaveNoAngle) {
    addLine(100, 100, 200, 100);
    addLine(100, 150, 200, 150);
    start(new DV_ActionInfoAngle(graphic, *view));
    input->click(150, 100);
    input->click(150, 150);
    EXPECT_EQ(factory.messages, QStringList{QStringLiteral("Lines are parallel")});
}

TEST_F(InfoTools, AreaClosesOnAnEarlierPoint) {
    auto* tool = start(new DV_ActionInfoArea(graphic, *view));
    // Typing back the first point 0,0 closes the 10 by 10 square. It is reported as Closing Point,
    // followed by an area of 100 in squared units.
    for (const char* p : {"0,0", "10,0", "10,10", "0,10", "0,0"}) input->type(QString::fromLatin1(p));
    ASSERT_GE(factory.messages.size(), 4);
    EXPECT_EQ(factory.messages[0], QStringLiteral("Point: 0/0"));
    EXPECT_TRUE(factory.messages.contains(QStringLiteral("Closing Point: 0/0")));
    EXPECT_TRUE(factory.messages.last().startsWith(QStringLiteral("Area: 100 ")));
    EXPECT_TRUE(factory.messages.last().endsWith(QStringLiteral("^2")));
    EXPECT_EQ(tool->getStatus(), 0);
}

TEST_F(InfoTools, AreaReportsOnEveryMoveOnceThereAreTwoPoints) {
    start(new DV_ActionInfoArea(graphic, *view));
    input->type(QStringLiteral("0,0"));
    input->type(QStringLiteral("10,0"));
    // After two points, each move reports, so the two moves here add four messages. With (10,10)
    // or (10,20) as the third point, the triangle's area is 10*10/2 or 10*20/2, and the check sees
    // 100.
    const int before = factory.messages.size();
    input->move(10, 10);
    input->move(10, 20);
    EXPECT_EQ(factory.messages.size(), before + 4);
    EXPECT_TRUE(factory.messages.last().startsWith(QStringLiteral("Area: 100 ")));
}

TEST_F(InfoTools, DistanceWithItsCartesianAndPolarParts) {
    start(new DV_ActionInfoDist(graphic, *view));
    // From (100,100) to (103,104): dx 3, dy 4, distance sqrt(9+16) = 5, angle atan2(4,3) = 53.1301
    // degrees.
    input->click(100, 100);
    input->click(103, 104);
    ASSERT_EQ(factory.messages.size(), 1);
    const QString m = factory.messages[0];
    // In the drawing's format: four decimals, degrees.
    EXPECT_EQ(m, QString::fromUtf8("Distance: 5.0000 Cartesian: (3.0000 , 4.0000), Polar: (5.0000<53.1301°)"));
}

TEST_F(InfoTools, DistanceFromAPointToAPickedEntity) {
    DV_Line* l = addLine(100, 100, 200, 100);
    auto* tool = start(new DV_ActionInfoDist2(graphic, *view));
    // The first click, one unit off the line, picks and highlights it. The point (150,130) is 30
    // from y = 100, and the highlight is removed after the report.
    input->click(150, 101);
    EXPECT_TRUE(l->isHighlighted());
    EXPECT_EQ(tool->getStatus(), 1);
    input->click(150, 130);
    ASSERT_EQ(factory.messages.size(), 1);
    EXPECT_TRUE(factory.messages[0].startsWith(QStringLiteral("Distance: 30.0000")));
    EXPECT_FALSE(l->isHighlighted());
}

TEST_F(InfoTools, TotalLengthSkipsWhatHasNoLength) {
    addLine(0, 0, 10, 0, true);
    auto* p = new DV_Point(&graphic, DV_PointData(DV_Vector(5, 5)));
    graphic.addEntity(p);
    p->setSelected(true);
    // The tool reports at start and returns nullptr. The point has no length, so the total is the
    // line's 10. With the line deselected, only the unmeasurable point remains selected.
    EXPECT_EQ(start(new DV_ActionInfoTotalLength(graphic, *view)), nullptr);
    ASSERT_EQ(factory.messages.size(), 1);
    EXPECT_TRUE(factory.messages[0].startsWith(QStringLiteral("Total Length of selected entities: 10")));
    live()[0]->setSelected(false);
    start(new DV_ActionInfoTotalLength(graphic, *view));
    EXPECT_EQ(factory.messages.last(), QStringLiteral("At least one of the selected entities cannot be measured."));
}

TEST_F(InfoTools, InsideTheSelectedContourOnePointPerRun) {
    auto* square = new DV_Polyline(&graphic, DV_PolylineData(DV_Vector(false), DV_Vector(false), true));
    for (const DV_Vector& v : {DV_Vector(100, 100), DV_Vector(200, 100), DV_Vector(200, 200), DV_Vector(100, 200)})
        square->addVertex(v);
    square->setClosed(true);
    graphic.addEntity(square);
    square->setSelected(true);
    // Each run takes one click and ends. (150,150) lies inside the 100..200 square, and (250,150)
    // lies outside it.
    auto* tool = start(new DV_ActionInfoInside(graphic, *view));
    input->click(150, 150);
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
    start(new DV_ActionInfoInside(graphic, *view));
    input->click(250, 150);
    EXPECT_EQ(factory.messages, (QStringList{QStringLiteral("Point is inside selected contour."),
                                             QStringLiteral("Point is outside selected contour.")}));
}

} // namespace
