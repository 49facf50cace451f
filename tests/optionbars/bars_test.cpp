// Each option bar hands an edited value to its tool and reads it back; what a bar keeps is
// found in the settings file and starts the next tool; a number that does not evaluate leaves
// the tool's value as it was.

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <functional>

#include "bar_fixture.h"
#include "engine/base/dv_math.h"
#include "interaction/actions/dv_actiondrawcircles.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/actions/dv_actiondrawother.h"
#include "interaction/info/dv_actiondimension.h"
#include "interaction/modify/dv_actionblocks.h"
#include "interaction/modify/dv_actionlibraryinsert.h"
#include "interaction/modify/dv_actionmodifytransform.h"
#include "interaction/modify/dv_actionmodifytrim.h"
#include "interaction/modify/dv_actionpolyline.h"
#include "ui/optionbars/pw_arcoptions.h"
#include "ui/optionbars/pw_dimoptions.h"
#include "ui/optionbars/pw_drawoptions.h"
#include "ui/optionbars/pw_lineoptions.h"
#include "ui/optionbars/pw_modifyoptions.h"

namespace {

using ToolMaker = std::function<std::unique_ptr<DV_ActionInterface>(DV_EntityContainer&, DV_GraphicView&)>;
using BarMaker = std::function<QWidget*(DV_ActionInterface*, bool update)>;
using Edit = std::function<void(QWidget* bar)>;
using Read = std::function<QVariant(DV_ActionInterface*)>;

// Returns a maker that builds a fresh T on the given container and view each time it is called,
// passing the captured arguments after those two; for example, toolOf<DV_ActionDimLinear>(0.0,
// false) builds DV_ActionDimLinear(c, v, 0.0, false). The arguments are captured by value, so the
// cases array can outlive the temporaries it was built from.
template <class T, class... A> ToolMaker toolOf(A... args) {
    return [=](DV_EntityContainer& c, DV_GraphicView& v) -> std::unique_ptr<DV_ActionInterface> {
        return std::make_unique<T>(c, v, args...);
    };
}

// The bar is made with no parent, so the caller owns it; the loops below hand it straight to a
// unique_ptr. The update flag goes unchanged to setAction, which is how the Kept cases ask a bar
// to load on update.
template <class Bar> BarMaker barOf() {
    return [](DV_ActionInterface* a, bool update) -> QWidget* {
        auto* b = new Bar();
        b->setAction(a, update);
        return b;
    };
}

// The tool must really be a T, because the getter is called through qobject_cast's result.
// QVariant::fromValue keeps the getter's own type, so a bool getter yields a Bool variant and an
// int getter an Int one, and expectSame then compares them as text.
template <class T, class R> Read readOf(R (T::*getter)() const) {
    return [getter](DV_ActionInterface* a) { return QVariant::fromValue((qobject_cast<T*>(a)->*getter)()); };
}

// The getters used with this return radians and the cases give degrees, so the value is converted
// first; for example, typing "45" into leAngle leaves getAngle at about 0.785, which reads back
// here as 45.0.
template <class T> Read angleOf(double (T::*getter)() const) {
    return [getter](DV_ActionInterface* a) {
        return QVariant(DV_Math::rad2deg((qobject_cast<T*>(a)->*getter)()));
    };
}

// The ASSERT returns only from this lambda, so a missing field records a failure and the case
// still goes on to its read.
Edit typeInto(const char* field, const QString& text) {
    return [=](QWidget* bar) {
        auto* e = bar->findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(e, nullptr) << field;
        e->setText(text);
        // Fields that report only a finished edit.
        QMetaObject::invokeMethod(e, "editingFinished");
    };
}

// QSpinBox emits valueChanged only when the value actually changes, so each value a case spins to
// must differ from the one the bar loaded, or the tool never hears of it.
Edit spinTo(const char* field, int value) {
    return [=](QWidget* bar) {
        auto* s = bar->findChild<QSpinBox*>(QString::fromLatin1(field));
        ASSERT_NE(s, nullptr) << field;
        s->setValue(value);
    };
}

// Clicks like a user, so clicked and toggled both fire.
Edit click(const char* button) {
    return [=](QWidget* bar) {
        // QAbstractButton matches the check boxes, radio buttons and tool buttons alike, so one
        // helper covers every clickable input.
        auto* b = bar->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };
}

// The comparison is chosen by the type of the expected value. A Double expectation is compared
// within 1e-9, which lets a computed 2*pi match M_PI. Anything else is compared as text: an
// expected true matches a Bool read as "true", an expected 5 matches "5", and a stored setting
// read back as "2.5" or 1 matches the case's "2.5" or 1.
void expectSame(const QVariant& got, const QVariant& want, const char* name) {
    if (want.type() == QVariant::Double)
        EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-9) << name;
    else
        EXPECT_EQ(got.toString(), want.toString()) << name;
}

