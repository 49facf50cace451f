// The object list over its entity rows model: filling, selection both ways, the check-box and
// pen delegates, renaming, and the context menu's moves, which go to the drawing by signal.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/widgets/entitytablemodel.h"
#include "ui/widgets/pw_objectlist.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

// Each emission appends one list holding every signal argument wrapped as a QVariant, in order.
// The lambda holds its own copy of the shared pointer, so the log stays alive while the connection
// does, even if the caller drops its copy.
template <typename Obj, typename... Args>
std::shared_ptr<QList<QVariantList>> recordListSignal(Obj* o, void (Obj::*sig)(Args...)) {
    auto log = std::make_shared<QList<QVariantList>>();
    QObject::connect(o, sig, [log](Args... a) { log->append(QVariantList{QVariant::fromValue(a)...}); });
    return log;
}

class ObjectListPanel : public ::testing::Test {
protected:
    // Each test gets a fresh temporary directory, and the system is initialised on it. Five lines
    // are added in order with ids 100 to 104, names e0 to e4 and pen indexes 0 to 4. Row i of the
    // list therefore shows the entity with id 100 + i, and the tests below rely on that pairing.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The settings file sits in the same directory that init receives, with log/console
        // already set to 0.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        for (int i = 0; i < 5; ++i) {
            auto* e = new DV_Line(&doc, DV_Vector(0, i), DV_Vector(1, i));
            e->assignEntityId(100 + i);
            e->setName(QString("e%1").arg(i));
            e->setPenIndex(i);
            doc.addEntity(e);
            lines.push_back(e);
        }
        list.setDocument(&doc);
        // Rows are built from the vector in its order, so lines[i] is the entity behind row i.
        list.setEntities(lines);
    }
    // Clears any dialog runner a test installed, so a later test never reaches a lambda whose
    // captured locals are gone.
    void TearDown() override { NQ_DialogRunner::setRunner(nullptr); }
    QAbstractItemModel* model() const { return list.table()->model(); }
    QModelIndex cell(int row, int col) const { return model()->index(row, col); }
    std::vector<int> selected() const { return list.selectedRows(); }
    // The editor event of a delegate column, as a mouse release in the cell.
    void releaseIn(int row, int col) {
        QAbstractItemDelegate* d = list.table()->itemDelegateForColumn(col);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QStyleOptionViewItem opt;
        // The event goes straight to the delegate and bypasses the view, so no press precedes the
        // release and the view's selection is not touched by it.
        d->editorEvent(&release, model(), opt, cell(row, col));
    }

    // Members are destroyed in reverse order: list first, then lines, doc and finally dir. The
    // list therefore never outlives the drawing it shows.
    QTemporaryDir dir;
    DV_Graphic doc;
    std::vector<DV_Entity*> lines;
    PW_ObjectList list;
};

