// The dimension tools and leaders: the entity each adds for clicked or typed points, the
// typed label and angle words, the composed label text, and dimension regeneration.

#include <cmath>

#include "engine/entities/dv_circle.h"
#include "engine/text/dv_leader.h"
#include "interaction/info/dv_actiondimension.h"
#include "interaction/input/dv_preview.h"
#include "support/tool_testkit.h"

namespace {

class InfoDimension : public ToolFixture {
protected:
    template <class T>
    T* onlyOf(DV2::EntityType type) const {
        T* found = nullptr;
        int n = 0;
        for (DV_Entity* e : live())
            if (e->entityType() == type) {
                found = static_cast<T*>(e);
                ++n;
            }
        return n == 1 ? found : nullptr;
    }
};

TEST_F(InfoDimension, AlignedDimensionLineRunsThroughThePickedLocation) {
    auto* tool = start(new DV_ActionDimAligned(graphic, *view));
    input->click(0, 0);
    input->click(100, 0);
    // (0,0) and (100,0) are the extension points. Moving to (40,20) fills the preview before the
    // third click commits it.
    input->move(40, 20);
    EXPECT_GT(tool->getPreview()->count(), 0u);
    input->click(40, 20);
    auto* dim = onlyOf<DV_DimAligned>(DV2::EntityDimAligned);
    ASSERT_NE(dim, nullptr);
    // The definition point is the location moved onto the perpendicular through the second
    // extension point.
    EXPECT_TRUE(dim->getDefinitionPoint().equals2D(DV_Vector(100, 20)));
    // One undo cycle holds the whole dimension. Status 0 means the tool is back at its first step,
    // and the view was notified.
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_EQ(tool->getStatus(), 0);
    EXPECT_FALSE(view->notified.empty());
}

// Typing TEXT, in any case, moves to status 3 and prompts. There, help lists the commands without
// being taken as the text.
TEST_F(InfoDimension, TypedTextIsLowerCaseAndCoordinatesBecomeText) {
    auto* tool = start(new DV_ActionDimLinear(graphic, *view));
    input->type(QStringLiteral("TEXT"));
    EXPECT_EQ(tool->getStatus(), 3);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Enter dimension text:"));
    input->type(QStringLiteral("help"));
    EXPECT_EQ(tool->getStatus(), 3);
    EXPECT_EQ(factory.messages.filter(QStringLiteral("Available commands:")).size(), 1);
    EXPECT_TRUE(tool->getData().text.isEmpty());
    // In status 3, "12,5" is a label rather than a coordinate, and the tool returns to status 0.
    input->type(QStringLiteral("12,5"));
    EXPECT_EQ(tool->getData().text, QStringLiteral("12,5"));
    EXPECT_EQ(tool->getStatus(), 0);
    // The lowercase word works too, and the next input "Max" is stored lowercased as "max".
    input->type(QStringLiteral("text"));
    input->type(QStringLiteral("Max"));
    EXPECT_EQ(tool->getData().text, QStringLiteral("max"));
    input->type(QStringLiteral("help"));
    // In status 0, help ends with the two words this tool accepts.
    EXPECT_TRUE(factory.messages.last().endsWith(QStringLiteral(":text, angle")));
    // Coordinates work again once the text is given.
    input->type(QStringLiteral("0,0"));
    // With the text given, "0,0" is a point again and the tool moves to status 1.
    EXPECT_EQ(tool->getStatus(), 1);
}

// One text case: the test name, the label and two tolerances, the diameter flag, and the text
// getText must return.
struct TextCase {
    const char* name;
    QString label, tol1, tol2;
    bool diameter;
    QString expected;
};

class InfoDimensionText : public InfoDimension, public ::testing::WithParamInterface<TextCase> {};

TEST_P(InfoDimensionText, ComposedFromLabelDiameterAndTolerances) {
    const TextCase& c = GetParam();
    DV_ActionDimAligned tool(graphic, *view);
    tool.setLabel(c.label);
    tool.setTol1(c.tol1);
    tool.setTol2(c.tol2);
    tool.setDiameter(c.diameter);
    EXPECT_EQ(tool.getText(), c.expected);
}

// For example, label 10 with tolerances 0.1 and 0.2 gives "10\S0.1^ 0.2;". An empty label shows as
// "<>" once a tolerance or the diameter sign is added. All-empty input gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, InfoDimensionText,
    ::testing::Values(TextCase{"Empty", "", "", "", false, ""},
                      TextCase{"DiameterOnly", "", "", "", true, QString(QChar(0x2205)) + "<>"},
                      TextCase{"LabelWithTolerances", "10", "0.1", "0.2", false, "10\\S0.1^ 0.2;"},
                      TextCase{"TolerancesOnly", "", "+0.1", "", false, "<>\\S+0.1^ ;"}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST_F(InfoDimension, FreeLinearAngleLastsOneDimensionFixedOnesTakeNoAngle) {
    // A free linear dimension (angle 0, not fixed) takes the angle word. 30 typed in status 4 is
    // stored as pi/6 radians, serves one dimension, then resets to 0.
    auto* tool = start(new DV_ActionDimLinear(graphic, *view, 0.0, false));
    input->type(QStringLiteral("angle"));
    EXPECT_EQ(tool->getStatus(), 4);
    input->type(QStringLiteral("30"));
    EXPECT_NEAR(tool->getAngle(), M_PI / 6, 1e-12);
    input->type(QStringLiteral("0,0"));
    input->type(QStringLiteral("100,0"));
    input->type(QStringLiteral("50,50"));
    ASSERT_NE(onlyOf<DV_DimLinear>(DV2::EntityDimLinear), nullptr);
    EXPECT_EQ(tool->getAngle(), 0.0);
    view->killAllActions();

    // A fixed vertical one offers a single command, so "angle" is not taken, status stays 0, and
    // its angle is still pi/2 after a dimension.
    auto* vertical = start(new DV_ActionDimLinear(graphic, *view, M_PI / 2, true));
    EXPECT_EQ(vertical->getAvailableCommands().size(), 1);
    input->type(QStringLiteral("angle"));
    EXPECT_EQ(vertical->getStatus(), 0);
    input->type(QStringLiteral("0,0"));
    input->type(QStringLiteral("0,100"));
    input->type(QStringLiteral("50,50"));
    EXPECT_NEAR(vertical->getAngle(), M_PI / 2, 1e-12);
}

TEST_F(InfoDimension, RadialTypedAngleOfNinetyPointsStraightUp) {
    graphic.addEntity(new DV_Circle(&graphic, DV_CircleData(DV_Vector(200, 200), 50)));
    auto* tool = start(new DV_ActionDimRadial(graphic, *view));
    // The click at (250,200) is on the rim of the circle centred at (200,200) with radius 50.
    // Typing 90 sets the angle, putting the definition point at (200,200) + 50*(cos 90, sin 90) =
    // (200,250).
    input->click(250, 200);
    EXPECT_EQ(tool->getStatus(), 1);
    input->type(QStringLiteral("90"));
    auto* dim = onlyOf<DV_DimRadial>(DV2::EntityDimRadial);
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->getEData().definitionPoint.equals2D(DV_Vector(200, 250)));
    EXPECT_TRUE(tool->isSnapperFinished());
    input->type(QStringLiteral("x"));
    EXPECT_EQ(tool->getStatus(), 0);
}

TEST_F(InfoDimension, RadialRefusesOtherEntities) {
    // Clicking a line gives one message and the tool stays at status 0.
    addLine(100, 100, 200, 100);
    auto* tool = start(new DV_ActionDimRadial(graphic, *view));
    input->click(150, 100);
    EXPECT_EQ(factory.messages, QStringList{QStringLiteral("Not a circle or arc entity")});
    EXPECT_EQ(tool->getStatus(), 0);
}

TEST_F(InfoDimension, DiametricSpansTheCircle) {
    graphic.addEntity(new DV_Circle(&graphic, DV_CircleData(DV_Vector(200, 200), 50)));
    start(new DV_ActionDimDiametric(graphic, *view));
    input->click(250, 200);
    // The clicked rim point (250,200) reflected through the centre (200,200) gives (150,200), the
    // opposite end of the diameter.
    input->click(300, 200);
    auto* dim = onlyOf<DV_DimDiametric>(DV2::EntityDimDiametric);
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->getDefinitionPoint().equals2D(DV_Vector(150, 200)));
    EXPECT_TRUE(dim->getEData().definitionPoint.equals2D(DV_Vector(250, 200)));
}