class OptionBarsTest : public OptionBarFixture {};

// One edit on one bar, together with the tool getter that must show the edit and the value it must
// show.
struct RoundTrip {
    const char* name;
    ToolMaker tool;
    BarMaker bar;
    Edit edit;
    Read read;
    QVariant expected;
};

// These cases also pin down behaviour beyond plain copying: expressions are evaluated ("2*3"
// becomes 6, "2*pi" becomes 2π); the tangential arc keeps only the magnitude of "-3"; one click on
// bevel trim must read back false, so that box starts checked.
TEST_F(OptionBarsTest, EveryBarHandsItsEditToTheTool) {
    const RoundTrip cases[] = {
        {"line angle", toolOf<DV_ActionDrawLineAngle>(), barOf<PW_LineAngleOptions>(),
         typeInto("leAngle", "45"), angleOf(&DV_ActionDrawLineAngle::getAngle), 45.0},
        {"line angle length", toolOf<DV_ActionDrawLineAngle>(), barOf<PW_LineAngleOptions>(),
         typeInto("leLength", "2*3"), readOf(&DV_ActionDrawLineAngle::getLength), 6.0},
        {"bisector length", toolOf<DV_ActionDrawLineBisector>(), barOf<PW_LineBisectorOptions>(),
         typeInto("leLength", "7"), readOf(&DV_ActionDrawLineBisector::getLength), 7.0},
        {"bisector count", toolOf<DV_ActionDrawLineBisector>(), barOf<PW_LineBisectorOptions>(),
         spinTo("sbNumber", 5), readOf(&DV_ActionDrawLineBisector::getNumber), 5},
        {"parallel distance", toolOf<DV_ActionDrawLineParallel>(), barOf<PW_LineParallelOptions>(),
         typeInto("leDist", "2*pi"), readOf(&DV_ActionDrawLineParallel::getDistance), 2.0 * M_PI},
        {"parallel through count", toolOf<DV_ActionDrawLineParallelThrough>(),
         barOf<PW_LineParallelThroughOptions>(), spinTo("sbNumber", 4),
         readOf(&DV_ActionDrawLineParallelThrough::getNumber), 4},
        {"polygon corners", toolOf<DV_ActionDrawLinePolygonCenCor>(), barOf<PW_LinePolygonOptions>(),
         spinTo("sbNumber", 7), readOf(&DV_ActionDrawLinePolygonBase::getNumber), 7},
        {"polygon 2 corners", toolOf<DV_ActionDrawLinePolygonCorCor>(), barOf<PW_LinePolygon2Options>(),
         spinTo("sbNumber", 8), readOf(&DV_ActionDrawLinePolygonBase::getNumber), 8},
        {"relative angle", toolOf<DV_ActionDrawLineRelAngle>(DV_Math::HalfPi, false),
         barOf<PW_LineRelAngleOptions>(), typeInto("leAngle", "60"),
         angleOf(&DV_ActionDrawLineRelAngle::getAngle), 60.0},
        {"polyline radius", toolOf<DV_ActionDrawPolyline>(), barOf<PW_PolylineOptions>(),
         typeInto("leRadius", "3"), readOf(&DV_ActionDrawPolyline::getRadius), 3.0},
        {"polyline clockwise", toolOf<DV_ActionDrawPolyline>(), barOf<PW_PolylineOptions>(), click("rbNeg"),
         readOf(&DV_ActionDrawPolyline::getReversed), true},
        {"spline closed", toolOf<DV_ActionDrawSpline>(), barOf<PW_SplineOptions>(), click("cbClosed"),
         readOf(&DV_ActionDrawSpline::isClosed), true},
        {"arc clockwise", toolOf<DV_ActionDrawArc>(), barOf<PW_ArcOptions>(), click("rbNeg"),
         readOf(&DV_ActionDrawArc::getReversed), true},
        {"tangential arc radius", toolOf<DV_ActionDrawArcTangential>(), barOf<PW_ArcTangentialOptions>(),
         typeInto("leRadius", "-3"), readOf(&DV_ActionDrawArcTangential::getRadius), 3.0},
        {"circle radius", toolOf<DV_ActionDrawCircleCR>(), barOf<PW_CircleOptions>(),
         typeInto("leRadius", "5"), readOf(&DV_ActionDrawCircleCR::getRadius), 5.0},
        {"two-point circle radius", toolOf<NQ_ActionDrawCircle2PR>(), barOf<PW_CircleOptions>(),
         typeInto("leRadius", "6"), readOf(&NQ_ActionDrawCircle2PR::getRadius), 6.0},
        {"tangent circle radius", toolOf<DV_ActionDrawCircleTan2>(), barOf<PW_CircleTan2Options>(),
         typeInto("leRadius", "4"), readOf(&DV_ActionDrawCircleTan2::getRadius), 4.0},
        {"bevel length 1", toolOf<DV_ActionModifyBevel>(), barOf<PW_BevelOptions>(),
         typeInto("leLength1", "2"), readOf(&DV_ActionModifyBevel::getLength1), 2.0},
        {"bevel trim", toolOf<DV_ActionModifyBevel>(), barOf<PW_BevelOptions>(), click("cbTrim"),
         readOf(&DV_ActionModifyBevel::isTrimOn), false},
        {"insert factor", toolOf<DV_ActionBlocksInsert>(), barOf<PW_InsertOptions>(),
         typeInto("leFactor", "2"), readOf(&DV_ActionBlocksInsert::getFactor), 2.0},
        {"insert columns", toolOf<DV_ActionBlocksInsert>(), barOf<PW_InsertOptions>(), spinTo("sbColumns", 3),
         readOf(&DV_ActionBlocksInsert::getColumns), 3},
        {"library angle", toolOf<DV_ActionLibraryInsert>(), barOf<PW_LibraryInsertOptions>(),
         typeInto("leAngle", "90"), angleOf(&DV_ActionLibraryInsert::getAngle), 90.0},
        {"library whole preview", toolOf<DV_ActionLibraryInsert>(), barOf<PW_LibraryInsertOptions>(),
         click("cbPrev"), readOf(&DV_ActionLibraryInsert::getShapePreview), true},
        {"move-rotate angle", toolOf<DV_ActionModifyMoveRotate>(), barOf<PW_MoveRotateOptions>(),
         typeInto("leAngle", "2*45"), angleOf(&DV_ActionModifyMoveRotate::getAngle), 90.0},
        {"round radius", toolOf<DV_ActionModifyRound>(), barOf<PW_RoundOptions>(),
         typeInto("leRadius", "2.5"), readOf(&DV_ActionModifyRound::getRadius), 2.5},
        {"trim amount", toolOf<DV_ActionModifyTrimAmount>(), barOf<PW_TrimAmountOptions>(),
         typeInto("leDist", "-2"), readOf(&DV_ActionModifyTrimAmount::getDistance), -2.0},
        {"trim to total length", toolOf<DV_ActionModifyTrimAmount>(), barOf<PW_TrimAmountOptions>(),
         click("cbTotalLength"), readOf(&DV_ActionModifyTrimAmount::getByTotal), true},
        {"dimension label", toolOf<DV_ActionDimAligned>(), barOf<PW_DimOptions>(), typeInto("leLabel", "R5"),
         readOf(&DV_ActionDimension::getLabel), QStringLiteral("R5")},
        {"linear dimension angle", toolOf<DV_ActionDimLinear>(0.0, false), barOf<PW_DimLinearOptions>(),
         click("bVer"), angleOf(&DV_ActionDimLinear::getAngle), 90.0},
    };
    // Each case gets a fresh tool and bar, built with update set to false. Because the bar is
    // declared after the tool, it is destroyed first, while the tool it points at still exists.
    for (const RoundTrip& c : cases) {
        std::unique_ptr<DV_ActionInterface> tool = c.tool(graphic, *view);
        std::unique_ptr<QWidget> bar(c.bar(tool.get(), false));
        c.edit(bar.get());
        expectSame(c.read(tool.get()), c.expected, c.name);
    }
}