TEST_F(ObjectListPanel, RowsShowTheEntitiesInOrder) {
    ASSERT_NE(list.model(), nullptr);
    EXPECT_EQ(model()->rowCount(), 5);
    EXPECT_EQ(model()->columnCount(), 4);
    const QStringList headers = {"Name", "Pen", "Visible", "Lock"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_EQ(cell(3, PW_ObjectList::ColName).data().toString(), "e3");
    EXPECT_EQ(cell(3, PW_ObjectList::ColPen).data().toInt(), 3);
    // The Visible column reports through CheckStateRole rather than the display role, and a
    // freshly added line reads as checked.
    EXPECT_EQ(cell(3, PW_ObjectList::ColVisible).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Only the first section stretches; the other columns keep the resize mode the widget gives
    // them.
    EXPECT_EQ(list.table()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_TRUE(list.table()->verticalHeader()->isHidden());
    // A refill replaces the model; the old one goes once control returns to the event loop.
    QPointer<EntityTableModel> old = list.model();
    list.setEntities({lines[0]});
    EXPECT_NE(list.model(), old.data());
    // The QPointer tracks the old model's destruction. Sending only DeferredDelete events runs its
    // pending deleteLater without a full event loop, after which the pointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(model()->rowCount(), 1);
}

TEST_F(ObjectListPanel, SelectionFromTheDrawingTouchesOnlyTheView) {
    int picked = 0;
    QObject::connect(&list, &PW_ObjectList::entitySelected, [&] { ++picked; });
    // Each case lists the rows to select (on) and the rows to clear (off), plus the rows expected
    // afterwards. These always equal the on list, whether few or most rows are chosen.
    const struct {
        const char* name;
        std::vector<unsigned> on, off;
        std::vector<int> rows;
    } cases[] = {
        {"most rows selected", {0, 1, 3, 4}, {2}, {0, 1, 3, 4}},
        {"few rows selected", {2}, {0, 1, 3, 4}, {2}},
        {"none", {}, {0, 1, 2, 3, 4}, {}},
        {"all", {0, 1, 2, 3, 4}, {}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        list.syncSelection(c.on, c.off);
        EXPECT_EQ(selected(), c.rows) << c.name;
    }
    // None of the syncs above passed the notify flag, so entitySelected was never emitted.
    EXPECT_EQ(picked, 0);
    // Only a notifying sync asks the drawing to follow.
    struct Host : PW_PropertyPanelHost {
        int updates = 0;
        void notifyDocUpdate() override { ++updates; }
    } host;
    PW_PropertyPanelHost::install(&host);
    // The two syncs are identical except for the third argument. Only the one passing true reaches
    // notifyDocUpdate, so the count ends at 1. The host is removed before it goes out of scope.
    list.syncSelection({1}, {0, 2, 3, 4});
    list.syncSelection({1}, {0, 2, 3, 4}, true);
    PW_PropertyPanelHost::install(nullptr);
    EXPECT_EQ(host.updates, 1);
    // Syncing changes only the view's selection, never the entities' own selected flag.
    for (DV_Entity* e : lines)
        EXPECT_FALSE(e->isSelected());
}

TEST_F(ObjectListPanel, ClickSelectsTheRowAndReportsTheSelection) {
    QList<QList<DV_Entity*>> picked;
    QObject::connect(&list, &PW_ObjectList::entitySelected, [&](QList<DV_Entity*> l) { picked << l; });
    list.syncSelection({0, 1}, {2, 3, 4});
    // With rows 0 and 1 selected, clicking the unselected row 3 replaces the selection with that
    // row alone. It emits once, carrying lines[3].
    emit list.table()->clicked(cell(3, 0));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0], QList<DV_Entity*>({lines[3]}));
    EXPECT_EQ(selected(), std::vector<int>({3}));
    // Clicking a selected row keeps the selection as it is.
    list.syncSelection({1, 3}, {0, 2, 4});
    // Rows 1 and 3 are selected and row 1 is clicked, in a non-name column. The selection stays as
    // both rows, and the one emission carries both entities.
    emit list.table()->clicked(cell(1, 2));
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[1].size(), 2);
    EXPECT_TRUE(picked[1].contains(lines[1]) && picked[1].contains(lines[3]));
}

TEST_F(ObjectListPanel, CheckBoxCellsToggleOnReleaseAndReportByEntityId) {
    auto visible = recordListSignal(&list, &PW_ObjectList::itemVisibleChanged);
    auto locked = recordListSignal(&list, &PW_ObjectList::itemLockChanged);
    // Row 2 starts visible, so one release sends id 102 with false. The signal carries the entity
    // id, not the row.
    releaseIn(2, PW_ObjectList::ColVisible);
    releaseIn(4, PW_ObjectList::ColLock);
    // Row 4 starts unlocked: the first release sends (104, true) and the second toggles back and
    // sends (104, false).
    releaseIn(4, PW_ObjectList::ColLock);
    ASSERT_EQ(visible->count(), 1);
    EXPECT_EQ((*visible)[0], (QVariantList{102, false}));
    ASSERT_EQ(locked->count(), 2);
    EXPECT_EQ((*locked)[0], (QVariantList{104, true}));
    EXPECT_EQ((*locked)[1], (QVariantList{104, false}));
    // The emitted signal is the only effect. The entity keeps its visibility until something
    // outside the list acts on it.
    EXPECT_TRUE(lines[2]->isVisible()) << "the list never edits the drawing itself";
}

TEST_F(ObjectListPanel, PenEditorSendsOnlyAChangedPen) {
    auto pens = recordListSignal(&list, &PW_ObjectList::itemPennumChanged);
    QAbstractItemDelegate* d = list.table()->itemDelegateForColumn(PW_ObjectList::ColPen);
    std::unique_ptr<QWidget> editor(d->createEditor(list.table()->viewport(), QStyleOptionViewItem(),
                                                    cell(1, PW_ObjectList::ColPen)));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    // The editor offers one entry per system pen, so an index maps directly to a pen number.
    EXPECT_EQ(combo->count(), DV_System::penCount());
    d->setEditorData(combo, cell(1, PW_ObjectList::ColPen));
    EXPECT_EQ(combo->currentIndex(), 1);
    // Writing back the pen the cell already shows emits nothing.
    d->setModelData(combo, model(), cell(1, PW_ObjectList::ColPen));
    EXPECT_EQ(pens->count(), 0);
    // setCurrentIndex(42) only takes effect if the combo has at least 43 entries, so this step
    // depends on penCount being above 42.
    combo->setCurrentIndex(42);
    d->setModelData(combo, model(), cell(1, PW_ObjectList::ColPen));
    ASSERT_EQ(pens->count(), 1);
    EXPECT_EQ((*pens)[0][0].toInt(), 42);
    // The changed pen is written into the model too, so the cell shows 42 without a refill.
    EXPECT_EQ(cell(1, PW_ObjectList::ColPen).data().toInt(), 42);
}

TEST_F(ObjectListPanel, RenameKeepsTheNameOnAnEmptyTextOrCancel) {
    auto renamed = recordListSignal(&list, &PW_ObjectList::itemNameChanged);
    QString answer;
    int result = QDialog::Accepted;
    QString title, preset;
    // The runner replaces the dialog's execution. It records the title and preset value, types the
    // case's answer into the dialog, and returns the case's result code.
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        auto* dlg = static_cast<PW_SetValueDialog*>(d);
        title = dlg->windowTitle();
        preset = dlg->value();
        dlg->setValue(answer);
        return result;
    });
    const struct {
        const char* name;
        QString typed;
        int result;
        bool sent;
    } cases[] = {{"empty text", "", QDialog::Accepted, false},
                 {"cancelled", "x", QDialog::Rejected, false},
                 {"accepted", "front", QDialog::Accepted, true}};
    // The cases run in this order and the log is never cleared between them. The two refused cases
    // must come first, while the log is still empty, and only the third makes it non-empty.
    for (const auto& c : cases) {
        answer = c.typed;
        result = c.result;
        emit list.table()->doubleClicked(cell(0, PW_ObjectList::ColName));
        EXPECT_EQ(renamed->isEmpty(), !c.sent) << c.name;
    }
    EXPECT_EQ(title, "EntityName");
    // The preset is still e0 on the last run, because the dialog is filled before any rename is
    // applied.
    EXPECT_EQ(preset, "e0");
    EXPECT_EQ((*renamed)[0], (QVariantList{100, QString("front")}));
    // An accepted name is written into the row as well as sent as (100, "front").
    EXPECT_EQ(cell(0, 0).data().toString(), "front");
    // Only the name column opens the dialog.
    renamed->clear();
    // Had the dialog opened here, the runner would type "front" again and the log would not stay
    // empty.
    emit list.table()->doubleClicked(cell(0, PW_ObjectList::ColLock));
    EXPECT_TRUE(renamed->isEmpty());
}

