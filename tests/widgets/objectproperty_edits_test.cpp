// The property panel's cell edits: a text that is no number is refused and the cell shows its
// last value again; writes go to the entity found again by id in the shown drawing, so an
// entity undone or a drawing closed since the refresh receives nothing.

#include <gtest/gtest.h>

#include <QSettings>
#include <QVariant>
#include <functional>
#include <memory>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/widgets/pw_objectproperty.h"

namespace {

// Every emission of sig, its arguments as variants.
template <typename Obj, typename... Args>
std::shared_ptr<QList<QVariantList>> recordPanelSignal(Obj* o, void (Obj::*sig)(Args...)) {
    // The lambda copies the shared pointer, so the log lives as long as the connection even if the
    // caller lets its copy go.
    auto log = std::make_shared<QList<QVariantList>>();
    QObject::connect(o, sig, [log](Args... a) { log->append(QVariantList{QVariant::fromValue(a)...}); });
    return log;
}

class PanelEdits : public ::testing::Test {
protected:
    // User level 1 is raised before any edit, since the lowest level edits nothing. The line gets
    // id 7. The base attributes are x 5, y 0, width 10, height 0.5 and not read-only; later tests
    // read the unchanged y 0 and height 0.5 from these values.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System::instance()->userLevel = 1;
        line = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(10, 0));
        line->assignEntityId(7);
        doc.addEntity(line);
        panel = std::make_unique<PW_ObjectProperty>();
        panel->setDocument(&doc);
        panel->setCurrentEntity(line);
        panel->setBaseAttributes(5, 0, 10, 0.5, false);
    }
    // userLevel is set back to 0 so the next test's SetUp starts from the same level.
    void TearDown() override {
        panel.reset();
        DV_System::instance()->userLevel = 0;
    }
    // X, Y, width and height by their place among the base rows.
    QTableWidgetItem* baseCell(int row) const {
        // Indexes 0 to 3 map to X, Y, width and height, the numbering used by the cases below.
        const int rows[] = {PW_ObjectProperty::RowX, PW_ObjectProperty::RowY, PW_ObjectProperty::RowWidth,
                            PW_ObjectProperty::RowHeight};
        return panel->table()->item(rows[row], 1);
    }
    QTemporaryDir dir;
    DV_Graphic doc;
    DV_Line* line = nullptr;
    std::unique_ptr<PW_ObjectProperty> panel;
};

TEST_F(PanelEdits, TextThatIsNoNumberRestoresTheCellAndSendsNothing) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    auto sized = recordPanelSignal(panel.get(), &PW_ObjectProperty::entitySizeChanged);
    const struct {
        const char* name;
        int row;
        QString typed;
    } cases[] = {{"letters in X", 0, "abc"}, {"empty Y", 1, ""}, {"two dots in width", 2, "1.2.3"},
                 {"unit after height", 3, "4mm"}};
    for (const auto& c : cases) {
        const QString before = baseCell(c.row)->text();
        // setText triggers the table's item change at once. By the next line the panel has already
        // refused the text and written the previous one back.
        baseCell(c.row)->setText(c.typed);
        EXPECT_EQ(baseCell(c.row)->text(), before) << c.name;
    }
    EXPECT_EQ(moved->count(), 0);
    EXPECT_EQ(sized->count(), 0);
}

TEST_F(PanelEdits, NumberIsSentWithTheEntityId) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    // Surrounding spaces are accepted. The signal carries id 7, the new x of 12.5 and the
    // unchanged y of 0.
    baseCell(0)->setText(" 12.5 ");
    ASSERT_EQ(moved->count(), 1);
    EXPECT_EQ((*moved)[0][0].toInt(), 7);
    EXPECT_DOUBLE_EQ((*moved)[0][1].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ((*moved)[0][2].toDouble(), 0.0);
    // A refused text after an accepted one goes back to the accepted one.
    baseCell(0)->setText("x");
    // The cell goes back to the exact accepted text, spaces included, not to a reformatted number.
    EXPECT_EQ(baseCell(0)->text(), " 12.5 ");
    EXPECT_EQ(moved->count(), 1);
}

