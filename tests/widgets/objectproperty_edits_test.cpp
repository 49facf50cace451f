// The property panel's cell edits: a text that is no number is refused and the cell shows its
// last value again; writes go to the entity found again by id in the shown drawing, so an
// entity undone or a drawing closed since the refresh receives nothing.

#include <gtest/gtest.h>

#include <QSettings>
#include <QVariant>
#include <memory>
#include <QTableWidget>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "ui/widgets/pw_objectproperty.h"

namespace {

// Every emission of sig, its arguments as variants.
template <typename Obj, typename... Args>
std::shared_ptr<QList<QVariantList>> recordPanelSignal(Obj* o, void (Obj::*sig)(Args...)) {
    auto log = std::make_shared<QList<QVariantList>>();
    QObject::connect(o, sig, [log](Args... a) { log->append(QVariantList{QVariant::fromValue(a)...}); });
    return log;
}

class PanelEdits : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System::instance()->userLevel = 1;
        line = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(10, 0));
        line->assignEntityId(7);
        doc.addEntity(line);
        panel = std::make_unique<PW_ObjectProperty>();
        panel->setDocument(&doc);
        panel->setEntity(line);
        panel->setGeometry(5, 0, 10, 0.5, false);
    }
    void TearDown() override {
        panel.reset();
        DV_System::instance()->userLevel = 0;
    }
    QTableWidgetItem* baseCell(int row) const {
        // The base group comes first: its rows are the table's first rows.
        return panel->table()->item(row, 1);
    }
    QTemporaryDir dir;
    DV_Graphic doc;
    DV_Line* line = nullptr;
    std::unique_ptr<PW_ObjectProperty> panel;
};

TEST_F(PanelEdits, TextThatIsNoNumberRestoresTheCellAndSendsNothing) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    auto sized = recordPanelSignal(panel.get(), &PW_ObjectProperty::entitySizeChanged);
    const struct {
        const char* name;
        int row;
        QString typed;
    } cases[] = {{"letters in X", 0, "abc"}, {"empty Y", 1, ""}, {"two dots in width", 2, "1.2.3"},
                 {"unit after height", 3, "4mm"}};
    for (const auto& c : cases) {
        const QString before = baseCell(c.row)->text();
        baseCell(c.row)->setText(c.typed);
        EXPECT_EQ(baseCell(c.row)->text(), before) << c.name;
    }
    EXPECT_EQ(moved->count(), 0);
    EXPECT_EQ(sized->count(), 0);
}

TEST_F(PanelEdits, NumberIsSentWithTheEntityId) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    baseCell(0)->setText(" 12.5 ");
    ASSERT_EQ(moved->count(), 1);
    EXPECT_EQ((*moved)[0][0].toInt(), 7);
    EXPECT_DOUBLE_EQ((*moved)[0][1].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ((*moved)[0][2].toDouble(), 0.0);
    // A refused text after an accepted one goes back to the accepted one.
    baseCell(0)->setText("x");
    EXPECT_EQ(baseCell(0)->text(), " 12.5 ");
    EXPECT_EQ(moved->count(), 1);
}

TEST_F(PanelEdits, UndoneEntityIsNoLongerWritten) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    line->setUndoState(true);
    EXPECT_EQ(panel->currentEntity(), nullptr);
    baseCell(0)->setText("3");
    EXPECT_EQ(moved->count(), 0);
    line->setUndoState(false);
    EXPECT_EQ(panel->currentEntity(), line);
}

TEST_F(PanelEdits, DocumentChangeAndEmptyRefreshDropTheEntity) {
    DV_Graphic other;
    panel->setDocument(&other);
    EXPECT_EQ(panel->currentEntity(), nullptr);
    panel->setDocument(&doc);
    panel->setEntity(line);
    panel->setDocument(&doc); // the same drawing keeps it
    EXPECT_EQ(panel->currentEntity(), line);
    panel->setGeometry(0, 0, 0, 0, true);
    EXPECT_EQ(panel->currentEntity(), nullptr);
}

TEST_F(PanelEdits, DeletedEntityIsNotFoundAgain) {
    auto moved = recordPanelSignal(panel.get(), &PW_ObjectProperty::entityPositionChanged);
    ASSERT_TRUE(doc.removeEntity(line));
    line = nullptr;
    EXPECT_EQ(panel->currentEntity(), nullptr);
    baseCell(1)->setText("2");
    EXPECT_EQ(moved->count(), 0);
}

} // namespace
