/*
 * Builds the main window's docks, tool bars and menus from one name-to-action map shared by
 * reference with its creator. The constructor resolves names into action lists once, and the
 * create methods reuse those lists, so one QAction can sit in a CAD tool bar, a category button
 * and a Tools submenu at the same time. Every widget is parented to main_window. The panel docks
 * are wired to the canvas manager singleton and, when the UI manager header is found at build
 * time, registered with the UI manager. createMenus lists the docks and tool bars already on
 * main_window, so it has to run after the methods that create them.
 */
#include "app/shell/window/nq_widgetfactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopWidget>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_actiongroupmanager.h"
#include "interaction/handler/pw_actionhandler.h"
#include "ui/widgets/pw_commandhistory.h"
#include "ui/widgets/pw_commandwidget.h"
#include "ui/widgets/pw_dazivezurwidget.h"
#include "ui/widgets/pw_jiagongwidget.h"
#include "ui/widgets/pw_librarywidget.h"
#include "ui/widgets/pw_objectlist.h"
#include "ui/widgets/pw_objectproperty.h"
#include "ui/widgets/pw_snaptoolbar.h"

#if __has_include("app/shell/uimanager/dw_uimanager.h")
#include "app/shell/uimanager/dw_uimanager.h"
#define NQ_FACTORY_HAS_UIMANAGER 1
#endif

// a_map is a reference to the caller's map, so the map must outlive the factory; it is also
// written to whenever a lookup here names an absent action. The factory has no QObject parent, so
// whoever creates it must delete it.
NQ_WidgetFactory::NQ_WidgetFactory(QMainWindow* main_win, QMap<QString, QAction*>& action_map,
                                   NQ_ActionGroupManager* agm)
    : QObject(nullptr), main_window(main_win), a_map(action_map), ag_manager(agm) {
    // The lists are filled once, here. Each holds the pointer that was in the map at this moment,
    // or null for an absent name. An action put into the map after construction is therefore not
    // in them, even under a name already looked up.
    file_actions = listOf({"FileNew", "FileNewTemplate", "FileOpen", "FileSave", "FileSaveAs"});
    line_actions = listOf({"DrawLine", "DrawLineAngle", "DrawLineParallel", "DrawLineTangent1",
                           "DrawLineBisector", "DrawLineOrthogonal", "DrawLineTangent2"});
    polygon_actions = listOf(
        {"DrawLineRectangle", "DrawLinePolygonCenCor", "DrawLinePolygonCenTan", "DrawLinePolygonCorCor"});
    // DrawEllipseAxis is in both this list and ellipse_actions, so the same QAction appears in the
    // circle and the ellipse tool bars and Tools submenus.
    circle_actions = listOf({"DrawCircle", "DrawCircleCR", "DrawCircle2P", "DrawCircle3P", "DrawCircle2PR",
                             "DrawCircleTan1_2P", "DrawCircleTan3", "DrawCircleTan2", "DrawCircleTan2_1P",
                             "DrawEllipseAxis", "DrawMultiArc"});
    curve_actions = listOf({"DrawArc3P", "DrawArc", "DrawSpline", "DrawSplinePoints"});
    ellipse_actions = listOf({"DrawEllipseAxis", "DrawEllipseFociPoint", "DrawEllipse4Points",
                              "DrawEllipseCenter3Points", "DrawEllipseInscribe"});
    polyline_actions =
        listOf({"DrawPolyline", "PolylineAdd", "PolylineAppend", "PolylineDel", "PolylineDelBetween",
                "PolylineTrim", "PolylineEquidistant", "PolylineSegment"});
    select_actions = listOf({"DeselectAll", "SelectAll", "SelectSingle", "SelectContour", "SelectWindow",
                             "DeselectWindow", "SelectIntersected", "DeselectIntersected", "SelectLayer",
                             "SelectInvert", "SelectSamePennum"});
    dimension_actions = listOf({"DimAligned", "DimLinear", "DimLinearHor", "DimLinearVer", "DimRadial",
                                "DimDiametric", "DimAngular", "DimLeader"});
    modify_actions = listOf({"ModifyMove",       "ModifyRotate",      "ModifyScale",           "ModifyMirror",
                             "ModifyMoveRotate", "ModifyRotate2",     "ModifyRevertDirection", "ModifyTrim",
                             "ModifyTrim2",      "ModifyTrimAmount",  "ModifyOffset",          "ModifyBevel",
                             "ModifyRound",      "ModifyCut",         "ModifyStretch",         "ModifyEntity",
                             "ModifyAttributes", "ModifyExplodeText", "BlocksExplode",         "AutoConn",
                             "RemoveDup",        "ScrewAlien",        "ModifyDeleteQuick"});
    info_actions = listOf({"InfoDist", "InfoDist2", "InfoAngle", "InfoTotalLength", "InfoArea"});
    // Shares SelectAll, SelectSingle, DeselectAll and SelectInvert with select_actions. This list
    // feeds the Entity Selection button in createCategoriesToolbar.
    select_mode_actions = listOf(
        {"EditKillAllActions", "SelectAll", "SelectSingle", "NodeEditMode", "DeselectAll", "SelectInvert"});
}

