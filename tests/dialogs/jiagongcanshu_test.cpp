// The processing-parameter dialog: start-up from the ini file, "Apply" and "Resetting" read
// back from the file, the correction tables (reload, reset, cell checks, enable chain, size
// choice), the point-correction run checked against the measured ratios, the vision and file
// imports, and the scale calculator.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/lasercore/dw_fieldcorrection.h"
#include "ui/dialogs/pw_dlgjiagongcanshu.h"
#include "ui/dialogs/pw_zazuzivizbilidialog.h"

namespace {

// Each test gets its own temporary folder. write() puts values into its dazivezurparam.ini before
// open() builds the dialog from it, and stored() reads the file back after the dialog's writes.
class JiagongCanshu : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the folder the ini path would point nowhere, so the test stops here.
        ASSERT_TRUE(dir.isValid());
        // The console entry is written first, so it sits in the ini file every test starts from.
        write("log/console", "0");
        // The correction store is a singleton shared by all tests. It is cleared at both setup and
        // teardown so offsets cannot leak between tests.
        DW_CorrectionStore::instance().clear();
        // Dialogs go through answer() instead of running modally, so no test blocks on a message
        // box or on the calculator.
        NQ_DialogRunner::setRunner([this](QDialog* d) { return answer(d); });
        // The remembered tab is static, so it is reset to make each dialog open on the first page.
        PW_DlgJiagongCanshu::lastJiagongCanshuTab = 0;
    }
    void TearDown() override {
        // The dialog is destroyed while the runner still points at this fixture, and only then is
        // the runner removed.
        dlg.reset();
        NQ_DialogRunner::setRunner(nullptr);
        DW_CorrectionStore::instance().clear();
    }
    void write(const QString& key, const QString& value) {
        // The QSettings object writes itself out when it goes out of scope, so the value is in the
        // file before write() returns.
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(key, value);
    }
    void open() {
        // The system is initialised on the temporary folder, where the dialog's ini file is looked
        // up.
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        dlg = std::make_unique<PW_DlgJiagongCanshu>(nullptr, true);
    }
    int answer(QDialog* d) {
        // Every message box is recorded as "title|text". It is answered by clicking the button
        // whose text matches the next queued entry in buttons, or "Confirm" once the queue is
        // empty. The returned code is always 0, so the click carries the answer.
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            messages << box->windowTitle() + "|" + box->text();
            const QString wanted = buttons.isEmpty() ? QString("Confirm") : buttons.takeFirst();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == wanted)
                    b->click();
            return 0;
        }
        // The scale calculator is handed to the test's calculator callback; without one, it counts
        // as refused with 0.
        if (auto* calc = qobject_cast<PW_ZazuzivizbiliDialog*>(d))
            return calculator ? calculator(calc) : 0;
        return 0;
    }
    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    QString stored(const QString& key) {
        // Synced first so the dialog's pending writes reach the file, then read with a fresh
        // QSettings.
        DV_System::instance()->sync();
        return QSettings(iniPath(), QSettings::IniFormat).value(key).toString();
    }
    bool storedHas(const QString& key) {
        DV_System::instance()->sync();
        return QSettings(iniPath(), QSettings::IniFormat).contains(key);
    }
    static DW_OffsetMap offsets(DW_OffsetTable t) { return DW_CorrectionStore::instance().offsetMap(t); }
    // The X and Y cells of point k of an n x n table.
    static QTableWidgetItem* xCell(QTableWidget* t, int n, int k) {
        // Each point takes three columns (number, then X, then Y), with n points per row. For
        // point 41 of a 9 x 9 table, the row is 40 / 9 = 4 and the column is 3 * (40 % 9) + 1 =
        // 13.
        return t->item((k - 1) / n, 3 * ((k - 1) % n) + 1);
    }
    static QTableWidgetItem* yCell(QTableWidget* t, int n, int k) {
        return t->item((k - 1) / n, 3 * ((k - 1) % n) + 2);
    }

    QTemporaryDir dir;
    std::unique_ptr<PW_DlgJiagongCanshu> dlg;
    // messages collects every box shown; buttons queues the answers that answer() clicks, in
    // order.
    QStringList messages, buttons;
    // Answers the scale calculator when set. gtest builds a new fixture for each test, so it
    // starts empty every time.
    std::function<int(PW_ZazuzivizbiliDialog*)> calculator;
};

