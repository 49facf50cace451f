// The ribbon content of the application window: system menu, quick-access bar, the six pages
// with their groups, status bar, customisation categories and user-defined tool bars.

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>
#include <QToolBar>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "app/shell/window/ribbonpopularpage.h"
#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_system.h"
#include "platform/ribbon/qtitanribbon.h"

#if __has_include("marking/control/vxcorelib.h")
#include "marking/control/vxcorelib.h"
// Marks that the board library header was found, which lets boardIs884 read the board flag instead
// of returning false.
#define DW_WINDOW_HAS_VXCORELIB 1
#endif

using namespace Qtitan;

namespace {

using Size = RibbonControlSizeDefinition;

// How a button shows in the four group sizes.
enum class Kind { FixedLarge, Head, HeadUnder, Shrinking, Secondary, Small, IconRow, Snap };

// Sets only the image size that control c uses when its group is drawn at size s; the label and
// the other group sizes keep their current definitions.
void setDef(RibbonControl* c, Size::GroupSize s, Size::ControlImageSize image) {
    c->sizeDefinition(s)->setImageSize(image);
}

// Turns a Kind into per-group-size image settings. Shrinking, for example, shows a large image in
// a large group, a small image with its label in a medium group, a small image in a small group,
// and a large image again in the popup. Head and HeadUnder size alike and differ only through
// styleOf. Secondary changes only the popup size and leaves the other three at their defaults.
void applyKind(RibbonControl* c, Kind kind) {
    switch (kind) {
    case Kind::FixedLarge:
        for (auto s : {Size::GroupLarge, Size::GroupMedium, Size::GroupSmall, Size::GroupPopup})
            setDef(c, s, Size::ImageLarge);
        break;
    case Kind::Head:
    case Kind::HeadUnder:
        for (auto s : {Size::GroupLarge, Size::GroupMedium, Size::GroupSmall})
            setDef(c, s, Size::ImageLarge);
        break;
    case Kind::Shrinking:
        setDef(c, Size::GroupLarge, Size::ImageLarge);
        setDef(c, Size::GroupMedium, Size::ImageSmall);
        c->sizeDefinition(Size::GroupMedium)->setLabelVisible(true);
        setDef(c, Size::GroupSmall, Size::ImageSmall);
        setDef(c, Size::GroupPopup, Size::ImageLarge);
        break;
    case Kind::Secondary:
        setDef(c, Size::GroupPopup, Size::ImageSmall);
        break;
    case Kind::Small:
        setDef(c, Size::GroupLarge, Size::ImageSmall);
        setDef(c, Size::GroupMedium, Size::ImageSmall);
        c->sizeDefinition(Size::GroupMedium)->setLabelVisible(true);
        setDef(c, Size::GroupSmall, Size::ImageSmall);
        setDef(c, Size::GroupPopup, Size::ImageSmall);
        break;
    case Kind::IconRow:
        for (auto s : {Size::GroupLarge, Size::GroupMedium, Size::GroupSmall, Size::GroupPopup})
            setDef(c, s, Size::ImageSmall);
        c->sizeDefinition(Size::GroupSmall)->setLabelVisible(true);
        break;
    case Kind::Snap:
        setDef(c, Size::GroupLarge, Size::ImageSmall);
        setDef(c, Size::GroupMedium, Size::ImageSmall);
        setDef(c, Size::GroupSmall, Size::ImageNone);
        c->sizeDefinition(Size::GroupSmall)->setLabelVisible(true);
        setDef(c, Size::GroupPopup, Size::ImageSmall);
        break;
    }
    // The group's current size is set to itself so the definitions just changed are applied; a
    // control that does not sit in a group yet is left alone.
    if (RibbonGroup* g = c->parentGroup())
        g->setCurrentSize(g->currentSize());
}

// Only HeadUnder and IconRow change the button style; every other kind gets text beside the icon.
Qt::ToolButtonStyle styleOf(Kind kind) {
    if (kind == Kind::HeadUnder)
        return Qt::ToolButtonTextUnderIcon;
    if (kind == Kind::IconRow)
        return Qt::ToolButtonIconOnly;
    return Qt::ToolButtonTextBesideIcon;
}

// Places an action of the map; names the map does not know add nothing.
RibbonControl* place(RibbonGroup* group, QAction* action, Kind kind) {
    // A missing group or action makes this a no-op. That is how unknown action names and unset
    // snap actions end up adding nothing.
    if (!group || !action)
        return nullptr;
    // Added as a menu-popup button with no menu, so only the action's own menu (if any) appears.
    group->addAction(action, styleOf(kind), nullptr, QToolButton::MenuButtonPopup);
    // The control is looked up again by action because addAction here does not return it; if none
    // is found, the kind's sizing is skipped but the button stays.
    RibbonControl* c = group->controlByAction(action);
    if (c)
        applyKind(c, kind);
    return c;
}

// Looks the name up in the canvas manager's action map and places the result.
RibbonControl* place(RibbonGroup* group, const char* name, Kind kind) {
    return place(group, DW_CanvasManager::instance()->getAction(QString::fromLatin1(name)), kind);
}

// A button under the module switch of its own action name.
RibbonControl* placeSwitched(RibbonGroup* group, const char* name, Kind kind) {
    // The module switch is keyed by the action name itself, e.g. "DrawScrew"; a disabled module
    // gets no button and a null result.
    if (!DV_System::isModuleEnabled(QString::fromLatin1(name)))
        return nullptr;
    return place(group, name, kind);
}

// A button the group makes itself; no command is connected to it.
QAction* placeNew(RibbonGroup* group, const char* iconFile, const QString& text, Kind kind) {
    // The one icon file is passed for both icon forms iconFromFiles takes.
    const QString file = QString::fromLatin1(iconFile);
    QAction* action = group->addAction(RibbonWindow::iconFromFiles(file, file), text, styleOf(kind));
    if (RibbonControl* c = group->controlByAction(action))
        applyKind(c, kind);
    return action;
}

// Reads the card884 flag from the board library singleton, so the result depends on what that
// library has set by the time the ribbon is built.
bool boardIs884() {
#ifdef DW_WINDOW_HAS_VXCORELIB
    return VXCoreLib::instance()->card884;
#else
    // Without the board library no board has been connected, so the flag is still clear.
    return false;
#endif
}

} // namespace

