// Each drawing tool creates its entity from typed points or picks, in one undo step.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "interaction/actions/dv_drawingactions.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_viewgrid.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// Answers the dialogs some tools open without a window: the image tool gets whatever path
// imageFile holds, and the text and mtext dialogs accept at once, so those tools go on to create
// their entity.
class ToolFactory : public InputRecordingFactory {
public:
    QString imageFile;
    QString requestImageOpenDialog() override { return imageFile; }
    bool requestTextDialog(DV_Text*) override { return true; }
    bool requestMTextDialog(DV_MText*) override { return true; }
};

// One parameterised case: the id passed to DV_DrawingActions::create and expected back from
// rtti(), the inputs fed in order, the types expected at the end of the graphic in that order, and
// how many entities that were live beforehand end up undone.
struct ToolCase {
    const char* name;
    int id;
    std::vector<const char*> input;  // typed text; "!enter" presses Enter
    std::vector<DV2::EntityType> created;
    int retired = 0;  // existing entities the tool takes away (hatch boundary, boolean operands)
};

// gtest calls this to print a parameter, so failures name the case instead of dumping the struct's
// bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// The drawing every case starts from.
void fixture(DV_Graphic& g) {
    auto line = [&](double x1, double y1, double x2, double y2) {
        g.addEntity(new DV_Line(&g, DV_Vector(x1, y1), DV_Vector(x2, y2)));
    };
    auto circle = [&](double x, double y, double r) {
        g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(x, y), r)));
    };
    line(0, 0, 100, 0);      // bottom
    line(0, 0, 0, 100);      // left
    line(100, 0, 100, 100);  // right
    line(0, 100, 100, 100);  // top
    line(0, 100, 100, 0);    // diagonal
    // These two circles are 100 apart with radius 20, so 220,200 and 280,200 are on their facing
    // sides, as the tangent and CircleTan3 cases pick them.
    circle(200, 200, 20);
    circle(300, 200, 20);
    circle(250, 250, 10);
    // Centres 10 apart with radius 10 each, so these two overlap; Union picks them on their far
    // sides at 490,500 and 520,500 and retires both.
    circle(500, 500, 10);
    circle(510, 500, 10);
}

// Undone entities stay in the container with a flag set, so count() only grows while this count
// goes down on undo and retirement.
int live(const DV_Graphic& g) {
    int n = 0;
    for (DV_Entity* e : g)
        if (!e->isUndone()) ++n;
    return n;
}

class ToolsDraw : public ::testing::TestWithParam<ToolCase> {};

}  // namespace

TEST_P(ToolsDraw, CreatesItsEntityInOneUndoStep) {
    const ToolCase& c = GetParam();
    ToolFactory ui;
    // A real 8 by 4 white PNG is written at the path the factory hands out, so the image tool
    // opens an existing file; the directory goes away with the test.
    QTemporaryDir dir;
    ui.imageFile = dir.path() + "/pic.png";
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(ui.imageFile);

    DV_Graphic g;
    fixture(g);
    InputTestView view(&g);
    view.getGrid()->update();
    // The hatch fills what is selected: the small circle.
    if (c.id == 85) g.entityAt(7)->setSelected(true);
    // Snapshot before the tool runs: entities created later are compared with total, live counts
    // with before, undo steps with cycles.
    const int before = live(g);
    const unsigned total = g.count();
    const int cycles = g.countUndoCycles();

    // Every tool must report its own id and start in status 0 before any input.
    DV_ActionInterface* tool = DV_DrawingActions::create(c.id, g, view);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->rtti(), c.id);
    EXPECT_EQ(tool->getStatus(), 0);
    view.setCurrentAction(tool);
    // "!enter" goes to the event handler as an Enter press; everything else is sent as typed
    // command text.
    for (const char* in : c.input) {
        if (QString(in) == "!enter") {
            view.getEventHandler()->enter();
            continue;
        }
        DV_CommandEvent e(QString::fromLatin1(in));
        view.commandEvent(&e);
    }

    // The recorded command messages are attached, so a refused input shows why nothing was
    // created.
    ASSERT_EQ(g.count(), total + c.created.size()) << ui.messages.join(" | ").toStdString();
    // New entities are appended after the fixture, so the i-th created type is at index total + i.
    for (size_t i = 0; i < c.created.size(); ++i)
        EXPECT_EQ(g.entityAt(int(total + i))->entityType(), c.created[i]) << i;
    // Example for Union: 10 live before, 1 polyline created, 2 circles retired, so 9 live.
    EXPECT_EQ(live(g), before + int(c.created.size()) - c.retired);
    // Creation and retirement together must form exactly one undo cycle; undoing it hides what was
    // created and brings back what was retired, so the live count returns to before.
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(live(g), before);
    view.killAllActions();
}