NQ_WidgetFactory::~NQ_WidgetFactory() = default;

// Keeps the order of the names, which becomes the order of entries in every tool bar, button menu
// and submenu built from the list. A name given twice appears twice.
QList<QAction*> NQ_WidgetFactory::listOf(std::initializer_list<const char*> names) {
    QList<QAction*> out;
    // Missing names leave a null entry in the map and in the list; Qt ignores null actions.
    for (const char* n : names)
        out.append(a_map[QString::fromLatin1(n)]);
    return out;
}

// Docks the object list and then the object property panel in the left area. The canvas manager
// singleton must already exist, since every connection is made against it. Neither dock can be
// closed, moved or floated, because their feature flags are cleared.
void NQ_WidgetFactory::createLeftSidebar() {
    DW_CanvasManager* canvas = DW_CanvasManager::instance();
    // Read once per call, so a later change of user level does not re-enable or disable the
    // widgets gated below.
    const bool levelOne = DV_System::instance()->userLevel >= 1;

    auto* dock_objectlist = new QDockWidget(main_window);
    dock_objectlist->setWindowTitle(tr("ObjectList"));
    dock_objectlist->setObjectName(QStringLiteral("dock_objectlist"));
    dock_objectlist->setFeatures(QDockWidget::NoDockWidgetFeatures);
    object_list = new PW_ObjectList(dock_objectlist);
    dock_objectlist->setWidget(object_list);
    // String-based connections are resolved at run time. A signal or slot name that does not match
    // leaves that one link unmade, with only a Qt warning, while the rest still connect.
    connect(canvas, SIGNAL(windowsChanged(bool)), object_list, SLOT(setEnabled(bool)));
    connect(object_list, SIGNAL(itemVisibleChanged(int, bool)), canvas,
            SLOT(onObjectVisibleChanged(int, bool)));
    connect(object_list, SIGNAL(itemLockChanged(int, bool)), canvas, SLOT(onObjectLockChanged(int, bool)));
    connect(object_list, SIGNAL(itemNameChanged(int, QString)), canvas,
            SLOT(onObjectNameChanged(int, QString)));
    connect(object_list, SIGNAL(refreshEntityList(bool)), canvas, SLOT(onObjectListUpdate(bool)));
    connect(object_list, SIGNAL(itemOrderChanged(int, int)), canvas, SLOT(onObjectOrderChanged(int, int)));
    connect(object_list, SIGNAL(entitySelected(QList<DV_Entity*>)), canvas,
            SLOT(onSelectedObjectUpdate(QList<DV_Entity*>)));
    connect(object_list, SIGNAL(itemPennumChanged(int)), canvas, SLOT(onSelectdEntityPenChanged(int)));
    main_window->addDockWidget(Qt::LeftDockWidgetArea, dock_objectlist);
#ifdef NQ_FACTORY_HAS_UIMANAGER
    // Registration happens only when the UI manager header was found at build time. Otherwise the
    // panel exists, but the UI manager is never told of it.
    DW_UIManager::instance()->setObjectList(object_list);
#endif

    auto* dock_objectproperty = new QDockWidget(main_window);
    dock_objectproperty->setWindowTitle(tr("ObjectProperty"));
    dock_objectproperty->setObjectName(QStringLiteral("dock_objectproperty"));
    dock_objectproperty->setFeatures(QDockWidget::NoDockWidgetFeatures);
    object_property = new PW_ObjectProperty(dock_objectproperty);
    dock_objectproperty->setWidget(object_property);
    // Found by object name. If no child is called propertyWidget, the level gate is skipped and
    // the table keeps its enabled state from construction; otherwise level 0 disables it and 1 or
    // more enables it.
    if (QWidget* table = object_property->findChild<QWidget*>(QStringLiteral("propertyWidget")))
        table->setEnabled(levelOne);
    connect(canvas, SIGNAL(windowsChanged(bool)), object_property, SLOT(setEnabled(bool)));
    connect(object_property, SIGNAL(notifyDocModify()), canvas, SLOT(slotNotifyDocModify()));
    connect(object_property, SIGNAL(entityPositionChanged(int, double, double)), canvas,
            SLOT(onObjectPositionChanged(int, double, double)));
    connect(object_property, SIGNAL(entitySizeChanged(int, double, double)), canvas,
            SLOT(onObjectSizeChanged(int, double, double)));
    connect(object_property, SIGNAL(entityCornerBulgeChanged(int, int, int, int, int)), canvas,
            SLOT(onObjectCornerBulgeChanged(int, int, int, int, int)));
    connect(object_property, SIGNAL(entityLinePositionChanged(int, double, double, double, double)), canvas,
            SLOT(onObjectLinePositionChanged(int, double, double, double, double)));
    connect(object_property, SIGNAL(entityCircleDiameterChanged(int, double)), canvas,
            SLOT(onObjectDiameterChanged(int, double)));
    connect(canvas, SIGNAL(entityShowTextConfigDlg(QString)), object_property,
            SLOT(showTextConfigDlg(QString)));
#ifdef NQ_FACTORY_HAS_UIMANAGER
    // A functor connection with the UI manager as its context object, so it is dropped if that
    // object is destroyed. The lambda looks the instance up again on each emission.
    connect(object_property, &PW_ObjectProperty::openIOConfigDlgSignal, DW_UIManager::instance(),
            [] { DW_UIManager::instance()->showPortConfigDlg(); });
#endif
    connect(object_property, SIGNAL(openNetworkConfigDlgSignal()), canvas, SLOT(slotNetPortConfig()));
    connect(object_property, SIGNAL(openSerialportConfigDlgSignal()), canvas, SLOT(slotSerialPortConfig()));
    connect(object_property, SIGNAL(entityBiliStateChanged(int, int)), canvas,
            SLOT(onObjectBiliStateChanged(int, int)));
    // indexOfSignal needs the normalised signature, hence the string has no spaces, while SIGNAL()
    // normalises its own argument. The screw-value link is made only when PW_ObjectProperty
    // declares exactly that signal.
    if (object_property->metaObject()->indexOfSignal("entityScrewValueChanged(int,DV_ScrewData)") >= 0)
        connect(object_property, SIGNAL(entityScrewValueChanged(int, DV_ScrewData)), canvas,
                SLOT(onObjectScrewValueChanged(int, DV_ScrewData)));
    connect(canvas, SIGNAL(refreshLaserTextDlgSignal()), object_property, SLOT(onSerialNetInfoRefresh()));
    main_window->addDockWidget(Qt::LeftDockWidgetArea, dock_objectproperty);
#ifdef NQ_FACTORY_HAS_UIMANAGER
    DW_UIManager::instance()->setObjectProperty(object_property);
#endif
}

