// Canvas manager: status-bar widgets, docks, tab mode, drawings menu and the view switches.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_dialogfactory.h"
#include "ui/widgets/pw_coordinatewidget.h"
#include "ui/widgets/pw_mousewidget.h"
#include "ui/widgets/pw_selectionwidget.h"
#include "ui/widgets/twostackedlabels.h"

#if __has_include("app/shell/uimanager/dw_uimanager.h")
#include "app/shell/uimanager/dw_uimanager.h"
// Defined only when the UI manager header exists, so the panel calls in slotUserModeChanged are
// compiled only then.
#define DW_HAVE_UIMANAGER 1
#endif

namespace {
// Each name_c pair picks a target at compile time: the int overload exists only when t->name(a)
// compiles, and a call with 0 prefers int over long, so the method is called when present and the
// long overload does nothing otherwise.
#define DW_UI_CALL(name)                                                                     \
    template <class T, class A>                                                              \
    auto name##_c(int, T* t, A a) -> decltype(t->name(a), void()) { t->name(a); }            \
    template <class T, class A>                                                              \
    void name##_c(long, T*, A) {}
DW_UI_CALL(setPenPanelEnabled)
DW_UI_CALL(setPropertyTableEnabled)
#undef DW_UI_CALL

void writeAppearance(const char* key, int value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("Appearance");
    s->writeEntry(key, value);
    s->endGroup();
}
}  // namespace

void DW_CanvasManager::addStatusBarWidgets(QStatusBar* bar) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::addStatusBarWidgets: init status bar");
    // With a null bar none of the four widgets is created, and the pointers keep their previous
    // values.
    if (!bar) return;
    mouseWidget = new PW_MouseWidget(bar, "mouse info");
    // The mouse widget is a normal entry, which a temporary status message can hide; the other
    // three are permanent widgets on the right.
    bar->addWidget(mouseWidget);
    coordinateWidget = new PW_CoordinateWidget(bar, "coordinates");
    bar->addPermanentWidget(coordinateWidget);
    selectionWidget = new PW_SelectionWidget(bar, "selections");
    bar->addPermanentWidget(selectionWidget);
    gridStatusWidget = new TwoStackedLabels(bar);
    gridStatusWidget->setFirstText(tr("Grid Status"));
    bar->addPermanentWidget(gridStatusWidget);

    // The dialog factory object is given the same three widgets, so it updates what the bar shows.
    DV_DialogFactoryInterface* f = DV_DialogFactory::instance()->getFactoryObject();
    f->setMouseWidget(mouseWidget);
    f->setCoordinateWidget(coordinateWidget);
    f->setSelectionWidget(selectionWidget);

    // The coordinates follow the active drawing; a drawing that goes with its window must not
    // stay behind in the widget.
    if (mdiAreaCAD) {
        // The QPointer lets the lambdas see that the coordinate widget has been deleted; using the
        // widget as context also drops the connection at that point.
        QPointer<PW_CoordinateWidget> coords = coordinateWidget;
        connect(mdiAreaCAD, &QMdiArea::subWindowActivated, coordinateWidget, [coords](QMdiSubWindow* sub) {
            auto* w = qobject_cast<DW_MDIWindow*>(sub);
            DV_Graphic* g = w ? w->getGraphic() : nullptr;
            // g is null when no drawing window is active, which clears the widget. An unchanged
            // graphic returns early, so activating the same window again adds no extra destroyed
            // connection.
            if (!coords || coords->getGraphic() == g) return;
            coords->setGraphic(g);
            if (w)
                connect(w, &QObject::destroyed, coords, [coords, g] {
                    // It is cleared only while the widget still shows this graphic, so a switch to
                    // another drawing made since then is not undone.
                    if (coords && coords->getGraphic() == g) coords->setGraphic(nullptr);
                });
        });
        // The activation signal covers only later switches, so the drawing that is already active
        // is set here.
        if (DW_MDIWindow* w = getMDIWindow()) coordinateWidget->setGraphic(w->getGraphic());
    }
}

void DW_CanvasManager::updateGridStatus(QString status) {
    // Does nothing before addStatusBarWidgets has created the widget.
    if (gridStatusWidget) gridStatusWidget->setSecondText(status);
}

