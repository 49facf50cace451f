#include "ui/widgets/pw_dazivezurwidget.h"

#include <QBrush>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"

namespace {
constexpr int defaultPenRows = 10;
}

PW_DazivEzurWidget::PW_DazivEzurWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), list(new QListWidget(this)), params(new QTableWidget(this)) {
    setObjectName(name ? QString::fromLatin1(name) : QString("PW_DazivEzurWidget"));
    list->setObjectName("listWidget");
    params->setObjectName("paramWidget");
    params->setColumnCount(2);
    params->setRowCount(DV_LaserParams::FieldCount);
    params->verticalHeader()->hide();
    params->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < DV_LaserParams::FieldCount; ++i) {
        auto* k = new QTableWidgetItem(DV_LaserParams::key(i));
        k->setFlags(Qt::ItemIsEnabled);
        params->setItem(i, 0, k);
        params->setItem(i, 1, new QTableWidgetItem());
    }
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(list);
    lay->addWidget(params);
    DV_LaserParams def;
    for (int i = 0; i < DV_LaserParams::FieldCount; ++i)
        def.setValue(i, DV_LaserParams::defaultValue(i));
    for (int i = 0; i < defaultPenRows; ++i) {
        pens.append(def);
        list->addItem(tr("Pen %1").arg(i));
    }
    connect(list, &QListWidget::currentRowChanged, this, &PW_DazivEzurWidget::onPenListItemChanged);
    connect(params, &QTableWidget::itemChanged, this, &PW_DazivEzurWidget::onParamEdited);
    list->setCurrentRow(0);
}

int PW_DazivEzurWidget::currentRow() const {
    return list->currentRow();
}

DV_LaserParams PW_DazivEzurWidget::penParamsOfRow() const {
    const int row = currentRow();
    return row >= 0 && row < pens.size() ? pens.at(row) : DV_LaserParams();
}

void PW_DazivEzurWidget::setPenParamList(const DV_PenParamsList& l) {
    if (l.size() < pens.size())
        return;
    pens = l.mid(0, pens.size());
    showPen(currentRow());
}

QString PW_DazivEzurWidget::getMarkTimesValue() const {
    return penParamsOfRow().mark_times;
}

bool PW_DazivEzurWidget::checkLaserFrenqcy() {
    const int row = DV_LaserParams::indexOf("laser_frequency");
    if (row < 0)
        return true;
    QTableWidgetItem* cell = params->item(row, 1);
    // The limits of the connected laser kind; analog and SPI sources use a fixed range.
    DV_System* sys = DV_System::instance();
    bool okMin = sys->isInitialised(), okMax = okMin;
    double lo = 20, hi = 80;
    if (sys->isInitialised()) {
        static const char* const groups[] = {"fiberconfig", "co2config", "yagconfig"};
        const int type = sys->getLaserParam("laserconfig", "activelasertype", "0").toInt();
        if (type >= 0 && type < 3) {
            lo = sys->getLaserParam(groups[type], "minpwm").toDouble(&okMin);
            hi = sys->getLaserParam(groups[type], "maxpwm").toDouble(&okMax);
        }
    }
    const double f = cell->text().toDouble();
    const bool inRange = (!okMin || f >= lo) && (!okMax || f <= hi);
    filling = true;
    cell->setBackground(inRange ? QBrush() : QBrush(Qt::red));
    filling = false;
    return inRange;
}

void PW_DazivEzurWidget::setPanelEnabled(bool on) {
    list->setEnabled(on);
    params->setEnabled(on);
}

void PW_DazivEzurWidget::onPenListItemChanged(int row) {
    if (row != list->currentRow())
        list->setCurrentRow(row);
    showPen(row);
}

void PW_DazivEzurWidget::showPen(int row) {
    if (row < 0 || row >= pens.size())
        return;
    filling = true;
    for (int i = 0; i < DV_LaserParams::FieldCount; ++i)
        params->item(i, 1)->setText(pens.at(row).value(i));
    filling = false;
}

void PW_DazivEzurWidget::onParamEdited(QTableWidgetItem* item) {
    const int row = currentRow();
    if (filling || !item || item->column() != 1 || row < 0 || row >= pens.size())
        return;
    pens[row].setValue(item->row(), item->text());
    emit updateContainerLaserparam();
}
