// The shear tool, its option bar and the handler's gate for it: the selection slants about
// one base point in one undo step, a cancelled or refused shear changes nothing.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QPointer>
#include <QToolButton>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_modification.h"
#include "handler_testutil.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/modify/dv_actionmodifyshear.h"
#include "interaction/modify/pw_shearangleoptions.h"
#include "interaction/modify/pw_shearangleoptions_ui.h"

namespace {

// Answers the shear dialog as a user would: accepted with the given degrees, or cancelled.
class ShearFactory : public RecordingFactory {
public:
    // false makes requestShearDialog return false, as a cancelled dialog.
    bool accept = true;
    double degX = 0.0;
    double degY = 0.0;
    // Counts dialog calls, accepted or not.
    int dialogs = 0;
    bool requestShearDialog(DV_ShearData& data) override {
        ++dialogs;
        if (!accept)
            return false;
        data.angleX = DV_Math::deg2rad(degX);
        data.angleY = DV_Math::deg2rad(degY);
        return true;
    }
};

// A tool that only reports a type, standing in for a selection step or a foreign tool.
class TypedTool : public DV_ActionInterface {
public:
    // Only the action type is set; the tool handles no input.
    TypedTool(DV_EntityContainer* c, DV_GraphicView* v, int type) : DV_ActionInterface("TypedTool", c, v) {
        setActionType(type);
    }
};

// Counts the entities of g not marked undone.
int live(const DV_Graphic& g) {
    int n = 0;
    for (DV_Entity* e : g)
        if (!e->isUndone())
            ++n;
    return n;
}

class ModifyShear : public ::testing::Test {
protected:
    void SetUp() override {
        handlerApp();
        view = std::make_unique<DV_StaticGraphicView>(400, 300);
        view->setContainer(&graphic);
        DV_DialogFactory::instance()->setFactoryObject(&factory);
    }
    void TearDown() override {
        // Running actions are killed while the factory object is still set; only then is the
        // factory unhooked.
        view->killAllActions();
        DV_DialogFactory::instance()->setFactoryObject(nullptr);
    }