void DW_CanvasManager::adjustDockwidgets() {
    if (!mainQWindow) return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Geometry");
    // Saved sizes, with defaults of 500, 180, 180 and 200 pixels when no entry exists.
    const int stripWidth = s->readNumEntry("/jiagongwidgetWidth", 500);
    const int penWidth = s->readNumEntry("/dazivezurwidgetWidth", 180);
    const int listWidth = s->readNumEntry("/objectlisttWidth", 180);
    const int listHeight = s->readNumEntry("/objectlisttHeight", 200);
    s->endGroup();
    const QList<QDockWidget*> docks = mainQWindow->findChildren<QDockWidget*>();
    auto area = [this](QDockWidget* d) { return mainQWindow->dockWidgetArea(d); };
    // The object list gets its height first, in a vertical pass of its own, and only while it is
    // docked on the left.
    for (QDockWidget* d : docks)
        if (area(d) == Qt::LeftDockWidgetArea && !d->isFloating() && d->objectName() == "dock_objectlist")
            mainQWindow->resizeDocks({d}, {listHeight}, Qt::Vertical);
    QList<QDockWidget*> chosen;
    QList<int> sizes;
    // pick takes the first dock with this name in this area and appends its size at the same time,
    // so chosen and sizes stay paired by index. The bottom dock is taken even when floating, while
    // the other two must be docked.
    auto pick = [&](const char* name, Qt::DockWidgetArea a, bool fixedOnly, int size) {
        for (QDockWidget* d : docks) {
            if (d->objectName() == name && area(d) == a && (!fixedOnly || !d->isFloating())) {
                chosen << d;
                sizes << size;
                return;
            }
        }
    };
    pick("dock_jiagongwidget", Qt::BottomDockWidgetArea, false, stripWidth);
    pick("dock_objectlist", Qt::LeftDockWidgetArea, true, listWidth);
    pick("dazivezur_dockwidget", Qt::RightDockWidgetArea, true, penWidth);
    mainQWindow->resizeDocks(chosen, sizes, Qt::Horizontal);
}

void DW_CanvasManager::toggleLeftDockArea(bool state) {
    if (!mainQWindow) return;
    // Only docked widgets on the left are shown or hidden; floating ones keep their state. The
    // choice is saved as ShowObjectProperty, 1 or 0.
    for (QDockWidget* d : mainQWindow->findChildren<QDockWidget*>())
        if (mainQWindow->dockWidgetArea(d) == Qt::LeftDockWidgetArea && !d->isFloating()) d->setVisible(state);
    writeAppearance("ShowObjectProperty", state ? 1 : 0);
}

void DW_CanvasManager::toggleRightDockArea(bool state) {
    if (!mainQWindow) return;
    // Only the dock named dazivezur_dockwidget is affected, and only while it is docked on the
    // right.
    for (QDockWidget* d : mainQWindow->findChildren<QDockWidget*>())
        if (d->objectName() == "dazivezur_dockwidget" &&
            mainQWindow->dockWidgetArea(d) == Qt::RightDockWidgetArea && !d->isFloating())
            d->setVisible(state);
    writeAppearance("ShowMarkParam", state ? 1 : 0);
}

void DW_CanvasManager::toggleTopDockArea(bool state) {
    if (!mainQWindow) return;
    // Unlike the other three sides, this choice is not saved.
    for (QDockWidget* d : mainQWindow->findChildren<QDockWidget*>())
        if (mainQWindow->dockWidgetArea(d) == Qt::TopDockWidgetArea && !d->isFloating()) d->setVisible(state);
}

void DW_CanvasManager::toggleBottomDockArea(bool state) {
    if (!mainQWindow) return;
    for (QDockWidget* d : mainQWindow->findChildren<QDockWidget*>())
        if (mainQWindow->dockWidgetArea(d) == Qt::BottomDockWidgetArea && !d->isFloating()) d->setVisible(state);
    writeAppearance("ShowMarkOperation", state ? 1 : 0);
}

void DW_CanvasManager::toggleFloatingDockwidgets(bool state) {
    if (!mainQWindow) return;
    // Works on every floating dock, whatever area it came from.
    for (QDockWidget* d : mainQWindow->findChildren<QDockWidget*>())
        if (d->isFloating()) d->setVisible(state);
}

void DW_CanvasManager::toggleTab() {
    if (!mdiAreaCAD) return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("Startup");
    // The setting is saved first: TabMode 0 for window mode and 1 for tab mode.
    if (mdiAreaCAD->viewMode() == QMdiArea::TabbedView) {
        s->writeEntry("/TabMode", 0);
        s->endGroup();
        mdiAreaCAD->setViewMode(QMdiArea::SubWindowView);
        return;
    }
    s->writeEntry("/TabMode", 1);
    s->endGroup();
    mdiAreaCAD->setViewMode(QMdiArea::TabbedView);
    // Tabs keep their natural width and do not stretch across the bar.
    if (QTabBar* tabs = mdiAreaCAD->findChild<QTabBar*>()) tabs->setExpanding(false);
    // The active window is raised and all others are lowered, then each drawing window zooms to
    // fit its new size.
    for (QMdiSubWindow* sub : mdiAreaCAD->subWindowList(QMdiArea::CreationOrder)) {
        sub->hide();
        if (sub == mdiAreaCAD->activeSubWindow()) sub->raise();
        else sub->lower();
        if (auto* w = qobject_cast<DW_MDIWindow*>(sub)) w->slotZoomAuto();
    }
}