// Describes an edit, the settings key and text it must leave in the file, and the value a newly
// started tool must take from that file. restoreWithUpdate picks the update flag for the second
// bar.
struct Kept {
    const char* name;
    ToolMaker tool;
    BarMaker bar;
    Edit edit;
    const char* key;
    QVariant storedText;
    Read read;
    QVariant restored;
    bool restoreWithUpdate = false;
};

// Check boxes and radio buttons are stored as 1 or 0 and compared as text against "1" or "0". The
// settings are cleared only once per test, so a case here starts with whatever the earlier cases
// left under other keys; "parallel count", for example, starts from the 2.5 distance that
// "parallel distance" stored.
TEST_F(OptionBarsTest, WhatABarKeepsIsInTheSettingsFileAndStartsTheNextTool) {
    const Kept cases[] = {
        {"parallel distance", toolOf<DV_ActionDrawLineParallel>(), barOf<PW_LineParallelOptions>(),
         typeInto("leDist", "2.5"), "/Draw/LineParallelDistance", "2.5",
         readOf(&DV_ActionDrawLineParallel::getDistance), 2.5},
        {"parallel count", toolOf<DV_ActionDrawLineParallel>(), barOf<PW_LineParallelOptions>(),
         spinTo("sbNumber", 3), "/Draw/LineParallelNumber", "3",
         readOf(&DV_ActionDrawLineParallel::getNumber), 3},
        {"bisector length", toolOf<DV_ActionDrawLineBisector>(), barOf<PW_LineBisectorOptions>(),
         typeInto("leLength", "4"), "/Draw/LineBisectorLength", "4",
         readOf(&DV_ActionDrawLineBisector::getLength), 4.0},
        {"polyline clockwise", toolOf<DV_ActionDrawPolyline>(), barOf<PW_PolylineOptions>(), click("rbNeg"),
         "/Draw/PolylineReversed", 1, readOf(&DV_ActionDrawPolyline::getReversed), true},
        {"polyline angle", toolOf<DV_ActionDrawPolyline>(), barOf<PW_PolylineOptions>(),
         typeInto("leAngle", "90"), "/Draw/PolylineAngle", "90", readOf(&DV_ActionDrawPolyline::getAngle),
         90.0},
        {"spline closed", toolOf<DV_ActionDrawSpline>(), barOf<PW_SplineOptions>(), click("cbClosed"),
         "/Draw/SplineClosed", 1, readOf(&DV_ActionDrawSpline::isClosed), true},
        {"arc clockwise", toolOf<DV_ActionDrawArc>(), barOf<PW_ArcOptions>(), click("rbNeg"),
         "/Draw/ArcReversed", 1, readOf(&DV_ActionDrawArc::getReversed), true},
        {"tangential arc by angle", toolOf<DV_ActionDrawArcTangential>(), barOf<PW_ArcTangentialOptions>(),
         click("rbAngle"), "/Draw/ArcTangentialByRadius", "0",
         readOf(&DV_ActionDrawArcTangential::getByRadius), false},
        {"circle radius", toolOf<DV_ActionDrawCircleCR>(), barOf<PW_CircleOptions>(),
         typeInto("leRadius", "4"), "/Draw/CircleRadius", "4", readOf(&DV_ActionDrawCircleCR::getRadius),
         4.0},
        {"tangent circle radius", toolOf<DV_ActionDrawCircleTan2>(), barOf<PW_CircleTan2Options>(),
         typeInto("leRadius", "3"), "/Draw/CircleTan2Radius", "3",
         readOf(&DV_ActionDrawCircleTan2::getRadius), 3.0},
        {"bevel length 2", toolOf<DV_ActionModifyBevel>(), barOf<PW_BevelOptions>(),
         typeInto("leLength2", "2"), "/Modify/BevelLength2", "2", readOf(&DV_ActionModifyBevel::getLength2),
         2.0},
        {"insert row spacing", toolOf<DV_ActionBlocksInsert>(), barOf<PW_InsertOptions>(),
         typeInto("leRowSpacing", "4"), "/Insert/InsertRowSpacing", "4",
         readOf(&DV_ActionBlocksInsert::getRowSpacing), 4.0},
        {"library whole preview", toolOf<DV_ActionLibraryInsert>(), barOf<PW_LibraryInsertOptions>(),
         click("cbPrev"), "/LibraryInsert/LibraryInsertPreview", 1,
         readOf(&DV_ActionLibraryInsert::getShapePreview), true},
        {"move-rotate angle", toolOf<DV_ActionModifyMoveRotate>(), barOf<PW_MoveRotateOptions>(),
         typeInto("leAngle", "45"), "/Modify/MoveRotateAngle", "45",
         angleOf(&DV_ActionModifyMoveRotate::getAngle), 45.0},
        {"round trim off", toolOf<DV_ActionModifyRound>(), barOf<PW_RoundOptions>(), click("cbTrim"),
         "/Modify/RoundTrim", 0, readOf(&DV_ActionModifyRound::isTrimOn), false},
        {"trim amount", toolOf<DV_ActionModifyTrimAmount>(), barOf<PW_TrimAmountOptions>(),
         typeInto("leDist", "3"), "/Modify/TrimAmount", "3", readOf(&DV_ActionModifyTrimAmount::getDistance),
         3.0},
        {"dimension tolerance", toolOf<DV_ActionDimAligned>(), barOf<PW_DimOptions>(),
         typeInto("leTol1", "+0.1"), "/Draw/DimTol1", "+0.1", readOf(&DV_ActionDimension::getTol1),
         QStringLiteral("+0.1")},
        // This bar reads its stored angle when it is asked to update.
        {"linear dimension angle", toolOf<DV_ActionDimLinear>(0.0, false), barOf<PW_DimLinearOptions>(),
         typeInto("leAngle", "30"), "/Dimension/Angle", "30", angleOf(&DV_ActionDimLinear::getAngle), 30.0,
         true},
    };
    // The inner block destroys the first bar and tool before the file is read, so the check covers
    // everything either of them writes while ending, not only what the edit wrote. The second tool
    // gets nothing from the first except through the settings store.
    for (const Kept& c : cases) {
        {
            std::unique_ptr<DV_ActionInterface> tool = c.tool(graphic, *view);
            std::unique_ptr<QWidget> bar(c.bar(tool.get(), false));
            c.edit(bar.get());
        }
        // stored() opens the settings file through QSettings directly, so this sees what reached
        // the file and not what the store holds in memory.
        expectSame(stored(QString::fromLatin1(c.key)), c.storedText, c.name);
        std::unique_ptr<DV_ActionInterface> next = c.tool(graphic, *view);
        std::unique_ptr<QWidget> bar(c.bar(next.get(), c.restoreWithUpdate));
        expectSame(c.read(next.get()), c.restored, c.name);
    }
}