// The order matters: the pages must exist before the customisation code below reads m_pageHome and
// the other page pointers.
void DW_ApplicationWindow::createRibbon() {
    // applyTitleBackground runs only when the background actually changes, so building the ribbon
    // again with the same image repaints nothing.
    if (m_titleBackground != QLatin1String(":/res/calligraphy.png")) {
        m_titleBackground = QStringLiteral(":/res/calligraphy.png");
        applyTitleBackground();
    }
    createSystemMenu();
    createQuickAccessBar();
    createRibbonPages();

    // The status bar is fixed at 25 px, and the canvas manager fills it with its own widgets.
    auto* status = new RibbonStatusBar();
    status->setFixedHeight(25);
    setStatusBar(status);
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    cm->addStatusBarWidgets(status);

    RibbonBar* bar = ribbonBar();
    bar->setFrameThemeEnabled(true);

    // Every action goes into "All Commands", and setDefaultState is called before the custom
    // categories are filled; the "Popular Commands" category then holds exactly the four file
    // commands listed.
    RibbonCustomizeManager* manager = bar->customizeManager();
    manager->addAllActionsCategory(tr("All Commands"));
    manager->setDefaultState();
    const QString popular = tr("Popular Commands");
    for (const char* name : {"FileNew", "FileOpen", "FileSave", "FilePrint"})
        manager->addToCategory(popular, cm->getAction(QString::fromLatin1(name)));
    // Only Home, View, Setting and Project are offered for customisation; the groups of Drawings
    // and Help are not listed.
    const QList<RibbonPage*> mainPages = {m_pageHome, m_pageView, m_pageSetting, m_pageProject};
    for (RibbonPage* page : mainPages) {
        if (!page)
            continue;
        // Each group is filed under a category named by its page title, so a page with five groups
        // adds five entries to that page's category.
        for (int i = 0; i < page->groupCount(); ++i)
            manager->addToCategory(page->title(), page->getGroup(i));
    }
    const QString mainPagesName = tr("Main Pages");
    for (RibbonPage* page : mainPages)
        manager->addToCategory(mainPagesName, page);

    // The popular page is inserted at index 0, so the quick-access and ribbon customise pages are
    // looked up at indices 1 and 2 afterwards. The casts skip the step if a page at that index has
    // another type.
    RibbonCustomizeDialog* dialog = bar->customizeDialog();
    dialog->insertPage(0, new RibbonPopularPage(this));
    if (auto* quick = qobject_cast<RibbonQuickAccessBarCustomizePage*>(dialog->pageByIndex(1))) {
        quick->addCustomCategory(popular);
        quick->addCustomCategory(tr("All Commands"));
        quick->addCustomCategory(QString());
        for (RibbonPage* page : mainPages)
            if (page)
                quick->addCustomCategory(page->title().remove(QLatin1Char('&')));
    }
    if (auto* ribbonPage = qobject_cast<RibbonBarCustomizePage*>(dialog->pageByIndex(2))) {
        ribbonPage->addCustomCategory(popular);
        ribbonPage->addCustomCategory(tr("All Commands"));
        ribbonPage->addCustomCategory(mainPagesName);
    }

    // The user-manager action is placed on the ribbon bar itself, outside any page.
    bar->addAction(cm->getAction(QStringLiteral("UserMgr")), Qt::ToolButtonTextBesideIcon);
}