using T = DV2::EntityType;
// Words such as angle, length, number, through, center, radius and factor switch the tool's input
// before the next value or point. ParallelThree expects three lines from one pick; the elliptic
// arc is expected as an EntityEllipse; Hatch types nothing and acts on the selection made above.
// The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsDraw,
    ::testing::Values(
        ToolCase{"Point", 108, {"5,5"}, {T::EntityPoint}},
        ToolCase{"Line", 87, {"0,0", "10,0"}, {T::EntityLine}},
        ToolCase{"Polyline", 111, {"0,0", "10,0", "10,10", "close"}, {T::EntityPolyline}},
        ToolCase{"PolylineEnter", 111, {"0,0", "10,0", "!enter"}, {T::EntityPolyline}},
        ToolCase{"Rectangle", 100, {"0,0", "10,5"}, {T::EntityPolyline}},
        ToolCase{"HorVert", 91, {"0,0", "10,2"}, {T::EntityLine}},
        ToolCase{"Angle", 88, {"angle", "30", "length", "4", "5,5"}, {T::EntityLine}},
        ToolCase{"Horizontal", 92, {"5,5"}, {T::EntityLine}},
        ToolCase{"Vertical", 104, {"5,5"}, {T::EntityLine}},
        ToolCase{"Orthogonal", 93, {"50,0", "50,10"}, {T::EntityLine}},
        ToolCase{"RelAngle", 101, {"50,0", "50,10"}, {T::EntityLine}},
        ToolCase{"Parallel", 95, {"5", "50,0"}, {T::EntityLine}},
        ToolCase{"ParallelThree", 95, {"number", "3", "50,0"}, {T::EntityLine, T::EntityLine, T::EntityLine}},
        ToolCase{"ParallelSwitchesToThrough", 95, {"through", "50,0", "50,7"}, {T::EntityLine}},
        ToolCase{"Arc3PSwitchesToCentre", 63, {"center", "0,0", "10,0", "0,10"}, {T::EntityArc}},
        ToolCase{"ParallelThrough", 96, {"50,0", "50,7"}, {T::EntityLine}},
        ToolCase{"Bisector", 89, {"50,0", "0,50"}, {T::EntityLine}},
        ToolCase{"Tangent1", 102, {"250,300", "220,200"}, {T::EntityLine}},
        ToolCase{"Tangent2", 103, {"220,200", "280,200"}, {T::EntityLine}},
        ToolCase{"OrthTan", 94, {"50,0", "220,200"}, {T::EntityLine}},
        ToolCase{"PolygonCenCor", 97, {"0,0", "10,0"}, {T::EntityPolyline}},
        ToolCase{"PolygonCenTan", 98, {"0,0", "10,0"}, {T::EntityPolyline}},
        ToolCase{"PolygonCorCor", 99, {"number", "4", "0,0", "10,0"}, {T::EntityPolyline}},
        ToolCase{"Freehand", 90, {"0,0", "5,5", "9,2", "!enter"}, {T::EntityPolyline}},
        ToolCase{"Circle", 66, {"0,0", "5,0"}, {T::EntityCircle}},
        ToolCase{"Circle2P", 67, {"0,0", "10,0"}, {T::EntityCircle}},
        ToolCase{"Circle2PR", 68, {"0,0", "10,0", "5,5"}, {T::EntityCircle}},
        ToolCase{"Circle3P", 69, {"0,0", "10,0", "5,5"}, {T::EntityCircle}},
        ToolCase{"CircleCR", 70, {"radius", "3", "7,7"}, {T::EntityCircle}},
        ToolCase{"CircleInscribe", 72, {"50,0", "0,50", "50,50"}, {T::EntityCircle}},
        ToolCase{"CircleTan2_1P", 73, {"50,0", "0,50", "20,30"}, {T::EntityCircle}},
        ToolCase{"CircleTan1_2P", 74, {"50,0", "10,10", "20,10"}, {T::EntityCircle}},
        ToolCase{"CircleTan2", 75, {"50,0", "0,50", "10,10"}, {T::EntityCircle}},
        ToolCase{"CircleTan3", 76, {"220,200", "280,200", "250,260", "250,200"}, {T::EntityCircle}},
        ToolCase{"Arc", 62, {"0,0", "10,0", "0,10"}, {T::EntityArc}},
        ToolCase{"ArcByAngle", 62, {"0,0", "10,0", "angle", "90"}, {T::EntityArc}},
        ToolCase{"Arc3P", 63, {"0,0", "10,10", "20,0"}, {T::EntityArc}},
        ToolCase{"ArcTangential", 65, {"100,0", "120,20"}, {T::EntityArc}},
        ToolCase{"MultiArc", 77, {"0,0", "10,0"}, {T::EntityMultiArc}},
        ToolCase{"EllipseArc", 78, {"0,0", "20,0", "0,10", "20,0", "0,10"}, {T::EntityEllipse}},
        ToolCase{"Ellipse", 79, {"0,0", "20,0", "0,10"}, {T::EntityEllipse}},
        ToolCase{"EllipseFoci", 80, {"-10,0", "10,0", "0,10"}, {T::EntityEllipse}},
        ToolCase{"Ellipse4P", 81, {"10,0", "-10,0", "0,5", "6,4"}, {T::EntityEllipse}},
        ToolCase{"EllipseC3P", 82, {"0,0", "10,0", "0,5", "6,4"}, {T::EntityEllipse}},
        ToolCase{"EllipseInscribe", 83, {"50,0", "100,50", "50,100", "0,50"}, {T::EntityEllipse}},
        ToolCase{"Spline", 109, {"0,0", "10,10", "20,0", "30,10", "!enter"}, {T::EntitySpline}},
        ToolCase{"SplinePoints", 110, {"0,0", "10,10", "20,0", "close"}, {T::EntitySplinePoints}},
        ToolCase{"Text", 112, {"3,3"}, {T::EntityText}},
        ToolCase{"Image", 86, {"factor", "0.5", "3,3"}, {T::EntityImage}},
        ToolCase{"Hatch", 85, {}, {T::EntityHatch}, 1},
        ToolCase{"Union", 249, {"490,500", "520,500"}, {T::EntityPolyline}, 2}),
    [](const ::testing::TestParamInfo<ToolCase>& i) { return std::string(i.param.name); });

