// The central widget and the widget factory: docks, tool bars and menus, which actions they
// hold, the module switches and the user level.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include "app/shell/window/nq_centralwidget.h"
#include "app/shell/window/nq_widgetfactory.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_actiongroupmanager.h"

namespace {


// The same switch guard as in the window tests: each matching module entry is recorded and then
// set, and the destructor restores the entries in reverse so a key set twice ends at its first
// saved value.
class ModuleSwitches {
public:
    void set(const char* name, int value) {
        const auto table = DV_System::moduleNameTable();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            if (it->name == QLatin1String(name)) {
                saved.append({it.key(), it->enabled});
                DV_System::setModuleEnabled(it.key(), value);
            }
    }
    ~ModuleSwitches() {
        for (auto it = saved.crbegin(); it != saved.crend(); ++it)
            DV_System::setModuleEnabled(it->first, it->second);
    }

private:
    // Module key and its enabled value before set() changed it.
    QList<QPair<int, int>> saved;
};

// The window owns everything made here. The action group manager and the actions are its children,
// so the raw pointers in map stay valid only while window lives and are freed with it after each
// test.
class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QMainWindow>();
        groups = new NQ_ActionGroupManager(window.get());
        // Every name the factory might ask for, so each list is complete.
        const char* names[] = {"FileNew",
                               "FileNewTemplate",
                               "FileOpen",
                               "FileSave",
                               "FileSaveAs",
                               "FilePrint",
                               "FileClose",
                               "FileCloseAll",
                               "FileQuit",
                               "FileExport",
                               "FileExportMakerCam",
                               "FilePrintPDF",
                               "DrawImage",
                               "BlocksImport",
                               "DrawLine",
                               "DrawLineAngle",
                               "DrawCircle",
                               "DrawEllipseAxis",
                               "DrawMultiArc",
                               "DrawArc3P",
                               "DrawPoint",
                               "DrawLineRectangle",
                               "DrawLinePolygonCenCor",
                               "DrawLineCodeMText",
                               "DrawMText",
                               "DrawScalePlate",
                               "DrawClock",
                               "DrawIOControlInput",
                               "DrawIOControlOutput",
                               "DrawIOControlAxis",
                               "DrawIOControlAxisXY",
                               "EditKillAllActions",
                               "SelectAll",
                               "SelectSingle",
                               "NodeEditMode",
                               "DeselectAll",
                               "SelectInvert",
                               "Fullscreen",
                               "OrderTop",
                               "ModifyMove"};
        // The action text is its name, so tests can tell actions apart by text.
        for (const char* n : names) {
            auto* a = new QAction(QString::fromLatin1(n), window.get());
            map.insert(QString::fromLatin1(n), a);
        }
    }

    std::unique_ptr<QMainWindow> window;
    NQ_ActionGroupManager* groups = nullptr;
    QMap<QString, QAction*> map;
};

// Direct tool-button children of the bar, without the extension button Qt adds for overflow, so
// the count covers only the category buttons.
QList<QToolButton*> categoryButtons(QToolBar* bar) {
    QList<QToolButton*> out;
    for (QToolButton* b : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->objectName() != QLatin1String("qt_toolbar_ext_button"))
            out.append(b);
    return out;
}

// The central widget owns the document area, which uses history activation order, closable and
// movable tabs and click focus, inside a sunken frame.
TEST(CentralWidget, HoldsTheDocumentArea) {
    NQ_CentralWidget central;
    QMdiArea* area = central.getMdiArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->objectName(), QStringLiteral("mdi_area"));
    EXPECT_EQ(area->parentWidget(), &central);
    EXPECT_EQ(area->activationOrder(), QMdiArea::ActivationHistoryOrder);
    EXPECT_TRUE(area->tabsClosable());
    EXPECT_TRUE(area->tabsMovable());
    EXPECT_EQ(area->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(central.frameShadow(), QFrame::Sunken);
}

