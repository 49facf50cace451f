#pragma once
// The object list: one row per top-level entity of the shown drawing (name, pen, visible,
// lock) over an EntityTableModel, in the drawing's child order, which is the marking order. It
// never edits the drawing; the canvas manager carries out what its signals report, order
// changes included, each with undo, and refills the list.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

class DV_Entity;
class DV_EntityContainer;
class EntityTableModel;
class QAction;

// The Pen column: a combo box of the pen icons, the item index being the pen number.
class PenComboBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The Visible and Lock columns: a bare check box that any release inside the cell toggles.
class CheckBoxDelegateNoText : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

class ObjectList_TableView : public QTableView {
    Q_OBJECT
public:
    explicit ObjectList_TableView(QWidget* parent = nullptr);
    EntityTableModel* entityModel() const { return entityTableModel; }
    void setEntityModel(EntityTableModel* m);

private:
    EntityTableModel* entityTableModel = nullptr;
    PenComboBoxDelegate* penDelegate;
    CheckBoxDelegateNoText* checkDelegate;
};

class PW_ObjectList : public QFrame {
    Q_OBJECT
public:
    enum Column { ColName = 0, ColPen = 1, ColVisible = 2, ColLock = 3 };
    // The context menu's moves.
    enum Move { MoveTop, MoveUp, MoveDown, MoveBottom };

    explicit PW_ObjectList(QWidget* parent = nullptr);
    ~PW_ObjectList() override;

    // The container the rows belong to; a different one drops the entity vector.
    void setDocument(DV_EntityContainer* document);
    DV_EntityContainer* document() const { return container; }

    // One row per entity, in this order; a new model replaces the last one.
    void setEntities(const std::vector<DV_Entity*>& list);
    const std::vector<DV_Entity*>& entities() const { return entityVector; }
    int entityCount() const { return int(entityVector.size()); }
    // Null for an index outside the list.
    DV_Entity* entityAt(int index) const;

    // The view's selection from the drawing's: touches the smaller set; no signal unless notify.
    void syncSelection(const std::vector<unsigned>& selected, const std::vector<unsigned>& unselected,
                       bool notify = false);
    std::vector<int> selectedRows() const;

    ObjectList_TableView* table() const { return object_list; }
    EntityTableModel* model() const;

    // A row dragged from src and dropped on dest (the model has moved its row already): the
    // entity moves to dest, whatever row that is, through itemOrderChanged.
    void onRowDropped(int src, int dest);
    // A context-menu move of row r; false when it changes nothing.
    bool moveRow(int row, Move move);
    // The same rule as the container's moveEntity, on the entity vector.
    bool moveListEntry(DV_Entity* entity, DV_Entity* before);

signals:
    void entitySelected(QList<DV_Entity*> entities);
    void itemVisibleChanged(int entityid, bool visible);
    void itemLockChanged(int entityid, bool lock);
    void itemNameChanged(int entityid, QString name);
    void itemPennumChanged(int pen);
    void refreshEntityList(bool showInterface);
    // Move the entity in front of the one with beforeId, or to the end for -1.
    void itemOrderChanged(int entityid, int beforeId);

public slots:
    void languageChange();
    void slotTableviewPopUpMenu(QPoint pos);
    void slotTableviewTopItem();
    void slotTableviewUpItem();
    void slotTableviewDownItem();
    void slotTableviewBottomItem();

private:
    void onClicked(const QModelIndex& index);
    void onDoubleClicked(const QModelIndex& index);
    void onContextMenu(const QPoint& pos);
    void selectRow(int row, bool select);
    int entityIdAt(int row) const;
    void moveSelected(Move move);

    ObjectList_TableView* object_list;
    DV_EntityContainer* container = nullptr;
    std::vector<DV_Entity*> entityVector;
    QPointer<EntityTableModel> current;
};