TEST_F(JiagongCanshu, FormAndStartUp) {
    write("zazuziviz/mark_scope", "1000");
    write("zazuziviz/draw_mode", "2");
    // The stored scope of 1000 exceeds the box's range, and the stored draw mode of 2 is ignored
    // at start-up.
    open();
    EXPECT_EQ(dlg->windowTitle(), "Galvanometer correction  ");
    EXPECT_DOUBLE_EQ(dlg->laserScope->value(), 800); // clamped by the box
    EXPECT_TRUE(dlg->rb_drawrect->isChecked());      // every start-up begins with the rectangle
    EXPECT_TRUE(dlg->tb_pointszazuziviz->isHidden());
    EXPECT_EQ(dlg->cb_rowcol->itemText(3), "33 X 33");
    EXPECT_EQ(dlg->cb_rowcol_hatch->count(), 6);
    EXPECT_EQ(dlg->tableWidget_9point->rowCount(), 3);
    EXPECT_EQ(dlg->tableWidget_9point->columnCount(), 9);
    EXPECT_EQ(dlg->tableWidget_9point->horizontalHeaderItem(4)->text(), "X");
    EXPECT_FALSE(dlg->tableWidget_9point->item(0, 3)->flags() & Qt::ItemIsEditable);
    // Column 3 is the number cell of point 2, read-only with the text "2".
    EXPECT_EQ(dlg->tableWidget_9point->item(0, 3)->text(), "2");
    dlg->xaxis_scale->setValue(110);
    // Retranslating renames the buttons but leaves entered values alone, here the scale of 110.
    dlg->languageChange();
    EXPECT_EQ(dlg->pushButton_save->text(), "Apply");
    EXPECT_DOUBLE_EQ(dlg->xaxis_scale->value(), 110);
}

TEST_F(JiagongCanshu, ApplyStoresTheSettings) {
    // A stored fixed x of 30 with mode 1 loads as 0, as the next checks show.
    write("zazuziviz/position_mode", "1");
    write("zazuziviz/position_x", "30");
    open();
    EXPECT_DOUBLE_EQ(dlg->laserScope->value(), 100);
    EXPECT_DOUBLE_EQ(dlg->position_fixedx->value(), 0);
    EXPECT_DOUBLE_EQ(dlg->xaxis_scale->value(), 100); // absent scale reads as neutral
    EXPECT_DOUBLE_EQ(dlg->yaxis_tong->value(), 1);
    // Returns true when the values are accepted and written.
    EXPECT_TRUE(dlg->on_pushButton_save_clicked());
    struct Key {
        const char* key;
        const char* value;
    } keys[] = {{"mark_scope", "100.00"},      {"position_x", "0.00"}, {"position_mode", "1"},
                {"xaxis_scale", "100.0000"},   {"yaxis_ti", "1.0000"}, {"xy_swap", "0"},
                {"zazuziviz_enable", "1"},     {"point9_enable", "1"}, {"points_enable", "0"},
                {"points_rowcount", "0"},      {"cross_size", "5"},    {"draw_mode", "0"},
                {"localcorrectionenable", "0"}};
    for (const Key& k : keys)
        EXPECT_EQ(stored(QString("zazuziviz/") + k.key), k.value) << k.key;
}

TEST_F(JiagongCanshu, EndPositionMustLieInTheField) {
    open();
    // Each case sets the laser offset to a tenth of x, so after the case of 60 the stored offset
    // is "6.00".
    dlg->position_fixed->setChecked(true);
    struct Case {
        double x;
        bool accepted;
    } cases[] = {{60, true}, {100.01, false}, {-150, true}};
    for (const Case& c : cases) {
        messages.clear();
        dlg->position_fixedx->setValue(c.x);
        dlg->laseroffsetx->setValue(c.x / 10);
        EXPECT_EQ(dlg->on_pushButton_save_clicked(), c.accepted) << c.x;
        EXPECT_EQ(messages.isEmpty(), c.accepted) << c.x;
        // Mode 2 is stored even when the position is refused.
        EXPECT_EQ(stored("zazuziviz/position_mode"), "2");
        if (!c.accepted) {
            EXPECT_EQ(messages[0], QString::fromUtf8("Error|设置的坐标点不能超出振镜范围"));
            EXPECT_EQ(stored("zazuziviz/mark_offsetx"), "6.00"); // left from the case before
        }
    }
}

