// The pen panel: the table's rows, the value checks with their hints, the laser source's
// limits, which edits reach the pen, and the default-set buttons, with the ini file read back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/view/dv_dialogfactory.h"
#include "ui/widgets/pw_dazivezurwidget.h"

namespace {

// Records the last hint pair the panel passes to updateMouseWidget; "untouched" means no hint
// came.
struct HintRecorder : DV_DialogFactoryAdapter {
    QString left = "untouched", right = "untouched";
    void updateMouseWidget(const QString& l, const QString& r) override {
        left = l;
        right = r;
    }
};

// The hint texts given when a typed value is clamped to its maximum or minimum.
const QString exceeded = "Exceeded maximum value, reset to default maximum value";
const QString below = "Less than minimum value, reset to default minimum value";

class PenPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(iniPath(), QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(sys()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        // Hints go to the recorder; TearDown unhooks it and resets the dialog runner that some
        // tests install.
        DV_DialogFactory::instance()->setFactoryObject(&hints);
        panel = std::make_unique<PW_DazivEzurWidget>(nullptr, "DazivEzur");
    }
    void TearDown() override {
        panel.reset();
        DV_DialogFactory::instance()->setFactoryObject(nullptr);
        NQ_DialogRunner::setRunner(nullptr);
    }
    static DV_System* sys() { return DV_System::instance(); }
    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    // Flushes the system's settings first so the value read from the file is the current one.
    QString stored(const QString& key) {
        sys()->sync();
        return QSettings(iniPath(), QSettings::IniFormat).value(key).toString();
    }
    // The user clicks the value cell and types.
    void type(int row, const QString& text) {
        panel->onItemClick(row, 1);
        panel->paramTable()->item(row, 1)->setText(text);
    }
    QString cell(int row) const { return panel->paramTable()->item(row, 1)->text(); }

    QTemporaryDir dir;
    HintRecorder hints;
    std::unique_ptr<PW_DazivEzurWidget> panel;
};

// Checks the table layout: 41 rows and 2 columns. Rows 1, 8 and 20 are "More..." section buttons
// spanning both columns, rows 37 to 40 hold the four action buttons, and there are 100 pens with
// pen 0 selected, power 50 and a read-only name "default".
TEST_F(PenPanel, TableLayout) {
    QTableWidget* t = panel->paramTable();
    ASSERT_EQ(t->rowCount(), 41);
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_TRUE(t->horizontalHeader()->isHidden());
    struct Row {
        int row;
        const char* label;
        bool shown;
    } rows[] = {
        {0, "current pen", true},         {2, "Power(%)", true},         {3, "Frequency(KHz)", true},
        {6, "OpenDelay(us)", false},      {9, "Mark Speed(mm/s)", true}, {13, "Step Delay(us)", false},
        {14, "Jump Speed(mm/s)", false},  {21, "Mark Times", true},      {24, "Point Time(ms)", false},
        {26, "Vector Point Mode", false}, {34, "Dot Time(ms)", false},   {36, "Param name", true}};
    for (const Row& r : rows) {
        ASSERT_TRUE(t->item(r.row, 0)) << r.row;
        EXPECT_EQ(t->item(r.row, 0)->text(), r.label);
        EXPECT_EQ(!t->isRowHidden(r.row), r.shown) << r.label;
    }
    for (int row : {1, 8, 20}) {
        auto* b = qobject_cast<QPushButton*>(t->cellWidget(row, 0));
        ASSERT_TRUE(b) << row;
        QStringList texts;
        for (QLabel* l : b->findChildren<QLabel*>())
            texts << l->text();
        EXPECT_TRUE(texts.contains("More...")) << row;
        EXPECT_EQ(t->columnSpan(row, 0), 2);
    }
    const char* buttons[] = {"Apply", "Select param from library", "Apply to default", "Reset to default"};
    for (int i = 0; i < 4; ++i) {
        auto* b = qobject_cast<QPushButton*>(t->cellWidget(37 + i, 0));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), buttons[i]);
    }
    EXPECT_EQ(panel->penListWidget()->count(), 100);
    EXPECT_EQ(panel->penListWidget()->currentRow(), 0);
    EXPECT_EQ(cell(0), "0");
    EXPECT_EQ(cell(2), "50");
    EXPECT_EQ(cell(36), "default");
    EXPECT_FALSE(t->item(36, 1)->flags() & Qt::ItemIsEditable);
}

