/*
 * Settings dialog for the laser's marking field and its point correction. Values are read from and
 * written to DV_System's laser parameters, in the "zazuziviz" group and in one group per table,
 * only while the system is initialised; otherwise reads return the defaults and writes are
 * dropped. Five point tables (3x3, 5x5 and three n x n) hold measured X/Y positions;
 * on_tb_pointszazuziviz_clicked compares them with ideal grids from DW_PointCorrection and
 * publishes offset maps to DW_CorrectionStore, chained so each table counts only when every
 * earlier one is enabled. on_pushButton_save_clicked stores every control and table.
 */
#include "ui/dialogs/pw_dlgjiagongcanshu.h"

#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/lasercore/dw_pointcorrection.h"
#include "ui/dialogs/pw_zazuzivizbilidialog.h"

// Static, so the last top tab is restored when a new dialog is opened.
int PW_DlgJiagongCanshu::lastJiagongCanshuTab = 0;

namespace {

const QString zz = QStringLiteral("zazuziviz");
// Sides of the selectable n x n grids, indexed by cb_rowcol's index; isStoredGridSize accepts
// exactly their squares.
constexpr int nxnSizes[] = {7, 9, 11, 33};

DV_System* jgSys() {
    return DV_System::instance();
}

QString jgIni(const QString& group, const QString& key, const QVariant& def = QVariant()) {
    // Uninitialised, the default itself comes back as text, so a QVariant() default gives an empty
    // string.
    return jgSys()->isInitialised() ? jgSys()->getLaserParam(group, key, def) : def.toString();
}

void jgSet(const QString& key, const QString& value) {
    if (jgSys()->isInitialised())
        jgSys()->setLaserParam(zz, key, value);
}

QString boxText(const QDoubleSpinBox* b) {
    return QString::number(b->value(), 'f', b->decimals());
}

QString cellTextOf(const QTableWidget* t, int row, int column) {
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QString();
}

// The tab index is cast straight to DW_OffsetTable, so tab order and table order must match: 0 for
// the 3x3 table up to 4 for the third n x n table.
DW_OffsetTable offsetTableOf(int tab) {
    return DW_OffsetTable(tab);
}

const char* tableGroupPattern(int tab) {
    // Tab 2 gives "%1point", tab 3 "%1point2", any other "%1point3"; tab 3 with n = 7 thus reads
    // and writes the group "49point2".
    return tab == 2 ? "%1point" : tab == 3 ? "%1point2" : "%1point3";
}

bool isStoredGridSize(int N) {
    return N == 49 || N == 81 || N == 121 || N == 1089;
}

} // namespace

PW_DlgJiagongCanshu::PW_DlgJiagongCanshu(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    startUp();
    // A reset emits restoreDefaultSetting, which saves right away through this connection.
    connect(this, &PW_DlgJiagongCanshu::restoreDefaultSetting, this,
            &PW_DlgJiagongCanshu::on_pushButton_save_clicked);
}

QTableWidget* PW_DlgJiagongCanshu::pointTableOf(int tab) const {
    // Index 0 to 4 gives the 3x3, 5x5 and the three n x n tables; any other index gives null.
    QTableWidget* tables[] = {tableWidget_9point, tableWidget_25point, tableWidget_points,
                              tableWidget_points2, tableWidget_points3};
    return tab >= 0 && tab < 5 ? tables[tab] : nullptr;
}

void PW_DlgJiagongCanshu::languageChange() {
    retranslateUi(this);
}

// ---- start-up and the settings ----

void PW_DlgJiagongCanshu::startUp() {
    tabWidget->setCurrentIndex(lastJiagongCanshuTab);
    // The correction button stays hidden; the run is started by cell edits, imports and start-up
    // instead.
    tb_pointszazuziviz->hide();
    {
        // The blockers keep the toggled and valueChanged slots quiet while stored values load: the
        // toggle would reset a table and save, the size change would delete the stored n x n
        // tables.
        const QSignalBlocker b1(cb_localcorrection);
        cb_localcorrection->setChecked(jgIni(zz, "localcorrectionenable").toInt() != 0);
        const QSignalBlocker b2(sp_localcorrectionsize);
        sp_localcorrectionsize->setValue(jgIni(zz, "localcorrectionsize", "100").toInt());
    }
    // Visibility is set by hand because the toggled slot was blocked.
    sp_localcorrectionsize->setVisible(cb_localcorrection->isChecked());
    bigOffsetX = jgIni(zz, "bigarea_offsetx", "0.0").toDouble();
    bigOffsetY = jgIni(zz, "bigarea_offsety", "0.0").toDouble();
    bigAngle = jgIni(zz, "bigarea_angle", "0.0").toDouble();
    loadControls(zz, LoadMode::StartUp);

    drawGroup = new QButtonGroup(this);
    drawGroup->setExclusive(true);
    drawGroup->addButton(rb_drawrect);
    drawGroup->addButton(rb_drawcross);
    drawGroup->addButton(rb_drawcirlehatch);
    rb_drawrect->setChecked(true);

    // A disabled n x n table passes -1 and stays empty; an enabled one is rebuilt with its stored
    // side, 7 when none is stored.
    initMutiPointTable(
        jgIni(zz, "points_enable").toInt() > 0 ? jgIni(zz, "points_rowcount", "7").toInt() : -1,
        jgIni(zz, "points2_enable").toInt() > 0 ? jgIni(zz, "points2_rowcount", "7").toInt() : -1,
        jgIni(zz, "points3_enable").toInt() > 0 ? jgIni(zz, "points3_rowcount", "7").toInt() : -1);
    // One correction run from the freshly loaded tables fills the store.
    on_tb_pointszazuziviz_clicked();

    // The cell signals are connected after the tables are filled, so the initial filling never
    // reaches cellChecked.
    connect(tableWidget_9point, &QTableWidget::cellClicked, this, &PW_DlgJiagongCanshu::on9pointItemClick);
    connect(tableWidget_25point, &QTableWidget::cellClicked, this, &PW_DlgJiagongCanshu::on25pointItemClick);
    connect(tableWidget_points, &QTableWidget::cellClicked, this, &PW_DlgJiagongCanshu::onpointsItemClick);
    connect(tableWidget_points2, &QTableWidget::cellClicked, this, &PW_DlgJiagongCanshu::onpoints2ItemClick);
    connect(tableWidget_points3, &QTableWidget::cellClicked, this, &PW_DlgJiagongCanshu::onpoints3ItemClick);
    connect(tableWidget_9point, &QTableWidget::cellChanged, this,
            &PW_DlgJiagongCanshu::point9Widget_cellChanged);
    connect(tableWidget_25point, &QTableWidget::cellChanged, this,
            &PW_DlgJiagongCanshu::point25Widget_cellChanged);
    connect(tableWidget_points, &QTableWidget::cellChanged, this,
            &PW_DlgJiagongCanshu::pointsWidget_cellChanged);
    connect(tableWidget_points2, &QTableWidget::cellChanged, this,
            &PW_DlgJiagongCanshu::points2Widget_cellChanged);
    connect(tableWidget_points3, &QTableWidget::cellChanged, this,
            &PW_DlgJiagongCanshu::points3Widget_cellChanged);
    pushButton_save->setFocus();
}