void DW_CanvasManager::slotWindowsMenuAboutToShow() {
    if (!windowsMenu || !mdiAreaCAD) return;
    // The menu is rebuilt each time it opens, so the titles, checks and indices match the current
    // windows.
    windowsMenu->clear();
    const bool tabbed = mdiAreaCAD->viewMode() == QMdiArea::TabbedView;
    // Both mode entries call toggleTab; their check marks show the mode that is current when the
    // menu opens.
    QAction* tab = windowsMenu->addAction(tr("Ta&b mode"), this, &DW_CanvasManager::toggleTab);
    tab->setCheckable(true);
    tab->setChecked(tabbed);
    QAction* win = windowsMenu->addAction(tr("&Window mode"), this, &DW_CanvasManager::toggleTab);
    win->setCheckable(true);
    win->setChecked(!tabbed);
    windowsMenu->addSeparator();
    const QList<QMdiSubWindow*> subs = mdiAreaCAD->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < subs.size(); ++i) {
        QString title = subs.at(i)->windowTitle();
        // The "[*]" modified marker becomes "*" or disappears; for example "part[*]" shows as
        // "part*" when modified and as "part" otherwise.
        const int at = title.lastIndexOf("[*]");
        if (at >= 0) title.replace(at, 3, subs.at(i)->isWindowModified() ? "*" : "");
        QAction* a = windowsMenu->addAction(title);
        a->setCheckable(true);
        // The index counts in creation order, and slotWindowsMenuActivated uses it to find the
        // window again.
        a->setData(i);
        a->setChecked(subs.at(i) == mdiAreaCAD->activeSubWindow());
        connect(a, &QAction::triggered, this, &DW_CanvasManager::slotWindowsMenuActivated);
    }
}

void DW_CanvasManager::slotWindowsMenuActivated(bool) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotWindowsMenuActivated");
    auto* a = qobject_cast<QAction*>(sender());
    if (!a || !mdiAreaCAD) return;
    const int index = a->data().toInt();
    const QList<QMdiSubWindow*> subs = mdiAreaCAD->subWindowList(QMdiArea::CreationOrder);
    // The index is checked again, since windows may have closed after the menu was built.
    if (index < 0 || index >= subs.size()) return;
    auto* w = qobject_cast<DW_MDIWindow*>(subs.at(index));
    // Only a drawing window that is not already active is shown.
    if (w && w != mdiAreaCAD->activeSubWindow()) showDocumentWindow(w);
}

void DW_CanvasManager::updateGrids() {
    for (DW_MDIWindow* w : drawingWindows())
        if (DV_GraphicView* v = w->getView()) v->redraw(DV_GraphicView::RedrawGrid);
}

void DW_CanvasManager::viewGrid(bool on) {
    // Only the active drawing's graphic is switched, but every drawing's grid is redrawn, and
    // redrawAll follows.
    if (DW_MDIWindow* w = getMDIWindow())
        if (DV_Graphic* g = w->getGraphic()) g->setGridOn(on);
    updateGrids();
    redrawAll();
}

void DW_CanvasManager::viewRuler(bool on) {
    if (DW_MDIWindow* w = getMDIWindow())
        if (DV_Graphic* g = w->getGraphic()) g->setRulersOn(on);
    updateGrids();
    redrawAll();
}

void DW_CanvasManager::viewTool(bool on) {
    if (categoriesToolbar) categoriesToolbar->setVisible(on);
    writeAppearance("ShowDrawtool", on ? 1 : 0);
}

void DW_CanvasManager::slotViewGrid(bool toggle) { viewGrid(toggle); }
void DW_CanvasManager::slotViewRuler(bool toggle) { viewRuler(toggle); }
void DW_CanvasManager::slotViewTool(bool toggle) { viewTool(toggle); }
void DW_CanvasManager::slotViewDraft(bool toggle) { viewDraft(toggle); }

void DW_CanvasManager::viewDraft(bool on) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    // Unlike writeAppearance, this uses the group "/Appearance" and the key "/DraftMode".
    s->beginGroup("/Appearance");
    s->writeEntry("/DraftMode", on ? 1 : 0);
    s->endGroup();
    const QString suffix = " [" + tr("Draft Mode") + "]";
    for (DW_MDIWindow* w : drawingWindows()) {
        if (DV_GraphicView* v = w->getView()) v->setDraftMode(on);
        QString title = w->windowTitle();
        // The suffix is added only once; for example "plan" becomes "plan [Draft Mode]", and
        // switching off removes it again.
        if (on && !title.contains(suffix)) title += suffix;
        if (!on) title.remove(suffix);
        w->setWindowTitle(title);
    }
    redrawAll();
}

