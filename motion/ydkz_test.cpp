/*
 * Shows a read-only table of the axis records MSTParamPr holds, one row per axis giving its index,
 * station, number on that station and pulses per unit. The table is filled once in the constructor
 * from YD_StationSettings::load, which rereads the ini, and nothing is written back.
 */
#include "motion/ydkz_test.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "motion/ydkz_station.h"

ydkz_test::ydkz_test(QWidget* parent) : QDialog(parent) {
    setObjectName("ydkz_test");
    setWindowTitle(tr("Motion test"));
    auto* layout = new QVBoxLayout(this);
    const YD_StationSettings s = YD_StationSettings::load();
    m_axes = new QTableWidget(s.axes.size(), 4, this);
    m_axes->setHorizontalHeaderLabels({tr("Axis"), tr("Station"), tr("Number"), tr("Pulses per unit")});
    m_axes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_axes->verticalHeader()->hide();
    for (int i = 0; i < s.axes.size(); ++i) {
        const MSTAxisParam& a = s.axes.at(i);
        const QStringList cells = {QString::number(i), QString::number(a.station),
                                   QString::number(a.axiss), QString::number(a.pulseUnit, 'g', 6)};
        for (int c = 0; c < cells.size(); ++c)
            m_axes->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    layout->addWidget(m_axes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
