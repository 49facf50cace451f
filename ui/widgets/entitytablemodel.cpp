/*
 * Table model over a list of EntityTableItem rows with four fixed columns. Views read and edit
 * through data, setData and flags, and each real edit emits dataChanged plus a per-column signal
 * carrying the row. A drag carries one row number under rowMimeType. dropMimeData decodes it,
 * moves the row with moveItem and emits swapRowChanged, while the moving and swapping flags refuse
 * overlapping drops.
 */
#include "ui/widgets/entitytablemodel.h"

#include <QDataStream>
#include <QMimeData>

const char* const EntityTableModel::rowMimeType = "application/vnd.rowdata";

EntityTableModel::EntityTableModel(const QList<EntityTableItem>& items, QObject* parent)
    : QAbstractTableModel(parent), list(items) {}

int EntityTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list.size();
}

int EntityTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant EntityTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list.size())
        return QVariant();
    const EntityTableItem& it = list[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case ColName: return it.name;
        case ColPen: return it.pen;
        case ColVisible: return it.visible;
        case ColLock: return it.lock;
        default: return QVariant();
        }
    }
    if (role == Qt::CheckStateRole) {
        if (index.column() == ColVisible)
            return it.visible ? Qt::Checked : Qt::Unchecked;
        if (index.column() == ColLock)
            return it.lock ? Qt::Checked : Qt::Unchecked;
    }
    return QVariant();
}

bool EntityTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= list.size())
        return false;
    EntityTableItem& it = list[index.row()];
    const int row = index.row();
    // Check boxes write with CheckStateRole and the Pen editor with EditRole; any other role is
    // refused before a field changes.
    const bool check = role == Qt::CheckStateRole;
    if (!check && role != Qt::EditRole)
        return false;
    switch (index.column()) {
    case ColName:
        if (check)
            return false;
        // Name has no ItemIsEditable flag, so only code reaches this; it gets the shared
        // dataChanged at the end and no signal of its own.
        it.name = value.toString();
        break;
    case ColPen: {
        if (check)
            return false;
        bool ok = false;
        const int pen = value.toInt(&ok);
        if (!ok)
            return false;
        // An unchanged pen reports success without dataChanged or penChanged, so listeners see
        // only real changes.
        if (pen == it.pen)
            return true;
        it.pen = pen;
        emit dataChanged(index, index);
        emit penChanged(row, pen);
        return true;
    }
    case ColVisible:
    case ColLock: {
        // A CheckStateRole value is compared to Qt::Checked (2); an EditRole value is read as a
        // bool, so any nonzero number means on.
        const bool on = check ? value.toInt() == Qt::Checked : value.toBool();
        bool& field = index.column() == ColVisible ? it.visible : it.lock;
        if (on == field)
            return true;
        field = on;
        emit dataChanged(index, index);
        if (index.column() == ColVisible)
            emit visibleChanged(row, on);
        else
            emit lockChanged(row, on);
        return true;
    }
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant EntityTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColName: return tr("Name");
    case ColPen: return tr("Pen");
    case ColVisible: return tr("Visible");
    case ColLock: return tr("Lock");
    default: return QVariant();
    }
}

Qt::ItemFlags EntityTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
                               Qt::ItemIsDropEnabled;
    // The invalid root index still accepts drops, so a drop below the last row or on empty space
    // reaches dropMimeData.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    switch (index.column()) {
    case ColPen: return base | Qt::ItemIsEditable;
    case ColVisible:
    case ColLock: return base | Qt::ItemIsUserCheckable;
    default: return base;
    }
}

Qt::DropActions EntityTableModel::supportedDropActions() const {
    return Qt::MoveAction;
}

Qt::DropActions EntityTableModel::supportedDragActions() const {
    return Qt::MoveAction;
}

QStringList EntityTableModel::mimeTypes() const {
    return {QString::fromLatin1(rowMimeType)};
}

QMimeData* EntityTableModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Only the first index's row is written, so a drag of several cells or rows moves a single
    // row.
    out << indexes.first().row();
    mime->setData(QString::fromLatin1(rowMimeType), bytes);
    return mime;
}

bool EntityTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                       const QModelIndex&) const {
    // Refused while a drop is under way or while the owner applies one, so a new drop can't start
    // before the last has finished.
    return data && action == Qt::MoveAction && data->hasFormat(QString::fromLatin1(rowMimeType)) && !swapping &&
           !moving;
}

bool EntityTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    moving = true;
    QDataStream in(data->data(QString::fromLatin1(rowMimeType)));
    int src = -1;
    in >> src;
    // A drop onto a row lands on that row; one below the rows lands on the last row.
    int dest = parent.isValid() ? parent.row() : row;
    // Example: with 5 rows and no parent, a row of -1 or 5 gives dest 4. With an empty list dest
    // becomes -1 and is refused below.
    if (dest < 0 || dest >= list.size())
        dest = list.size() - 1;
    // A short or unreadable stream, a stale source row and a drop onto the dragged row itself all
    // end here with moving cleared.
    if (in.status() != QDataStream::Ok || src < 0 || src >= list.size() || dest < 0 || src == dest) {
        moving = false;
        return false;
    }
    const bool moved = moveItem(src, dest);
    moving = false;
    if (moved)
        emit swapRowChanged(src, dest);
    // The row is moved here already; the view must not remove the dragged one again.
    return false;
}

bool EntityTableModel::moveItem(int from, int to) {
    if (from == to) {
        moving = false;
        return true;
    }
    if (list.isEmpty() || from < 0 || to < 0 || from >= list.size() || to >= list.size()) {
        moving = false;
        return false;
    }
    // Qt's destination is the row before which the moved row lands in the old order, so a move
    // down needs to + 1. Example: from 1 to 3 passes 4, and list.move(1, 3) leaves the row at 3;
    // from 3 to 1 passes 1.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to >= from ? to + 1 : to);
    list.move(from, to);
    endMoveRows();
    moving = false;
    return true;
}