TEST_F(JiagongCanshu, NxNTablesAreStoredInOrder) {
    open();
    // A 9 x 9 table spans -50 to 50 in steps of 100 / 8 = 12.5. So point 1 has x -50, point 81 has
    // y -50, and the centre point 41 has x 0.
    dlg->reloadTablewidgetPointsData(9);
    dlg->on_pushButton_save_clicked();
    EXPECT_EQ(stored("zazuziviz/points_rowcount"), "9");
    EXPECT_EQ(stored("zazuziviz/points2_rowcount"), "0");
    EXPECT_EQ(stored("81point/1x"), "-50");
    EXPECT_EQ(stored("81point/81y"), "-50");
    EXPECT_EQ(stored("81point/41x"), "0");

    // An empty first table keeps the later ones out of the file.
    dlg->tableWidget_points->setRowCount(0);
    // The second table is reloaded after the first is emptied, yet its group must not be written.
    dlg->reloadTablewidgetPoints2Data(7);
    dlg->on_pushButton_save_clicked();
    EXPECT_FALSE(storedHas("49point2/1x"));
}

TEST_F(JiagongCanshu, ReloadGivesTheIdealGridOrIdealMinusMeasured) {
    // Measured values exist only for the 7 x 7 group, so the 9 x 9 reload below finds none for its
    // own size.
    write("49point/1x", "-50.5");
    write("49point/4y", "49.2"); // top row, middle column
    write("49point/25x", "0.3"); // the centre point
    open();
    // Without stored values for its size, the table shows the ideal grid, with point 2 at -50 +
    // 12.5 = -37.5, and every offset is zero.
    dlg->reloadTablewidgetPointsData(9);
    QTableWidget* t = dlg->tableWidget_points;
    EXPECT_EQ(xCell(t, 9, 1)->text(), "-50");
    EXPECT_EQ(yCell(t, 9, 1)->text(), "50");
    EXPECT_EQ(xCell(t, 9, 9)->text(), "50");
    EXPECT_EQ(xCell(t, 9, 41)->text(), "0");
    EXPECT_EQ(yCell(t, 9, 81)->text(), "-50");
    EXPECT_EQ(xCell(t, 9, 2)->text(), "-37.5");
    DW_OffsetMap m = offsets(DW_OffsetTable::Points);
    ASSERT_EQ(m.size(), 81);
    for (const DV_Vector& v : m) {
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.y, 0);
    }

    // With the 7 x 7 values, each offset is ideal minus measured: point 1 x gives -50 - (-50.5) =
    // 0.5, and point 25 x gives 0 - 0.3 = -0.3. The map is keyed by point number starting from 1.
    dlg->reloadTablewidgetPointsData(7);
    m = offsets(DW_OffsetTable::Points);
    ASSERT_EQ(m.size(), 49);
    EXPECT_NEAR(m[1].x, 0.5, 1e-12);
    EXPECT_NEAR(m[4].y, 50 - 49.2, 1e-12); // the middle column keeps its offset here
    EXPECT_NEAR(m[25].x, -0.3, 1e-12);
}