// Each section button toggles its own rows: the galvo button shows 14 and 17 to 19 but leaves 13,
// 15 and 16 hidden, and a second press hides them again.
TEST_F(PenPanel, SectionButtonsShowAndHideTheirRows) {
    QTableWidget* t = panel->paramTable();
    panel->toggleGalvoSection();
    for (int r : {14, 17, 18, 19})
        EXPECT_FALSE(t->isRowHidden(r)) << r;
    for (int r : {13, 15, 16})
        EXPECT_TRUE(t->isRowHidden(r)) << r;
    panel->toggleGalvoSection();
    for (int r : {14, 17, 18, 19})
        EXPECT_TRUE(t->isRowHidden(r)) << r;
    panel->toggleOtherSection();
    for (int r : {24, 26, 27, 28, 29, 30, 31, 32, 33, 34})
        EXPECT_FALSE(t->isRowHidden(r)) << r;
    for (int r : {22, 23, 25, 35})
        EXPECT_TRUE(t->isRowHidden(r)) << r;
    panel->toggleLaserSection();
    EXPECT_FALSE(t->isRowHidden(6));
    EXPECT_FALSE(t->isRowHidden(7));
    panel->toggleLaserSection();
    EXPECT_TRUE(t->isRowHidden(6));
}

// Typed values are clamped to each row's range with the exceeded or below hint, for example power
// 150 becomes 100. Some invalid inputs, such as letters or a mark speed of 0, are replaced while
// the hint is given as an empty string, which differs from "untouched", where no hint was given at
// all. Frequency uses the fiber limits 20..80.
TEST_F(PenPanel, ValueChecks) {
    sys()->setLaserParam("laserconfig", "activelasertype", "0");
    sys()->setLaserParam("fiberconfig", "maxpwm", "80");
    sys()->setLaserParam("fiberconfig", "minpwm", "20");
    struct Case {
        const char* name;
        int row;
        const char* typed;
        const char* shown;
        QString hint;
    } cases[] = {
        {"power 0 does not match", 2, "0", "0", ""},
        {"power 150", 2, "150", "100", exceeded},
        {"power 100 stays", 2, "100", "100", "untouched"},
        {"current 10000", 4, "10000", "50", exceeded},
        {"open delay -20000 stays", 6, "-20000", "-20000", "untouched"},
        {"open delay -70000", 6, "-70000", "-65535", below},
        {"open delay 70000", 6, "70000", "65535", exceeded},
        {"mark step 0.0005", 12, "0.0005", "0.001", below},
        {"mark step 3", 12, "3", "2", exceeded},
        {"mark step letters", 12, "abc", "0.001", ""},
        {"mark speed 0", 9, "0", "1", ""},
        {"mark speed 123456", 9, "123456", "20000", exceeded},
        {"jump speed 1000000", 14, "1000000", "999999", exceeded},
        {"frequency 90 over fiber maximum", 3, "90", "80", exceeded},
        {"frequency 10 under fiber minimum", 3, "10", "20", below},
        {"max jump distance 150", 19, "150", "100.00", exceeded},
        {"max jump distance 0.5", 19, "0.5", "1", below},
        {"mark times 20000", 21, "20000", "10000", exceeded},
        {"point time 0.001", 24, "0.001", "0.01", below},
        {"dot time letters", 34, "x", "0.01", ""},
        {"distance 0.2", 33, "0.2", "0.1", exceeded},
        {"point count -1", 32, "-1", "1", ""},
    };
    for (const Case& c : cases) {
        // Resetting before each case keeps an earlier case's hint from passing the current one.
        hints.left = "untouched";
        type(c.row, c.typed);
        EXPECT_EQ(cell(c.row), c.shown) << c.name;
        EXPECT_EQ(hints.left, c.hint) << c.name;
        // The corrected value is what reached the pen.
        EXPECT_EQ(panel->penList().at(0), panel->paramsFromTable()) << c.name;
    }
    // The pen keeps the last value that reached each field: power 100 from the third case and mark
    // step 0.001 from the letters case.
    EXPECT_EQ(panel->penList().at(0).laser_power, "100");
    EXPECT_EQ(panel->penList().at(0).mark_step, "0.001");
}