TEST_F(PanelEdits, TheLowestUserLevelEditsNothing) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    // Lowering the level after SetUp is enough, so the level is checked at edit time.
    DV_System::instance()->userLevel = 0;
    baseCell(0)->setText("3");
    EXPECT_EQ(moved->count(), 0);
}

TEST_F(PanelEdits, UndoneEntityIsNoLongerWritten) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    // currentEntity() finds the entity again on each call. Undoing it makes the lookup return
    // null, and redoing makes it return the line again.
    line->setUndoState(true);
    EXPECT_EQ(panel->currentEntity(), nullptr);
    baseCell(0)->setText("3");
    EXPECT_EQ(moved->count(), 0);
    line->setUndoState(false);
    EXPECT_EQ(panel->currentEntity(), line);
}

TEST_F(PanelEdits, DocumentChangeAndEmptyRefreshDropTheEntity) {
    DV_Graphic other;
    // Switching to another drawing drops the entity. Setting the same drawing again keeps it.
    panel->setDocument(&other);
    EXPECT_EQ(panel->currentEntity(), nullptr);
    panel->setDocument(&doc);
    panel->setCurrentEntity(line);
    panel->setDocument(&doc); // the same drawing keeps it
    EXPECT_EQ(panel->currentEntity(), line);
    // A read-only refresh drops the current entity as well.
    panel->setBaseAttributes(0, 0, 0, 0, true);
    EXPECT_EQ(panel->currentEntity(), nullptr);
}

TEST_F(PanelEdits, DeletedEntityIsNotFoundAgain) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    // Once the entity has been removed from the drawing, the lookup by id finds nothing and the Y
    // edit is not sent.
    ASSERT_TRUE(doc.removeEntity(line));
    line = nullptr;
    EXPECT_EQ(panel->currentEntity(), nullptr);
    baseCell(1)->setText("2");
    EXPECT_EQ(moved->count(), 0);
}

using Row = PW_ObjectProperty::Row;

TEST_F(PanelEdits, BaseRowsShowFixedNumbersAndReadOnlyRefreshGreysThem) {
    // Values show with three fixed decimals, so 1e-9 becomes 0.000 and 3.14159 becomes 3.142. Z
    // shows a plain 0 and is never editable.
    panel->setBaseAttributes(1e-9, -2.5, 3.14159, 7, false);
    EXPECT_EQ(panel->value(Row::RowX), "0.000");
    EXPECT_EQ(panel->value(Row::RowY), "-2.500");
    EXPECT_EQ(panel->value(Row::RowZ), "0");
    EXPECT_EQ(panel->value(Row::RowWidth), "3.142");
    EXPECT_TRUE(panel->table()->item(Row::RowX, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(panel->table()->item(Row::RowZ, 1)->flags() & Qt::ItemIsEditable);
    panel->setBaseAttributes(0, 0, 0, 0, true);
    for (int r : {int(Row::RowX), int(Row::RowY), int(Row::RowWidth), int(Row::RowHeight)})
        EXPECT_FALSE(panel->table()->item(r, 1)->flags() & Qt::ItemIsEditable) << r;
    // Only rows 0 to 6 show before any page is asked for.
    EXPECT_FALSE(panel->table()->isRowHidden(Row::RowHeight));
    EXPECT_TRUE(panel->table()->isRowHidden(Row::RowX1));
    // The table always holds all 92 rows; the pages only show and hide them.
    EXPECT_EQ(panel->table()->rowCount(), 92);
}

TEST_F(PanelEdits, ZeroWidthBecomesTheSmallestSizeBeforeItIsSent) {
    auto sized = recordPanelSignal(panel.get(), &PW_ObjectProperty::entitySizeChanged);
    // A width of 0 is raised to 0.001 both in the cell and in the signal. The height of 0.5 from
    // SetUp is sent unchanged.
    baseCell(2)->setText("0");
    EXPECT_EQ(baseCell(2)->text(), "0.001");
    ASSERT_EQ(sized->count(), 1);
    EXPECT_DOUBLE_EQ((*sized)[0][1].toDouble(), 0.001);
    EXPECT_DOUBLE_EQ((*sized)[0][2].toDouble(), 0.5);
}

TEST_F(PanelEdits, LinePointEditSendsAllFourCoordinates) {
    panel->setLinePageHidden(false);
    panel->setLinePoints(0, 0, 10, 0);
    EXPECT_EQ(panel->value(Row::RowX2), "10.000");
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityLinePositionChanged);
    // Only Y2 changes, yet the signal carries id 7 and all four coordinates. The other three keep
    // the values given to setLinePoints.
    panel->table()->item(Row::RowY2, 1)->setText("4");
    ASSERT_EQ(moved->count(), 1);
    EXPECT_EQ((*moved)[0], (QVariantList{7, 0.0, 0.0, 10.0, 4.0}));
}

TEST_F(PanelEdits, FilletCellsTakeWholeNumbersOnly) {
    auto rounded = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityCornerBulgeChanged);
    panel->setFilletPageHidden(false);
    panel->setFilletRadii(1, 2, 3, 4);
    QTableWidgetItem* tl = panel->table()->item(Row::RowCornerTL, 1);
    const QString before = tl->text();
    // A fractional radius is refused and the cell goes back to its previous text.
    tl->setText("1.5");
    EXPECT_EQ(tl->text(), before);
    EXPECT_EQ(rounded->count(), 0);
    tl->setText("6");
    ASSERT_EQ(rounded->count(), 1);
    // The signal sends id 7 and then the four radii in the order setFilletRadii takes them, with
    // only the edited corner replaced.
    EXPECT_EQ((*rounded)[0], (QVariantList{7, 6, 2, 3, 4}));
}