// Start-up and "Resetting" load the same controls; the reset reads the factory group.
void PW_DlgJiagongCanshu::loadControls(const QString& group, LoadMode mode) {
    const bool reset = mode == LoadMode::Reset;
    auto text = [&](const char* key, const QVariant& def = QVariant()) { return jgIni(group, key, def); };
    // An absent or empty scale or model term reads as its neutral value, as the correction does.
    auto neutral = [&](const char* key, double def) {
        const QString t = text(key).trimmed();
        return t.isEmpty() ? def : t.toDouble();
    };
    {
        // Signals of laserScope, xaxis_scale and yaxis_scale are held back while their values are
        // set.
        const QSignalBlocker block(laserScope);
        laserScope->setValue(text("mark_scope", "100.0").toDouble());
    }
    laseroffsetx->setValue(text("mark_offsetx").toDouble());
    laseroffsety->setValue(text("mark_offsety").toDouble());
    laserangel->setValue(text("mark_angle").toDouble());

    xyswap_checkBox->setChecked(text("xy_swap") == "1");
    xreverse_checkBox->setChecked(text("x_reverse") == "1");
    yreverse_checkBox->setChecked(text("y_reverse") == "1");
    {
        const QSignalBlocker block(xaxis_scale);
        xaxis_scale->setValue(neutral("xaxis_scale", 100));
    }
    xaxis_tong->setValue(neutral("xaxis_tong", 1));
    xaxis_qingxie->setValue(neutral("xaxis_qingxie", 1));
    xaxis_ti->setValue(neutral("xaxis_ti", 1));
    {
        const QSignalBlocker block(yaxis_scale);
        yaxis_scale->setValue(neutral("yaxis_scale", 100));
    }
    yaxis_tong->setValue(neutral("yaxis_tong", 1));
    yaxis_qingxie->setValue(neutral("yaxis_qingxie", 1));
    yaxis_ti->setValue(neutral("yaxis_ti", 1));

    const QString position = text("position_mode");
    QRadioButton* positions[] = {position_nomove, position_center, position_fixed};
    // Any other text checks none of the three: exclusivity is lifted while they are set.
    for (QRadioButton* r : positions)
        r->setAutoExclusive(false);
    for (int i = 0; i < 3; ++i)
        positions[i]->setChecked(position == QString::number(i));
    for (QRadioButton* r : positions)
        r->setAutoExclusive(true);
    // Start-up loads the fixed coordinates only when fixed positioning is stored; a reset always
    // loads them.
    if (reset || position == "2") {
        position_fixedx->setValue(text("position_x").toDouble());
        position_fixedy->setValue(text("position_y").toDouble());
    }
    lasertest_speed->setValue(text("test_speed").toInt());
    lasertest_power->setValue(text("test_power").toInt());
    const QString draw = text("draw_mode");
    // Any other draw mode text leaves the draw buttons untouched.
    if (draw == "0")
        rb_drawrect->setChecked(true);
    else if (draw == "1")
        rb_drawcross->setChecked(true);
    else if (draw == "2")
        rb_drawcirlehatch->setChecked(true);
    sp_rectsize->setValue(text("rect_size").toInt());
    sp_crosssize->setValue(text("cross_size", "5.0").toDouble());
    sp_circlediameter->setValue(text("circle_diameter").toDouble());
    sp_circlespacing->setValue(text("circle_spacing").toDouble());

    // Any text but "0", an absent key included, checks these boxes; the checks fire their toggled
    // slots, which drive the enable chain.
    zazuzivizpoints_enable->setChecked(text("zazuziviz_enable") != "0");
    cb_9pointenable->setChecked(text("point9_enable") != "0");
    cb_25pointenable->setChecked(text("point25_enable") != "0");
    // On reset the n x n enables default to "0"; at start-up an absent or non-number value reads
    // as 0 through toInt.
    if (reset) {
        cb_pointsenable->setChecked(text("points_enable", "0") != "0");
        cb_points2enable->setChecked(text("points2_enable", "0") != "0");
        cb_points3enable->setChecked(text("points3_enable", "0") != "0");
    } else {
        cb_pointsenable->setChecked(text("points_enable").toInt() != 0);
        cb_points2enable->setChecked(text("points2_enable").toInt() != 0);
        cb_points3enable->setChecked(text("points3_enable").toInt() != 0);
    }
}

// ---- tables ----