    // A square of four separate lines, all selected, lower left corner at (x, y).
    void addSquare(double x, double y, double side) {
        // Line i runs from corner i to corner i + 1, and the last one closes back to (x, y).
        const DV_Vector c[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        for (int i = 0; i < 4; ++i) {
            auto* l = new DV_Line(&graphic, c[i], c[(i + 1) % 4]);
            graphic.addEntity(l);
            l->setSelected(true);
        }
    }

    // Casts every live entity to a line, so only lines may be in the drawing.
    std::vector<DV_Line*> liveLines() const {
        std::vector<DV_Line*> out;
        for (DV_Entity* e : graphic)
            if (!e->isUndone())
                out.push_back(static_cast<DV_Line*>(e));
        return out;
    }

    // Runs the tool the way the view starts it; true when the tool is gone afterwards.
    bool runTool() {
        // QPointer turns null when the tool is deleted; with a selection, setCurrentAction runs
        // the tool to its end and deletes it.
        QPointer<DV_ActionModifyShear> tool = new DV_ActionModifyShear(graphic, *view);
        view->setCurrentAction(tool);
        return tool.isNull();
    }

    DV_Graphic graphic;
    std::unique_ptr<DV_StaticGraphicView> view;
    ShearFactory factory;
};

struct ShearCase {
    const char* name;
    double x, y, side; // the square
    double degX, degY;
};

class ModifyShearAccepted : public ModifyShear, public ::testing::WithParamInterface<ShearCase> {};

TEST_P(ModifyShearAccepted, SlantsTheSelectionAboutOneBasePointInOneUndoStep) {
    const ShearCase& c = GetParam();
    addSquare(c.x, c.y, c.side);
    factory.degX = c.degX;
    factory.degY = c.degY;
    const std::vector<DV_Line*> before = liveLines();
    const int cycles = graphic.countUndoCycles();

    EXPECT_TRUE(runTool());
    EXPECT_EQ(factory.dialogs, 1);

    const std::vector<DV_Line*> after = liveLines();
    ASSERT_EQ(after.size(), 4u);
    // Four sheared copies plus the four originals, kept but marked undone.
    EXPECT_EQ(graphic.count(), 8u); // copies, the originals retired
    EXPECT_EQ(graphic.countUndoCycles(), cycles + 1);
    // The base point is the square's centre, the middle of the selection's box.
    const DV_Vector base(c.x + c.side / 2, c.y + c.side / 2);
    const double tx = std::tan(DV_Math::deg2rad(c.degX));
    const double ty = std::tan(DV_Math::deg2rad(c.degY));
    auto expected = [&](const DV_Vector& p) {
        // Both offsets use the unsheared point: for X45 on the unit square, base (0.5, 0.5),
        // corner (0, 0) goes to (0 + 1·(0 − 0.5), 0) = (−0.5, 0).
        return DV_Vector(p.x + tx * (p.y - base.y), p.y + ty * (p.x - base.x));
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DV_Vector s = expected(before[i]->startPoint());
        const DV_Vector e = expected(before[i]->endPoint());
        // after[i] is the copy of before[i]: copies keep the originals' order.
        EXPECT_NEAR(after[i]->startPoint().x, s.x, 1e-9);
        EXPECT_NEAR(after[i]->startPoint().y, s.y, 1e-9);
        EXPECT_NEAR(after[i]->endPoint().x, e.x, 1e-9);
        EXPECT_NEAR(after[i]->endPoint().y, e.y, 1e-9);
        EXPECT_TRUE(after[i]->isSelected());
        // Neighbours stay joined: one base point for the whole selection.
        EXPECT_TRUE(after[i]->endPoint().equals2D(after[(i + 1) % 4]->startPoint()));
    }
    // The selection widget learns about the new selection.
    EXPECT_EQ(factory.lastSelectionCount, 4);
    EXPECT_TRUE(factory.messages.isEmpty());

    ASSERT_TRUE(graphic.undo());
    // Undo gives back the very same line objects.
    EXPECT_EQ(liveLines(), before);
}

INSTANTIATE_TEST_SUITE_P(Angles, ModifyShearAccepted,
                         ::testing::Values(ShearCase{"X45", 0, 0, 1, 45, 0}, ShearCase{"Y30", 0, 0, 1, 0, 30},
                                           ShearCase{"Both", -3, 2, 4, -20, 10},
                                           ShearCase{"Zero", 0, 0, 1, 0, 0},
                                           // Far out and steep: the result lies beyond the old +-7200 limits.
                                           ShearCase{"FarOut", 7000, 3000, 1000, 80, 60}),
                         [](const ::testing::TestParamInfo<ShearCase>& i) {
                             // Each case's name becomes its test name suffix, so names must be
                             // unique.
                             return std::string(i.param.name);
                         });

TEST_F(ModifyShear, CancelledDialogChangesNothingAndEndsSelectionSteps) {
    addSquare(0, 0, 1);
    factory.accept = false;
    // A selection step is running when the shear starts; it is ended even though the dialog is
    // then cancelled.
    QPointer<TypedTool> select = new TypedTool(&graphic, view.get(), DV2::ActionSelectSingle);
    view->setCurrentAction(select);
    const std::vector<DV_Line*> before = liveLines();
    const int cycles = graphic.countUndoCycles();

    EXPECT_TRUE(runTool());
    EXPECT_EQ(factory.dialogs, 1);
    // A cancel adds no copies and no undo cycle.
    EXPECT_EQ(graphic.count(), 4u);
    EXPECT_EQ(liveLines(), before);
    EXPECT_EQ(graphic.countUndoCycles(), cycles);
    EXPECT_TRUE(select.isNull());
    // No selection update is sent when nothing changed.
    EXPECT_EQ(factory.selectionUpdates, 0);
}

struct RefusedCase {
    double degX, degY;
};

// gtest prints each parameter through this overload in test output, rather than as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << "x " << c.degX << " deg, y " << c.degY << " deg";
}

class ModifyShearRefused : public ModifyShear, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ModifyShearRefused, NearRightAnglesAreRefusedWithAMessage) {
    addSquare(0, 0, 1);
    factory.degX = GetParam().degX;
    factory.degY = GetParam().degY;
    const std::vector<DV_Line*> before = liveLines();
    const int cycles = graphic.countUndoCycles();