TEST_F(ObjectListPanel, ContextMovesGoToTheDrawingAndSelectTheTarget) {
    // For each case, moved is the id of the entity moved and before is the id it ends up in front
    // of, with -1 meaning the end. target is the row expected to be selected afterwards, with -1
    // meaning none. Example: up on row 2 puts 102 before 101 and selects row 1. Down on row 2
    // lands between 103 and 104, so 104 is sent and row 3 is selected.
    const struct {
        const char* name;
        int row;
        PW_ObjectList::Move move;
        int moved, before; // -2: no signal
        int target;
    } cases[] = {
        {"top of a middle row", 3, PW_ObjectList::MoveTop, 103, 100, 0},
        {"top of the first row", 0, PW_ObjectList::MoveTop, -2, -2, 0},
        {"bottom of a middle row", 1, PW_ObjectList::MoveBottom, 101, -1, 4},
        {"bottom of the last row", 4, PW_ObjectList::MoveBottom, -2, -2, 4},
        {"up", 2, PW_ObjectList::MoveUp, 102, 101, 1},
        {"up on the first row", 0, PW_ObjectList::MoveUp, -2, -2, -1},
        {"down", 2, PW_ObjectList::MoveDown, 102, 104, 3},
        {"down on the last row", 4, PW_ObjectList::MoveDown, -2, -2, -1},
    };
    for (const auto& c : cases) {
        // Each case refills from the unchanged lines vector, so moves never accumulate between
        // cases.
        list.setEntities(lines);
        list.syncSelection({}, {0, 1, 2, 3, 4});
        // A new recorder is created per case. Earlier ones stay connected, but this log counts
        // only this case's emissions.
        auto order = recordListSignal(&list, &PW_ObjectList::itemOrderChanged);
        list.moveRow(c.row, c.move);
        if (c.moved == -2) {
            EXPECT_EQ(order->count(), 0) << c.name;
        } else {
            ASSERT_EQ(order->count(), 1) << c.name;
            EXPECT_EQ((*order)[0], (QVariantList{c.moved, c.before})) << c.name;
            // Rows and entities stay paired: the model's row and the vector moved alike.
            EXPECT_EQ(list.entityAt(c.target)->getEntityId(), DV_EntityId(c.moved)) << c.name;
            EXPECT_EQ(cell(c.target, 0).data().toString(), list.entityAt(c.target)->getName()) << c.name;
        }
        EXPECT_EQ(selected(), c.target < 0 ? std::vector<int>() : std::vector<int>({c.target})) << c.name;
    }
    // The drawing's own order is left to the canvas manager.
    EXPECT_EQ(doc.entityAt(0), lines[0]);
}