// The second tool and bar share nothing with the first pair except the fixture's graphic, view and
// settings store, so the 6 can reach the parallel-through tool only through what the parallel bar
// kept.
TEST_F(OptionBarsTest, ParallelAndParallelThroughShareTheirCount) {
    {
        auto tool = make<DV_ActionDrawLineParallel>();
        PW_LineParallelOptions bar;
        bar.setAction(tool.get(), false);
        input<QSpinBox>(&bar, "sbNumber")->setValue(6);
    }
    auto through = make<DV_ActionDrawLineParallelThrough>();
    PW_LineParallelThroughOptions bar;
    bar.setAction(through.get(), false);
    EXPECT_EQ(through->getNumber(), 6);
}

// The stored counts are text, as they would be in a settings file. "12000" is pulled down to 9999
// and "2" up to 3, and the tool must receive the clamped value and not the stored one.
TEST_F(OptionBarsTest, StoredCountsAreKeptWithinTheBoxAndTheToolAgrees) {
    store("/Draw", "/LinePolygonNumber", "12000");
    auto tool = make<DV_ActionDrawLinePolygonCenCor>();
    {
        PW_LinePolygonOptions bar;
        bar.setAction(tool.get(), false);
        EXPECT_EQ(input<QSpinBox>(&bar, "sbNumber")->value(), 9999);
        EXPECT_EQ(tool->getNumber(), 9999);
    }
    // The same tool is reused here; it still holds 9999 until the second bar's setAction replaces
    // that value with 3.
    store("/Draw", "/LinePolygonNumber", "2");
    PW_LinePolygonOptions bar;
    bar.setAction(tool.get(), false);
    EXPECT_EQ(tool->getNumber(), 3);
}