double PW_DlgJiagongCanshu::fieldSize(bool storedScope) const {
    // The local correction size wins when checked; otherwise the stored or the shown marking scope
    // is used.
    if (cb_localcorrection->isChecked())
        return sp_localcorrectionsize->value();
    if (storedScope)
        return jgIni(zz, "mark_scope", "100.0").toDouble();
    // When the box's text does not parse as a plain number, for instance with a prefix or suffix,
    // the box's value is used instead.
    return laserScope->text().toDouble() != 0.0 ? laserScope->text().toDouble() : laserScope->value();
}

void PW_DlgJiagongCanshu::layoutTable(QTableWidget* t, int n) const {
    t->setRowCount(n);
    // Each grid column takes three table columns, number, X and Y, so a 3x3 grid has 9 table
    // columns.
    t->setColumnCount(3 * n);
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels << QStringLiteral("NO.") << QStringLiteral("X") << QStringLiteral("Y");
    t->setHorizontalHeaderLabels(labels);
    t->setAlternatingRowColors(true);
    t->setShowGrid(true);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultSectionSize(50);
    for (int c = 0; c < n; ++c)
        t->setColumnWidth(3 * c, 30);
    t->verticalHeader()->setDefaultSectionSize(t == tableWidget_25point ? 17 : 20);
    t->horizontalHeader()->setStretchLastSection(t != tableWidget_9point);
}

void PW_DlgJiagongCanshu::setNumberCell(QTableWidget* t, int row, int column, int k) const {
    auto* item = new QTableWidgetItem(QString::number(k));
    // Number cells are read-only and tinted, so itemClicked never opens an editor on them.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setBackground(QColor(191, 219, 255));
    t->setItem(row, column, item);
}

void PW_DlgJiagongCanshu::fillFromStorage(QTableWidget* t, const QString& group, int n) {
    layoutTable(t, n);
    for (int k = 1; k <= n * n; ++k) {
        // Point k sits at row (k-1)/n and grid column (k-1)%n: k = 5 in a 3x3 grid is row 1, grid
        // column 1, table columns 3 to 5.
        const int r = (k - 1) / n, c = (k - 1) % n;
        t->setItem(r, 3 * c + 1, new QTableWidgetItem(jgIni(group, QStringLiteral("%1x").arg(k), QString())));
        t->setItem(r, 3 * c + 2, new QTableWidgetItem(jgIni(group, QStringLiteral("%1y").arg(k), QString())));
        setNumberCell(t, r, 3 * c, k);
    }
}

void PW_DlgJiagongCanshu::initMutiPointTable(int points_rowcount, int points2_rowcount,
                                             int points3_rowcount) {
    // clear() empties items and headers but keeps the row and column counts; layoutTable sets them
    // again.
    for (int tab = 0; tab < 5; ++tab)
        pointTableOf(tab)->clear();
    // The 3x3 and 5x5 tables always load from storage, with empty cells for missing keys.
    fillFromStorage(tableWidget_9point, QStringLiteral("9point"), 3);
    fillFromStorage(tableWidget_25point, QStringLiteral("25point"), 5);
    if (points_rowcount > 0)
        reloadTablewidgetPointsData(points_rowcount);
    if (points2_rowcount > 0)
        reloadTablewidgetPoints2Data(points2_rowcount);
    if (points3_rowcount > 0)
        reloadTablewidgetPoints3Data(points3_rowcount);
}

void PW_DlgJiagongCanshu::reloadTablewidgetPointsData(int rowcol) {
    reloadTable(2, rowcol);
}
void PW_DlgJiagongCanshu::reloadTablewidgetPoints2Data(int rowcol) {
    reloadTable(3, rowcol);
}
void PW_DlgJiagongCanshu::reloadTablewidgetPoints3Data(int rowcol) {
    reloadTable(4, rowcol);
}

void PW_DlgJiagongCanshu::reloadTable(int tab, int n) {
    QTableWidget* t = pointTableOf(tab);
    QMap<int, DV_Vector>& ideal = tab == 2 ? m_idealPoints : tab == 3 ? m_idealPoints2 : m_idealPoints3;
    // Tab 2 with n = 9 reads the group "81point".
    const QString group = QString::fromLatin1(tableGroupPattern(tab)).arg(n * n);
    layoutTable(t, n);
    ideal.clear();
    const double F = fieldSize(true);
    // m_bLoading makes any correction run started by a cell change during the rebuild return at
    // once.
    m_bLoading = true;
    ideal = DW_PointCorrection::idealGrid(n, F);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int k = r * n + c + 1;
            QString x = jgIni(group, QStringLiteral("%1x").arg(k), QString());
            // A missing stored coordinate falls back to the ideal grid point, so a never-measured
            // table starts with zero offsets.
            if (x.isEmpty())
                x = QString::number(ideal.value(k).x, 'g', 6);
            t->setItem(r, 3 * c + 1, new QTableWidgetItem(x));
            QString y = jgIni(group, QStringLiteral("%1y").arg(k), QString());
            if (y.isEmpty())
                y = QString::number(ideal.value(k).y, 'g', 6);
            t->setItem(r, 3 * c + 2, new QTableWidgetItem(y));
            setNumberCell(t, r, 3 * c, k);
        }
    readMeasured(t, n);
    DW_OffsetMap offsets;
    for (int k = 1; k <= n * n; ++k) {
        // The offsets here are ideal minus measured and are published without going through
        // offsetsFromMeasured.
        const DV_Vector d = ideal.value(k) - m_measuredPoints.value(k);
        offsets.insert(k, DV_Vector(d.x, d.y, 0.0, true));
    }
    DW_CorrectionStore::instance().setOffsetMap(offsetTableOf(tab), offsets);
    m_bLoading = false;
}

