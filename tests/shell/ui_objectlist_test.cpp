// Object list link: default names, the list's bounds, deferred refreshes and the edits the
// property panel reports.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_mtext.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/objects/dv_iocontrol.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/widgets/pw_objectlist.h"
#include "ui/widgets/pw_objectproperty.h"

namespace {

// Gives this file an initialised system whose settings folder is a temporary directory.
class Env : public ::testing::Environment {
public:
    void SetUp() override {
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        // The temporary ini gets only log/console set to 0 before init reads that folder.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
};
const ::testing::Environment* const env = vx_test::AddFileEnvironment(__FILE__, new Env);

// Each entity kind yields its own prefix followed by its id. None of these entities is added to
// doc, so the test deletes them itself.
TEST(UiObjectList, DefaultNamesByKind) {
    DV_Graphic doc;
    auto* line = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(1, 0));
    line->assignEntityId(12);
    auto* circle = new DV_Circle(&doc, DV_CircleData(DV_Vector(0, 0), 2));
    circle->assignEntityId(3);
    auto* rect = new DV_Polyline(&doc);
    rect->assignEntityId(4);
    // The rectangle flag alone separates "Rectangle4" from the plain polyline's "Polygon5".
    rect->setRectangleFlag(true);
    auto* poly = new DV_Polyline(&doc);
    poly->assignEntityId(5);
    // The text gets no assigned entity id, so its expected name is built from getId().
    auto* text = new DV_MText(&doc, DV_MTextData(9, 1, 1, 1, 0, 0, 1.3, "x", "standard"));
    DV_IOControlData axisData;
    axisData.controlType = 2;
    auto* axis = new DV_IOControl(&doc, axisData);
    axis->assignEntityId(8);
    DV_IOControlData oddData;
    oddData.controlType = 7;
    // Control type 2 gives "Axis8"; type 7 gives an empty name.
    auto* odd = new DV_IOControl(&doc, oddData);
    const struct {
        DV_Entity* e;
        QString name;
    } cases[] = {
        {line, "Line12"},
        {circle, "Circle3"},
        {rect, "Rectangle4"},
        {poly, "Polygon5"},
        {text, QString("Text%1").arg(text->getId())},
        {axis, "Axis8"},
        {odd, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DW_CanvasManager::defaultEntityName(c.e), c.name);
    for (const auto& c : cases)
        delete c.e;
    // A null entity yields an empty QString.
    EXPECT_EQ(DW_CanvasManager::defaultEntityName(nullptr), QString());
}

TEST(UiObjectList, EntityLookupStaysInsideTheList) {
    PW_ObjectList list;
    DV_Graphic doc;
    auto* a = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(1, 0));
    auto* b = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(0, 1));
    doc.addEntity(a);
    doc.addEntity(b);
    list.setDocument(&doc);
    list.setEntities({a, b});
    // With two rows, -1 and 2 both fall outside the list and give null.
    EXPECT_EQ(list.entityAt(-1), nullptr);
    EXPECT_EQ(list.entityAt(2), nullptr);
    EXPECT_EQ(list.entityAt(1), b);
    // Another drawing drops the rows, so no pointer into the old one survives.
    DV_Graphic other;
    // Switching documents clears both the entity rows and the table model.
    list.setDocument(&other);
    EXPECT_EQ(list.entityCount(), 0);
    EXPECT_EQ(list.table()->model()->rowCount(), 0);
    // Selecting row 0 in an empty list selects nothing.
    list.syncSelection({0}, {}, false);
    EXPECT_TRUE(list.selectedRows().empty());
}