// Tool 87 is the Line case's id; "?" must be accepted and produce exactly one message listing that
// tool's words.
TEST(ToolsDrawOptions, HelpListsTheToolsWords) {
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    view.setCurrentAction(DV_DrawingActions::create(87, g, view));
    DV_CommandEvent e("?");
    view.commandEvent(&e);
    EXPECT_TRUE(e.isAccepted());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], "Available commands: close, undo, redo");
}

// The chain 0,0 to 10,0 to 10,10 makes two segments; "u" takes back the second, "redo" restores
// it, and "close" adds a third segment back to the first point, so three lines live and the third
// ends at 0,0.
TEST(ToolsDrawOptions, LineChainUndoRedoAndClose) {
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    view.setCurrentAction(DV_DrawingActions::create(87, g, view));
    for (const char* in : {"0,0", "10,0", "10,10", "u", "redo", "close"}) {
        DV_CommandEvent e(in);
        view.commandEvent(&e);
    }
    EXPECT_EQ(live(g), 3);
    EXPECT_TRUE(g.entityAt(2)->endPoint().equals2D(DV_Vector(0, 0)));
}

// Tool 69 is the Circle3P case; one point moves it to status 1, the first back() steps back to
// status 0, and the second ends the tool so the handler holds no action.
TEST(ToolsDrawOptions, RightClickStepsBackThenEnds) {
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    DV_ActionInterface* tool = DV_DrawingActions::create(69, g, view);
    view.setCurrentAction(tool);
    DV_CommandEvent e("1,1");
    view.commandEvent(&e);
    EXPECT_EQ(tool->getStatus(), 1);
    view.back();
    EXPECT_EQ(tool->getStatus(), 0);
    view.back();
    EXPECT_FALSE(view.getEventHandler()->hasAction());
}

// Each point is a mouse move followed by a left release; the test expects the released positions
// to come out as the line's world endpoints.
TEST(ToolsDrawOptions, ClicksDrawALine) {
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    view.setCurrentAction(DV_DrawingActions::create(87, g, view));
    DV_EventHandler* h = view.getEventHandler();
    for (auto p : {std::make_pair(10.0, 20.0), std::make_pair(60.0, 70.0)}) {
        QMouseEvent move = inputMouse(QEvent::MouseMove, p.first, p.second);
        h->mouseMoveEvent(&move);
        QMouseEvent rel = inputMouse(QEvent::MouseButtonRelease, p.first, p.second, Qt::LeftButton);
        h->mouseReleaseEvent(&rel);
    }
    ASSERT_EQ(g.count(), 1u);
    EXPECT_TRUE(g.firstEntity()->startPoint().equals2D(DV_Vector(10, 20)));
    EXPECT_TRUE(g.firstEntity()->endPoint().equals2D(DV_Vector(60, 70)));
    // The preview of the next segment follows the mouse.
    QMouseEvent move = inputMouse(QEvent::MouseMove, 90, 90);
    h->mouseMoveEvent(&move);
    EXPECT_EQ(view.getOverlayContainer(DV_GraphicView::OverlayPreview)->count(), 1u);
}