// Returns false at the first missing cell, leaving m_measuredPoints with only the points before
// it.
bool PW_DlgJiagongCanshu::readMeasured(QTableWidget* t, int n) {
    m_measuredPoints.clear();
    for (int k = 1; k <= n * n; ++k) {
        const int r = (k - 1) / n, c = (k - 1) % n;
        const QTableWidgetItem* x = t->item(r, 3 * c + 1);
        const QTableWidgetItem* y = t->item(r, 3 * c + 2);
        if (!x || !y)
            return false;
        m_measuredPoints.insert(k, DV_Vector(x->text().toDouble(), y->text().toDouble(), 0.0, true));
    }
    return true;
}

void PW_DlgJiagongCanshu::resetZazuzivizTableData(int currentindex) {
    QTableWidget* t = pointTableOf(currentindex);
    if (!t)
        return;
    const double F = fieldSize(false);
    // The 3x3 and 5x5 sides are fixed; an n x n table keeps its row count, so an empty one stays
    // empty and gets an empty map.
    const int n = currentindex == 0 ? 3 : currentindex == 1 ? 5 : t->rowCount();
    QMap<int, DV_Vector>* ideals[] = {&m_idealPoints9, &m_idealPoints25, &m_idealPoints, &m_idealPoints2,
                                      &m_idealPoints3};
    // Blocked, so rewriting every cell does not run cellChecked and a correction per cell.
    const QSignalBlocker block(t);
    t->clear();
    layoutTable(t, n);
    *ideals[currentindex] = DW_PointCorrection::idealGrid(n, F);
    for (int k = 1; k <= n * n; ++k) {
        const int r = (k - 1) / n, c = (k - 1) % n;
        const DV_Vector p = ideals[currentindex]->value(k);
        t->setItem(r, 3 * c + 1, new QTableWidgetItem(QString::number(p.x, 'g', 6)));
        t->setItem(r, 3 * c + 2, new QTableWidgetItem(QString::number(p.y, 'g', 6)));
        setNumberCell(t, r, 3 * c, k);
    }
    DW_OffsetMap zeros;
    for (int k = 1; k <= n * n; ++k)
        zeros.insert(k, DV_Vector(0.0, 0.0, 0.0, true));
    DW_CorrectionStore::instance().setOffsetMap(offsetTableOf(currentindex), zeros);
}

void PW_DlgJiagongCanshu::on_tb_resetdata_clicked() {
    resetZazuzivizTableData(tabWidget_2->currentIndex());
    // The cleared table is saved at once.
    on_pushButton_save_clicked();
}

void PW_DlgJiagongCanshu::itemClicked(QTableWidget* t, int row, int column) {
    // A click on an editable cell opens its editor at once; number cells never qualify.
    if (QTableWidgetItem* item = t->item(row, column))
        if (item->flags() & Qt::ItemIsEditable)
            t->editItem(item);
}

void PW_DlgJiagongCanshu::on9pointItemClick(int row, int column) {
    itemClicked(tableWidget_9point, row, column);
}
void PW_DlgJiagongCanshu::on25pointItemClick(int row, int column) {
    itemClicked(tableWidget_25point, row, column);
}
void PW_DlgJiagongCanshu::onpointsItemClick(int row, int column) {
    itemClicked(tableWidget_points, row, column);
}
void PW_DlgJiagongCanshu::onpoints2ItemClick(int row, int column) {
    itemClicked(tableWidget_points2, row, column);
}
void PW_DlgJiagongCanshu::onpoints3ItemClick(int row, int column) {
    itemClicked(tableWidget_points3, row, column);
}

void PW_DlgJiagongCanshu::cellChecked(QTableWidget* t, int row, int column) {
    QTableWidgetItem* item = t->item(row, column);
    if (!item)
        return;
    // An optional sign, digits and an optional fraction: "-1.5", "+2" and "3" pass; "1.", ".5",
    // "1e3" and "" fail.
    static const QRegularExpression plainNumber(QStringLiteral("^(\\-|\\+)?\\d+(\\.\\d+)?$"));
    if (plainNumber.match(item->text()).hasMatch()) {
        // Each accepted edit reruns the whole correction and republishes the offset maps.
        on_tb_pointszazuziviz_clicked();
        return;
    }
    about(QStringLiteral("warning"), tr("pleasea check input param!"));
    // A refused entry becomes "0.1"; that setText fires cellChanged again, which now passes and
    // runs the correction.
    item->setText(QStringLiteral("0.1"));
}

void PW_DlgJiagongCanshu::point9Widget_cellChanged(int row, int column) {
    cellChecked(tableWidget_9point, row, column);
}
void PW_DlgJiagongCanshu::point25Widget_cellChanged(int row, int column) {
    cellChecked(tableWidget_25point, row, column);
}
void PW_DlgJiagongCanshu::pointsWidget_cellChanged(int row, int column) {
    cellChecked(tableWidget_points, row, column);
}
void PW_DlgJiagongCanshu::points2Widget_cellChanged(int row, int column) {
    cellChecked(tableWidget_points2, row, column);
}
void PW_DlgJiagongCanshu::points3Widget_cellChanged(int row, int column) {
    cellChecked(tableWidget_points3, row, column);
}

void PW_DlgJiagongCanshu::chainToggled(int index, bool checked) {
    // The enables form a chain 3x3, 5x5, then the three n x n tables. Checking one shows its tab,
    // fills an empty n x n table with the side chosen in cb_rowcol and enables the next box.
    // Unchecking the 3x3 box unchecks and disables all four later ones; unchecking another
    // unchecks the next, whose own toggled signal carries it further.
    QCheckBox* boxes[] = {cb_9pointenable, cb_25pointenable, cb_pointsenable, cb_points2enable,
                          cb_points3enable};
    tabWidget_2->setCurrentIndex(index);
    if (checked) {
        if (index >= 2) {
            QTableWidget* t = pointTableOf(index);
            if (t->rowCount() == 0)
                reloadTable(index, nxnSizes[qBound(0, cb_rowcol->currentIndex(), 3)]);
        }
        if (index < 4)
            boxes[index + 1]->setEnabled(true);
        return;
    }
    if (index == 0) {
        for (int i = 1; i < 5; ++i) {
            boxes[i]->setChecked(false);
            boxes[i]->setEnabled(false);
        }
    } else if (index < 4) {
        boxes[index + 1]->setChecked(false);
    }
}

