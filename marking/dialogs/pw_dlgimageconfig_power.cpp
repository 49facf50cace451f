// The grey-to-power table of the image dialog: ten points on the line between two editable
// end points, stored in group "imageColorPower", and their plot.

#include "marking/dialogs/pw_dlgimageconfig.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>
#include <QToolTip>

#include <cmath>

#include <qcustomplot.h>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"

namespace {

// Keeps a ten-point grey-to-power mapping for the image dialog, shown both as a two-column table
// and as green points on a plot. Only the first and last rows can be edited. Every other point is
// recomputed on the straight line between those two end points, so the stored group effectively
// holds just two degrees of freedom. Setup must build the plot before the table, because filling
// the table writes into the plot's second graph. Cell edits only change m_points; applyPowerTable
// turns them into a new range, and commitPowerTable writes the rows back to group
// "imageColorPower".
const char* const kPowerGroup = "imageColorPower";
const int kPowerPoints = 10;

QCPScatterStyle powerPointStyle() {
    return QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::green), QBrush(Qt::green), 8);
}

// Two decimals, read back: what the table shows is what the point holds.
double twoDecimals(double v) {
    return QString::number(v, 'f', 2).toDouble();
}

void greyOut(QTableWidgetItem* item) {
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setBackground(QBrush(Qt::lightGray));
}

} // namespace

// These end values stay in place if the stored group yields fewer than ten rows. The plot is
// initialised first because initPowerTable ends in rebuildPowerTable, which adds data to graph 1
// created by resetPowerGraph.
void PW_DlgImageConfig::initPowerMapping() {
    m_lastGrey = 255;
    m_lastPower = 100;
    setMouseTracking(true);
    initPowerPlot();
    initPowerTable();
}

// The axis ranges match the value domains, grey 0–255 and power 0–100. Range zoom lets the user
// enlarge part of the plot, and resetPowerAxes puts the full view back.
void PW_DlgImageConfig::initPowerPlot() {
    QCustomPlot* plot = widget;
    plot->xAxis->setRange(0, 255);
    plot->yAxis->setRange(0, 100);
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        axis->setUpperEnding(QCPLineEnding(QCPLineEnding::esNone, 8, 10));
        axis->setLabel(QString());
    }
    resetPowerGraph();
    plot->setInteraction(QCP::iRangeZoom, true);
    plot->setMouseTracking(true);
    connect(plot, &QCustomPlot::mouseMove, this, &PW_DlgImageConfig::handleMouseMove);
}

// Graph 0 stays empty and graph 1 carries the scatter points, so rebuildPowerTable depends on this
// order when it fetches graph(1).
void PW_DlgImageConfig::resetPowerGraph() {
    QCustomPlot* plot = widget;
    plot->clearGraphs();
    plot->addGraph();
    QCPGraph* data = plot->addGraph();
    data->setScatterStyle(powerPointStyle());
    plot->setInteraction(QCP::iRangeZoom, true);
}

void PW_DlgImageConfig::resetPowerAxes() {
    widget->xAxis->setRange(0, 255);
    widget->yAxis->setRange(0, 100);
    widget->replot();
}

void PW_DlgImageConfig::initPowerTable() {
    tw_map->setShowGrid(true);
    tw_map->setColumnCount(2);
    tw_map->setRowCount(kPowerPoints);
    tw_map->verticalHeader()->hide();
    tw_map->setHorizontalHeaderLabels({QCoreApplication::translate("PW_DlgImageConfig", "Grayscale"),
                                       QCoreApplication::translate("PW_DlgImageConfig", "power%")});

    DV_System* sys = DV_System::instance();
    QStringList keys = sys->getLaserParamKeys(kPowerGroup);
    // A group with any key count other than ten is discarded whole and reseeded with the default
    // ten points, so the loop below normally sees exactly ten keys.
    if (keys.size() != kPowerPoints) {
        sys->removeLaserParam(kPowerGroup);
        static const int greys[kPowerPoints] = {0, 28, 56, 84, 112, 140, 168, 195, 224, 255};
        static const int powers[kPowerPoints] = {0, 11, 22, 33, 44, 56, 67, 78, 89, 100};
        for (int i = 0; i < kPowerPoints; ++i)
            sys->setLaserParam(kPowerGroup, QString::number(greys[i]), QString::number(powers[i]));
        keys = sys->getLaserParamKeys(kPowerGroup);
    }
    // Keys are grey levels stored as text, so they must be sorted numerically. Plain string order
    // would put "112" before "28".
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (int i = 0; i < keys.size() && i < kPowerPoints; ++i) {
        const QString value = sys->getLaserParam(kPowerGroup, keys[i]);
        auto* k = new QTableWidgetItem(keys[i]);
        auto* v = new QTableWidgetItem(value);
        k->setTextAlignment(Qt::AlignCenter);
        v->setTextAlignment(Qt::AlignCenter);
        // Middle rows are read-only and grey; only the two end rows accept edits.
        if (i > 0 && i < kPowerPoints - 1) {
            greyOut(k);
            greyOut(v);
        }
        tw_map->setItem(i, 0, k);
        tw_map->setItem(i, 1, v);
        if (i == 0) {
            m_firstGrey = keys[i].toInt();
            // The stored power is truncated to an integer here, so "44.9" becomes 44.
            m_firstPower = int(value.toDouble());
        } else if (i == kPowerPoints - 1) {
            m_lastGrey = keys[i].toInt();
            m_lastPower = int(value.toDouble());
        }
    }
    // Every row is then replaced by points interpolated from the two ends, so only the stored end
    // values influence what is shown.
    rebuildPowerTable(kPowerPoints);
    // The connection is made after the rows are filled, so filling the table never reaches
    // modifyTablebPowerData.
    connect(tw_map, &QTableWidget::cellChanged, this, &PW_DlgImageConfig::modifyTablebPowerData);
}