    EXPECT_TRUE(runTool());
    EXPECT_EQ(graphic.count(), 4u);
    EXPECT_EQ(liveLines(), before);
    EXPECT_EQ(graphic.countUndoCycles(), cycles);
    ASSERT_EQ(factory.messages.size(), 1);
    // Exactly one message, and the drawing is untouched.
    EXPECT_EQ(factory.messages[0], "Shear angle too close to 90 degrees, nothing sheared");
}

INSTANTIATE_TEST_SUITE_P(Angles, ModifyShearRefused,
                         ::testing::Values(RefusedCase{90, 0}, RefusedCase{0, -90}, RefusedCase{89.99, 10},
                                           RefusedCase{270, 0}, RefusedCase{10, 90.02}));

TEST_F(ModifyShear, ToolReportsItsTypeNameAndEmptyHints) {
    DV_ActionModifyShear tool(graphic, *view);
    EXPECT_EQ(tool.rtti(), 235);
    EXPECT_EQ(tool.getName(), "Shear");
    EXPECT_EQ(tool.getData().angleX, 0.0);
    EXPECT_EQ(tool.getData().angleY, 0.0);
    // A new tool starts with zero angles and both flags off.
    EXPECT_FALSE(tool.getData().useCurrentAttributes);
    EXPECT_FALSE(tool.getData().useCurrentLayer);
    tool.updateMouseButtonHints();
    // The tool sets no mouse button hints.
    EXPECT_TRUE(factory.hints.isEmpty());
}

TEST_F(ModifyShear, OptionBarKeepsOnlyAShearTool) {
    PW_ShearAngleOptions bar;
    auto* tool = new DV_ActionModifyShear(graphic, *view);
    TypedTool other(&graphic, view.get(), DV2::ActionModifyMove);
    // Carries the shear action type but is not a DV_ActionModifyShear, so a check on the type
    // number alone would accept it.
    TypedTool impostor(&graphic, view.get(), DV2::ActionModifyShear); // right number, wrong class

    bar.form()->leAngle_x->setValue(12);
    bar.setAction(tool, false);
    EXPECT_EQ(bar.getAction(), tool);
    // setAction loads the tool's zero angles into the boxes, replacing the 12 typed before.
    EXPECT_EQ(bar.form()->leAngle_x->value(), 0.0);
    EXPECT_EQ(bar.form()->leAngle_y->value(), 0.0);

    // Another tool, the impostor and null each make the bar drop its tool.
    for (DV_ActionInterface* wrong : std::initializer_list<DV_ActionInterface*>{&other, &impostor, nullptr}) {
        bar.setAction(tool, true);
        bar.setAction(wrong, true);
        EXPECT_EQ(bar.getAction(), nullptr);
        // The bar has no tool to write to, so the tool's angle stays 0.
        bar.updateAngle("30", "30"); // with no tool the bar does nothing
        EXPECT_EQ(tool->getData().angleX, 0.0);
    }

    // A tool deleted by its view does not linger in the bar.
    bar.setAction(tool, false);
    delete tool;
    // The bar follows the tool's lifetime, so its pointer clears on delete and the button click
    // after it reaches no tool.
    EXPECT_EQ(bar.getAction(), nullptr);
    bar.form()->toolButton->click();
}