// Builds the file menu of the system button. It returns early, with nothing added, when the button
// or its popup bar cannot be obtained.
void DW_ApplicationWindow::createSystemMenu() {
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    QAction* systemAction = ribbonBar()->addSystemButton(QIcon(), tr("file"));
    if (!systemAction)
        return;
    auto* popupBar = qobject_cast<RibbonSystemPopupBar*>(systemAction->menu());
    if (!popupBar)
        return;
    // Names the canvas manager does not know are skipped, so a missing command leaves no gap in
    // the menu.
    auto add = [&](const char* name) {
        if (QAction* a = cm->getAction(QString::fromLatin1(name)))
            popupBar->addAction(a);
    };
    for (const char* name : {"FileNew", "FileOpen", "FileSave", "FileSaveAs", "FileClose"})
        add(name);
    popupBar->addSeparator();

    // The Import entry forwards its trigger to BlocksImport when that action exists. Its sub-page
    // lists BlocksImport and DrawImage only when their modules are enabled.
    auto* actImport = new QAction(QIcon(QStringLiteral(":/icons/import.svg")), tr("Import"), this);
    actImport->setObjectName(QStringLiteral("Import"));
    if (QAction* target = cm->getAction(QStringLiteral("BlocksImport")))
        connect(actImport, &QAction::triggered, target, &QAction::trigger);
    if (RibbonPageSystemPopup* page = popupBar->addPageSystemPopup(QString(), actImport, false)) {
        for (const char* name : {"BlocksImport", "DrawImage"})
            if (DV_System::isModuleEnabled(QString::fromLatin1(name)))
                if (QAction* a = cm->getAction(QString::fromLatin1(name)))
                    page->addAction(a);
    }

    // Export works like Import but forwards to FileExport, and its sub-page lists FileExport and
    // FilePrintPDF with no module check.
    auto* actExport = new QAction(QIcon(QStringLiteral(":/icons/export.svg")), tr("Export"), this);
    actExport->setObjectName(QStringLiteral("Export"));
    if (QAction* target = cm->getAction(QStringLiteral("FileExport")))
        connect(actExport, &QAction::triggered, target, &QAction::trigger);
    if (RibbonPageSystemPopup* page = popupBar->addPageSystemPopup(QString(), actExport, false)) {
        for (const char* name : {"FileExport", "FilePrintPDF"})
            if (QAction* a = cm->getAction(QString::fromLatin1(name)))
                page->addAction(a);
    }

    add("FilePrint");
    add("FileNewTemplate");
    popupBar->addSeparator();

    // The recent-file list shows nine entries; the pointer is kept for recentFileList and
    // updateRibbonRecentFile.
    m_recentFiles = popupBar->addPageRecentFile(tr("Recent Documents"));
    m_recentFiles->setSize(9);
    // Picking a recent file opens it through the canvas manager with an unknown format, leaving
    // format detection to the open call.
    connect(m_recentFiles, &RibbonPageSystemRecentFileList::openRecentFile, this, [](const QString& file) {
        DW_CanvasManager::instance()->openFile(file, DV2::FormatUnknown, true);
    });
    // Quit is added last, after the recent-document page.
    add("FileQuit");
}