bool PW_DlgImageConfig::setPowerRange(int firstGrey, int lastGrey, int firstPower, int lastPower) {
    // Equal first and last grey levels would write every point under one key.
    if (firstGrey < 0 || lastGrey > 255 || firstPower < 0 || lastPower > 100 || firstGrey == lastGrey) {
        QMessageBox box(QMessageBox::Information, QString::fromUtf8("错误信息"),
                        QString::fromUtf8("灰度范围0~255,功率范围0~100,请检查错误!"), QMessageBox::Ok, this);
        NQ_DialogRunner::run(&box);
        return false;
    }
    m_firstGrey = firstGrey;
    m_lastGrey = lastGrey;
    m_firstPower = firstPower;
    m_lastPower = lastPower;
    return true;
}

void PW_DlgImageConfig::powerRange(int& firstGrey, int& lastGrey, int& firstPower, int& lastPower) const {
    firstGrey = m_firstGrey;
    lastGrey = m_lastGrey;
    firstPower = m_firstPower;
    lastPower = m_lastPower;
}

// Builds count points from the end values. With grey 0–255, power 0–100 and count 10: greyStep =
// 255/9 = 28 in integer division, powerStep = 11.11, row 1 = (28, 11), row 8 = (224, 89), row 9 =
// (255, 100). The last gap is therefore 31 rather than 28.
void PW_DlgImageConfig::rebuildPowerTable(int count) {
    m_points.clear();
    const int last = count - 1;
    const int greyStep = last > 0 ? (m_lastGrey - m_firstGrey) / last : 0;
    const double powerStep = last > 0 ? (m_lastPower - m_firstPower) / double(last) : 0.0;
    for (int i = 0; i < count; ++i) {
        PowerMapPoint p;
        // The final point takes the exact end values, so the truncated grey step can never leave
        // the last grey short of m_lastGrey.
        if (i < last) {
            p.grey = m_firstGrey + i * greyStep;
            p.power = twoDecimals(std::round(i * powerStep + m_firstPower));
        } else {
            p.grey = m_lastGrey;
            p.power = twoDecimals(m_lastPower);
        }
        m_points.append(p);
    }
    resetPowerGraph();
    QCPGraph* graph = widget->graph(1);
    // Signals are blocked so that replacing the items does not send each new cell back through
    // modifyTablebPowerData.
    const QSignalBlocker block(tw_map);
    tw_map->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        auto* k = new QTableWidgetItem(QString::number(m_points[i].grey));
        auto* v = new QTableWidgetItem(QString("%1").arg(m_points[i].power));
        k->setTextAlignment(Qt::AlignCenter);
        v->setTextAlignment(Qt::AlignCenter);
        if (i > 0 && i < last) {
            greyOut(k);
            greyOut(v);
        }
        tw_map->setItem(i, 0, k);
        tw_map->setItem(i, 1, v);
        graph->addData(m_points[i].grey, m_points[i].power);
    }
    widget->replot();
}

void PW_DlgImageConfig::applyPowerTable() {
    if (m_points.size() < kPowerPoints)
        return;
    setPowerRange(m_points.first().grey, m_points.last().grey, int(m_points.first().power),
                  int(m_points.last().power));
    rebuildPowerTable(kPowerPoints);
}

// The group is rebuilt from the table's texts after the rebuild, one key per grey level. Rows
// missing an item are skipped.
void PW_DlgImageConfig::commitPowerTable() {
    applyPowerTable();
    DV_System* sys = DV_System::instance();
    sys->removeLaserParam(kPowerGroup);
    for (int row = 0; row < kPowerPoints; ++row) {
        const QTableWidgetItem* k = tw_map->item(row, 0);
        const QTableWidgetItem* v = tw_map->item(row, 1);
        if (k && v)
            sys->setLaserParam(kPowerGroup, k->text(), v->text());
    }
    sys->reloadImageColorPowerTable();
}

// Records an edit in m_points only. The table and plot change when applyPowerTable runs. A grey
// typed as "30.8" is stored as 30.
void PW_DlgImageConfig::modifyTablebPowerData(int row, int column) {
    const QTableWidgetItem* item = tw_map->item(row, column);
    if (!item || row < 0 || row >= m_points.size())
        return;
    if (column == 1)
        m_points[row].power = item->text().toFloat();
    else if (column == 0)
        m_points[row].grey = int(item->text().toFloat());
}

// Tips appear only while the cursor is over a plottable. A point matches when it is within 0.9 of
// the cursor on either axis. Each match calls showPointTip in turn, so the last matching point's
// text remains visible.
void PW_DlgImageConfig::handleMouseMove(QMouseEvent* event) {
    if (!event)
        return;
    const QPoint pos = event->pos();
    QCPAbstractPlottable* hit = widget->plottableAt(pos, false);
    const double x = widget->xAxis->pixelToCoord(pos.x());
    const double y = widget->yAxis->pixelToCoord(pos.y());
    if (!hit)
        return;
    const float near = 0.9f;
    for (const PowerMapPoint& p : m_points)
        if (std::fabs(x - p.grey) <= near || std::fabs(y - p.power) <= near)
            showPointTip(p, pos);
}

// Uses up to six significant digits, so grey 28 reads "grayscale: 28bit" and power 11 reads
// "power: 11%".
void PW_DlgImageConfig::showPointTip(const PowerMapPoint& p, const QPoint& at) {
    const QString text = "grayscale: " + QString::number(p.grey, 'g', 6) + "bit" +
                         "\npower: " + QString::number(p.power, 'g', 6) + "%";
    QToolTip::showText(widget->mapToGlobal(at), text, widget);
    widget->replot();
}