void PW_DlgJiagongCanshu::on_cb_9pointenable_toggled(bool checked) {
    chainToggled(0, checked);
}
void PW_DlgJiagongCanshu::on_cb_25pointenable_toggled(bool checked) {
    chainToggled(1, checked);
}
void PW_DlgJiagongCanshu::on_cb_pointsenable_toggled(bool checked) {
    chainToggled(2, checked);
}
void PW_DlgJiagongCanshu::on_cb_points2enable_toggled(bool checked) {
    chainToggled(3, checked);
}
void PW_DlgJiagongCanshu::on_cb_points3enable_toggled(bool checked) {
    chainToggled(4, checked);
}

void PW_DlgJiagongCanshu::on_cb_rowcol_currentIndexChanged(int index) {
    const int tab = tabWidget_2->currentIndex();
    // Only n x n tabs are resized: index 2 on tab 3 rebuilds that table as 11 x 11 from the group
    // "121point2".
    if (tab < 2 || index < 0 || index > 3)
        return;
    reloadTable(tab, nxnSizes[index]);
}

void PW_DlgJiagongCanshu::on_zazuzivizpoints_enable_toggled(bool checked) {
    // Switched off, all five enables are unchecked and disabled, the cross and circle controls
    // disabled and the rectangle chosen; switched on, they are enabled and the cross chosen. The
    // first top tab is usable only while it is off.
    for (QCheckBox* b :
         {cb_9pointenable, cb_25pointenable, cb_pointsenable, cb_points2enable, cb_points3enable}) {
        b->setEnabled(checked);
        if (!checked)
            b->setChecked(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{rb_drawcross, rb_drawcirlehatch, sp_crosssize,
                                                      sp_circlediameter, sp_circlespacing})
        w->setEnabled(checked);
    (checked ? rb_drawcross : rb_drawrect)->setChecked(true);
    tabWidget->setTabEnabled(0, !checked);
}

void PW_DlgJiagongCanshu::scaleLimits(QDoubleSpinBox* box, const QString& axis) {
    box->clearFocus();
    const double v = box->value();
    // Below 50 only warns; above 120 warns and clamps, so 130 becomes 120 while 40 stays 40.
    if (v < 50) {
        about(QStringLiteral("warning"), tr("The proportion of galvanometer %1 is too small, and the "
                                            "\nproportion value can be increased to "
                                            "mark a larger range!")
                                             .arg(axis));
    } else if (v > 120) {
        about(QStringLiteral("warning"),
              tr("Excessive proportion of galvanometer %1 may damage the galvanometer!").arg(axis));
        box->setValue(120);
    }
}

void PW_DlgJiagongCanshu::on_xaxis_scale_editingFinished() {
    scaleLimits(xaxis_scale, QStringLiteral("X"));
}
void PW_DlgJiagongCanshu::on_yaxis_scale_editingFinished() {
    scaleLimits(yaxis_scale, QStringLiteral("Y"));
}

// ---- the point-correction run ----

void PW_DlgJiagongCanshu::on_tb_pointszazuziviz_clicked() {
    // The run needs the 3x3 table enabled and no load in progress; each later table runs only
    // while all earlier ones are enabled.
    if (m_bLoading || !cb_9pointenable->isChecked())
        return;
    const double F = fieldSize(false);
    // Half the field size, so a field of 100 gives 50 for rescale9.
    const double m = F / 2.0;
    DW_CorrectionStore& store = DW_CorrectionStore::instance();

    m_idealPoints9 = DW_PointCorrection::idealGrid(3, F);
    readMeasured(tableWidget_9point, 3);
    DW_OffsetMap nine = DW_PointCorrection::offsetsFromMeasured(m_idealPoints9, m_measuredPoints, 3);
    // The 3x3 map is published and printed twice, before and after rescale9; the second one stays.
    store.setOffsetMap(DW_OffsetTable::Points9, nine);
    printOffsetMap();
    DW_PointCorrection::rescale9(nine, m);
    store.setOffsetMap(DW_OffsetTable::Points9, nine);
    printOffsetMap();

    if (!cb_25pointenable->isChecked())
        return;
    m_idealPoints25 = DW_PointCorrection::idealGrid(5, F);
    readMeasured(tableWidget_25point, 5);
    store.setOffsetMap(DW_OffsetTable::Points25,
                       DW_PointCorrection::offsetsFromMeasured(m_idealPoints25, m_measuredPoints, 5));

    QCheckBox* enables[] = {cb_pointsenable, cb_points2enable, cb_points3enable};
    QMap<int, DV_Vector>* ideals[] = {&m_idealPoints, &m_idealPoints2, &m_idealPoints3};
    for (int s = 0; s < 3; ++s) {
        if (!enables[s]->isChecked())
            return;
        QTableWidget* t = pointTableOf(2 + s);
        // An n x n table's row count is its side.
        const int n = t->rowCount();
        *ideals[s] = DW_PointCorrection::idealGrid(n, F);
        // A table with a missing cell ends the run; this map and the later ones stay as they were.
        if (!readMeasured(t, n))
            return;
        store.setOffsetMap(offsetTableOf(2 + s),
                           DW_PointCorrection::offsetsFromMeasured(*ideals[s], m_measuredPoints, n));
    }
}

void PW_DlgJiagongCanshu::printOffsetMap() {
    // Every entry of every map goes to DV_DEBUG at debug level; the 3x3 map also goes to qDebug.
    const std::shared_ptr<const CorrectionMaps> maps = DW_CorrectionStore::instance().snapshot();
    const char* const formats[] = {
        "LASERMANAGER.offset9pointmap %d:(%lf,%lf)", "LASERMANAGER.offset25pointmap %d:(%lf,%lf)",
        "LASERMANAGER.offsetpointsmap %d:(%lf,%lf)", "LASERMANAGER.offsetpoints2map %d:(%lf,%lf)",
        "LASERMANAGER.offsetpoints3map %d:(%lf,%lf)"};
    for (int t = 0; t < DW_OffsetTableCount; ++t) {
        const DW_OffsetMap& m = maps->map(DW_OffsetTable(t));
        for (int i = 1; i <= m.size(); ++i) {
            const DV_Vector v = m.value(i);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, formats[t], i, v.x, v.y);
            if (t == 0)
                qDebug() << formats[0] << i << v.x << v.y;
        }
    }
}