// Each named field, once it held 2.5, keeps 2.5 for texts that are no number.
struct KeepsValue {
    const char* name;
    ToolMaker tool;
    BarMaker bar;
    const char* field;
    Read read;
};

// These fields are set with setText alone, and no editingFinished is sent, so they must act on
// textChanged. The texts tried are letters, an unfinished expression and an empty string.
TEST_F(OptionBarsTest, ANumberThatDoesNotEvaluateKeepsThePreviousValue) {
    const KeepsValue cases[] = {
        {"parallel distance", toolOf<DV_ActionDrawLineParallel>(), barOf<PW_LineParallelOptions>(), "leDist",
         readOf(&DV_ActionDrawLineParallel::getDistance)},
        {"bisector length", toolOf<DV_ActionDrawLineBisector>(), barOf<PW_LineBisectorOptions>(), "leLength",
         readOf(&DV_ActionDrawLineBisector::getLength)},
        {"round radius", toolOf<DV_ActionModifyRound>(), barOf<PW_RoundOptions>(), "leRadius",
         readOf(&DV_ActionModifyRound::getRadius)},
        {"insert column spacing", toolOf<DV_ActionBlocksInsert>(), barOf<PW_InsertOptions>(),
         "leColumnSpacing", readOf(&DV_ActionBlocksInsert::getColumnSpacing)},
        {"insert row spacing", toolOf<DV_ActionBlocksInsert>(), barOf<PW_InsertOptions>(), "leRowSpacing",
         readOf(&DV_ActionBlocksInsert::getRowSpacing)},
        {"library factor", toolOf<DV_ActionLibraryInsert>(), barOf<PW_LibraryInsertOptions>(), "leFactor",
         readOf(&DV_ActionLibraryInsert::getFactor)},
    };
    const QString notNumbers[] = {QStringLiteral("abc"), QStringLiteral("2*"), QString()};
    for (const KeepsValue& c : cases) {
        std::unique_ptr<DV_ActionInterface> tool = c.tool(graphic, *view);
        std::unique_ptr<QWidget> bar(c.bar(tool.get(), false));
        auto* field = input(bar.get(), c.field);
        field->setText(QStringLiteral("2.5"));
        // This is a fatal check, so if the first 2.5 never reached the tool, the test stops
        // instead of reporting every non-number as a failure.
        ASSERT_DOUBLE_EQ(c.read(tool.get()).toDouble(), 2.5) << c.name;
        for (const QString& text : notNumbers) {
            field->setText(text);
            EXPECT_DOUBLE_EQ(c.read(tool.get()).toDouble(), 2.5)
                << c.name << " after \"" << text.toStdString() << '"';
        }
    }
}

