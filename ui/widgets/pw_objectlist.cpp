#include "ui/widgets/pw_objectlist.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_entitycontainer.h"

namespace {

// Takes a dropped row itself: the table's own move would drop the row's cells or put the row
// in the wrong place, and the drawing has to change first anyway.
class ObjectListTable : public QTableWidget {
public:
    ObjectListTable(PW_ObjectList* owner, QWidget* parent) : QTableWidget(parent), list(owner) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::InternalMove);
        setDragDropOverwriteMode(false);
        setDropIndicatorShown(true);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    void dropEvent(QDropEvent* event) override {
        if (event->source() != this) {
            event->ignore();
            return;
        }
        const int src = currentRow();
        const QModelIndex at = indexAt(event->pos());
        // Below the last row counts as the last row.
        const int dest = at.isValid() ? at.row() : rowCount() - 1;
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        list->onRowDropped(src, dest);
    }

private:
    PW_ObjectList* list;
};

} // namespace

PW_ObjectList::PW_ObjectList(QWidget* parent) : QWidget(parent), view(new ObjectListTable(this, this)) {
    setObjectName("PW_ObjectList");
    view->setObjectName("objectTable");
    view->setColumnCount(4);
    view->setHorizontalHeaderLabels({tr("Name"), tr("Visible"), tr("Lock"), tr("Pen")});
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view);
    connect(view, &QTableWidget::itemChanged, this, &PW_ObjectList::onItemChanged);
    connect(view, &QTableWidget::itemSelectionChanged, this, &PW_ObjectList::onSelectionChanged);
}

void PW_ObjectList::setDocument(DV_EntityContainer* c) {
    if (c == container)
        return;
    container = c;
    entityVector.clear();
    QSignalBlocker block(view);
    view->setRowCount(0);
}

DV_Entity* PW_ObjectList::entityAt(int index) const {
    if (index < 0 || index >= int(entityVector.size()))
        return nullptr;
    return entityVector[size_t(index)];
}

void PW_ObjectList::setEntities(int count, const std::vector<DV_Entity*>& list) {
    count = qBound(0, count, int(list.size()));
    entityVector.assign(list.begin(), list.begin() + count);
    filling = true;
    QSignalBlocker block(view);
    view->clearSelection();
    view->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        DV_Entity* e = entityVector[size_t(row)];
        auto* name = new QTableWidgetItem(e ? e->getName() : QString());
        name->setData(Qt::UserRole, e ? qlonglong(e->getEntityId()) : -1);
        view->setItem(row, ColName, name);
        auto* vis = new QTableWidgetItem();
        vis->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        vis->setCheckState(e && e->isVisible() ? Qt::Checked : Qt::Unchecked);
        view->setItem(row, ColVisible, vis);
        auto* lock = new QTableWidgetItem();
        lock->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        lock->setCheckState(e && e->isLocked() ? Qt::Checked : Qt::Unchecked);
        view->setItem(row, ColLocked, lock);
        auto* pen = new QTableWidgetItem(e ? QString::number(e->penIndex()) : QString());
        view->setItem(row, ColPen, pen);
    }
    filling = false;
}

void PW_ObjectList::setSelection(const std::vector<int>& selected, const std::vector<int>&, bool notify) {
    {
        QSignalBlocker block(view);
        view->clearSelection();
        for (int row : selected) {
            if (row < 0 || row >= view->rowCount())
                continue;
            for (int col = 0; col < view->columnCount(); ++col)
                if (auto* it = view->item(row, col))
                    it->setSelected(true);
        }
    }
    if (notify)
        onSelectionChanged();
}

std::vector<int> PW_ObjectList::selectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < view->rowCount(); ++row)
        if (view->item(row, ColName) && view->item(row, ColName)->isSelected())
            rows.push_back(row);
    return rows;
}

void PW_ObjectList::onItemChanged(QTableWidgetItem* item) {
    if (filling || !item)
        return;
    const int row = item->row();
    QTableWidgetItem* nameItem = view->item(row, ColName);
    if (!nameItem)
        return;
    const int id = int(nameItem->data(Qt::UserRole).toLongLong());
    switch (item->column()) {
    case ColName:
        emit itemNameChanged(id, item->text());
        break;
    case ColVisible:
        emit itemVisibleChanged(id, item->checkState() == Qt::Checked);
        break;
    case ColLocked:
        emit itemLockChanged(id, item->checkState() == Qt::Checked);
        break;
    case ColPen: {
        bool ok = false;
        const int pen = item->text().toInt(&ok);
        if (ok)
            emit itemPennumChanged(pen);
        break;
    }
    default:
        break;
    }
}

void PW_ObjectList::onSelectionChanged() {
    QList<DV_Entity*> list;
    for (int row : selectedRows())
        if (DV_Entity* e = entityAt(row))
            list << e;
    emit entitySelected(list);
}

void PW_ObjectList::onRowDropped(int src, int dest) {
    const int n = entityCount();
    if (src == dest || src < 0 || dest < 0 || src >= n || dest >= n)
        return;
    DV_Entity* moved = entityAt(src);
    // Moving down puts it behind the target row, i.e. in front of the row after it.
    DV_Entity* before = dest < src ? entityAt(dest) : entityAt(dest + 1);
    if (!moved)
        return;
    emit itemOrderChanged(int(moved->getEntityId()), before ? int(before->getEntityId()) : -1);
}