TEST(UiObjectList, RowEditsAreReportedByEntityId) {
    PW_ObjectList list;
    DV_Graphic doc;
    auto* a = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(1, 0));
    a->assignEntityId(41);
    a->setName("first");
    doc.addEntity(a);
    list.setDocument(&doc);
    list.setEntities({a});
    int visibleId = -1, nameId = -1;
    bool visible = true;
    QString name;
    QObject::connect(&list, &PW_ObjectList::itemVisibleChanged, [&](int id, bool v) {
        visibleId = id;
        visible = v;
    });
    QObject::connect(&list, &PW_ObjectList::itemNameChanged, [&](int id, QString n) {
        nameId = id;
        name = n;
    });
    QAbstractItemModel* m = list.table()->model();
    EXPECT_EQ(m->index(0, PW_ObjectList::ColName).data().toString(), "first");
    // Unticking the visible cell emits itemVisibleChanged with entity id 41, not the row number 0,
    // and false.
    m->setData(m->index(0, PW_ObjectList::ColVisible), Qt::Unchecked, Qt::CheckStateRole);
    // The runner stands in for running the rename dialog: it types "renamed" and accepts, so the
    // double-click below completes without blocking.
    NQ_DialogRunner::setRunner([](QDialog* d) {
        static_cast<PW_SetValueDialog*>(d)->setValue("renamed");
        return int(QDialog::Accepted);
    });
    emit list.table()->doubleClicked(m->index(0, PW_ObjectList::ColName));
    // Reset so later tests run dialogs normally.
    NQ_DialogRunner::setRunner(nullptr);
    EXPECT_EQ(visibleId, 41);
    EXPECT_FALSE(visible);
    EXPECT_EQ(nameId, 41);
    EXPECT_EQ(name, "renamed");
    EXPECT_EQ(m->index(0, PW_ObjectList::ColName).data().toString(), "renamed");
    EXPECT_EQ(a->getName(), "first") << "the list never edits the drawing itself";
}

TEST(UiObjectList, RefreshesTooCloseTogetherAreDeferredNotDropped) {
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    // The first refresh runs at once; the next two, right behind it, leave one refresh pending.
    cm->onObjectListUpdate(false);
    EXPECT_FALSE(cm->isObjectListUpdatePending());
    cm->onObjectListUpdate(false);
    cm->onObjectListUpdate(true);
    EXPECT_TRUE(cm->isObjectListUpdatePending());
    QElapsedTimer t;
    t.start();
    // Polls for up to 2 s, but the deferred refresh must run within 1 s.
    while (cm->isObjectListUpdatePending() && t.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_FALSE(cm->isObjectListUpdatePending());
    EXPECT_LT(t.elapsed(), 1000);
}

TEST(UiObjectList, PropertyPanelReportsPositionAndSize) {
    // Cell edits need an operator allowed to edit.
    const int level = DV_System::instance()->userLevel;
    // The old level is restored at the end so other tests keep theirs.
    DV_System::instance()->userLevel = 1;
    PW_ObjectProperty panel;
    DV_Graphic doc;
    auto* a = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(4, 0));
    a->assignEntityId(9);
    doc.addEntity(a);
    panel.setCurrentEntity(a);
    // The last argument is false here; the call below, with zeros and true, stands for nothing
    // selected.
    panel.setBaseAttributes(2, 0, 4, 0, false);
    int id = -1;
    double x = 0, y = 0;
    QObject::connect(&panel, &PW_ObjectProperty::entityPositionChanged, [&](int i, double px, double py) {
        id = i;
        x = px;
        y = py;
    });
    auto* table = panel.table();
    // Editing the X cell emits at once with entity id 9, the new 7.5 and the Y cell's current 0.
    table->item(PW_ObjectProperty::RowX, 1)->setText("7.5");
    EXPECT_EQ(id, 9);
    EXPECT_DOUBLE_EQ(x, 7.5);
    EXPECT_DOUBLE_EQ(y, 0.0);
    // Nothing selected: the rows are read-only and report nothing.
    id = -1;
    panel.setBaseAttributes(0, 0, 0, 0, true);
    EXPECT_EQ(panel.value(PW_ObjectProperty::RowX).toDouble(), 0.0);
    // The cell is not editable, and forcing its text below still emits nothing.
    EXPECT_FALSE(table->item(PW_ObjectProperty::RowY, 1)->flags() & Qt::ItemIsEditable);
    table->item(PW_ObjectProperty::RowY, 1)->setText("3");
    EXPECT_EQ(id, -1);
    DV_System::instance()->userLevel = level;
}

} // namespace