bool PW_DlgJiagongCanshu::writePoint(QTableWidget* t, int row, int column, const QString& text, bool create) {
    // A cell outside the table gets nothing and false; with create false an absent cell stays
    // absent yet still counts as true.
    if (row >= t->rowCount() || column >= t->columnCount())
        return false;
    if (QTableWidgetItem* item = t->item(row, column)) {
        item->setText(text);
    } else if (create) {
        t->setItem(row, column, new QTableWidgetItem(text));
    }
    return true;
}

bool PW_DlgJiagongCanshu::vison_import(int pointNum, const double pointBuf[][2]) {
    // Only point counts that isGridPointCount accepts, with a non-null buffer, are imported;
    // others return false with a warning.
    if (!DW_PointCorrection::isGridPointCount(pointNum) || !pointBuf) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "vison_import: %d points refused", pointNum);
        return false;
    }
    // From another thread the call blocks until the dialog's thread has imported a copy of the
    // points; blocking keeps the captured result valid.
    if (QThread::currentThread() != thread()) {
        // The tables are widgets: the points are copied and handed to the dialog's thread.
        QVector<double> copy(pointNum * 2);
        for (int i = 0; i < pointNum; ++i) {
            copy[2 * i] = pointBuf[i][0];
            copy[2 * i + 1] = pointBuf[i][1];
        }
        bool result = false;
        QMetaObject::invokeMethod(
            this,
            [this, pointNum, copy, &result] {
                result = vison_import(pointNum, reinterpret_cast<const double(*)[2]>(copy.constData()));
            },
            Qt::BlockingQueuedConnection);
        return result;
    }
    // The side comes from the square root: 49 points give h = 7.
    const int h = int(std::sqrt(double(pointNum)));
    // Above 25 points the run is held off while cells are written; for 9 and 25 each changed cell
    // can rerun it through cellChecked.
    const bool guard = pointNum > 25;
    if (guard)
        m_bLoading = true;
    if (pointNum == 9)
        tabWidget_2->setCurrentIndex(0);
    if (pointNum == 25)
        tabWidget_2->setCurrentIndex(1);
    QTableWidget* t = nullptr;
    if (pointNum == 9) {
        t = tableWidget_9point;
    } else if (pointNum == 25) {
        t = tableWidget_25point;
    } else {
        // Other counts go to the shown n x n tab, or the first one when a 3x3 or 5x5 tab was
        // shown. The table is not resized; cells past its size are skipped.
        if (tabWidget_2->currentIndex() < 2)
            tabWidget_2->setCurrentIndex(2);
        t = pointTableOf(tabWidget_2->currentIndex());
    }
    // The 3x3 and 5x5 tables only overwrite cells they already have; n x n tables get new cells
    // where none exist.
    const bool create = pointNum != 9 && pointNum != 25;
    for (int i = 1; i <= pointNum; ++i) {
        const int r = (i - 1) / h, c = (i - 1) % h;
        writePoint(t, r, 3 * c + 1, QString::number(pointBuf[i - 1][0], 'g', 6), create);
        writePoint(t, r, 3 * c + 2, QString::number(pointBuf[i - 1][1], 'g', 6), create);
    }
    if (guard)
        m_bLoading = false;
    // A single run after writing publishes maps from all imported points.
    on_tb_pointszazuziviz_clicked();
    return true;
}

void PW_DlgJiagongCanshu::GetGridCorCoor(double& x, double& y, int anum, double m_dLenArea,
                                         int points_index) const {
    DW_CorrectionStore::instance().snapshot()->gridCorrect(x, y, anum, m_dLenArea, points_index);
}

void PW_DlgJiagongCanshu::getZazuzivizPoint(double& x, double& y, double m_dLenArea) const {
    // One snapshot serves every step, so all corrections use the same set of maps.
    const std::shared_ptr<const CorrectionMaps> maps = DW_CorrectionStore::instance().snapshot();
    if (!cb_9pointenable->isChecked())
        return;
    // The corrections build on each other in chain order, each one applied to the point the one
    // before corrected, stopping at the first disabled table.
    maps->gridCorrect(x, y, 3, m_dLenArea, 1);
    if (!cb_25pointenable->isChecked())
        return;
    maps->gridCorrect(x, y, 5, m_dLenArea, 1);
    QCheckBox* enables[] = {cb_pointsenable, cb_points2enable, cb_points3enable};
    for (int s = 0; s < 3; ++s) {
        if (!enables[s]->isChecked())
            return;
        maps->gridCorrect(x, y, CorrectionMaps::sideOf(maps->map(offsetTableOf(2 + s))), m_dLenArea, s + 1);
    }
}

// ---- apply, reset, close ----

