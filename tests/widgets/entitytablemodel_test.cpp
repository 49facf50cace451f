// The entity rows model: columns and flags, change signals only for real changes, row moves,
// and drops that always leave the busy flag clear; the object list turns a dropped row into a
// move in front of the right entity.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QMimeData>
#include <QVariant>
#include <memory>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "ui/widgets/entitytablemodel.h"
#include "ui/widgets/pw_objectlist.h"

namespace {

// Every emission of sig, its arguments as variants.
template <typename Obj, typename... Args>
std::shared_ptr<QList<QVariantList>> recordRowSignal(Obj* o, void (Obj::*sig)(Args...)) {
    // The log is shared so it outlives this call: the lambda keeps one reference and the caller
    // the other. Each emission appends one list holding every argument, wrapped by
    // QVariant::fromValue in order.
    auto log = std::make_shared<QList<QVariantList>>();
    QObject::connect(o, sig, [log](Args... a) { log->append(QVariantList{QVariant::fromValue(a)...}); });
    return log;
}

// Builds rows e0 to e4 where row i has pen i, visible true and lock false. The move and drop cases
// below read their expected orders from these names.
QList<EntityTableItem> fiveItems() {
    QList<EntityTableItem> items;
    for (int i = 0; i < 5; ++i)
        items.append({QString("e%1").arg(i), i, true, false});
    return items;
}

// Reads the Name column from top to bottom, which gives the current row order as a list of names.
QStringList modelNames(const EntityTableModel& m) {
    QStringList names;
    for (int r = 0; r < m.rowCount(); ++r)
        names << m.index(r, EntityTableModel::ColName).data().toString();
    return names;
}

// Packs a source row the way the model's drops expect it: the int written by QDataStream under the
// model's row MIME type. The caller owns the returned object.
QMimeData* rowMime(int row) {
    auto* mime = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << row;
    mime->setData("application/vnd.rowdata", bytes);
    return mime;
}

// Only the horizontal display role of columns 0 to 3 has header text; the vertical orientation,
// other roles and column 4 give an invalid variant. Pen is editable while Name is not, Visible is
// checkable, and Lock can be dragged.
TEST(EntityRowsModel, HeadersOnlyForHorizontalDisplay) {
    EntityTableModel m(fiveItems());
    const QStringList expected = {"Name", "Pen", "Visible", "Lock"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(m.headerData(c, Qt::Horizontal).toString(), expected[c]);
    EXPECT_FALSE(m.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(m.headerData(4, Qt::Horizontal).isValid());
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 2)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(m.flags(m.index(0, 3)) & Qt::ItemIsDragEnabled);
}

// Row 2 already has pen 2, so setting 2 returns true but emits nothing. Setting 7 emits once, with
// 2 first and the new pen 7 second. Unchecking Visible on row 1 twice emits only once. The lock
// signal carries the row first, here 4.
TEST(EntityRowsModel, ChangesAreSignalledOnlyWhenTheyChangeSomething) {
    EntityTableModel m(fiveItems());
    auto pen = recordRowSignal(&m, &EntityTableModel::penChanged);
    auto vis = recordRowSignal(&m, &EntityTableModel::visibleChanged);
    auto lock = recordRowSignal(&m, &EntityTableModel::lockChanged);
    EXPECT_TRUE(m.setData(m.index(2, 1), 2));
    EXPECT_EQ(pen->count(), 0);
    EXPECT_TRUE(m.setData(m.index(2, 1), 7));
    ASSERT_EQ(pen->count(), 1);
    EXPECT_EQ((*pen)[0][0].toInt(), 2);
    EXPECT_EQ((*pen)[0][1].toInt(), 7);
    EXPECT_TRUE(m.setData(m.index(1, 2), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(m.setData(m.index(1, 2), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_EQ(vis->count(), 1);
    EXPECT_FALSE((*vis)[0][1].toBool());
    EXPECT_EQ(m.index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(m.setData(m.index(4, 3), Qt::Checked, Qt::CheckStateRole));
    ASSERT_EQ(lock->count(), 1);
    EXPECT_EQ((*lock)[0][0].toInt(), 4);
}

// moveItem follows QList::move: the item at from ends up at index to. For example, "down" 1 to 3
// takes e1 out, leaving e0 e2 e3 e4, then inserts it at index 3, giving e0 e2 e3 e1 e4.
// Out-of-range indices return false and leave the order as it was.
TEST(EntityRowsModel, MoveItemKeepsEveryRow) {
    const struct {
        const char* name;
        int from, to;
        bool ok;
        QStringList names;
    } cases[] = {
        {"down", 1, 3, true, {"e0", "e2", "e3", "e1", "e4"}},
        {"up to the top", 4, 0, true, {"e4", "e0", "e1", "e2", "e3"}},
        {"same row", 2, 2, true, {"e0", "e1", "e2", "e3", "e4"}},
        {"negative", -1, 2, false, {"e0", "e1", "e2", "e3", "e4"}},
        {"past the end", 0, 5, false, {"e0", "e1", "e2", "e3", "e4"}},
    };
    for (const auto& c : cases) {
        EntityTableModel m(fiveItems());
        // Starting busy shows that moveItem clears the flag on every outcome, including refused
        // moves.
        m.moving = true;
        EXPECT_EQ(m.moveItem(c.from, c.to), c.ok) << c.name;
        EXPECT_EQ(modelNames(m), c.names) << c.name;
        EXPECT_FALSE(m.moving) << c.name;
    }
    // An empty model has no row 0, so it refuses the move.
    EntityTableModel empty;
    EXPECT_FALSE(empty.moveItem(0, 1));
}

// With row and column both -1, the drop target is the parent index. A drop onto row 3 from row 1
// gives the same order as moveItem(1, 3). A drop onto the row itself emits no swapRowChanged.
TEST(EntityRowsModel, DropMovesTheRowAndNeverLeavesTheModelBusy) {
    const struct {
        const char* name;
        int src;
        int parentRow; // -1: below the rows
        QStringList names;
        int emitted;
    } cases[] = {
        {"onto a middle row", 1, 3, {"e0", "e2", "e3", "e1", "e4"}, 1},
        {"onto the first row", 3, 0, {"e3", "e0", "e1", "e2", "e4"}, 1},
        {"below the rows", 0, -1, {"e1", "e2", "e3", "e4", "e0"}, 1},
        {"onto itself", 2, 2, {"e0", "e1", "e2", "e3", "e4"}, 0},
    };
    for (const auto& c : cases) {
        EntityTableModel m(fiveItems());
        auto dropped = recordRowSignal(&m, &EntityTableModel::swapRowChanged);
        std::unique_ptr<QMimeData> mime(rowMime(c.src));
        // An invalid parent stands for a drop below the last row, so e0 moves to the end.
        const QModelIndex parent = c.parentRow >= 0 ? m.index(c.parentRow, 0) : QModelIndex();
        m.dropMimeData(mime.get(), Qt::MoveAction, -1, -1, parent);
        EXPECT_EQ(modelNames(m), c.names) << c.name;
        EXPECT_EQ(dropped->count(), c.emitted) << c.name;
        EXPECT_FALSE(m.moving) << c.name;
        // The next drop is taken, whatever the last one did.
        std::unique_ptr<QMimeData> again(rowMime(0));
        // Every case, including the drop onto itself, must leave the model ready to accept another
        // drop.
        EXPECT_TRUE(m.canDropMimeData(again.get(), Qt::MoveAction, -1, -1, m.index(1, 0))) << c.name;
    }
    // While swapping is set, a valid row payload is refused. Once swapping is clear, a payload
    // carrying only text is still refused, because it lacks the row MIME type.
    EntityTableModel m(fiveItems());
    m.swapping = true;
    std::unique_ptr<QMimeData> mime(rowMime(0));
    EXPECT_FALSE(m.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, m.index(1, 0)));
    QMimeData other;
    other.setText("0");
    m.swapping = false;
    EXPECT_FALSE(m.canDropMimeData(&other, Qt::MoveAction, -1, -1, m.index(1, 0)));
}

// The five lines get ids 100 to 104 in drawing order. Each drop should emit itemOrderChanged once,
// with the moved id and the id it now sits in front of, or -1 when it ends last.
TEST(ObjectListDrop, DroppedRowGoesInFrontOfTheRightEntity) {
    DV_Graphic doc;
    std::vector<DV_Entity*> lines;
    for (int i = 0; i < 5; ++i) {
        auto* e = new DV_Line(&doc, DV_Vector(0, i), DV_Vector(1, i));
        e->assignEntityId(100 + i);
        doc.addEntity(e);
        lines.push_back(e);
    }
    PW_ObjectList list;
    list.setDocument(&doc);
    const struct {
        const char* name;
        int src, dest;
        int moved, before; // -2: no signal
    } cases[] = {
        {"down onto a middle row", 1, 3, 101, 104},
        {"up onto the first row", 3, 0, 103, 100},
        {"down onto the last row", 0, 4, 100, -1},
        {"up onto a middle row", 4, 2, 104, 102},
        {"onto itself", 2, 2, -2, -2},
        {"from outside", 7, 1, -2, -2},
        {"to a negative row", 1, -1, -2, -2},
    };
    for (const auto& c : cases) {
        // Each drop starts from the drawing's order, as after the refill it asks for.
        list.setEntities(lines);
        // A fresh recorder on each pass makes the count refer to this drop only. Recorders from
        // earlier passes stay connected but are never read.
        auto order = recordRowSignal(&list, &PW_ObjectList::itemOrderChanged);
        // Source 7 is outside the five rows and destination -1 is negative; the cases expect
        // neither to emit. A drop onto the same row emits nothing either.
        list.onRowDropped(c.src, c.dest);
        if (c.moved == -2) {
            EXPECT_EQ(order->count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(order->count(), 1) << c.name;
        EXPECT_EQ((*order)[0][0].toInt(), c.moved) << c.name;
        EXPECT_EQ((*order)[0][1].toInt(), c.before) << c.name;
        // Independent route: apply the move to a copy of the ids and compare with the row rule.
        QList<int> ids = {100, 101, 102, 103, 104};
        ids.move(c.src, c.dest);
        const int at = ids.indexOf(c.moved);
        // Worked case "up onto a middle row": ids.move(4, 2) gives 100 101 104 102 103, so 104
        // sits before 102. In "down onto the last row", 100 ends last, so the expected value is
        // -1.
        EXPECT_EQ(at == ids.size() - 1 ? -1 : ids[at + 1], c.before) << c.name;
    }
}

} // namespace