// For a CO2 source with PWM output off, typing 60 into power leaves 100 and gives no hint. For
// YAG, width row 5 is capped at 499 when 600 is typed.
TEST_F(PenPanel, LaserSourceLimits) {
    sys()->setLaserParam("laserconfig", "activelasertype", "1");
    sys()->setLaserParam("co2config", "pwmoutputenable", "0");
    hints.left = "untouched";
    type(2, "60");
    EXPECT_EQ(cell(2), "100");
    EXPECT_EQ(hints.left, "untouched");

    sys()->setLaserParam("laserconfig", "activelasertype", "2");
    sys()->setLaserParam("yagconfig", "maxpwm", "50");
    sys()->setLaserParam("yagconfig", "minpwm", "1");
    type(3, "2");
    type(5, "600");
    EXPECT_EQ(cell(5), "499");

    // Analog and SPI sources use 20..80 whatever their groups hold.
    sys()->setLaserParam("laserconfig", "activelasertype", "4");
    // Type 4 clamps 90 to 80.
    type(3, "90");
    EXPECT_EQ(cell(3), "80");
}

// checkLaserFrenqcy also clamps frequency and sets the width and power editability, the width unit
// and the row-4 label per type. The extra keys are never reset, so each case runs with the
// settings of the cases before it.
TEST_F(PenPanel, LaserTypeCheck) {
    QTableWidget* t = panel->paramTable();
    struct Case {
        const char* name;
        const char* type;
        const char* extraGroup;
        const char* extraKey;
        const char* extraValue;
        const char* frequencyBefore;
        const char* frequencyAfter;
        bool widthEditable;
        bool powerEditable;
        const char* widthLabel;
        bool currentShown;
    } cases[] = {
        {"fiber without MOPA", "0", "fiberconfig", "enablemopa", "0", "90", "80", false, true,
         "PulseWidth(ns)", false},
        {"fiber with MOPA", "0", "fiberconfig", "enablemopa", "1", "30", "30", true, true, "PulseWidth(ns)",
         false},
        {"YAG pulse-width control", "2", "yagconfig", "powercontrolmode", "1", "0.5", "1", true, false,
         "PulseWidth(us)", false},
        {"analog with duty ratio", "3", "mnlconfig", "pulsepwmdrenable", "1", "10", "20", true, true,
         "PulseWidth(ns)", true},
    };
    sys()->setLaserParam("fiberconfig", "maxpwm", "80");
    sys()->setLaserParam("fiberconfig", "minpwm", "20");
    sys()->setLaserParam("yagconfig", "maxpwm", "50");
    sys()->setLaserParam("yagconfig", "minpwm", "1");
    for (const Case& c : cases) {
        sys()->setLaserParam("laserconfig", "activelasertype", c.type);
        sys()->setLaserParam(c.extraGroup, c.extraKey, c.extraValue);
        // The cell is set without a click, so the value only changes through checkLaserFrenqcy.
        t->item(3, 1)->setText(c.frequencyBefore);
        panel->checkLaserFrenqcy();
        EXPECT_EQ(cell(3), c.frequencyAfter) << c.name;
        EXPECT_EQ(bool(t->item(5, 1)->flags() & Qt::ItemIsEditable), c.widthEditable) << c.name;
        EXPECT_EQ(bool(t->item(2, 1)->flags() & Qt::ItemIsEditable), c.powerEditable) << c.name;
        EXPECT_EQ(t->item(5, 0)->text(), c.widthLabel) << c.name;
        EXPECT_EQ(!t->isRowHidden(4), c.currentShown) << c.name;
        if (c.currentShown)
            EXPECT_EQ(t->item(4, 0)->text(), "PWM DR(%)");
    }
}