// Returns the tool bar hidden and parented to main_window but not yet placed in any area; the
// caller decides where it goes.
QToolBar* NQ_WidgetFactory::cadToolbar(const char* name, const QString& title,
                                       const QList<QAction*>& actions) {
    auto* toolbar = new QToolBar(title, main_window);
    toolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    toolbar->setObjectName(QString::fromLatin1(name));
    toolbar->addActions(actions);
    toolbar->hide();
    return toolbar;
}

void NQ_WidgetFactory::createCADToolbars() {
    QToolBar* line = cadToolbar("line_toolbar", tr("Line"), line_actions);
    QToolBar* circle = cadToolbar("circle_toolbar", tr("Circle"), circle_actions);
    QToolBar* curve = cadToolbar("curve_toolbar", tr("Curve"), curve_actions);
    QToolBar* ellipse = cadToolbar("ellipse_toolbar", tr("Ellipse"), ellipse_actions);
    QToolBar* polyline = cadToolbar("polyline_toolbar", tr("Polyline"), polyline_actions);
    QToolBar* select = cadToolbar("select_toolbar", tr("Select"), select_actions);
    QToolBar* dimension = cadToolbar("dimension_toolbar", tr("Dimension"), dimension_actions);
    QToolBar* modify = cadToolbar("modify_toolbar", tr("Modify"), modify_actions);
    QToolBar* info = cadToolbar("info_toolbar", tr("Info"), info_actions);
    // All nine go to the bottom area in this loop's order, so select, though built sixth, ends up
    // last. Each was added hidden by cadToolbar.
    for (QToolBar* t : {line, circle, curve, ellipse, polyline, dimension, modify, info, select})
        main_window->addToolBar(Qt::BottomToolBarArea, t);
}