// Adds five commands to the quick-access bar, but only FileNew and FileOpen are explicitly made
// visible here; the others keep whatever visibility the bar gives new quick actions.
void DW_ApplicationWindow::createQuickAccessBar() {
    RibbonQuickAccessBar* quick = ribbonBar()->getQuickAccessBar();
    if (!quick)
        return;
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    quick->actionCustomizeButton()->setToolTip(tr("Customize Quick Access Bar"));
    for (const char* name : {"FileNew", "FileOpen", "FileSave", "EditUndo", "EditRedo"})
        quick->addQuickAction(cm->getAction(QString::fromLatin1(name)));
    for (const char* name : {"FileNew", "FileOpen"})
        if (QAction* a = cm->getAction(QString::fromLatin1(name)))
            quick->setActionVisible(a, true);
    quick->show();
}

// Builds the six pages in tab order: Home, Drawings, View, Setting, Project, Help. Most groups
// exist only when the module of the same name is enabled.
void DW_ApplicationWindow::createRibbonPages() {
    RibbonBar* bar = ribbonBar();
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    const QIcon groupIcon(QStringLiteral(":/res/illustrationsgroup16x16.png"));
    // The module check used for whole groups, keyed by group or action name.
    auto on = [](const char* name) { return DV_System::isModuleEnabled(QString::fromLatin1(name)); };

    // ---- Home ----
    m_pageHome = bar->addPage(tr("Home"));
    {
        // Paste is built by hand so its button can carry a drop-down menu that holds paste itself.
        // It is sized large in the large, medium and small groups, while its popup size keeps the
        // default.
        RibbonGroup* g = m_pageHome->addGroup(commandIcon(4, false), tr("Clipboard"));
        auto* pasteMenu = new QMenu(this);
        QAction* paste = cm->getAction(QStringLiteral("EditPaste"));
        if (paste) {
            pasteMenu->addAction(paste);
            g->addAction(paste, Qt::ToolButtonTextUnderIcon, pasteMenu, QToolButton::MenuButtonPopup);
            if (RibbonControl* c = g->controlByAction(paste)) {
                for (auto s : {Size::GroupLarge, Size::GroupMedium, Size::GroupSmall})
                    setDef(c, s, Size::ImageLarge);
                // Re-applies the group size so the new paste definitions take effect, as applyKind
                // does for the other buttons.
                g->setCurrentSize(g->currentSize());
            }
            paste->setPriority(QAction::LowPriority);
        }
        place(g, "EditCut", Kind::Secondary);
        place(g, "EditCopy", Kind::Secondary);
    }
    {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Selection"));
        // Delete is the large head of Selection; the three select commands are secondary buttons
        // beside it.
        place(g, "ModifyDeleteQuick", Kind::HeadUnder);
        for (const char* n : {"SelectAll", "SelectInvert", "SelectSamePennum"})
            place(g, n, Kind::Secondary);
    }
    {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Zoom"));
        place(g, "ZoomAuto", Kind::HeadUnder);
        for (const char* n : {"ZoomIn", "ZoomOut", "ZoomWindow"})
            place(g, n, Kind::Secondary);
    }
    // The Edit group appears only with the "Edit" module; hatch and rotate lead it and the nine
    // modify commands are small buttons.
    if (on("Edit")) {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Edit"));
        place(g, "DrawHatch", Kind::HeadUnder);
        place(g, "ModifyRotate2", Kind::HeadUnder);
        for (const char* n : {"ModifyScale", "ModifyShear", "ModifyMove", "ModifyOffset", "ModifyBevel",
                              "ModifyRound", "ModifyTrim", "ModifyTrimAmount", "ModifyTrim2"})
            place(g, n, Kind::Small);
    }
    if (on("Modify")) {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Modify"));
        for (const char* n : {"RemoveDup", "ModifyCut", "ModifyRevertDirection", "AutoConn",
                              "ModifyExplodeText", "ScrewAlien"})
            place(g, n, Kind::Small);
    }
    if (on("Align")) {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Align"));
        place(g, "OrderZeroPoint", Kind::HeadUnder);
        for (const char* n :
             {"OrderLeft", "OrderVerticalCenter", "OrderRight", "OrderTop", "OrderHorizontalCenter",
              "OrderBottom", "OrderIsometricHorizontal", "OrderIsometricVertical", "OrderCenter",
              "OrderIsometricWidth", "OrderIsometricHeight"}) {
            // OrderLeft alone loses its image in the popup; the other align buttons keep small
            // images there.
            RibbonControl* c = place(g, n, Kind::IconRow);
            if (c && qstrcmp(n, "OrderLeft") == 0)
                setDef(c, Size::GroupPopup, Size::ImageNone);
        }
    }
    if (on("Boolean")) {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Boolean"));
        place(g, "Union", Kind::Head);
        for (const char* n : {"Intersection", "Difference", "SymmetricDifference"})
            place(g, n, Kind::Small);
    }
    if (on("Combine")) {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Rotate/Combine"));
        for (const char* n : {"ModifyRotateLeft90", "ModifyRotateRight90", "ModifyRotate",
                              "ModifyMirrorHorizontal", "CombinationCreate", "BlocksCreate",
                              "ModifyMirrorVertical", "CombinationRemove", "BlocksRemove", "Masking"})
            place(g, n, Kind::IconRow);
    }
    if (on("Snap")) {
        RibbonGroup* g = m_pageHome->addGroup(groupIcon, tr("Snap"));
        // The exclusive snap switch stays large at every size; the individual snaps lose their
        // images and show labels once the group is small.
        place(g, cm->getExclusiveSnapAction(), Kind::FixedLarge);
        place(g, cm->getSnapEndAction(), Kind::Snap);
        place(g, cm->getSnapCenterAction(), Kind::Snap);
        place(g, cm->getSnapIntersectionAction(), Kind::Snap);
        place(g, cm->getSnapEntityAction(), Kind::Snap);
        place(g, cm->getSnapGridAction(), Kind::Snap);
        place(g, cm->getRestrictOrthogonalAction(), Kind::Snap);
    }

    // ---- Drawings ----
    m_pageDrawings = bar->addPage(tr("Drawings"));
    {
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Entity Selection"));
        for (const char* n : {"EditKillAllActions", "SelectAll", "SelectSamePennum", "NodeEditMode",
                              "DeselectAll", "SelectInvert"})
            place(g, n, Kind::Small);
    }
    if (on("DrawPoint")) {
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Point"));
        place(g, "DrawPoint", Kind::FixedLarge);
    }
    if (on("DrawLine")) {
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Line"));
        place(g, "DrawLine", Kind::Head);
        for (const char* n : {"DrawLineAngle", "DrawLineParallel", "DrawLineTangent1", "DrawLineBisector",
                              "DrawLineOrthogonal", "DrawLineTangent2"})
            place(g, n, Kind::Secondary);
    }
    if (on("DrawLineRectangle")) {
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Polygon"));
        place(g, "DrawLineRectangle", Kind::Head);
        for (const char* n : {"DrawLinePolygonCenCor", "DrawLinePolygonCenTan", "DrawLinePolygonCorCor"})
            place(g, n, Kind::Secondary);
    }
    if (on("DrawCircle")) {
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Circle"));
        place(g, "DrawCircle", Kind::Head);
        for (const char* n :
             {"DrawCircleCR", "DrawCircle2P", "DrawCircle3P", "DrawCircle2PR", "DrawCircleTan1_2P",
              "DrawCircleTan3", "DrawCircleTan2", "DrawCircleTan2_1P", "DrawEllipseAxis"})
            place(g, n, Kind::Secondary);
    }
    if (on("DrawArc3P")) {
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Curve"));
        // Head sets no popup size, so the arc button is given a small popup image here.
        if (RibbonControl* c = place(g, "DrawArc3P", Kind::Head))
            setDef(c, Size::GroupPopup, Size::ImageSmall);
        // DrawArc is added without a Kind, so it keeps the ribbon's default sizes.
        if (QAction* arc = cm->getAction(QStringLiteral("DrawArc")))
            g->addAction(arc, Qt::ToolButtonTextBesideIcon, nullptr, QToolButton::MenuButtonPopup);
        place(g, "DrawSpline", Kind::Secondary);
        place(g, "DrawSplinePoints", Kind::Secondary);
    }
    {
        // The Module group is always created, but each button sits under its own module switch.
        // Visual Positioning is the one unconditional button.
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Module"));
        placeSwitched(g, "DrawMText", Kind::Head);
        placeSwitched(g, "BlocksImport", Kind::Secondary);
        placeSwitched(g, "DrawImage", Kind::Secondary);
        placeSwitched(g, "DrawScalePlate", Kind::Secondary);
        // VIN Code is switched by module name "DrawVINCode", but its button is created by the
        // group and has no command behind it.
        if (on("DrawVINCode"))
            placeNew(g, ":/res/vxqico/VINcode.svg", tr("VIN Code"), Kind::Secondary);
        placeSwitched(g, "DrawScrew", Kind::Secondary);
        placeNew(g, ":/res/vxqico/visualpositioning.svg", tr("Visual Positioning"), Kind::Secondary);
    }
    // The group is created only if at least one of its four modules is on, so it never appears
    // empty for lack of modules.
    if (on("DrawClock") || on("DrawIOControlInput") || on("DrawIOControlOutput") || on("DrawIOControlAxis")) {
        RibbonGroup* g = m_pageDrawings->addGroup(groupIcon, tr("Control Point"));
        placeSwitched(g, "DrawClock", Kind::Head);
        placeSwitched(g, "DrawIOControlInput", Kind::Secondary);
        placeSwitched(g, "DrawIOControlOutput", Kind::Secondary);
        // The XY axis button shares the DrawIOControlAxis switch and has none of its own.
        if (on("DrawIOControlAxis")) {
            place(g, "DrawIOControlAxis", Kind::Secondary);
            place(g, "DrawIOControlAxisXY", Kind::Secondary);
        }
    }

    // ---- View ----
    m_pageView = bar->addPage(tr("View"));
    {
        RibbonGroup* g = m_pageView->addGroup(groupIcon, tr("View"));
        // Tool view and ruler stay large; the three dock toggles and the grid shrink with the
        // group.
        place(g, "ViewTool", Kind::FixedLarge);
        for (const char* n : {"LeftDockAreaToggle", "RightDockAreaToggle", "BottomDockAreaToggle"})
            place(g, n, Kind::Shrinking);
        place(g, "ViewRuler", Kind::FixedLarge);
        place(g, "ViewGrid", Kind::Shrinking);
    }

    // ---- Setting ----
    m_pageSetting = bar->addPage(tr("Setting"));
    {
        RibbonGroup* g = m_pageSetting->addGroup(groupIcon, tr("PC"));
        // Each configuration button follows its module switch, except ResourceMgr and the Other
        // button, which always appear.
        placeSwitched(g, "LaserConfig", Kind::FixedLarge);
        placeSwitched(g, "ZazuzivizConfig", Kind::FixedLarge);
        placeSwitched(g, "RedlightConfig", Kind::Shrinking);
        placeSwitched(g, "MarkRecordMgr", Kind::Shrinking);
        place(g, "ResourceMgr", Kind::Shrinking);
        placeSwitched(g, "ShortcutConfig", Kind::Shrinking);
        placeNew(g, ":/res/vxqico/othersetting.svg", tr("Other"), Kind::Shrinking);
    }
    {
        RibbonGroup* g = m_pageSetting->addGroup(groupIcon, tr("CardConfig"));
        for (const char* n : {"CardConfig", "PortConfig", "AxisConfig", "SerialPortConfig", "NetPortConfig"})
            placeSwitched(g, n, Kind::Shrinking);
        // ManufacturerConfig is placed without a module switch, unlike the other card settings.
        place(g, "ManufacturerConfig", Kind::Shrinking);
    }

    // ---- Project ----
    m_pageProject = bar->addPage(tr("Project"));
    {
        RibbonGroup* g = m_pageProject->addGroup(groupIcon, tr("RevuvAde"));
        for (const char* n : {"ShowOutputTextDlg", "ShowDocmentsMarkDlg", "AxisStitchMark"})
            placeSwitched(g, n, Kind::FixedLarge);
        // AxisTwoStitchMark needs both the board flag and its own module switch.
        if (boardIs884())
            placeSwitched(g, "AxisTwoStitchMark", Kind::FixedLarge);
        placeSwitched(g, "AxisEntitysMark", Kind::FixedLarge);
    }
    // The module group is added after the stitch-mark group on the Project page.
    createModuleGroup(m_pageProject);

    // ---- Help ----
    m_pageHelp = bar->addPage(tr("Help"));
    {
        RibbonGroup* g = m_pageHelp->addGroup(groupIcon, tr("Help"));
        // About uses ToolButtonFollowStyle instead of a style from styleOf, then gets FixedLarge
        // sizing.
        if (QAction* about = cm->getAction(QStringLiteral("ShowAboutDlg"))) {
            g->addAction(about, Qt::ToolButtonFollowStyle, nullptr, QToolButton::MenuButtonPopup);
            if (RibbonControl* c = g->controlByAction(about))
                applyKind(c, Kind::FixedLarge);
        }
        placeNew(g, ":/res/vxqico/helpdoc.svg", tr("Help Documents"), Kind::FixedLarge);
        place(g, "softwareupgrade", Kind::Shrinking);
    }
}