TEST_F(JiagongCanshu, ResetAndCellChecks) {
    open();
    dlg->tableWidget_points->setRowCount(0);
    // Resetting an empty table adds no rows and no offsets.
    dlg->resetZazuzivizTableData(2);
    EXPECT_EQ(dlg->tableWidget_points->rowCount(), 0);
    EXPECT_TRUE(offsets(DW_OffsetTable::Points).isEmpty());

    // Table 1 is the 5 x 5 grid with steps of 25. Point 7 is in the second row and second column,
    // so its x is -50 + 25 = -25.
    dlg->resetZazuzivizTableData(1);
    EXPECT_EQ(offsets(DW_OffsetTable::Points25).size(), 25);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(xCell(dlg->tableWidget_25point, 5, 7)->text(), "-25");

    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"1e-3", false}, {".5", false},  {"5.", false}, {"", false},
                 {"-3", true},    {"+2.5", true}, {"50.5", true}};
    // A cell takes an optional sign, digits and an optional fraction with digits. Exponents, a
    // bare leading or trailing point and an empty text are refused, replaced by "0.1" and reported
    // with a warning.
    for (const Case& c : cases) {
        messages.clear();
        QTableWidgetItem* cell = xCell(dlg->tableWidget_9point, 3, 3);
        cell->setText("7"); // a neutral starting text
        // Cleared again after the neutral text, so only the case's own message is counted.
        messages.clear();
        cell->setText(c.text);
        EXPECT_EQ(messages.isEmpty(), c.accepted) << c.text;
        EXPECT_EQ(cell->text(), c.accepted ? QString(c.text) : QString("0.1")) << c.text;
        if (!c.accepted)
            EXPECT_EQ(messages[0], "warning|pleasea check input param!");
    }
    // A click on a "NO." cell opens no editor.
    dlg->on9pointItemClick(0, 0);
    EXPECT_FALSE(dlg->tableWidget_9point->isPersistentEditorOpen(dlg->tableWidget_9point->item(0, 0)));
}

TEST_F(JiagongCanshu, EnableChainAndSizeChoice) {
    open();
    // The five boxes form a chain from the 9-point table to the third NxN table; checking the last
    // one builds its table with 7 rows.
    dlg->zazuzivizpoints_enable->setChecked(true);
    QCheckBox* boxes[] = {dlg->cb_9pointenable, dlg->cb_25pointenable, dlg->cb_pointsenable,
                          dlg->cb_points2enable, dlg->cb_points3enable};
    for (QCheckBox* b : boxes)
        b->setChecked(true);
    EXPECT_EQ(dlg->tableWidget_points3->rowCount(), 7);
    // Unchecking a middle box unchecks the boxes after it but leaves them enabled.
    dlg->cb_pointsenable->setChecked(false);
    EXPECT_FALSE(dlg->cb_points2enable->isChecked());
    EXPECT_FALSE(dlg->cb_points3enable->isChecked());
    EXPECT_TRUE(dlg->cb_points2enable->isEnabled());
    for (QCheckBox* b : boxes)
        b->setChecked(true);
    // Unchecking the first box unchecks and disables all four boxes after it.
    dlg->cb_9pointenable->setChecked(false);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(boxes[i]->isChecked()) << i;
        EXPECT_FALSE(boxes[i]->isEnabled()) << i;
    }

    // The size choice acts on the page shown in tabWidget_2. On page 3, index 2 gives the second
    // NxN table 11 rows and leaves the other two at 7.
    dlg->tabWidget_2->setCurrentIndex(1);
    dlg->cb_rowcol->setCurrentIndex(1);
    EXPECT_EQ(dlg->tableWidget_points2->rowCount(), 7);
    dlg->tabWidget_2->setCurrentIndex(3);
    dlg->cb_rowcol->setCurrentIndex(2);
    EXPECT_EQ(dlg->tableWidget_points2->rowCount(), 11);
    EXPECT_EQ(dlg->tableWidget_points->rowCount(), 7);
    EXPECT_EQ(dlg->tableWidget_points3->rowCount(), 7);

    // Turning point correction off checks the rectangle drawing and enables the first tab.
    dlg->zazuzivizpoints_enable->setChecked(false);
    EXPECT_TRUE(dlg->rb_drawrect->isChecked());
    EXPECT_TRUE(dlg->tabWidget->isTabEnabled(0));
}