// The library widget is created hidden and is not put in any dock here. Only the MarkingParam dock
// is placed, in the right area.
void NQ_WidgetFactory::createRightSidebar(PW_ActionHandler* action_handler) {
    DW_CanvasManager* canvas = DW_CanvasManager::instance();
    library_widget = new PW_LibraryWidget(main_window);
    library_widget->setObjectName(QStringLiteral("Library"));
    library_widget->setActionHandler(action_handler);
    library_widget->setFocusPolicy(Qt::NoFocus);
    // A plain main window (tests, the spare window) has no focus slot to return to.
    if (main_window->metaObject()->indexOfSlot("slotFocus()") >= 0)
        connect(library_widget, SIGNAL(escape()), main_window, SLOT(slotFocus()));
    // A functor connection straight to the insert button, so only that button follows
    // windowsChanged.
    connect(canvas, &DW_CanvasManager::windowsChanged, library_widget->getInsertButton(), &QWidget::setEnabled);
    library_widget->hide();

    auto* dock = new QDockWidget(tr("MarkingParam"), main_window);
    dock->setObjectName(QStringLiteral("dazivezur_dockwidget"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    dazivezur_widget = new PW_DazivEzurWidget(dock, "DazivEzur");
    dazivezur_widget->setObjectName(QStringLiteral("DazivEzur"));
    dock->setWidget(dazivezur_widget);
    connect(canvas, SIGNAL(windowsChanged(bool)), dazivezur_widget, SLOT(setEnabled(bool)));
    connect(canvas, SIGNAL(notifyPenItemChanged(int)), dazivezur_widget, SLOT(onPenListItemChanged(int)));
    // The same level gate as the property table: below level 1 the listWidget and paramWidget
    // children are disabled. A child not found by that name is skipped.
    const bool levelOne = DV_System::instance()->userLevel >= 1;
    for (const char* name : {"listWidget", "paramWidget"})
        if (QWidget* w = dazivezur_widget->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(levelOne);
#ifdef NQ_FACTORY_HAS_UIMANAGER
    DW_UIManager::instance()->setDazivEzurWidget(dazivezur_widget);
#endif
    main_window->addDockWidget(Qt::RightDockWidgetArea, dock);
}

// Unlike the side docks, this one keeps the default dock features, so the user can close, move or
// float it. It is shown explicitly after docking.
void NQ_WidgetFactory::createCommandDock(PW_ActionHandler* action_handler) {
    auto* dock = new QDockWidget(tr("Command line"), main_window);
    dock->setObjectName(QStringLiteral("command_dockwidget"));
    command_widget = new PW_CommandWidget(dock, "Command Line");
    command_widget->setActionHandler(action_handler);
    // The history starts small and grows with the dock: the drawing keeps most of the room.
    command_widget->teHistory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    dock->setWidget(command_widget);
    main_window->addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->show();
}

// Each button added below is a split button: clicking it runs its default action, and the arrow
// opens the rest of its list. Buttons appear in the order of the calls, and a module that is not
// enabled leaves its button out.
QToolBar* NQ_WidgetFactory::createCategoriesToolbar() {
    auto* categories = new QToolBar(tr("Categories"), main_window);
    categories->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    categories->setObjectName(QStringLiteral("categories_toolbar"));
    main_window->addToolBar(Qt::LeftToolBarArea, categories);

    // setDefaultAction replaces the button's tool tip with the action's, so a tip set before it is
    // overwritten. tipAfterDefault sets the tip afterwards instead, which keeps the Polygon tip
    // over the rectangle action's own.
    auto button = [&](const char* icon, const QString& tip, const QList<QAction*>& actions, QAction* def,
                      bool tipAfterDefault = false) {
        auto* b = new QToolButton(categories);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setPopupMode(QToolButton::MenuButtonPopup);
        if (!tipAfterDefault && !tip.isEmpty())
            b->setToolTip(tip);
        categories->addWidget(b);
        b->addActions(actions);
        b->setDefaultAction(def);
        if (tipAfterDefault)
            b->setToolTip(tip);
    };
    // Module names double as action names, so on("DrawPoint") decides whether a button for
    // one("DrawPoint") appears.
    auto on = [](const char* name) { return DV_System::isModuleEnabled(QString::fromLatin1(name)); };
    // Uses operator[] on the shared map, so a name with no action inserts a null entry and hands
    // back null.
    auto one = [this](const char* name) { return a_map[QString::fromLatin1(name)]; };

    // The only button added regardless of which modules are enabled, and always the first in the
    // bar.
    button(":/res/vxqico/choosemouse.svg", tr("Entity Selection"), select_mode_actions,
           one("EditKillAllActions"));
    if (on("DrawPoint"))
        button(":/res/vxqico/drawpoint.svg", tr("Point"), {one("DrawPoint")}, one("DrawPoint"));
    if (on("DrawLine"))
        button(":/res/vxqico/drawline2p.svg", tr("Line"), line_actions, one("DrawLine"));
    if (on("DrawLineRectangle"))
        button(":/res/vxqico/drwarectangle.svg", tr("Polygon"), polygon_actions, one("DrawLineRectangle"),
               true);
    if (on("DrawCircle"))
        button(":/res/vxqico/drawcirclecenterpoint.svg", tr("Circle"), circle_actions, one("DrawCircle"));
    if (on("DrawArc3P"))
        button(":/res/vxqico/drawarc3p.svg", tr("Curve"), curve_actions, one("DrawArc3P"));
    if (on("DrawLineCodeMText"))
        button(":/res/vxqico/drawlinecode.svg", QString(), {one("DrawLineCodeMText")},
               one("DrawLineCodeMText"));
    if (on("DrawMText"))
        button(":/res/vxqico/drawmtext.svg", tr("Text"), {one("DrawMText")}, one("DrawMText"));
    if (on("BlocksImport"))
        button(":/res/vxqico/drawvectorgraphics.svg", tr("Vector"), {one("BlocksImport")},
               one("BlocksImport"));
    if (on("DrawImage"))
        button(":/res/vxqico/drawimage.svg", tr("Image"), {one("DrawImage")}, one("DrawImage"));
    if (on("DrawScalePlate"))
        button(":/res/vxqico/superruler.svg", tr("ScalePlate"), {one("DrawScalePlate")},
               one("DrawScalePlate"));
    if (on("DrawClock"))
        button(":/res/vxqico/timedelayer.svg", tr("&Delayer"), {one("DrawClock")}, one("DrawClock"));
    // Collects only the enabled control actions, and DrawIOControlAxis brings DrawIOControlAxisXY
    // with it. With only the axis module on, the list is [DrawIOControlAxis, DrawIOControlAxisXY]
    // and the first becomes the default. With none on, no button is made.
    QList<QAction*> controlPoints;
    if (on("DrawIOControlInput"))
        controlPoints << one("DrawIOControlInput");
    if (on("DrawIOControlOutput"))
        controlPoints << one("DrawIOControlOutput");
    if (on("DrawIOControlAxis"))
        controlPoints << one("DrawIOControlAxis") << one("DrawIOControlAxisXY");
    if (!controlPoints.isEmpty())
        button(":/res/vxqico/inputpoint.svg", tr("Control Points"), controlPoints, controlPoints.first());
    return categories;
}

// Builds eight tool bars, each hidden. File, edit and view fill the first row of the top area,
// order goes to the left area, and snap, dock areas and creators go to the bottom. The tool
// options bar is not placed in any area; it becomes a frameless floating window.
void NQ_WidgetFactory::createStandardToolbars(PW_ActionHandler* action_handler) {
    auto make = [this](const QString& title, const char* name) {
        auto* t = new QToolBar(title, main_window);
        t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    QToolBar* file = make(tr("File"), "file_toolbar");
    file->addActions(file_actions);
    file->addAction(a_map[QStringLiteral("FilePrint")]);

    QToolBar* edit = make(tr("Edit"), "edit_toolbar");
    edit->addAction(a_map[QStringLiteral("EditKillAllActions")]);
    edit->addSeparator();
    edit->addAction(a_map[QStringLiteral("EditUndo")]);
    edit->addAction(a_map[QStringLiteral("EditRedo")]);
    edit->addSeparator();
    for (const char* n : {"EditCut", "EditCopy", "EditPaste"})
        edit->addAction(a_map[QString::fromLatin1(n)]);

    QToolBar* order = make(tr("Order"), "order_toolbar");
    for (const char* n : {"OrderTop", "OrderBottom", "OrderRaise", "OrderLower"})
        order->addAction(a_map[QString::fromLatin1(n)]);

    QToolBar* view = make(tr("View"), "view_toolbar");
    view->addAction(a_map[QStringLiteral("ViewGrid")]);
    view->addAction(a_map[QStringLiteral("ViewDraft")]);
    view->addSeparator();
    for (const char* n :
         {"ZoomRedraw", "ZoomIn", "ZoomOut", "ZoomAuto", "ZoomPrevious", "ZoomWindow", "ZoomPan"})
        view->addAction(a_map[QString::fromLatin1(n)]);

    // ag_manager reaches only this tool bar. The action handler learns of it only when non-null,
    // and a null handler still gets a tool bar.
    snap_toolbar = new PW_SnapToolBar(main_window, action_handler, ag_manager);
    snap_toolbar->setWindowTitle(tr("Snap Selection"));
    snap_toolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    snap_toolbar->setObjectName(QStringLiteral("snap_toolbar"));
    if (action_handler)
        action_handler->setSnapToolBar(snap_toolbar);
    QToolBar* snap = snap_toolbar;

    options_toolbar = make(tr("Tool Options"), "options_toolbar");

    QToolBar* dockareas = make(tr("Dock Areas"), "dockareas_toolbar");
    for (const char* n : {"LeftDockAreaToggle", "RightDockAreaToggle", "TopDockAreaToggle",
                          "BottomDockAreaToggle", "FloatingDockwidgetsToggle"})
        dockareas->addAction(a_map[QString::fromLatin1(n)]);

    auto* creators = new QToolBar(QCoreApplication::translate("QObject", "Creators"), main_window);
    creators->setObjectName(QStringLiteral("creators_toolbar"));

    for (QToolBar* t : {file, edit, order, view, snap, options_toolbar, dockareas, creators})
        t->hide();
    main_window->addToolBar(Qt::TopToolBarArea, file);
    main_window->addToolBar(Qt::TopToolBarArea, edit);
    main_window->addToolBar(Qt::TopToolBarArea, view);
    // Ends the top row after view, so a tool bar added to the top area later starts a new row.
    main_window->addToolBarBreak(Qt::TopToolBarArea);
    main_window->addToolBar(Qt::LeftToolBarArea, order);
    main_window->addToolBar(Qt::BottomToolBarArea, snap);
    main_window->addToolBar(Qt::BottomToolBarArea, dockareas);
    main_window->addToolBar(Qt::BottomToolBarArea, creators);

    // The tool options float as a frameless window near the drawing, outside the tool-bar areas.
    options_toolbar->setMovable(false);
    options_toolbar->setFloatable(true);
    options_toolbar->setAllowedAreas(Qt::NoToolBarArea);
    options_toolbar->setOrientation(Qt::Horizontal);
    // Taken while the tool bar is still a child of main_window. The move below is 380 pixels right
    // of this point and a fifth of the desktop height down, e.g. 216 pixels on a 1080-pixel-high
    // desktop.
    const QPoint origin = options_toolbar->mapToGlobal(QPoint(0, 0));
    // Once the flags make it a tool window, move() works in screen coordinates, which is why the
    // origin is mapped to global first. Changing the flags also hides the widget.
    options_toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    options_toolbar->move(origin.x() + 380, origin.y() + int(0.2 * QApplication::desktop()->height()));
    options_toolbar->adjustSize();
    options_toolbar->hide();
}

// An empty QWidget replaces the dock's title bar, so the default title and its buttons are not
// drawn. The marking and red-light buttons are found by object name and wired to the canvas only
// if present.
void NQ_WidgetFactory::createJiagongDock() {
    DW_CanvasManager* canvas = DW_CanvasManager::instance();
    auto* dock = new QDockWidget(main_window);
    dock->setObjectName(QStringLiteral("dock_jiagongwidget"));
    jiagong_widget = new PW_JiagongWidget(dock);
    dock->setWidget(jiagong_widget);
    dock->setTitleBarWidget(new QWidget(dock));
    connect(canvas, SIGNAL(windowsChanged(bool)), jiagong_widget, SLOT(setEnabled(bool)));
    if (auto* mark = jiagong_widget->findChild<QAbstractButton*>(QStringLiteral("marking_toolButton")))
        connect(mark, SIGNAL(clicked()), canvas, SLOT(slotDazivEzur()));
    if (auto* red = jiagong_widget->findChild<QAbstractButton*>(QStringLiteral("redlight_toolButton")))
        connect(red, SIGNAL(clicked()), canvas, SLOT(slotRedLightPreview()));
    main_window->addDockWidget(Qt::BottomDockWidgetArea, dock);
#ifdef NQ_FACTORY_HAS_UIMANAGER
    DW_UIManager::instance()->setJiagongWidget(jiagong_widget);
#endif
}

// Reads the action lists and also the docks and tool bars that exist on main_window at call time,
// so docks or tool bars created after this call get no Widgets entries.
void NQ_WidgetFactory::createMenus(QMenuBar* menu_bar) {
    // A name without an action (the options menu names two forms nothing registers) gives no
    // entry; the map still remembers the name.
    auto add = [this](QMenu* m, const char* name) {
        if (QAction* a = a_map[QString::fromLatin1(name)])
            m->addAction(a);
    };
    // Every top menu is parented to the menu bar and can be torn off; a null objectName leaves the
    // name unset.
    auto top = [menu_bar](const QString& title, const char* objectName) {
        auto* m = new QMenu(title, menu_bar);
        if (objectName)
            m->setObjectName(QString::fromLatin1(objectName));
        m->setTearOffEnabled(true);
        return m;
    };

    file_menu = top(tr("&File"), "File");
    add(file_menu, "FileNew");
    add(file_menu, "FileOpen");
    file_menu->addSeparator();
    add(file_menu, "FileSave");
    add(file_menu, "FileSaveAs");
    file_menu->addSeparator();
    QMenu* import = file_menu->addMenu(QIcon(QStringLiteral(":/icons/import.svg")), tr("Import"));
    import->setObjectName(QStringLiteral("Import"));
    add(import, "DrawImage");
    add(import, "BlocksImport");
    QMenu* exportMenu = file_menu->addMenu(QIcon(QStringLiteral(":/icons/export.svg")), tr("Export"));
    exportMenu->setObjectName(QStringLiteral("Export"));
    for (const char* n : {"FileExportMakerCam", "FilePrintPDF", "FileExport"})
        add(exportMenu, n);
    file_menu->addSeparator();
    add(file_menu, "FilePrint");
    file_menu->addSeparator();
    for (const char* n : {"FileClose", "FileCloseAll", "FileQuit"})
        add(file_menu, n);
    file_menu->addSeparator();

    QMenu* options = top(tr("&Options"), "options_menu");
    for (const char* n :
         {"OptionsGeneral", "OptionsDrawing", "WidgetOptions", "DeviceOptions", "ReloadStyleSheet"})
        add(options, n);

    QMenu* edit = top(tr("&Edit"), "Edit");
    add(edit, "EditKillAllActions");
    edit->addSeparator();
    add(edit, "EditUndo");
    add(edit, "EditRedo");
    edit->addSeparator();
    for (const char* n : {"EditCut", "EditCopy", "EditPaste", "ModifyDeleteQuick"})
        add(edit, n);

    QMenu* view = top(tr("&View"), "view_menu");
    for (const char* n : {"Fullscreen", "ViewStatusBar", "ViewGrid", "ViewDraft"})
        add(view, n);
    view->addSeparator();
    for (const char* n :
         {"ZoomRedraw", "ZoomIn", "ZoomOut", "ZoomAuto", "ZoomPrevious", "ZoomWindow", "ZoomPan"})
        add(view, n);

    // Added to the bar with no entries from this method.
    QMenu* plugins = top(tr("Pl&ugins"), "plugins_menu");

    QMenu* tools = top(tr("&Tools"), "tools_menu");
    // Each Tools submenu takes its object name and tear-off flag from the call. Select, Dimension,
    // Modify and Info can be torn off; the others cannot.
    auto sub = [tools](const QString& title, const char* icon, const char* name, bool tearOff,
                       const QList<QAction*>& actions) {
        QMenu* m = tools->addMenu(QIcon(QString::fromLatin1(icon)), title);
        m->setObjectName(QString::fromLatin1(name));
        m->setTearOffEnabled(tearOff);
        m->addActions(actions);
        return m;
    };
    sub(tr("&Line"), ":/icons/line.svg", "Line", false, line_actions);
    sub(tr("&Circle"), ":/icons/circle.svg", "Circle", false, circle_actions);
    sub(tr("&Curve"), ":/icons/line_freehand.svg", "Curve", false, curve_actions);
    sub(tr("&Ellipse"), ":/icons/ellipses.svg", "Ellipse", false, ellipse_actions);
    sub(tr("&Polyline"), ":/icons/polylines_polyline.svg", "Polyline", false, polyline_actions);
    sub(tr("&Select"), ":/icons/select.svg", "Select", true, select_actions);
    sub(tr("Dime&nsion"), ":/icons/dim_horizontal.svg", "dimension_menu", true, dimension_actions);
    // Made empty so that the Order submenu comes first inside Modify, ahead of modify_actions.
    QMenu* modify = sub(tr("&Modify"), ":/icons/move_rotate.svg", "Modify", true, {});
    auto* orderMenu = new QMenu(tr("&Order"), menu_bar);
    orderMenu->setObjectName(QStringLiteral("order_menu"));
    orderMenu->setTearOffEnabled(true);
    for (const char* n : {"OrderTop", "OrderBottom", "OrderRaise", "OrderLower"})
        add(orderMenu, n);
    modify->addMenu(orderMenu);
    modify->addActions(modify_actions);
    sub(tr("&Info"), ":/icons/measure.svg", "Info", true, info_actions);
    for (const char* n : {"DrawMText", "DrawText", "DrawHatch", "DrawPoint"})
        add(tools, n);

    // The Widgets title is not passed through tr(), and the menu gets no object name.
    QMenu* widgets = top(QStringLiteral("Widgets"), nullptr);
    auto* dockAreas = new QMenu(QStringLiteral("Dock Areas"), widgets);
    for (const char* n : {"LeftDockAreaToggle", "RightDockAreaToggle", "TopDockAreaToggle",
                          "BottomDockAreaToggle", "FloatingDockwidgetsToggle"})
        add(dockAreas, n);
    widgets->addMenu(dockAreas);

    QMenu* dockWidgets = widgets->addMenu(tr("Dock Wid&gets"));
    dockWidgets->setObjectName(QStringLiteral("dockwidgets_menu"));
    dockWidgets->setTearOffEnabled(true);
    // Docks are sorted by window title, and stable_sort keeps creation order among equal titles.
    // Only the right dock named dazivezur_dockwidget, then every left dock, gets a toggle entry,
    // so the command and jiagong docks in the bottom area have none.
    QList<QDockWidget*> docks = main_window->findChildren<QDockWidget*>();
    std::stable_sort(docks.begin(), docks.end(),
                     [](QDockWidget* a, QDockWidget* b) { return a->windowTitle() < b->windowTitle(); });
    dockWidgets->addSeparator();
    for (QDockWidget* dw : docks)
        if (main_window->dockWidgetArea(dw) == Qt::RightDockWidgetArea &&
            dw->objectName() == QLatin1String("dazivezur_dockwidget"))
            dockWidgets->addAction(dw->toggleViewAction());
    dockWidgets->addSeparator();
    for (QDockWidget* dw : docks)
        if (main_window->dockWidgetArea(dw) == Qt::LeftDockWidgetArea)
            dockWidgets->addAction(dw->toggleViewAction());

    QMenu* toolbars = widgets->addMenu(tr("&Toolbars"));
    toolbars->setObjectName(QStringLiteral("toolbars_menu"));
    toolbars->setTearOffEnabled(true);
    QList<QToolBar*> bars = main_window->findChildren<QToolBar*>();
    std::stable_sort(bars.begin(), bars.end(),
                     [](QToolBar* a, QToolBar* b) { return a->windowTitle() < b->windowTitle(); });
    // Of all the tool bars, only the categories bar gets a toggle entry; the title sort matters
    // only if more than one bar carries that name.
    for (QToolBar* t : bars)
        if (t->objectName() == QLatin1String("categories_toolbar"))
            toolbars->addAction(t->toggleViewAction());

    windows_menu = top(tr("&Drawings"), "drawings_menu");
    add(windows_menu, "Fullscreen");
    // Nothing else is added here; the canvas manager's slot is called each time the menu is about
    // to open.
    connect(windows_menu, SIGNAL(aboutToShow()), DW_CanvasManager::instance(),
            SLOT(slotWindowsMenuAboutToShow()));

    QMenu* help = top(tr("&Help"), "Help");
    help->addSeparator();

    // The menu bar shows the menus in this order, not creation order, with Options right after
    // File.
    for (QMenu* m : {file_menu, options, edit, view, plugins, tools, widgets, windows_menu, help})
        menu_bar->addMenu(m);
}