TEST_F(Factory, CategoriesToolbarFollowsTheSwitches) {
    struct Case {
        const char* name;
        std::vector<const char*> off;
        int buttons;
        std::vector<const char*> controlPoints; // empty: no control-point button
    };
    // With every switch on there are 13 buttons. Turning off input, output and axis removes the
    // control-point button, giving 12. Axis alone keeps it with the two axis actions. Turning off
    // text and point removes two buttons, giving 11.
    const Case cases[] = {
        {"all on",
         {},
         13,
         {"DrawIOControlInput", "DrawIOControlOutput", "DrawIOControlAxis", "DrawIOControlAxisXY"}},
        {"no control points", {"DrawIOControlInput", "DrawIOControlOutput", "DrawIOControlAxis"}, 12, {}},
        {"axis only",
         {"DrawIOControlInput", "DrawIOControlOutput"},
         13,
         {"DrawIOControlAxis", "DrawIOControlAxisXY"}},
        {"no text, no point",
         {"DrawMText", "DrawPoint"},
         11,
         {"DrawIOControlInput", "DrawIOControlOutput", "DrawIOControlAxis", "DrawIOControlAxisXY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleSwitches switches;
        for (const char* n : c.off)
            switches.set(n, 0);
        // A fresh window per case, so toolbars from earlier cases are not counted.
        QMainWindow w;
        NQ_WidgetFactory factory(&w, &map, groups);
        QToolBar* bar = factory.createCategoriesToolbar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->objectName(), QStringLiteral("categories_toolbar"));
        EXPECT_EQ(w.toolBarArea(bar), Qt::LeftToolBarArea);
        const QList<QToolButton*> buttons = categoryButtons(bar);
        EXPECT_EQ(buttons.size(), c.buttons);
        QToolButton* points = nullptr;
        for (QToolButton* b : buttons) {
            EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
            // The control-point button is identified by its default action being the first
            // expected name. The non-null check stops a button without an action from matching the
            // null value map returns for "".
            if (b->defaultAction() &&
                b->defaultAction() ==
                    map.value(QString::fromLatin1(c.controlPoints.empty() ? "" : c.controlPoints[0])))
                points = b;
        }
        if (c.controlPoints.empty()) {
            EXPECT_EQ(points, nullptr);
            continue;
        }
        ASSERT_NE(points, nullptr);
        QList<QAction*> expected;
        for (const char* n : c.controlPoints)
            expected << map.value(QString::fromLatin1(n));
        EXPECT_EQ(points->actions(), expected);
    }
}

// The rectangle button's tooltip reads "Polygon" instead of the action text.
TEST_F(Factory, PolygonButtonKeepsItsOwnTooltip) {
    NQ_WidgetFactory factory(window.get(), &map, groups);
    QToolBar* bar = factory.createCategoriesToolbar();
    bool found = false;
    for (QToolButton* b : categoryButtons(bar))
        if (b->defaultAction() == map.value(QStringLiteral("DrawLineRectangle"))) {
            found = true;
            EXPECT_EQ(b->toolTip(), QStringLiteral("Polygon"));
        }
    EXPECT_TRUE(found);
}

// Building the factory alone inserts a name it needs but does not find, here "DimLeader", with a
// null value. Callers must therefore check map values for null rather than rely on contains().
TEST_F(Factory, MissingNamesLeaveEmptyMapEntries) {
    NQ_WidgetFactory factory(window.get(), &map, groups);
    EXPECT_TRUE(map.contains(QStringLiteral("DimLeader")));
    EXPECT_EQ(map.value(QStringLiteral("DimLeader")), nullptr);
    // The circle list ends with the ellipse-by-axis and multi-arc tools.
    ASSERT_GE(factory.circleActions().size(), 2);
    EXPECT_EQ(factory.circleActions().at(factory.circleActions().size() - 2), map.value("DrawEllipseAxis"));
    EXPECT_EQ(factory.circleActions().last(), map.value("DrawMultiArc"));
}

// The left and right sidebars, the CAD, category and standard toolbars, the "dock_jiagongwidget"
// dock and the menus are all built on one window, and the resulting docks, hidden bottom toolbars,
// frameless tool options bar and menu layout are then checked.
TEST_F(Factory, DocksAndMenusOfAFullSetUp) {
    // userLevel is process-wide and is read while the panels are built, so it is set before the
    // factory is constructed.
    DV_System::instance()->userLevel = 0;
    NQ_WidgetFactory factory(window.get(), &map, groups);
    factory.createLeftSidebar();
    factory.createCADToolbars();
    factory.createRightSidebar(nullptr);
    factory.createCategoriesToolbar();
    factory.createStandardToolbars(nullptr);
    factory.createJiagongDock();
    factory.createMenus(window->menuBar());

    for (const char* name :
         {"dock_objectlist", "dock_objectproperty", "dazivezur_dockwidget", "dock_jiagongwidget"})
        EXPECT_NE(window->findChild<QDockWidget*>(QString::fromLatin1(name)), nullptr) << name;
    auto* property = window->findChild<QDockWidget*>(QStringLiteral("dock_objectproperty"));
    EXPECT_EQ(property->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_EQ(window->dockWidgetArea(window->findChild<QDockWidget*>(QStringLiteral("dock_jiagongwidget"))),
              Qt::BottomDockWidgetArea);
    // Built at user level 0: the editing tables are off.
    for (const char* name : {"propertyWidget", "listWidget", "paramWidget"})
        if (QWidget* t = window->findChild<QWidget*>(QString::fromLatin1(name)))
            EXPECT_FALSE(t->isEnabled()) << name;

    for (const char* name :
         {"line_toolbar", "circle_toolbar", "curve_toolbar", "ellipse_toolbar", "polyline_toolbar",
          "select_toolbar", "dimension_toolbar", "modify_toolbar", "info_toolbar"}) {
        QToolBar* t = window->findChild<QToolBar*>(QString::fromLatin1(name));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->isHidden()) << name;
        EXPECT_EQ(window->toolBarArea(t), Qt::BottomToolBarArea) << name;
    }
    ASSERT_NE(factory.getToolOptionsBar(), nullptr);
    EXPECT_TRUE(factory.getToolOptionsBar()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(factory.getToolOptionsBar()->allowedAreas(), Qt::NoToolBarArea);

    const QList<QAction*> top = window->menuBar()->actions();
    QStringList titles;
    for (QAction* a : top)
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Options", "&Edit", "&View", "Pl&ugins", "&Tools", "Widgets",
                                   "&Drawings", "&Help"}));
    EXPECT_EQ(factory.getFileMenu()->objectName(), QStringLiteral("File"));
    EXPECT_EQ(factory.getWindowsMenu()->objectName(), QStringLiteral("drawings_menu"));

    auto* dockMenu = window->menuBar()->findChild<QMenu*>(QStringLiteral("dockwidgets_menu"));
    ASSERT_NE(dockMenu, nullptr);
    const QList<QAction*> entries = dockMenu->actions();
    // Dock entries come as separator, the marking dock, separator, then the object list and object
    // property docks.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_TRUE(entries[0]->isSeparator());
    EXPECT_EQ(entries[1]->text(), QStringLiteral("MarkingParam"));
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3]->text(), QStringLiteral("ObjectList"));
    EXPECT_EQ(entries[4]->text(), QStringLiteral("ObjectProperty"));
    auto* toolbarsMenu = window->menuBar()->findChild<QMenu*>(QStringLiteral("toolbars_menu"));
    ASSERT_NE(toolbarsMenu, nullptr);
    // The toolbars menu holds only the category toolbar's toggle, even though other toolbars
    // exist.
    ASSERT_EQ(toolbarsMenu->actions().size(), 1);
    EXPECT_EQ(toolbarsMenu->actions().first(),
              window->findChild<QToolBar*>(QStringLiteral("categories_toolbar"))->toggleViewAction());
    auto* circleMenu = window->menuBar()->findChild<QMenu*>(QStringLiteral("Circle"));
    ASSERT_NE(circleMenu, nullptr);
    EXPECT_TRUE(circleMenu->actions().contains(map.value("DrawMultiArc")));
    EXPECT_TRUE(circleMenu->actions().contains(map.value("DrawEllipseAxis")));
    auto* modifyMenu = window->menuBar()->findChild<QMenu*>(QStringLiteral("Modify"));
    ASSERT_NE(modifyMenu, nullptr);
    ASSERT_FALSE(modifyMenu->actions().isEmpty());
    EXPECT_EQ(modifyMenu->actions().first()->menu()->objectName(), QStringLiteral("order_menu"));
}

// Panels built at user level 1 are enabled. Only EXPECT checks come before the reset, so the level
// returns to 0 for later tests even when a check fails.
TEST_F(Factory, PanelsBuiltAtLevelOneAreEditable) {
    DV_System::instance()->userLevel = 1;
    NQ_WidgetFactory factory(window.get(), &map, groups);
    factory.createLeftSidebar();
    factory.createRightSidebar(nullptr);
    for (const char* name : {"propertyWidget", "listWidget", "paramWidget"})
        if (QWidget* t = window->findChild<QWidget*>(QString::fromLatin1(name)))
            EXPECT_TRUE(t->isEnabled()) << name;
    DV_System::instance()->userLevel = 0;
}

} // namespace