// Does nothing without a page. Otherwise it adds one group with a large button for each enabled
// module that has a non-empty app name.
void DW_ApplicationWindow::createModuleGroup(RibbonPage* page) {
    if (!page)
        return;
    RibbonGroup* g =
        page->addGroup(QIcon(QStringLiteral(":/res/illustrationsgroup16x16.png")), tr("VozeVev"));
    // Ids run from 1 to moduleCount − 1, so id 0 never gets a button; with moduleCount 5 the ids
    // are 1 to 4.
    for (int id = 1; id < AppModuleInfo::moduleCount; ++id) {
        // The module's app name is used both as the module switch and as the action name; a name
        // with no action adds nothing.
        const QString name = DW_UIManager::getAppModuleInfo(id).appName;
        if (!name.isEmpty() && DV_System::isModuleEnabled(name))
            place(g, DW_CanvasManager::instance()->getAction(name), Kind::FixedLarge);
    }
}

// Fills a bottom tool bar with the actions named under CustomToolbars/<name> in the settings. With
// no stored list the bar is still created, but empty.
void DW_ApplicationWindow::createToolbar(QString toolbar_name) {
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    const QStringList names =
        settings.value(QStringLiteral("CustomToolbars/%1").arg(toolbar_name)).toStringList();
    // An existing bar with this object name is cleared and reused, so calling this again for the
    // same name rebuilds the bar rather than adding a second one.
    QToolBar* toolbar = findChild<QToolBar*>(toolbar_name);
    if (toolbar) {
        toolbar->clear();
    } else {
        toolbar = new QToolBar(toolbar_name, this);
        // The object name is set to the bar name so later createToolbar and destroyToolbar calls
        // can find it.
        toolbar->setObjectName(toolbar_name);
        addToolBar(Qt::BottomToolBarArea, toolbar);
    }
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    // Stored names the canvas manager does not know are skipped without notice.
    for (const QString& name : names)
        if (QAction* a = cm->getAction(name))
            toolbar->addAction(a);
}

void DW_ApplicationWindow::destroyToolbar(QString toolbar_name) {
    // Deletes the first child tool bar with this object name; when none exists, findChild returns
    // null and deleting null does nothing.
    delete findChild<QToolBar*>(toolbar_name);
}
