#pragma once
// The object list: one row per top-level entity of the shown drawing (name, visible, locked,
// pen). It never edits the drawing; the canvas manager carries out what its signals report.

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class DV_Entity;
class DV_EntityContainer;
class QTableWidget;
class QTableWidgetItem;

class PW_ObjectList : public QWidget {
    Q_OBJECT
public:
    enum Column { ColName = 0, ColVisible = 1, ColLocked = 2, ColPen = 3 };

    explicit PW_ObjectList(QWidget* parent = nullptr);

    // The container the rows belong to; a different one drops the rows and the entity vector.
    void setDocument(DV_EntityContainer* container);
    DV_EntityContainer* document() const { return container; }

    // Fills the list with the first count entities of the vector.
    void setEntities(int count, const std::vector<DV_Entity*>& list);
    const std::vector<DV_Entity*>& entities() const { return entityVector; }
    int entityCount() const { return int(entityVector.size()); }
    // Null for an index outside the list.
    DV_Entity* entityAt(int index) const;

    // Selects exactly the rows of selected; notify false keeps entitySelected quiet.
    void setSelection(const std::vector<int>& selected, const std::vector<int>& unselected,
                      bool notify = false);
    std::vector<int> selectedRows() const;
    // Rows are rebuilt from the entity vector by setEntities; nothing else to reload.
    void reload() {}

    QTableWidget* table() const { return view; }

    // A row dragged from src and dropped on dest: the entity moves to dest (whatever row that
    // is) through itemOrderChanged; the drawing's order comes back with the refill.
    void onRowDropped(int src, int dest);

signals:
    void entitySelected(QList<DV_Entity*> entities);
    void itemVisibleChanged(int entityId, bool visible);
    void itemLockChanged(int entityId, bool locked);
    void itemNameChanged(int entityId, QString name);
    void itemPennumChanged(int pen);
    void refreshEntityList(bool showInterface);
    // Move the entity in front of the one with beforeId, or to the end for -1.
    void itemOrderChanged(int entityId, int beforeId);

private:
    void onItemChanged(QTableWidgetItem* item);
    void onSelectionChanged();

    QTableWidget* view;
    DV_EntityContainer* container = nullptr;
    std::vector<DV_Entity*> entityVector;
    bool filling = false;
};
