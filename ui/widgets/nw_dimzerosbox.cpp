/*
 * Combo box whose popup lists check rows. Row 0 is a plain "select:" head that stays the shown
 * entry, rows 1 and 2 remove left and right zeros, and enableFeetInchRows adds rows 3 and 4.
 * getData and setData map the ticks to and from one integer code.
 */
#include "ui/widgets/nw_dimzerosbox.h"

#include <QListView>
#include <QStandardItemModel>

namespace {
QStandardItem* dimzerosCheckRow(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setData(Qt::Unchecked, Qt::CheckStateRole);
    return item;
}
} // namespace

NW_DimzerosBox::NW_DimzerosBox(QWidget* parent) : QComboBox(parent) {
    // Created without a parent; the destructor deletes it.
    zerosModel = new QStandardItemModel(0, 1);
    zerosView = new QListView;
    auto* head = new QStandardItem(tr("select:"));
    head->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    zerosModel->appendRow(head);
    zerosModel->appendRow(dimzerosCheckRow(tr("remove left")));
    zerosModel->appendRow(dimzerosCheckRow(tr("remove right")));
    setEditable(false);
    setModel(zerosModel);
    setView(zerosView);
    setCurrentIndex(0);
}

// The model is ours, not the combo box's: it is swapped out before it goes. The view dies
// with the box.
NW_DimzerosBox::~NW_DimzerosBox() {
    setModel(new QStandardItemModel(this));
    delete zerosModel;
}

void NW_DimzerosBox::enableFeetInchRows() {
    feetInch = true;
    zerosModel->appendRow(dimzerosCheckRow(tr("remove 0'")));
    zerosModel->appendRow(dimzerosCheckRow(tr("remove 0\"")));
}

bool NW_DimzerosBox::ticked(int row) const {
    const QStandardItem* item = zerosModel->item(row);
    return item && item->checkState() == Qt::Checked;
}

void NW_DimzerosBox::tick(int row) {
    if (QStandardItem* item = zerosModel->item(row))
        item->setCheckState(Qt::Checked);
}

int NW_DimzerosBox::getData() const {
    if (!feetInch)
        return (ticked(1) ? 1 : 0) + (ticked(2) ? 2 : 0);
    const bool feet = ticked(3);
    const bool inch = ticked(4);
    // The feet and inch rows share the low two bits: both ticked gives 0, only 0' gives 3, only 0"
    // gives 2, neither gives 1. Left and right move up to 4 and 8. Example: remove left with only
    // 0" ticked gives 4 + 2 = 6.
    const int c = (feet && inch) ? 0 : feet ? 3 : inch ? 2 : 1;
    return (ticked(1) ? 4 : 0) + (ticked(2) ? 8 : 0) + c;
}

void NW_DimzerosBox::setData(int value) {
    if (!feetInch) {
        if (value & 1)
            tick(1);
        if (value & 2)
            tick(2);
        return;
    }
    // Low bits of 1 tick neither row. Example: 6 ticks 0" and remove left.
    switch (value & 3) {
    case 0:
        tick(3);
        tick(4);
        break;
    case 2:
        tick(4);
        break;
    case 3:
        tick(3);
        break;
    default:
        break;
    }
    if (value & 4)
        tick(1);
    if (value & 8)
        tick(2);
}