// The parallel bar is given a circle tool, which it does not accept. The radius must stay at 10.0,
// the circle's starting value in a cleared settings store, which shows that the typed 3 reached no
// tool.
TEST_F(OptionBarsTest, ARefusedToolLeavesTheBarWithoutOne) {
    auto circle = make<DV_ActionDrawCircleCR>();
    PW_LineParallelOptions bar;
    bar.setAction(circle.get(), false);
    EXPECT_EQ(bar.getAction(), nullptr);
    input(&bar, "leDist")->setText(QStringLiteral("3")); // goes nowhere and does not fail
    EXPECT_DOUBLE_EQ(circle->getRadius(), 10.0);
}

// The horizontal tool hides the angle field, and even a value typed into the hidden field must
// leave its angle at 0.
TEST_F(OptionBarsTest, FixedAngleLineToolsHideTheAngle) {
    auto horizontal = make<DV_ActionDrawLineAngle>(0.0, true, int(DV2::ActionDrawLineHorizontal));
    PW_LineAngleOptions bar;
    bar.setAction(horizontal.get(), true);
    EXPECT_TRUE(input(&bar, "leAngle")->isHidden());
    input(&bar, "leAngle")->setText(QStringLiteral("45"));
    EXPECT_DOUBLE_EQ(horizontal->getAngle(), 0.0);

    auto free = make<DV_ActionDrawLineAngle>(0.0, false, int(DV2::ActionDrawLineAngle));
    // The same bar is reused for a second tool, and setAction with update set to true must show
    // the field again.
    bar.setAction(free.get(), true);
    EXPECT_FALSE(input(&bar, "leAngle")->isHidden());
    // An unfinished expression leaves the length as it was.
    input(&bar, "leLength")->setText(QStringLiteral("2*"));
    // 10.0 is the length this tool starts with when the settings are empty; "2*" does not
    // evaluate, so the length must not change.
    EXPECT_DOUBLE_EQ(free->getLength(), 10.0);
}