TEST_F(ObjectListPanel, ListEntryMovesFollowTheContainerRule) {
    // A null entry is refused, as is a target the list does not hold.
    EXPECT_FALSE(list.moveListEntry(nullptr, nullptr));
    DV_Line stranger(nullptr, DV_Vector(0, 0), DV_Vector(1, 1));
    EXPECT_FALSE(list.moveListEntry(lines[0], &stranger));
    // Moving lines[3] before lines[1] gives 0,3,1,2,4. Moving lines[0] with a null target then
    // sends it to the end, giving 3,1,2,4,0.
    EXPECT_TRUE(list.moveListEntry(lines[3], lines[1]));
    EXPECT_TRUE(list.moveListEntry(lines[0], nullptr));
    EXPECT_EQ(list.entities(), (std::vector<DV_Entity*>{lines[3], lines[1], lines[2], lines[4], lines[0]}));
}

TEST_F(ObjectListPanel, ADroppedRowReachesTheDrawingThroughTheModel) {
    auto order = recordListSignal(&list, &PW_ObjectList::itemOrderChanged);
    EntityTableModel* m = list.model();
    std::unique_ptr<QMimeData> mime(m->mimeData({m->index(1, 0)}));
    // Row and column -1 with a parent index mean a drop onto row 3 itself. Without row 1, the
    // order is 100,102,103,104. Entity 101 lands in front of 104 (row 3), hence the signal (101,
    // 104).
    m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, m->index(3, 0));
    ASSERT_EQ(order->count(), 1);
    EXPECT_EQ((*order)[0], (QVariantList{101, 104}));
    EXPECT_FALSE(m->moving);
    // Both model flags read false after the drop, so no move state is left behind.
    EXPECT_FALSE(m->swapping);
    // Rows and entities stay paired after the model moved its row.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(m->index(r, 0).data().toString(), list.entityAt(r)->getName()) << r;
}

} // namespace