TEST_F(JiagongCanshu, PointCorrectionRun) {
    open();
    dlg->zazuzivizpoints_enable->setChecked(true);
    dlg->cb_9pointenable->setChecked(true);
    // The 25-point box is off, so its map, filled with 0.125 here, must come through the run
    // unchanged.
    dlg->cb_25pointenable->setChecked(false);
    DW_OffsetMap twentyFive = offsets(DW_OffsetTable::Points25);
    for (DV_Vector& v : twentyFive)
        v.x = 0.125;
    DW_CorrectionStore::instance().setOffsetMap(DW_OffsetTable::Points25, twentyFive);
    QTableWidget* t = dlg->tableWidget_9point;
    for (int k = 1; k <= 9; ++k) {
        // The ideal grid of the 9-point table puts point 1 at (-50, 50) and point 9 at (50, -50).
        const double x = ((k - 1) % 3 - 1) * 50.0, y = (1 - (k - 1) / 3) * 50.0;
        // Every outer X measured 1 % too far out, Y exact.
        xCell(t, 3, k)->setText(QString::number(x * 1.01, 'g', 6));
        yCell(t, 3, k)->setText(QString::number(y, 'g', 6));
    }
    // Entering the cells runs the correction. An outer X measured at 50.5 gives 0.5 * 50 / 50.5 ≈
    // 0.495 for point 1, the negative of that for point 3, and places point 7 at -50 / 1.01. The
    // middle column and every Y stay 0.
    const DW_OffsetMap m = offsets(DW_OffsetTable::Points9);
    ASSERT_EQ(m.size(), 9);
    EXPECT_NEAR(m[1].x, 0.5 * 50 / 50.5, 1e-9);
    EXPECT_NEAR(m[3].x, -0.5 * 50 / 50.5, 1e-9);
    EXPECT_NEAR(-50 + m[7].x, -50 / 1.01, 1e-9);
    for (int k : {2, 5, 8})
        EXPECT_EQ(m[k].x, 0);
    for (const DV_Vector& v : m)
        EXPECT_EQ(v.y, 0);
    EXPECT_EQ(offsets(DW_OffsetTable::Points25), twentyFive); // only the 9-point map is rebuilt

    // With the 9-point box off a run changes no map.
    dlg->cb_9pointenable->setChecked(false);
    // Editing with the box off leaves the earlier offset of about 0.495.
    xCell(t, 3, 1)->setText("-60");
    EXPECT_NEAR(offsets(DW_OffsetTable::Points9)[1].x, 0.5 * 50 / 50.5, 1e-9);
}

TEST_F(JiagongCanshu, NxNRunEndsAtAMissingCell) {
    open();
    dlg->zazuzivizpoints_enable->setChecked(true);
    for (QCheckBox* b : {dlg->cb_9pointenable, dlg->cb_25pointenable, dlg->cb_pointsenable})
        b->setChecked(true);
    dlg->reloadTablewidgetPointsData(9);
    // A measured -50.25 for point 1 gives an offset of 0.25, and the centre stays 0.
    xCell(dlg->tableWidget_points, 9, 1)->setText("-50.25");
    DW_OffsetMap m = offsets(DW_OffsetTable::Points);
    ASSERT_EQ(m.size(), 81);
    EXPECT_NEAR(m[1].x, 0.25, 1e-12);
    EXPECT_EQ(m[41].x, 0);
    // Removes the Y cell of point 81, at row 8 and column 3 * 8 + 2 = 26. From then on a run stops
    // at that cell, so the new value for point 1 does not change the map.
    delete dlg->tableWidget_points->takeItem(8, 3 * 8 + 2);
    xCell(dlg->tableWidget_points, 9, 1)->setText("-50.5");
    EXPECT_NEAR(offsets(DW_OffsetTable::Points)[1].x, 0.25, 1e-12); // kept
}