TEST_F(InfoDimension, AngularNeedsTwoLinesThatCross) {
    addLine(100, 100, 300, 100);
    addLine(100, 100, 100, 300);
    addLine(100, 200, 300, 200); // parallel to the first
    auto* tool = start(new DV_ActionDimAngular(graphic, *view));
    // The picks at (250,100) and (250,200) choose the first and third lines, which are parallel,
    // so status stays 1. The pick at (100,250) takes the second line, which crosses the first at
    // (100,100); that point becomes the relative zero. Then (150,150) places the arc.
    input->click(250, 100);
    input->click(250, 200);
    EXPECT_EQ(tool->getStatus(), 1); // parallel: no crossing
    input->click(100, 250);
    EXPECT_EQ(tool->getStatus(), 2);
    EXPECT_TRUE(view->getRelativeZero().equals2D(DV_Vector(100, 100)));
    input->click(150, 150);
    auto* dim = onlyOf<DV_DimAngular>(DV2::EntityDimAngular);
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->getEData().definitionPoint4.equals2D(DV_Vector(150, 150)));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

TEST_F(InfoDimension, LeaderEndsOnEnterRightClickOrAnEmptyWord) {
    auto* tool = start(new DV_ActionDimLeader(graphic, *view));
    input->click(0, 0);
    input->click(50, 50);
    input->click(100, 50);
    // Three clicks and Enter give one leader with at least two line segments.
    input->enter();
    auto* leader = onlyOf<DV_Leader>(DV2::EntityLeader);
    ASSERT_NE(leader, nullptr);
    int segments = 0;
    for (DV_Entity* e : *leader)
        if (e->entityType() == DV2::EntityLine) ++segments;
    EXPECT_GE(segments, 2);
    EXPECT_EQ(tool->getStatus(), 0);

    // A single click followed by an empty word still makes a leader (undo cycle 2). A further
    // empty word with no point adds nothing.
    input->click(200, 200);
    input->type(QString()); // a single point: a leader without segments
    EXPECT_EQ(graphic.countUndoCycles(), 2);
    input->type(QString()); // no point: nothing
    EXPECT_EQ(graphic.countUndoCycles(), 2);
    // A right click with no points ends the tool.
    input->click(0, 0, Qt::RightButton);
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
}

TEST_F(InfoDimension, RegenerateCountsTheDimensionsOfTheDrawing) {
    // With no dimension in the drawing, start returns nullptr and reports none found. After one
    // aligned dimension, the count is 1.
    EXPECT_EQ(start(new DV_ActionToolRegenerateDimensions(graphic, *view)), nullptr);
    EXPECT_EQ(factory.messages.last(), QStringLiteral("No dimension entities found"));
    start(new DV_ActionDimAligned(graphic, *view));
    input->type(QStringLiteral("0,0"));
    input->type(QStringLiteral("100,0"));
    input->type(QStringLiteral("50,20"));
    view->killAllActions();
    start(new DV_ActionToolRegenerateDimensions(graphic, *view));
    EXPECT_EQ(factory.messages.last(), QStringLiteral("Regenerated 1 dimension entities"));
}

} // namespace