TEST_F(ModifyShear, OptionBarConvertsDegreesToRadians) {
    PW_ShearAngleOptions bar;
    DV_ActionModifyShear tool(graphic, *view);
    bar.setAction(&tool);
    const struct {
        const char *x, *y;
        double radX, radY;
    } cases[] = {{"30", "1+2", M_PI / 6, M_PI / 60},
                 {"not a number", "45", 0.0, M_PI / 4},
                 {"-10", "0", -M_PI / 18, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        bar.updateAngle(c.x, c.y);
        EXPECT_NEAR(tool.getData().angleX, c.radX, 1e-12);
        EXPECT_NEAR(tool.getData().angleY, c.radY, 1e-12);
    }
    // The bar's own boxes give 0 to 99.99 degrees only.
    bar.form()->leAngle_x->setValue(-5);
    bar.form()->leAngle_y->setValue(500);
    bar.slotUpdateAngleValue();
    EXPECT_EQ(tool.getData().angleX, 0.0);
    EXPECT_NEAR(tool.getData().angleY, DV_Math::deg2rad(99.99), 1e-12);
}

TEST_F(ModifyShear, OptionBarConfirmShearsWithTheBoxes) {
    addSquare(0, 0, 1);
    PW_ShearAngleOptions bar;
    QPointer<DV_ActionModifyShear> tool = new DV_ActionModifyShear(graphic, *view);
    bar.setAction(tool);
    bar.form()->leAngle_x->setValue(45);
    const int cycles = graphic.countUndoCycles();

    // The confirm button shears with the box angles directly, with no dialog.
    bar.form()->toolButton->click();

    EXPECT_EQ(factory.dialogs, 0);
    EXPECT_TRUE(tool->isFinished());
    EXPECT_EQ(graphic.countUndoCycles(), cycles + 1);
    const std::vector<DV_Line*> after = liveLines();
    ASSERT_EQ(after.size(), 4u);
    // X45 about (0.5, 0.5): (0, 0) moves to (-0.5, 0) and (1, 1) to (1.5, 1).
    EXPECT_TRUE(after[0]->startPoint().equals2D(DV_Vector(-0.5, 0)));
    EXPECT_TRUE(after[2]->startPoint().equals2D(DV_Vector(1.5, 1)));
    // The tool was never handed to the view, so the test deletes it.
    delete tool;
}

TEST_F(ModifyShear, OptionBarRightAngleIsRefused) {
    addSquare(0, 0, 1);
    const std::vector<DV_Line*> before = liveLines();
    PW_ShearAngleOptions bar;
    DV_ActionModifyShear tool(graphic, *view);
    bar.setAction(&tool);
    // 90 typed in the Y box is refused like a 90 from the dialog.
    bar.form()->leAngle_y->setValue(90);

    bar.form()->toolButton->click();

    EXPECT_EQ(liveLines(), before);
    EXPECT_EQ(graphic.countUndoCycles(), 0);
    EXPECT_EQ(factory.messages, QStringList{"Shear angle too close to 90 degrees, nothing sheared"});
}

TEST_F(ModifyShear, HandlerStartsTheToolOnlyWithASelection) {
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    // The gate is tested at user level 1; it is set back to 0 at the end because the system object
    // outlives the test.
    DV_System::instance()->userLevel = 1;
    factory.degX = 45;

    // Nothing selected: the hint, no dialog, no tool.
    graphic.addEntity(new DV_Line(&graphic, DV_Vector(0, 0), DV_Vector(1, 0)));
    // With no selection the handler gives the hint and returns no tool.
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionModifyShear), nullptr);
    EXPECT_EQ(factory.dialogs, 0);
    EXPECT_EQ(factory.hints, QStringList{"no entity selected,cancel shear"});
    EXPECT_EQ(graphic.countUndoCycles(), 0);

    // Selected: the dialog opens at once and the tool has ended when it closes.
    addSquare(0, 0, 1);
    // The tool runs to its end inside setCurrentAction, so no tool is returned.
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionModifyShear), nullptr);
    EXPECT_EQ(factory.dialogs, 1);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_EQ(live(graphic), 5);
    // Five live: the unselected line plus four sheared copies; nine in all with the four retired
    // originals.
    EXPECT_EQ(graphic.count(), 9u);
    DV_System::instance()->userLevel = 0;
}

} // namespace
