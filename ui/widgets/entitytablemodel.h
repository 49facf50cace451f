#pragma once
// Rows of entities for the object list and the process modules: name, pen, visible, lock.
// Rows move by drag and drop within the same view only; the owner applies a moved row to the
// drawing when swapRowChanged arrives.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

struct EntityTableItem {
    QString name;
    int pen = 0;
    bool visible = true;
    bool lock = false;
};

class EntityTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName = 0, ColPen = 1, ColVisible = 2, ColLock = 3, ColumnCount = 4 };
    static const char* const rowMimeType; // "application/vnd.rowdata"

    explicit EntityTableModel(const QList<EntityTableItem>& items = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Moves one row; false for an empty list or a row outside it.
    bool moveItem(int from, int to);
    const QList<EntityTableItem>& items() const { return list; }

    // Set by the owner while it applies a dropped row to its drawing; drops are refused then.
    bool swapping = false;
    // Set while a drop is handled; cleared on every way out of it.
    bool moving = false;

signals:
    void penChanged(int row, int penIndex);
    void visibleChanged(int row, bool visible);
    void lockChanged(int row, bool lock);
    void swapRowChanged(int src, int dest);

private:
    QList<EntityTableItem> list;
};