// The two nested blocks separate the bar's end from the tool's end. Once the bar is destroyed, the
// length is still not in the file; once the tool is destroyed, the angle, length and snap point
// all are.
TEST_F(OptionBarsTest, TheLineAngleToolKeepsItsOwnValuesWhenItEnds) {
    {
        auto tool = make<DV_ActionDrawLineAngle>(0.0, false, int(DV2::ActionDrawLineAngle));
        {
            PW_LineAngleOptions bar;
            bar.setAction(tool.get(), true);
            input(&bar, "leAngle")->setText(QStringLiteral("45"));
            input(&bar, "leLength")->setText(QStringLiteral("7"));
            bar.updateSnapPoint(2);
        }
        // The bar itself keeps nothing.
        EXPECT_FALSE(stored(QStringLiteral("/Draw/LineAngleLength")).isValid());
    }
    // The file holds the angle in degrees even though getAngle returns radians, which is why the
    // restored tool's angle is converted before it is compared.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("/Draw/LineAngleAngle")).toDouble(), 45.0);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("/Draw/LineAngleLength")).toDouble(), 7.0);
    EXPECT_EQ(stored(QStringLiteral("/Draw/LineAngleSnapPoint")).toInt(), 2);

    auto next = make<DV_ActionDrawLineAngle>(0.0, false, int(DV2::ActionDrawLineAngle));
    PW_LineAngleOptions bar;
    // The flag is false here, yet the new tool still starts with the kept values.
    bar.setAction(next.get(), false);
    EXPECT_NEAR(DV_Math::rad2deg(next->getAngle()), 45.0, 1e-9);
    EXPECT_DOUBLE_EQ(next->getLength(), 7.0);
    EXPECT_EQ(next->getSnapPoint(), 2);
}

// The polyline angle is kept within the range 0 to 359.999. Typing 400 rewrites the field itself
// to "359.999", and typing -10 gives 0. Unlike the other tools, this getter returns degrees, so
// the value is compared without conversion.
TEST_F(OptionBarsTest, PolylineAngleIsKeptWithinATurnAndModesShowTheirInputs) {
    auto tool = make<DV_ActionDrawPolyline>();
    PW_PolylineOptions bar;
    bar.setAction(tool.get(), false);
    input(&bar, "leAngle")->setText(QStringLiteral("400"));
    EXPECT_EQ(input(&bar, "leAngle")->text(), QStringLiteral("359.999"));
    EXPECT_DOUBLE_EQ(tool->getAngle(), 359.999);
    input(&bar, "leAngle")->setText(QStringLiteral("-10"));
    EXPECT_DOUBLE_EQ(tool->getAngle(), 0.0);

    // updateMode changes which inputs are visible and also sets the tool's mode: TanRadius shows
    // the radius and hides the angle, while Ang hides the radius and shows the direction buttons.
    bar.updateMode(DV_ActionDrawPolyline::TanRadius);
    EXPECT_FALSE(input(&bar, "leRadius")->isHidden());
    EXPECT_TRUE(input(&bar, "leAngle")->isHidden());
    bar.updateMode(DV_ActionDrawPolyline::Ang);
    EXPECT_TRUE(input(&bar, "leRadius")->isHidden());
    EXPECT_FALSE(input<QRadioButton>(&bar, "rbNeg")->isHidden());
    EXPECT_EQ(tool->getMode(), int(DV_ActionDrawPolyline::Ang));
}