bool PW_DlgJiagongCanshu::on_pushButton_save_clicked() {
    // A fixed position beyond the scope, e.g. x 120 for a scope of 100, shows an error box and
    // returns false; nothing else is saved.
    if (position_fixed->isChecked()) {
        jgSet("position_mode", "2");
        const double scope = boxText(laserScope).toDouble();
        if (boxText(position_fixedx).toDouble() > scope || boxText(position_fixedy).toDouble() > scope) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Error"),
                            QString::fromUtf8("设置的坐标点不能超出振镜范围"), QMessageBox::Ok, this);
            NQ_DialogRunner::run(&box);
            return false;
        }
    }
    auto flag = [](const QAbstractButton* b) {
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    jgSet("localcorrectionenable", flag(cb_localcorrection));
    jgSet("localcorrectionsize", QString::number(sp_localcorrectionsize->value(), 'g', 6));
    jgSet("mark_scope", boxText(laserScope));
    jgSet("mark_offsetx", boxText(laseroffsetx));
    jgSet("mark_offsety", boxText(laseroffsety));
    jgSet("mark_angle", boxText(laserangel));
    jgSet("xy_swap", flag(xyswap_checkBox));
    jgSet("x_reverse", flag(xreverse_checkBox));
    jgSet("y_reverse", flag(yreverse_checkBox));
    for (QDoubleSpinBox* b :
         {xaxis_scale, xaxis_tong, xaxis_qingxie, xaxis_ti, yaxis_scale, yaxis_tong, yaxis_qingxie, yaxis_ti})
        jgSet(b->objectName(), boxText(b));
    if (position_nomove->isChecked())
        jgSet("position_mode", "0");
    else if (position_center->isChecked())
        jgSet("position_mode", "1");
    else if (position_fixed->isChecked())
        jgSet("position_mode", "2");
    jgSet("position_x", boxText(position_fixedx));
    jgSet("position_y", boxText(position_fixedy));
    jgSet("test_speed", QString::number(lasertest_speed->value()));
    jgSet("test_power", QString::number(lasertest_power->value()));
    if (rb_drawrect->isChecked())
        jgSet("draw_mode", "0");
    else if (rb_drawcross->isChecked())
        jgSet("draw_mode", "1");
    else if (rb_drawcirlehatch->isChecked())
        jgSet("draw_mode", "2");
    jgSet("rect_size", QString::number(sp_rectsize->value()));
    jgSet("cross_size", QString::number(sp_crosssize->value(), 'g', 6));
    jgSet("circle_diameter", QString::number(sp_circlediameter->value(), 'g', 6));
    jgSet("circle_spacing", QString::number(sp_circlespacing->value(), 'g', 6));
    jgSet("zazuziviz_enable", flag(zazuzivizpoints_enable));
    jgSet("point9_enable", flag(cb_9pointenable));
    jgSet("point25_enable", flag(cb_25pointenable));
    jgSet("points_enable", flag(cb_pointsenable));
    jgSet("points2_enable", flag(cb_points2enable));
    jgSet("points3_enable", flag(cb_points3enable));
    // Row counts are stored for start-up to rebuild the n x n tables.
    jgSet("points_rowcount", QString::number(tableWidget_points->rowCount()));
    jgSet("points2_rowcount", QString::number(tableWidget_points2->rowCount()));
    jgSet("points3_rowcount", QString::number(tableWidget_points3->rowCount()));
    const int tab = tabWidget_2->currentIndex();
    const int shownRows = tab >= 2 ? pointTableOf(tab)->rowCount() : 0;
    // 9, 25, or the square of the shown n x n table's side: tab 3 with 11 rows gives 121.
    jgSet("points_type", QString::number(tab == 0 ? 9 : tab == 1 ? 25 : shownRows * shownRows));

    storeTable(tableWidget_9point, QStringLiteral("9point"), 3);
    storeTable(tableWidget_25point, QStringLiteral("25point"), 5);
    // The later n x n tables are stored only after a stored earlier one.
    do {
        const int n1 = tableWidget_points->rowCount();
        if (!isStoredGridSize(n1 * n1))
            break;
        storeTable(tableWidget_points, QStringLiteral("%1point").arg(n1 * n1), n1);
        const int n2 = tableWidget_points2->rowCount();
        if (!isStoredGridSize(n2 * n2))
            break;
        storeTable(tableWidget_points2, QStringLiteral("%1point2").arg(n2 * n2), n2);
        const int n3 = tableWidget_points3->rowCount();
        if (n3 > 0)
            storeTable(tableWidget_points3, QStringLiteral("%1point3").arg(n3 * n3), n3);
    } while (false);
    // The canvas manager is told the attributes changed once all values are stored.
    callCanvas("onObjectAttriChanged");
    return true;
}

void PW_DlgJiagongCanshu::storeTable(QTableWidget* t, const QString& group, int n) {
    // Nothing is written while the system is not initialised.
    if (!jgSys()->isInitialised())
        return;
    for (int k = 1; k <= n * n; ++k) {
        const int r = (k - 1) / n, c = (k - 1) % n;
        jgSys()->setLaserParam(group, QStringLiteral("%1x").arg(k), cellTextOf(t, r, 3 * c + 1));
        jgSys()->setLaserParam(group, QStringLiteral("%1y").arg(k), cellTextOf(t, r, 3 * c + 2));
    }
}

void PW_DlgJiagongCanshu::on_pushButton_reset_clicked() {
    if (!ask(QStringLiteral("Notice"), tr("Are you sure to reset all parameters?")))
        return;
    {
        // Local correction goes off with signals blocked, so no table is reset and no stored n x n
        // group deleted.
        const QSignalBlocker b1(cb_localcorrection);
        cb_localcorrection->setChecked(false);
        const QSignalBlocker b2(sp_localcorrectionsize);
        sp_localcorrectionsize->setValue(50);
    }
    // The factory values come from the group "defaultzazuziviz"; index 0 on cb_rowcol can rebuild
    // the shown n x n table as 7 x 7 before the save.
    loadControls(QStringLiteral("defaultzazuziviz"), LoadMode::Reset);
    cb_rowcol->setCurrentIndex(0);
    emit restoreDefaultSetting();
}

void PW_DlgJiagongCanshu::on_pushButton_close_clicked() {
    hide();
}