TEST_F(JiagongCanshu, VisionImport) {
    open();
    dlg->zazuzivizpoints_enable->setChecked(true);
    for (QCheckBox* b : {dlg->cb_9pointenable, dlg->cb_25pointenable, dlg->cb_pointsenable})
        b->setChecked(true);
    dlg->tabWidget_2->setCurrentIndex(1);
    // Points of a 7 x 7 grid with steps of 100 / 6, with X stretched by 0.2 %.
    double pts[49][2];
    for (int i = 0; i < 49; ++i) {
        pts[i][0] = (i % 7 - 3) * (100.0 / 6) * 1.002;
        pts[i][1] = (3 - i / 7) * (100.0 / 6);
    }
    // 49 points fill the NxN table and switch to page 2. The cells hold six significant digits,
    // and the offsets use those shown values, so point 1 gets -50 minus its shown X.
    EXPECT_TRUE(dlg->vison_import(49, pts));
    EXPECT_EQ(dlg->tabWidget_2->currentIndex(), 2);
    EXPECT_EQ(xCell(dlg->tableWidget_points, 7, 1)->text(), QString::number(pts[0][0], 'g', 6));
    const DW_OffsetMap m = offsets(DW_OffsetTable::Points);
    ASSERT_EQ(m.size(), 49);
    EXPECT_NEAR(m[1].x, -50 - QString::number(pts[0][0], 'g', 6).toDouble(), 1e-12);

    // Counts that match no table size, 50 and 0, are refused.
    EXPECT_FALSE(dlg->vison_import(50, pts));
    EXPECT_FALSE(dlg->vison_import(0, pts));

    // From another thread the points reach the tables through the dialog's own thread.
    double nine[9][2];
    for (int i = 0; i < 9; ++i) {
        nine[i][0] = (i % 3 - 1) * 49.0;
        nine[i][1] = (1 - i / 3) * 50.0;
    }
    // Stays -1 until the thread finishes. The main loop keeps processing events meanwhile, because
    // the import is carried out on the dialog's thread and would otherwise never run.
    std::atomic<int> result{-1};
    std::thread vision([&] { result = dlg->vison_import(9, nine) ? 1 : 0; });
    while (result < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    vision.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dlg->tabWidget_2->currentIndex(), 0);
    EXPECT_EQ(xCell(dlg->tableWidget_9point, 3, 3)->text(), "49");
    // Nine points go to the 9-point table and page 0. Point 3 measured at 49 gives 1 * 50 / (50 -
    // 1) ≈ 1.0204, a ratio rather than the plain difference of 1.
    EXPECT_NEAR(offsets(DW_OffsetTable::Points9)[3].x, 1 * 50 / (50 - 1.0), 1e-9);
}

TEST_F(JiagongCanshu, FileImport) {
    open();
    // Writes a header line, then "number   X<tab>Y" for each point of an n x n grid, with X = ((k
    // - 1) % n) * 2.5 - 10 and Y = 7.25. For nine points, point 2 has X -7.5.
    auto file = [&](const QString& name, int points) {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("No X Y\n");
        const int n = int(std::sqrt(points));
        for (int k = 1; k <= points; ++k)
            f.write(QString("%1   %2\t%3\n").arg(k).arg(((k - 1) % n) * 2.5 - 10).arg(7.25).toUtf8());
        return path;
    };
    dlg->tabWidget_2->setCurrentIndex(2);
    // A 9-point file fills the 9-point table and shows its page, whichever page was open.
    dlg->importCorrectionFile(file("nine.txt", 9));
    EXPECT_EQ(dlg->tabWidget_2->currentIndex(), 0);
    EXPECT_EQ(xCell(dlg->tableWidget_9point, 3, 2)->text(), "-7.5");
    EXPECT_EQ(yCell(dlg->tableWidget_9point, 3, 9)->text(), "7.25");

    dlg->tabWidget_2->setCurrentIndex(1);
    const QString before = xCell(dlg->tableWidget_25point, 5, 1)->text();
    // With the NxN table empty, a 49-point file changes neither the 25-point table nor the row
    // count.
    dlg->importCorrectionFile(file("fortynine.txt", 49));
    EXPECT_EQ(xCell(dlg->tableWidget_25point, 5, 1)->text(), before);
    EXPECT_EQ(dlg->tableWidget_points->rowCount(), 0);

    dlg->reloadTablewidgetPointsData(7);
    dlg->tabWidget_2->setCurrentIndex(2);
    // After a 7 x 7 reload the same file fills the table, and point 7 has X 6 * 2.5 - 10 = 5.
    dlg->importCorrectionFile(file("fortynine.txt", 49));
    EXPECT_EQ(xCell(dlg->tableWidget_points, 7, 7)->text(), "5");
    dlg->importCorrectionFile(dir.path() + "/missing.txt"); // nothing to read, no harm
}

TEST_F(JiagongCanshu, LocalSizeRemovesTheNxNGroups) {
    for (const char* g : {"49point", "81point2", "1089point3", "121point"})
        write(QString(g) + "/1x", "1");
    write("9point/1x", "-50");
    open();
    // Any change of the local size removes the stored NxN groups of every table, while the 9-point
    // group stays.
    dlg->sp_localcorrectionsize->setValue(dlg->sp_localcorrectionsize->value() + 1);
    for (const char* g : {"49point", "81point2", "1089point3", "121point"})
        EXPECT_FALSE(storedHas(QString(g) + "/1x"));
    EXPECT_TRUE(storedHas("9point/1x"));
}