// The number and the distance reach the tool only when updateNumber or updateDist is called, so
// each edit is followed by that call. With 10.0 as the starting distance, the checks show that the
// last value before an edit was handed over at setAction.
TEST_F(OptionBarsTest, EquidistantSpacingAndCopies) {
    auto tool = make<DV_ActionPolylineEquidistant>();
    PW_PolylineEquidistantOptions bar;
    bar.setAction(tool.get(), false);
    // A fresh bar hands its loaded values over before any edit.
    EXPECT_DOUBLE_EQ(tool->getDistance(), 10.0);
    // The rows run in order: 2.5 gives 3 copies, 0 and 101 fall back to 1, and 100 is accepted.
    // The non-number "x" then gives 1 and not the 100 before it, so text that fails to parse
    // resets the count instead of keeping it.
    struct Copies {
        const char* typed;
        int copies;
    } copies[] = {{"2.5", 3}, {"0", 1}, {"101", 1}, {"100", 100}, {"x", 1}};
    for (const Copies& c : copies) {
        input(&bar, "leNumber")->setText(QString::fromLatin1(c.typed));
        bar.updateNumber();
        EXPECT_EQ(tool->getNumber(), c.copies) << c.typed;
    }
    input(&bar, "leDist")->setText(QStringLiteral("12.345"));
    bar.updateDist();
    // The field is redrawn with one decimal, while the tool keeps the full 12.345.
    EXPECT_EQ(input(&bar, "leDist")->text(), QStringLiteral("12.3"));
    EXPECT_DOUBLE_EQ(tool->getDistance(), 12.345);
    input(&bar, "leDist")->setText(QStringLiteral("no"));
    bar.updateDist();
    // A distance that does not parse falls back to 10.0, the starting value, and not to the 12.345
    // that came before it.
    EXPECT_DOUBLE_EQ(tool->getDistance(), 10.0);
}

// Clicking rbAngle puts the bar in angle mode before any angle is typed, and each row then calls
// the editingFinished slot directly. The results show the normalisation: 0 and 360 both give 180,
// -90 wraps round to 270, and 45 stays 45.
TEST_F(OptionBarsTest, TangentialArcAngleIsNormalised) {
    auto tool = make<DV_ActionDrawArcTangential>();
    PW_ArcTangentialOptions bar;
    bar.setAction(tool.get(), false);
    input<QRadioButton>(&bar, "rbAngle")->click();
    struct Angle {
        const char* typed;
        double degrees;
    } angles[] = {{"0", 180.0}, {"360", 180.0}, {"-90", 270.0}, {"45", 45.0}};
    for (const Angle& a : angles) {
        input(&bar, "leAngle")->setText(QString::fromLatin1(a.typed));
        bar.on_leAngle_editingFinished();
        EXPECT_NEAR(DV_Math::rad2deg(tool->getAngle()), a.degrees, 1e-9) << a.typed;
    }
    EXPECT_FALSE(tool->getByRadius());
    EXPECT_FALSE(input(&bar, "leRadius")->isEnabled());
}

// QLineEdit::setText puts the cursor at the end of the text, so the ± lands after "10". Both the
// tool's label and its dimension data must show the new text.
TEST_F(OptionBarsTest, ASymbolGoesIntoTheLabelAtTheCursor) {
    auto tool = make<DV_ActionDimAligned>();
    PW_DimOptions bar;
    bar.setAction(tool.get(), true);
    input(&bar, "leLabel")->setText(QStringLiteral("10"));
    bar.insertSign(QString::fromUtf8("\u00b1"));
    EXPECT_EQ(tool->getLabel(), QString::fromUtf8("10\u00b1"));
    EXPECT_EQ(tool->getData().text, QString::fromUtf8("10\u00b1"));
}

} // namespace