void PW_DlgJiagongCanshu::on_laserScope_editingFinished() {
    QCheckBox* boxes[] = {cb_9pointenable, cb_25pointenable, cb_pointsenable, cb_points2enable,
                          cb_points3enable};
    bool any = false;
    // Nothing happens unless some table is enabled and the question is confirmed; each enabled
    // table is then reset to the ideal grid of the new size with zero offsets, without a save.
    for (QCheckBox* b : boxes)
        any = any || b->isChecked();
    if (!any)
        return;
    if (!ask(QStringLiteral("Notice"),
             tr("canvas range has been changed. reset the calibration table data?")))
        return;
    for (int i = 0; i < 5; ++i)
        if (boxes[i]->isChecked())
            resetZazuzivizTableData(i);
}

void PW_DlgJiagongCanshu::on_cb_localcorrection_toggled(bool checked) {
    sp_localcorrectionsize->setVisible(checked);
    // Toggling changes fieldSize, so the shown table is reset to the new ideal grid and everything
    // saved.
    resetZazuzivizTableData(tabWidget_2->currentIndex());
    on_pushButton_save_clicked();
}

void PW_DlgJiagongCanshu::on_sp_localcorrectionsize_valueChanged(double) {
    if (!jgSys()->isInitialised())
        return;
    // The n x n tables were measured for another size.
    for (const char* suffix : {"point", "point2", "point3"})
        for (int n : nxnSizes)
            jgSys()->removeLaserParam(QString::number(n * n) + QLatin1String(suffix));
}

void PW_DlgJiagongCanshu::scaleCorrection(QDoubleSpinBox* box) {
    PW_ZazuzivizbiliDialog calc(this, false);
    // The calculator gets the marking scope as target; on accept the box is multiplied by the
    // ratio, so 1.02 turns 100 into 102. The result does not go through scaleLimits.
    calc.setTargetSize(QString::number(laserScope->value(), 'g', 6));
    if (NQ_DialogRunner::run(&calc) != QDialog::Accepted)
        return;
    const double ratio = calc.ratioText().toDouble();
    box->setValue(ratio * box->value());
}

void PW_DlgJiagongCanshu::on_pushButton_scalex_clicked() {
    scaleCorrection(xaxis_scale);
}
void PW_DlgJiagongCanshu::on_pushButton_scaley_clicked() {
    scaleCorrection(yaxis_scale);
}

void PW_DlgJiagongCanshu::on_pushButton_dazivezur_test_clicked() {
    // The save happens even when the canvas lacks the slot; callCanvas then only warns.
    on_pushButton_save_clicked();
    callCanvas("slotDazivEzurTest");
}

void PW_DlgJiagongCanshu::on_pushButton_redlight_test_clicked() {
    on_pushButton_save_clicked();
    callCanvas("slotRedLightPreviewTest");
}

void PW_DlgJiagongCanshu::on_tabWidget_currentChanged(int index) {
    lastJiagongCanshuTab = index;
}

void PW_DlgJiagongCanshu::on_tb_fileimport_clicked() {
    QFileDialog dialog(this, tr("correction file"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {tr("Text (*.txt)"), tr("Excel2003 (*.xls)"), tr("Excel2007 (*.xlsx)"), tr("All Files (*.*)")});
    dialog.setModal(true);
    QString path;
    if (NQ_DialogRunner::run(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().first();
    // A cancelled dialog passes an empty path, which imports nothing but still reruns the
    // correction.
    importCorrectionFile(path);
}

void PW_DlgJiagongCanshu::importCorrectionFile(const QString& path) {
    int rows = 0, columns = 0;
    if (!path.isEmpty() && DV_System::getTableSize(path, rows, columns)) {
        // The first row counts as a header, so a 50-row file gives N = 49 points in a 7 x 7
        // layout, read from columns 2 and 3 of rows 2 to 50.
        const int N = rows - 1;
        const int n = int(std::sqrt(double(qMax(N, 0))));
        const bool guard = N > 25;
        if (guard)
            m_bLoading = true;
        QTableWidget* t = nullptr;
        if (N == 9) {
            tabWidget_2->setCurrentIndex(0);
            t = tableWidget_9point;
        } else if (N == 25) {
            tabWidget_2->setCurrentIndex(1);
            t = tableWidget_25point;
        } else if (N >= 1 && tabWidget_2->currentIndex() >= 2) {
            t = pointTableOf(tabWidget_2->currentIndex());
        }
        if (t && n > 0)
            for (int k = 1; k <= N; ++k) {
                const int r = (k - 1) / n, c = (k - 1) % n;
                writePoint(t, r, 3 * c + 1, DV_System::readTableCell(path, k + 1, 2), true);
                writePoint(t, r, 3 * c + 2, DV_System::readTableCell(path, k + 1, 3), true);
            }
        if (guard)
            m_bLoading = false;
    }
    on_tb_pointszazuziviz_clicked();
}

// ---- helpers ----

bool PW_DlgJiagongCanshu::ask(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, this);
    QPushButton* confirm = box.addButton(tr("Confirm"), QMessageBox::AcceptRole);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    NQ_DialogRunner::run(&box);
    // True only when Confirm was clicked; closing the box counts as no.
    return box.clickedButton() == confirm;
}

void PW_DlgJiagongCanshu::about(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, this);
    NQ_DialogRunner::run(&box);
}

void PW_DlgJiagongCanshu::callCanvas(const char* slot) {
    QObject* canvas = NQ_ShellHooks::canvasManager();
    if (!canvas)
        return;
    // The slot is looked up by name plus "()"; a missing canvas returns silently, a missing slot
    // with a warning.
    const QByteArray signature = QByteArray(slot) + "()";
    if (canvas->metaObject()->indexOfMethod(signature.constData()) < 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_DlgJiagongCanshu: the shell has no %s", slot);
        return;
    }
    QMetaObject::invokeMethod(canvas, slot);
}