TEST_F(PanelEdits, ScaleLockWritesTheMachineFileOnlyOnAChange) {
    auto* lock = panel->findChild<QCheckBox*>("cb_scalelock");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->isChecked());
    lock->setChecked(true);
    // Checking the lock writes bililocked/enable as 1. After the sync, that value can be read from
    // the ini file in the test directory.
    DV_System::instance()->syncLaserParams();
    EXPECT_EQ(QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).value("bililocked/enable").toString(),
              "1");
    // A second check writes nothing: the file is changed behind the panel and stays so.
    DV_System::instance()->setLaserParam("bililocked", "enable", "x");
    panel->onSizeBiliStateChanged(Qt::Checked);
    EXPECT_EQ(DV_System::instance()->getLaserParam("bililocked", "enable"), "1");
    DV_System::instance()->setLaserParam("bililocked", "enable", "1");
    // A panel constructed while the stored value is 1 starts with its lock checked.
    PW_ObjectProperty again;
    EXPECT_TRUE(again.findChild<QCheckBox*>("cb_scalelock")->isChecked());
    lock->setChecked(false);
    // Unchecking the box writes 0 straight away.
    EXPECT_EQ(DV_System::instance()->getLaserParam("bililocked", "enable"), "0");
}

TEST_F(PanelEdits, AllFilletsEqualTakesTheFirstRoundedCorner) {
    QStringList shown;
    // Message boxes are recorded as title|text, and every dialog is rejected.
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        shown << (box ? box->windowTitle() + "|" + box->text() : QString());
        return int(QDialog::Rejected);
    });
    auto rounded = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityCornerBulgeChanged);
    auto* equal = panel->findChild<QCheckBox*>("cb_filletsequal");
    equal->setChecked(true); // the current entity is a line
    // With a line current, checking the box shows exactly one message and sends nothing.
    EXPECT_EQ(shown, QStringList({"waring|Entity Type Is Not Rectangle"}));
    equal->setChecked(false);

    auto* rect = new DV_Polyline(&doc);
    rect->setRectangleFlag(true);
    // Corner 2 is the only rounded corner, with radius 5. Checking the box then sends id 8
    // followed by 5 for all four corners, and shows no message.
    rect->setCornerRounding(2, 5);
    rect->assignEntityId(8);
    doc.addEntity(rect);
    panel->setCurrentEntity(rect);
    shown.clear();
    equal->setChecked(true);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(rounded->count(), 1);
    EXPECT_EQ((*rounded)[0], (QVariantList{8, 5, 5, 5, 5}));
    // This fixture's TearDown does not clear the runner, so the test clears it itself.
    NQ_DialogRunner::setRunner(nullptr);
}