TEST_F(JiagongCanshu, ResettingLoadsTheFactoryGroupAndStoresIt) {
    write("defaultzazuziviz/mark_scope", "150");
    write("defaultzazuziviz/points_enable", "1");
    write("defaultzazuziviz/points2_enable", "0");
    write("defaultzazuziviz/zazuziviz_enable", "1");
    write("defaultzazuziviz/position_x", "12");
    open();
    // The first reset is answered with Cancel and writes nothing; the second gets the default
    // Confirm.
    buttons << "Cancel";
    dlg->on_pushButton_reset_clicked();
    EXPECT_FALSE(storedHas("zazuziviz/mark_scope"));
    dlg->on_pushButton_reset_clicked();
    EXPECT_EQ(messages.last(), "Notice|Are you sure to reset all parameters?");
    // The factory group's values are loaded into the form and stored under zazuziviz in the usual
    // formats. The local size is written as 50 although the factory group has none, and the
    // factory group itself gains no keys.
    EXPECT_TRUE(dlg->cb_pointsenable->isChecked());
    EXPECT_FALSE(dlg->cb_points2enable->isChecked());
    EXPECT_EQ(stored("zazuziviz/mark_scope"), "150.00");
    EXPECT_EQ(stored("zazuziviz/points_enable"), "1");
    EXPECT_EQ(stored("zazuziviz/points2_enable"), "0");
    EXPECT_EQ(stored("zazuziviz/position_x"), "12.00");
    EXPECT_EQ(stored("zazuziviz/localcorrectionsize"), "50");
    EXPECT_FALSE(storedHas("defaultzazuziviz/xaxis_scale"));
}

TEST_F(JiagongCanshu, ScaleLimitsAndCalculator) {
    open();
    struct Case {
        double value, after;
        bool message;
    } cases[] = {{50, 50, false}, {120, 120, false}, {120.5, 120, true}, {40, 40, true}};
    // Values from 50 to 120 stay without a message. 120.5 drops to 120 with a message, and 40
    // stays 40 but still shows one.
    for (const Case& c : cases) {
        messages.clear();
        dlg->xaxis_scale->setValue(c.value);
        dlg->on_xaxis_scale_editingFinished();
        EXPECT_DOUBLE_EQ(dlg->xaxis_scale->value(), c.after) << c.value;
        EXPECT_EQ(!messages.isEmpty(), c.message) << c.value;
    }

    struct Calc {
        double actual;
        const char* ratio;
        double scale;
    } calcs[] = {{98.5, "1.01523", 101.523}, {102, "0.980392", 98.0392}, {100, "1", 100}};
    // The calculator's ratio is 100 over the measured size, so 100 / 98.5 = 1.01523, and the scale
    // becomes 100 times that, 101.523. A measured size of 100 keeps the scale at 100.
    for (const Calc& c : calcs) {
        dlg->xaxis_scale->setValue(100);
        // Captures c by reference; the callback runs during the click below, while c is still the
        // current case.
        calculator = [&](PW_ZazuzivizbiliDialog* calc) {
            EXPECT_EQ(calc->windowTitle(), "Calculate proportion");
            calc->findChild<QDoubleSpinBox*>("mark_range")->setValue(c.actual);
            EXPECT_EQ(calc->ratioText(), c.ratio);
            calc->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return calc->result();
        };
        dlg->on_pushButton_scalex_clicked();
        EXPECT_NEAR(dlg->xaxis_scale->value(), c.scale, 1e-9) << c.actual;
    }
    // The target is preset from the field size, held at the calculator's maximum.
    dlg->laserScope->setValue(600);
    calculator = [&](PW_ZazuzivizbiliDialog* calc) {
        EXPECT_DOUBLE_EQ(calc->findChild<QDoubleSpinBox*>("painter_range")->value(), 500);
        return 0;
    };
    dlg->yaxis_scale->setValue(90);
    // The calculator is refused with 0, so the Y scale keeps 90.
    dlg->on_pushButton_scaley_clicked();
    EXPECT_DOUBLE_EQ(dlg->yaxis_scale->value(), 90);
}

} // namespace
