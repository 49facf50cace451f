/*
 * Drives the object list panel. A table view carries a pen-combo delegate and a bare check-box
 * delegate, and it is fed a fresh EntityTableModel on every setEntities call. Rows map to
 * entityVector by index, and that vector is the only link from a row back to its entity. Clicks,
 * renames, check toggles, context-menu moves and drag-drops turn into signals that carry entity
 * ids. The panel moves rows in the model and in entityVector at once, so the view matches the
 * requested order until the owner refills it through setEntities.
 */
#include "ui/widgets/pw_objectlist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_entitycontainer.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/widgets/entitytablemodel.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

// A scroll-bar style template. %1 takes the bar's thickness and arrow padding, and %2 takes the
// handle's minimum length, so one string serves both orientations.
const char* const listScrollStyle =
    "QScrollBar{background:#d7e7fc;%1}"
    "QScrollBar::handle{background:#bfdbff;border:1px solid rgb(82,130,164);%2}"
    "QScrollBar::add-page,QScrollBar::sub-page{background:#d7e7fc;}";

} // namespace

// ---- delegates ----

QWidget* PenComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // Only the Pen column gets the combo box; any other column the delegate is set on falls back
    // to the default editor.
    if (index.column() != PW_ObjectList::ColPen)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each item has an icon and no text, so the combo index is the pen number that setEditorData
    // and setModelData pass through the EditRole. For example, index 3 means pen 3.
    for (int n = 0; n < DV_System::penCount(); ++n)
        combo->addItem(DV_System::instance()->penIcon(n), QString());
    return combo;
}

void PenComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The qobject_cast guards against an editor that the base class created, as createEditor does
    // for columns other than Pen.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && index.column() == PW_ObjectList::ColPen)
        combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void PenComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && index.column() == PW_ObjectList::ColPen)
        model->setData(index, combo->currentIndex(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void CheckBoxDelegateNoText::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The cell's own background as the row shows it, without text, check mark or focus frame.
    QStyleOptionViewItem cell(option);
    // initStyleOption fills in the selection and hover state for this index, so the background
    // matches the rest of the row before the text and indicator are removed.
    initStyleOption(&cell, index);
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.state &= ~QStyle::State_HasFocus;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    // The check box is drawn over the whole cell rect, using the application style, with only the
    // On or Off state taken from the CheckStateRole.
    QStyleOptionButton box;
    box.rect = option.rect;
    box.state = index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
}

bool CheckBoxDelegateNoText::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
    const bool checkColumn = index.column() == PW_ObjectList::ColVisible || index.column() == PW_ObjectList::ColLock;
    // Returning true keeps the base class from toggling the state a second time. Presses, double
    // clicks and all events in other columns go to the base handling.
    if (checkColumn && event->type() == QEvent::MouseButtonRelease) {
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- view ----

ObjectList_TableView::ObjectList_TableView(QWidget* parent)
    : QTableView(parent), penDelegate(new PenComboBoxDelegate(this)), checkDelegate(new CheckBoxDelegateNoText(this)) {
    // The same delegate instance serves both check columns; editorEvent tells them apart by
    // column.
    setItemDelegateForColumn(PW_ObjectList::ColPen, penDelegate);
    setItemDelegateForColumn(PW_ObjectList::ColVisible, checkDelegate);
    setItemDelegateForColumn(PW_ObjectList::ColLock, checkDelegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Internal moves let the model handle a drop itself. It reports the move through
    // swapRowChanged, which setEntities connects to onRowDropped.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    // The pen editor opens on a double click: the panel never has keyboard focus.
    setEditTriggers(QAbstractItemView::DoubleClicked);
}

void ObjectList_TableView::setEntityModel(EntityTableModel* m) {
    // setModel gives the view a new selection model and leaves the old one alive. The old one is
    // taken before the switch and deleted later, once any pending signal from it has been
    // delivered.
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m);
    entityTableModel = m;
    if (oldSelection)
        oldSelection->deleteLater();
}

// ---- panel ----

PW_ObjectList::PW_ObjectList(QWidget* parent) : QFrame(parent) {
    if (objectName().isEmpty())
        setObjectName("PW_ObjectList");
    resize(243, 245);
    setMinimumSize(60, 0);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    object_list = new ObjectList_TableView(this);
    object_list->setObjectName("object_list");
    object_list->setMinimumSize(60, 0);
    // Without focus a click does not leave a focus frame on the cell, and editing starts only from
    // the double-click trigger.
    object_list->setFocusPolicy(Qt::NoFocus);
    object_list->setFrameShape(QFrame::StyledPanel);
    object_list->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(object_list);
    // Set once: a style sheet set again on every refill polishes the whole view again.
    object_list->setStyleSheet("QTableView{color: rgb(8, 55, 114);}"
                               "QTableView::item:selected{background-color: rgba(191, 219, 255, 1);color: rgb(8, 55, 114);}");
    // Columns sized by the first rows only: a long list would be measured row by row.
    object_list->horizontalHeader()->setResizeContentsPrecision(100);
    // languageChange only sets the window title here.
    languageChange();

    QScrollBar* h = object_list->horizontalScrollBar();
    h->setObjectName("objectlisthscrollbar");
    // The same template yields a 17-pixel horizontal bar with a handle at least 20 pixels wide,
    // and a matching vertical bar in the call below.
    h->setStyleSheet(QString::fromLatin1(listScrollStyle)
                         .arg("height:17px;padding-left:17px;padding-right:17px;", "min-width:20px;"));
    QScrollBar* v = object_list->verticalScrollBar();
    v->setObjectName("objectlistvscrollbar");
    v->setStyleSheet(QString::fromLatin1(listScrollStyle)
                         .arg("width:17px;padding-top:17px;padding-bottom:17px;", "min-height:20px;"));

    connect(object_list, &QTableView::doubleClicked, this, &PW_ObjectList::onDoubleClicked);
    connect(object_list, &QTableView::clicked, this, &PW_ObjectList::onClicked);
    object_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(object_list, &QWidget::customContextMenuRequested, this, &PW_ObjectList::onContextMenu);
    // An empty model is installed at once, so model(), the selection model and the header section
    // modes all exist before the first real refill.
    setEntities({});
}

PW_ObjectList::~PW_ObjectList() {
    // current holds the newest model. If that model has already been destroyed, the QPointer
    // yields null and the delete does nothing.
    delete current.data();
}

void PW_ObjectList::languageChange() {
    setWindowTitle(tr("Frame"));
}

EntityTableModel* PW_ObjectList::model() const {
    return current.data();
}

void PW_ObjectList::setDocument(DV_EntityContainer* document) {
    // Passing the same container keeps the rows and the entity vector as they are.
    if (document == container)
        return;
    container = document;
    entityVector.clear();
    // No row may stand for an entity of the old drawing.
    setEntities({});
}

DV_Entity* PW_ObjectList::entityAt(int index) const {
    if (index < 0 || index >= int(entityVector.size()))
        return nullptr;
    // Indices are positions in entityVector, which setEntities and moveListEntry keep in row
    // order.
    return entityVector[size_t(index)];
}

int PW_ObjectList::entityIdAt(int row) const {
    DV_Entity* e = entityAt(row);
    // Returns -1 for a row with no entity, either outside the vector or holding a null entry.
    // Listeners receive that -1 as the id.
    return e ? int(e->getEntityId()) : -1;
}

void PW_ObjectList::setEntities(const std::vector<DV_Entity*>& list) {
    // A null entry still gets a row, built from a default EntityTableItem, so row and vector
    // indices stay aligned.
    entityVector = list;
    QList<EntityTableItem> items;
    items.reserve(int(list.size()));
    for (DV_Entity* e : list) {
        EntityTableItem it;
        if (e) {
            it.name = e->getName();
            it.pen = static_cast<std::int8_t>(e->penIndex());
            it.visible = e->isVisible();
            it.lock = e->isLocked();
        }
        items << it;
    }
    auto* m = new EntityTableModel(items);
    // The pen signal passes only the new pen number; the row is not forwarded.
    connect(m, &EntityTableModel::penChanged, this, [this](int, int pen) { emit itemPennumChanged(pen); });
    connect(m, &EntityTableModel::visibleChanged, this,
            [this](int row, bool on) { emit itemVisibleChanged(entityIdAt(row), on); });
    connect(m, &EntityTableModel::lockChanged, this, [this](int row, bool on) { emit itemLockChanged(entityIdAt(row), on); });
    // Row drops from the model go to onRowDropped with the source and destination rows.
    connect(m, &EntityTableModel::swapRowChanged, this, &PW_ObjectList::onRowDropped);
    // A refill can run inside the old model's own drop handling: it goes when control returns.
    EntityTableModel* old = current.data();
    // The view switches to the new model before the old one is scheduled for deletion, so the view
    // never shows a deleted model.
    object_list->setEntityModel(m);
    current = m;
    if (old)
        old->deleteLater();
    QHeaderView* header = object_list->horizontalHeader();
    // The resize modes are applied after the new model is installed, so the header has its
    // sections. The name column takes the spare width, and the three other columns fit their
    // contents.
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    for (int c = ColPen; c <= ColLock; ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    object_list->verticalHeader()->hide();
}

void PW_ObjectList::selectRow(int row, bool select) {
    EntityTableModel* m = model();
    if (!m || row < 0 || row >= m->rowCount())
        return;
    // The range covers the row from the first column to the last, so the whole row is selected or
    // deselected in one call.
    const QItemSelection range(m->index(row, ColName), m->index(row, ColLock));
    object_list->selectionModel()->select(range, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                     QItemSelectionModel::Rows);
}

// Example with 6 rows, selected {0,1,2,4,5} and unselected {3}: most is true, every row starts on
// and row 3 is turned off, which gives the runs 0–2 and 4–5. With selected {2} and unselected
// {0,1,3,4,5}, only row 2 is on. A row named in neither list takes the default of the larger set,
// and row numbers at or past the row count are skipped.
void PW_ObjectList::syncSelection(const std::vector<unsigned>& selected, const std::vector<unsigned>& unselected,
                                  bool notify) {
    EntityTableModel* m = model();
    QItemSelectionModel* sel = object_list->selectionModel();
    if (m && sel) {
        const int n = m->rowCount();
        // With most rows selected every row not named unselected is; otherwise only the named.
        const bool most = selected.size() >= unselected.size();
        std::vector<char> on(std::size_t(n), most ? 1 : 0);
        for (unsigned r : most ? unselected : selected)
            if (int(r) < n)
                on[r] = most ? 0 : 1;
        // One selection change of runs of rows: row by row is quadratic in the view.
        QItemSelection runs;
        for (int r = 0; r < n;) {
            if (!on[std::size_t(r)]) {
                ++r;
                continue;
            }
            int end = r;
            while (end + 1 < n && on[std::size_t(end + 1)])
                ++end;
            runs.append(QItemSelectionRange(m->index(r, ColName), m->index(end, ColLock)));
            r = end + 1;
        }
        // ClearAndSelect replaces the whole current selection. An empty run list therefore clears
        // it.
        sel->select(runs, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (notify)
        PW_PropertyPanelHost::instance()->notifyDocUpdate();
}

// selectedRows counts only rows whose every column is selected, which is the case with row
// selection. The rows are returned in ascending order.
std::vector<int> PW_ObjectList::selectedRows() const {
    std::vector<int> rows;
    if (!object_list->selectionModel())
        return rows;
    for (const QModelIndex& i : object_list->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PW_ObjectList::onClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    QItemSelectionModel* sel = object_list->selectionModel();
    // A click on an already selected row leaves the selection as it is, so a multi-row selection
    // survives a click on one of its rows.
    const bool selected = sel->isRowSelected(index.row(), QModelIndex());
    if (!selected) {
        // A plain click makes the row the selection; a Ctrl+click adds it. After any click
        // the clicked row is selected.
        if (!(QApplication::keyboardModifiers() & Qt::ControlModifier))
            object_list->clearSelection();
        selectRow(index.row(), true);
    }
    // selectedIndexes gives one index per cell; the set reduces these to distinct rows in
    // ascending order, so entities are reported in list order.
    std::set<int> rows;
    for (const QModelIndex& i : sel->selectedIndexes())
        rows.insert(i.row());
    QList<DV_Entity*> list;
    // Rows without an entity are left out, so the list can be shorter than the selection.
    for (int r : rows)
        if (DV_Entity* e = entityAt(r))
            list << e;
    emit entitySelected(list);
}

void PW_ObjectList::onDoubleClicked(const QModelIndex& index) {
    // Only the Name column opens the rename dialog; double clicks on Pen go to the view's edit
    // trigger instead.
    if (!index.isValid() || index.column() != ColName)
        return;
    const QString name = index.data(Qt::EditRole).toString();
    PW_SetValueDialog dlg(object_list);
    dlg.setWindowTitle(tr("EntityName"));
    dlg.setValue(name);
    if (NQ_DialogRunner::run(&dlg) != QDialog::Accepted)
        return;
    const QString text = dlg.value();
    // A cancelled dialog or an empty name changes nothing.
    if (text.isEmpty())
        return;
    const int row = index.row();
    // The cell is updated at once. The signal asks the owner to rename the entity, and the owner's
    // refill later shows whatever the drawing holds.
    model()->setData(model()->index(row, ColName), text, Qt::EditRole);
    emit itemNameChanged(entityIdAt(row), text);
}

void PW_ObjectList::onContextMenu(const QPoint& pos) {
    const QModelIndex at = object_list->indexAt(pos);
    if (!at.isValid())
        return;
    const int row = at.row();
    QMenu menu(this);
    QAction* top = menu.addAction(QIcon(":/focus/arrow_top.svg"), tr("move top"));
    QAction* up = menu.addAction(QIcon(":/focus/arrow_up.svg"), tr("move up"));
    QAction* down = menu.addAction(QIcon(":/focus/arrow_down.svg"), tr("move down"));
    QAction* bottom = menu.addAction(QIcon(":/focus/arrow_bot.svg"), tr("move bot"));
    // exec returns null when the menu is dismissed, so no branch matches and nothing moves.
    QAction* chosen = menu.exec(object_list->viewport()->mapToGlobal(pos));
    if (chosen == top)
        moveRow(row, MoveTop);
    else if (chosen == up)
        moveRow(row, MoveUp);
    else if (chosen == down)
        moveRow(row, MoveDown);
    else if (chosen == bottom)
        moveRow(row, MoveBottom);
}

// Example with 5 rows: MoveDown from row 1 gives target 2 and places the entity before the one at
// row 3. MoveUp from row 3 gives target 2 and places it before the one at row 2. MoveBottom gives
// target 4 with before entityAt(5), which is null and means the end. MoveUp from row 0 gives
// target -1 and returns false. MoveTop from row 0 emits nothing but still reselects row 0.
bool PW_ObjectList::moveRow(int row, Move move) {
    const int n = entityCount();
    if (row < 0 || row >= n)
        return false;
    int target = row;
    switch (move) {
    case MoveTop: target = 0; break;
    case MoveBottom: target = n - 1; break;
    case MoveUp: target = row - 1; break;
    case MoveDown: target = row + 1; break;
    }
    if (target < 0 || target >= n)
        return false;
    if (target != row) {
        // The drawing changes through the canvas manager (with undo); it refills the list.
        DV_Entity* moved = entityAt(row);
        DV_Entity* before = target < row ? entityAt(target) : entityAt(target + 1);
        if (EntityTableModel* m = model())
            m->moveItem(row, target);
        moveListEntry(moved, before);
        emit itemOrderChanged(int(moved->getEntityId()), before ? int(before->getEntityId()) : -1);
        emit refreshEntityList(false);
    }
    // After any valid move the target row is the only selected row, even when nothing moved.
    object_list->clearSelection();
    selectRow(target, true);
    return target != row;
}

// Example: with [A,B,C], moving A before C erases A to give [B,C] and then inserts before C, which
// gives [B,A,C]. With a null before, the entity goes to the end. before is searched again after
// the erase because the erase invalidates the earlier iterators. If before is not in the vector,
// nothing changes and false is returned.
bool PW_ObjectList::moveListEntry(DV_Entity* entity, DV_Entity* before) {
    auto from = std::find(entityVector.begin(), entityVector.end(), entity);
    if (!entity || from == entityVector.end())
        return false;
    if (before) {
        if (std::find(entityVector.begin(), entityVector.end(), before) == entityVector.end())
            return false;
        // Moving an entity in front of itself counts as done but leaves the vector unchanged.
        if (before == entity)
            return true;
        entityVector.erase(from);
        entityVector.insert(std::find(entityVector.begin(), entityVector.end(), before), entity);
    } else {
        entityVector.erase(from);
        entityVector.push_back(entity);
    }
    return true;
}

void PW_ObjectList::moveSelected(Move move) {
    // The toolbar-style moves act only when exactly one row is selected; zero rows or several rows
    // do nothing.
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    qDebug() << "当前选中的行是: " << rows.front();
    moveRow(rows.front(), move);
}

void PW_ObjectList::slotTableviewPopUpMenu(QPoint pos) {
    // This only selects the row under pos; it does not open a menu.
    const QModelIndex at = object_list->indexAt(pos);
    if (at.isValid())
        object_list->selectRow(at.row());
}

void PW_ObjectList::slotTableviewTopItem() {
    moveSelected(MoveTop);
}

void PW_ObjectList::slotTableviewUpItem() {
    moveSelected(MoveUp);
}

void PW_ObjectList::slotTableviewDownItem() {
    moveSelected(MoveDown);
}

void PW_ObjectList::slotTableviewBottomItem() {
    moveSelected(MoveBottom);
}

void PW_ObjectList::onRowDropped(int src, int dest) {
    const int n = entityCount();
    // Both rows must lie inside the entity vector, and a drop onto its own row is ignored.
    if (src == dest || src < 0 || dest < 0 || src >= n || dest >= n)
        return;
    EntityTableModel* m = model();
    // While the model reports swapping or moving, a drop report is ignored. swapping is set below
    // around this function's own signals, so a drop reported during the resulting refill is not
    // handled a second time.
    if (m && (m->swapping || m->moving))
        return;
    DV_Entity* moved = entityAt(src);
    // Moving down puts it behind the target row, i.e. in front of the row after it.
    DV_Entity* before = dest < src ? entityAt(dest) : entityAt(dest + 1);
    // After the range check, moved is null only for a null entry in the vector.
    if (!moved)
        return;
    if (m)
        m->swapping = true;
    moveListEntry(moved, before);
    emit itemOrderChanged(int(moved->getEntityId()), before ? int(before->getEntityId()) : -1);
    // The rows show the drawing's order again even when the move was refused there.
    emit refreshEntityList(false);
    // The refill may have replaced the model; the old one goes later, its flag with it.
    if (m)
        m->swapping = false;
}