TEST_F(PanelEdits, CircleAnglesAndDirectionGoStraightIntoTheCircle) {
    auto* c = new DV_Circle(&doc, DV_CircleData(DV_Vector(0, 0), 5));
    c->assignEntityId(9);
    doc.addEntity(c);
    panel->setCurrentEntity(c);
    panel->setCirclePageHidden(false);
    panel->setCircleValues(5, 0, 360, 0);
    // A radius of 5 shows as a diameter of 10.000.
    EXPECT_EQ(panel->value(Row::RowDiameter), "10.000");
    int modified = 0;
    QObject::connect(panel.get(), &PW_ObjectProperty::notifyDocModify, [&] { ++modified; });
    panel->findChild<QDoubleSpinBox*>("sb_startangle")->setValue(30);
    panel->findChild<QDoubleSpinBox*>("sb_anglerange")->setValue(90);
    panel->slotCbcircledirChanged(1);
    EXPECT_DOUBLE_EQ(c->getData().startAngle, 30);
    EXPECT_DOUBLE_EQ(c->getData().sweepAngle, 90);
    EXPECT_EQ(c->getData().direction, 1);
    // Each of the three widget edits writes directly into the circle's data and emits
    // notifyDocModify once.
    EXPECT_EQ(modified, 3);
    // A diameter edit is a size edit of both sides.
    auto sized = recordPanelSignal(panel.get(), &PW_ObjectProperty::entitySizeChanged);
    // Diameter 12 is sent as a size of 12 by 12 for id 9.
    panel->table()->item(Row::RowDiameter, 1)->setText("12");
    ASSERT_EQ(sized->count(), 1);
    EXPECT_EQ((*sized)[0], (QVariantList{9, 12.0, 12.0}));
}

TEST_F(PanelEdits, MultiArcSegmentsNeverExceedTheRange) {
    // The arc starts with 4 segments of 30 degrees.
    auto* m = new DV_MultiArc(&doc, DV_MultiArcData(DV_Vector(0, 0), 5, 0, 360, 0, true, true, 4, 30));
    m->assignEntityId(10);
    doc.addEntity(m);
    panel->setCurrentEntity(m);
    panel->setMultiArcPageHidden(false);
    panel->setMultiArcValues(5, 0, 360, 0, true, 4, 30, true);
    auto* count = panel->findChild<QSpinBox*>("cbSegmentationNumbe");
    auto* angle = panel->findChild<QDoubleSpinBox*>("SegmentationAngle");
    auto* range = panel->findChild<QDoubleSpinBox*>("sb_anglerange");
    EXPECT_FALSE(panel->findChild<QCheckBox*>("cbisVisibleLine")->isChecked());
    const struct {
        const char* name;
        std::function<void()> edit;
        int count;
        double angle;
        double end;
    } cases[] = {
        {"a range of 100 shrinks the segments to 25", [&] { range->setValue(100); }, 4, 25, 360},
        {"a fifth segment does not fit and is refused", [&] { count->setValue(5); }, 4, 25, 360},
        {"a range that fits is stored", [&] { range->setValue(200); }, 4, 25, 200},
        {"an angle that fits is stored", [&] { angle->setValue(40); }, 4, 40, 200},
        {"an angle that does not fit is refused", [&] { angle->setValue(60); }, 4, 40, 200},
    };
    for (const auto& c : cases) {
        c.edit();
        EXPECT_EQ(count->value(), c.count) << c.name;
        EXPECT_EQ(m->getSegmentCount(), c.count) << c.name;
        EXPECT_DOUBLE_EQ(angle->value(), c.angle) << c.name;
        EXPECT_DOUBLE_EQ(m->getSegmentAngle(), c.angle) << c.name;
        EXPECT_DOUBLE_EQ(m->getEndAngle(), c.end) << c.name;
    }
    panel->findChild<QCheckBox*>("cbSegmentation")->click();
    EXPECT_FALSE(m->isSegmented());
    // Turning segmentation off also disables the segment count.
    EXPECT_FALSE(count->isEnabled());
    panel->findChild<QCheckBox*>("cbisVisibleLine")->click();
    EXPECT_FALSE(m->hasRadialLines());
}

} // namespace