void DW_CanvasManager::slotViewStatusBar(bool toggle) {
    if (mainQWindow) mainQWindow->statusBar()->setVisible(toggle);
}

void DW_CanvasManager::zoomToMarkScope() {
    DW_MDIWindow* w = getMDIWindow();
    // Does nothing without an active window or when that window has no PW_GraphicView.
    if (PW_GraphicView* v = w ? w->getGraphicView() : nullptr)
        v->zoomToMarkingField();
}

void DW_CanvasManager::zoomPage() {
    DW_MDIWindow* w = getMDIWindow();
    if (DV_GraphicView* v = w ? w->getView() : nullptr) v->zoomPage();
}

void DW_CanvasManager::slotZoomAuto() {
    if (DW_MDIWindow* w = getMDIWindow()) w->slotZoomAuto();
}

void DW_CanvasManager::optionsGeneral() {
    // Colours and antialiasing are read after the dialog request returns, and then applied to
    // every drawing's view.
    DV_DialogFactory::instance()->getFactoryObject()->requestOptionsGeneralDialog();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("Colors");
    auto colour = [s](const char* key, const char* def) {
        QColor c;
        // setNamedColor accepts colour names and "#RRGGBB"; a string it cannot parse gives an
        // invalid QColor.
        c.setNamedColor(s->readEntry(key, def));
        return DV_Color(c);
    };
    const DV_Color background = colour("/background", "Black");
    const DV_Color grid = colour("/grid", "Gray");
    const DV_Color metaGrid = colour("/meta_grid", "#404040");
    const DV_Color select = colour("/select", "#A54747");
    const DV_Color highlight = colour("/highlight", "#FFC200");
    const DV_Color start = colour("/start_handle", "Cyan");
    const DV_Color handle = colour("/handle", "Blue");
    const DV_Color end = colour("/end_handle", "Blue");
    s->endGroup();
    s->beginGroup("/Appearance");
    const int antialiasing = s->readNumEntry("/Antialiasing", 0);
    s->endGroup();
    for (DW_MDIWindow* w : drawingWindows()) {
        PW_GraphicView* v = w->getGraphicView();
        if (!v) continue;
        v->setBackground(background);
        v->setGridColor(grid);
        v->setMetaGridColor(metaGrid);
        v->setSelectedColor(select);
        v->setHighlightedColor(highlight);
        v->setStartHandleColor(start);
        v->setHandleColor(handle);
        v->setEndHandleColor(end);
        v->setOverlayAntialiasing(antialiasing != 0);
        v->redraw(DV_GraphicView::RedrawGrid);
    }
    // The preferences' tab-mode switch takes effect at once, not only at the next start.
    s->beginGroup("Startup");
    const bool tabbed = s->readNumEntry("/TabMode", 0) != 0;
    s->endGroup();
    // toggleTab runs only when the saved mode differs from the current one, and it writes the same
    // value back.
    if (mdiAreaCAD && tabbed != (mdiAreaCAD->viewMode() == QMdiArea::TabbedView)) toggleTab();
}

void DW_CanvasManager::slotOptionsGeneral() { optionsGeneral(); }

void DW_CanvasManager::slotUserModeChanged(int level) {
    QAction* user = actionMap.value("UserMgr");
    QAction* maker = actionMap.value("ManufacturerConfig");
    const char* texts[] = {"Logon", "engineer", "administrators", "manufactor"};
    // Levels 0 to 3 set the user action's text, and only level 3 shows the manufacturer action; a
    // value outside 0 to 3 changes neither, but the panels and the ribbon signal below still
    // update.
    if (level >= 0 && level <= 3) {
        if (user) user->setIconText(tr(texts[level]));
        if (maker) maker->setVisible(level == 3);
    }
#ifdef DW_HAVE_UIMANAGER
    DW_UIManager* ui = DW_UIManager::instance();
    // The pen panel and the property table are enabled for any level above 0.
    setPenPanelEnabled_c(0, ui, level > 0);
    setPropertyTableEnabled_c(0, ui, level > 0);
#endif
    emit updateRibbonbarSignal();
}

bool DW_CanvasManager::loadStyleSheet(const QString& path) {
    if (path.isEmpty()) return false;
    QFile f(path);
    // An empty path, a missing file or a file that cannot be opened returns false and leaves the
    // current style sheet in place.
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // The whole file is read as Latin-1 and replaces the application-wide style sheet.
    qApp->setStyleSheet(QString::fromLatin1(f.readAll()));
    return true;
}