// Only an edit in the clicked row reaches the pen: after a click on row 9, editing row 2 emits
// nothing, while type() clicks row 2 first and emits once.
TEST_F(PenPanel, OnlyTheClickedCellChangesThePen) {
    int applied = 0;
    QObject::connect(panel.get(), &PW_DazivEzurWidget::updateContainerLaserparam, [&] { ++applied; });
    panel->onItemClick(9, 1);
    panel->paramTable()->item(2, 1)->setText("70"); // another row than the clicked one
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(panel->penList().at(0).laser_power, "50");
    type(2, "71");
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(panel->penList().at(0).laser_power, "71");

    // With the pen list hidden every edit goes to pen 0.
    panel->onPenListItemChanged(5);
    // Even with pen 5 selected, after useSinglePen an edit goes to pen 0 and the current index
    // becomes 0.
    panel->useSinglePen();
    type(9, "800");
    EXPECT_EQ(panel->penList().at(0).mark_speed, "800");
    EXPECT_EQ(panel->currentPenIndex(), 0);
}

// A list of 99 pens is ignored and the table keeps power 50, while a list of 100 is taken.
// Selecting pen 42 shows its index and power, and the out-of-range indexes 100 and -1 leave that
// selection as it is.
TEST_F(PenPanel, DocumentPensAndPenSelection) {
    DV_PenParamsList pens = panel->penList();
    for (int i = 0; i < pens.size(); ++i)
        pens[i].laser_power = QString::number(i % 100);
    DV_PenParamsList short99 = pens.mid(0, 99);
    panel->setPenParamList(short99);
    EXPECT_EQ(cell(2), "50");

    panel->setPenParamList(pens);
    EXPECT_EQ(cell(2), "0");
    pens[0].laser_power = "99"; // the panel keeps its own copy
    EXPECT_EQ(panel->penList().at(0).laser_power, "0");

    panel->onPenListItemChanged(42);
    EXPECT_EQ(cell(0), "42");
    EXPECT_EQ(cell(2), "42");
    EXPECT_EQ(panel->currentPen().laser_power, "42");
    panel->onPenListItemChanged(100);
    panel->onPenListItemChanged(-1);
    EXPECT_EQ(cell(0), "42");
    // The getters read the selected pen 42; mark times 1 and jump speed 4000 are the values it
    // started with.
    EXPECT_EQ(panel->getMarkTimesValue(), "1");
    EXPECT_EQ(panel->getLaserPowerValue(), "42");
    EXPECT_EQ(panel->getJumpSpeedValue(), "4000");
}

TEST_F(PenPanel, ApplyToDefaultThenReset) {
    // The runner presses "Confirm" on every message box and returns 1.
    NQ_DialogRunner::setRunner([](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        if (box)
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "Confirm")
                    b->click();
        return 1;
    });
    panel->onPenListItemChanged(3);
    type(2, "77");
    type(9, "900");
    // Apply to default writes the current pen 3's table values into the default group, with
    // param_name "default".
    panel->slotModifyDefaultLaserParam();
    EXPECT_EQ(stored("default/laser_power"), "77");
    EXPECT_EQ(stored("default/mark_speed"), "900");
    EXPECT_EQ(stored("default/param_name"), "default");

    type(2, "10");
    int applied = 0;
    QObject::connect(panel.get(), &PW_DazivEzurWidget::updateContainerLaserparam, [&] { ++applied; });
    // Reset copies the default group back into the current pen 3 and emits
    // updateContainerLaserparam once, so power 10 returns to 77.
    panel->resetToDefault();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(cell(2), "77");
    EXPECT_EQ(panel->penList().at(3).mark_speed, "900");

    // Cancel stores nothing.
    NQ_DialogRunner::setRunner([](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d))
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "Cancel")
                    b->click();
        return 0;
    });
    type(2, "12");
    panel->slotModifyDefaultLaserParam();
    EXPECT_EQ(stored("default/laser_power"), "77");
}

} // namespace
