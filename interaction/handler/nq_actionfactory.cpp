/*
 * Builds the application's QActions from a fixed catalogue of Entry records and connects each one
 * to the receiver its entry names. catalogue() builds the list once; each record holds a group,
 * key, text, icon, receiver kind and flag bits. fillActionMap walks the list, calls create for
 * ordinary entries and expands the Modules placeholder into one action per module. It then ties
 * canvas signals to three check marks and finally calls addCommonActions for the Common entries.
 * connectEntry picks the connection by receiver kind and wires a refusal message wherever the
 * receiver cannot be found.
 */
#include "interaction/handler/nq_actionfactory.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QMetaObject>
#include <QVector>

#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "interaction/handler/nq_actiongroupmanager.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/handler/pw_actionhandler.h"

// Describes one action before it exists. Entries are filled by chaining the setters below on the
// reference add returns, and the list is only read afterwards.
struct NQ_ActionFactory::Entry {
    // Selects which pointer or slot field connectEntry reads. Modules marks the placeholder that
    // stands for the whole module list rather than for one action.
    enum Receiver { None, Handler, Canvas, CanvasToggled, Ui, Window, Modules };
    // The flags are distinct powers of two, so any mix of them is or-ed into flags and tested bit
    // by bit in create, fillActionMap and addCommonActions.
    enum Flag : unsigned {
        Checkable = 1,
        Checked = 2,
        Disabled = 4,
        Hidden = 8,
        NoMenuRole = 16,
        WidgetShortcut = 32,
        Common = 64
    };

    // Entries made by add or modules always overwrite this default with the group they are given.
    NQ_ActionGroupManager::Group group = NQ_ActionGroupManager::Other;
    // Empty strings mean no text or no icon. create and translated test for an empty first
    // character before using them.
    const char* key = "";
    const char* text = "";
    const char* icon = "";
    // A theme icon name is only consulted when usingTheme is set; otherwise it is ignored and the
    // resource icon is used.
    const char* themeName = nullptr;
    // An entry that never calls a receiver setter stays None and gets no connection in
    // connectEntry.
    Receiver receiver = None;
    // A parameterless PW_ActionHandler slot. Qt allows it to be connected to triggered(bool)
    // because the slot may take fewer arguments than the signal.
    void (PW_ActionHandler::*handlerSlot)() = nullptr;
    // A plain function pointer: the catalogue's captureless lambdas convert to it, so a canvas
    // call cannot capture anything.
    void (*canvasCall)(NQ_CanvasManagerInterface*) = nullptr;
    // A member taking the new check state; it is connected to toggled, not triggered.
    void (NQ_CanvasManagerInterface::*canvasToggle)(bool) = nullptr;
    // Called with the UI manager that is current at trigger time.
    void (*uiCall)(NQ_UiManagerInterface*) = nullptr;
    // A slot signature as text, such as "toggleFullscreen(bool)". It is normalized and looked up
    // on the main window at connection time.
    const char* windowSlot = nullptr;
    // Chooses the toggled(bool) signal instead of triggered() for a Window receiver. The same
    // choice applies to its refusal.
    bool windowToggled = false;
    // An or-mix of Flag bits; zero means a plain, enabled, visible, non-checkable action.
    unsigned flags = 0;
    // A key under the Appearance settings group. When set, it decides the initial check state in
    // create.
    const char* settingsKey = nullptr;
    // Free text stored verbatim as the action's data; null leaves the data unset.
    const char* dataText = nullptr;
    // Becomes the tooltip. For icon-only entries it is also the text refusals use.
    const char* tipText = nullptr;

    // Each receiver setter overwrites receiver, so in a chain the last receiver setter wins. The
    // pointer stored by an earlier setter stays but is never read.
    Entry& handler(void (PW_ActionHandler::*s)()) { receiver = Handler; handlerSlot = s; return *this; }
    Entry& canvas(void (*f)(NQ_CanvasManagerInterface*)) { receiver = Canvas; canvasCall = f; return *this; }
    Entry& canvasToggled(void (NQ_CanvasManagerInterface::*s)(bool)) {
        receiver = CanvasToggled;
        canvasToggle = s;
        return *this;
    }
    Entry& ui(void (*f)(NQ_UiManagerInterface*)) { receiver = Ui; uiCall = f; return *this; }
    Entry& window(const char* slot, bool toggled) {
        receiver = Window;
        windowSlot = slot;
        windowToggled = toggled;
        return *this;
    }
    // Resets the receiver only; any pointer set earlier in the chain is left in place but unused.
    Entry& noConnection() { receiver = None; return *this; }
    Entry& checkable() { flags |= Checkable; return *this; }
    // Checked without Checkable would have no effect on a QAction, so this setter sets both bits.
    Entry& checked() { flags |= Checkable | Checked; return *this; }
    // Makes the entry checkable but not checked. create then sets the state from the stored
    // setting.
    Entry& checkedBy(const char* key) { flags |= Checkable; settingsKey = key; return *this; }
    Entry& disabled() { flags |= Disabled; return *this; }
    Entry& hidden() { flags |= Hidden; return *this; }
    Entry& noMenuRole() { flags |= NoMenuRole; return *this; }
    Entry& widgetShortcut() { flags |= WidgetShortcut; return *this; }
    Entry& data(const char* d) { dataText = d; return *this; }
    Entry& tip(const char* t) { tipText = t; return *this; }
    Entry& theme(const char* name) { themeName = name; return *this; }
    // Moves the entry from the first pass of fillActionMap to addCommonActions.
    Entry& common() { flags |= Common; return *this; }
};

namespace {

using Entry = NQ_ActionFactory::Entry;

// Lists every action in the order groups and tool-bar editors show them. The Modules placeholder
// keeps its slot in that order.
QVector<Entry> buildCatalogue() {
    QVector<Entry> list;
    // Sized to hold the catalogue without regrowing while it is filled.
    list.reserve(230);
    // Appends a fresh entry and returns a reference to the stored copy so the chained setters
    // change the entry actually kept. Each chain finishes within its own statement, before the
    // next push_back could move the storage.
    auto add = [&list](NQ_ActionGroupManager::Group g, const char* key, const char* text,
                       const char* icon) -> Entry& {
        Entry e;
        e.group = g;
        e.key = key;
        e.text = text;
        e.icon = icon;
        list.push_back(e);
        // Returns the copy in the list, not the local e, which is discarded on return.
        return list.back();
    };
    // Adds an entry with an empty key and no text or icon. It is never passed to create;
    // fillActionMap replaces it with addModuleActions.
    auto modules = [&list](NQ_ActionGroupManager::Group g) {
        Entry e;
        e.group = g;
        e.receiver = Entry::Modules;
        list.push_back(e);
    };

    // Groups in turn; within a group, the order of creation is the order the tool-bar editor
    // lists them in.
    add(NQ_ActionGroupManager::Pointer, "EditKillAllActions", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Selection pointer"), ":/res/vxqico/choosemouse.svg").checkable().checked().handler(&PW_ActionHandler::slotEditKillAllActions).theme("go-previous-view").common();
    // Not connected by connectEntry. Its clicks reach the canvas manager through the Pointer
    // group's triggered signal in addCommonActions, or a refusal there when no canvas manager
    // exists.
    add(NQ_ActionGroupManager::Pointer, "NodeEditMode", QT_TRANSLATE_NOOP("NQ_ActionFactory", "NodeEdit"), ":/res/vxqico/nodeedit.svg").checkable().noConnection().theme("go-previous-view").common();
    add(NQ_ActionGroupManager::Edit, "ModifyDeleteQuick", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Delete selected"), ":/res/vxqico/delete.svg").handler(&PW_ActionHandler::slotModifyDeleteQuick);
    // Uses the same slot as the selection pointer, but it is not checkable and sits in Edit, so it
    // never takes part in the Pointer group's check marks.
    add(NQ_ActionGroupManager::Edit, "cancelSelected", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Deselect"), ":/res/vxqico/choosemouse.svg").handler(&PW_ActionHandler::slotEditKillAllActions).theme("go-previous-view").common();
    add(NQ_ActionGroupManager::Edit, "EditUndo", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Undo"), ":/res/undo16x16.png").handler(&PW_ActionHandler::slotEditUndo).common();
    add(NQ_ActionGroupManager::Edit, "EditRedo", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Redo"), ":/res/redo16x16.png").handler(&PW_ActionHandler::slotEditRedo).common();
    add(NQ_ActionGroupManager::Edit, "EditCut", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Cu&t"), ":/res/vxqico/cut.svg").handler(&PW_ActionHandler::slotEditCut).common();
    add(NQ_ActionGroupManager::Edit, "EditCopy", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Copy"), ":/res/vxqico/copy.svg").handler(&PW_ActionHandler::slotEditCopy).common();
    add(NQ_ActionGroupManager::Edit, "EditPaste", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Paste"), ":/res/vxqico/paste.svg").handler(&PW_ActionHandler::slotEditPaste).common();
    add(NQ_ActionGroupManager::File, "FileExportMakerCam", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Export as CA&M/plain SVG..."), ":/icons/export.svg").handler(&PW_ActionHandler::slotFileExportMakerCam);
    // Canvas calls are captureless lambdas stored as plain function pointers. connectEntry binds
    // them to the canvas manager found when the action is created.
    add(NQ_ActionGroupManager::File, "FileExport", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Export as image"), ":/icons/export.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFileExport(); });
    // WidgetShortcut confines its shortcut to the widget the action is added to. With
    // noConnection, connectEntry attaches no receiver to it.
    add(NQ_ActionGroupManager::File, "FileClose", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Close"), ":/icons/close.svg").widgetShortcut().noConnection();
    add(NQ_ActionGroupManager::File, "FileCloseAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Close All"), ":/icons/close_all.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFileCloseAll(); });
    add(NQ_ActionGroupManager::File, "FilePrintPDF", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Export as PDF"), ":/icons/export_pdf.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFilePrintPDF(); });
    add(NQ_ActionGroupManager::File, "BlocksImport", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Vector"), ":/res/vxqico/drawvectorgraphics.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotImportBlock(); });
    add(NQ_ActionGroupManager::File, "FileNew", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&New"), ":/icons/new.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFileNewNew(); }).theme("document-new").common();
    add(NQ_ActionGroupManager::File, "FileOpen", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Open..."), ":/icons/open.svg").canvas([](NQ_CanvasManagerInterface* c) { c->fileOpenByDlg(); }).theme("document-open").common();
    add(NQ_ActionGroupManager::File, "FileSave", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Save"), ":/icons/save.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFileSave(); }).theme("document-save").common();
    add(NQ_ActionGroupManager::File, "FileSaveAs", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Save &as"), ":/icons/save_as.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFileSaveAs(); }).theme("document-save-as").common();
    add(NQ_ActionGroupManager::File, "FilePrint", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Print..."), ":/icons/print.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFilePrint(); }).theme("document-print").common();
    add(NQ_ActionGroupManager::File, "FileNewTemplate", QT_TRANSLATE_NOOP("NQ_ActionFactory", "New From &Template"), ":/icons/new_from_template.svg").canvas([](NQ_CanvasManagerInterface* c) { c->fileOpenByDlg(); }).theme("document-new").common();
    // Window receivers name a slot of the parent object by signature. false connects triggered(),
    // so the slot takes no arguments.
    add(NQ_ActionGroupManager::File, "FileQuit", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Quit"), ":/icons/quit.svg").window("slotAppQuit()", false).theme("application-exit").common();
    // true connects toggled(bool), so toggleFullscreen receives the new check state each time it
    // flips.
    add(NQ_ActionGroupManager::View, "Fullscreen", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Fullscreen"), ":/icons/fullscreen.svg").checkable().window("toggleFullscreen(bool)", true);
    // Its initial state comes from Appearance/ShowGrid. Later changes go to slotViewGrid, and
    // gridChanged from the canvas manager moves the mark back, as wired in fillActionMap.
    add(NQ_ActionGroupManager::View, "ViewGrid", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Grid"), ":/res/vxqico/gridshow.svg").checkedBy("ShowGrid").canvasToggled(&NQ_CanvasManagerInterface::slotViewGrid);
    add(NQ_ActionGroupManager::View, "ViewRuler", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Ruler"), ":/res/vxqico/rulershow.svg").checkedBy("ShowRulers").canvasToggled(&NQ_CanvasManagerInterface::slotViewRuler);
    add(NQ_ActionGroupManager::View, "ViewTool", QT_TRANSLATE_NOOP("NQ_ActionFactory", "DrawTools"), ":/res/vxqico/drawtool.svg").checkedBy("ShowDrawtool").canvasToggled(&NQ_CanvasManagerInterface::slotViewTool);
    add(NQ_ActionGroupManager::View, "ViewDraft", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Draft"), ":/icons/draft.svg").checkable().canvasToggled(&NQ_CanvasManagerInterface::slotViewDraft);
    // Starts checked without consulting settings. The check is applied before connectEntry, so
    // this first state is not sent to slotViewStatusBar.
    add(NQ_ActionGroupManager::View, "ViewStatusBar", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Statusbar"), ":/icons/statusbar.svg").checkable().checked().canvasToggled(&NQ_CanvasManagerInterface::slotViewStatusBar);
    add(NQ_ActionGroupManager::View, "ZoomIn", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Zoom &In"), ":/res/vxqico/zoomin.svg").handler(&PW_ActionHandler::slotZoomIn).theme("zoom-in").common();
    add(NQ_ActionGroupManager::View, "ZoomOut", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Zoom &Out"), ":/res/vxqico/zoomout.svg").handler(&PW_ActionHandler::slotZoomOut).theme("zoom-out").common();
    add(NQ_ActionGroupManager::View, "ZoomAuto", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Auto Zoom"), ":/res/vxqico/zoomauto.svg").handler(&PW_ActionHandler::slotZoomAuto).theme("zoom-fit-best").common();
    // The Disabled flag makes create build it disabled.
    add(NQ_ActionGroupManager::View, "ZoomPrevious", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Previous &View"), ":/icons/zoom_previous.svg").disabled().handler(&PW_ActionHandler::slotZoomPrevious).theme("zoom-previous").common();
    add(NQ_ActionGroupManager::View, "ZoomRedraw", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Redraw"), ":/icons/redraw.svg").handler(&PW_ActionHandler::slotZoomRedraw).theme("view-refresh").common();
    add(NQ_ActionGroupManager::Widgets, "LeftDockAreaToggle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "ObjectProperty"), ":/res/vxqico/entityproperty.svg").checkedBy("ShowObjectProperty").canvasToggled(&NQ_CanvasManagerInterface::toggleLeftDockArea);
    add(NQ_ActionGroupManager::Widgets, "RightDockAreaToggle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "MarkingParam"), ":/res/vxqico/pen.svg").checkedBy("ShowMarkParam").canvasToggled(&NQ_CanvasManagerInterface::toggleRightDockArea);
    add(NQ_ActionGroupManager::Widgets, "TopDockAreaToggle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Top"), ":/icons/dockwidgets_top.svg").checkable().canvasToggled(&NQ_CanvasManagerInterface::toggleTopDockArea);
    add(NQ_ActionGroupManager::Widgets, "BottomDockAreaToggle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "MarkOperation"), ":/res/vxqico/markopration.svg").checkedBy("ShowMarkOperation").canvasToggled(&NQ_CanvasManagerInterface::toggleBottomDockArea);
    add(NQ_ActionGroupManager::Widgets, "FloatingDockwidgetsToggle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Floating"), ":/icons/dockwidgets_floating.svg").checkable().canvasToggled(&NQ_CanvasManagerInterface::toggleFloatingDockwidgets);
    // NoRole stops Qt from moving it into a platform application menu because of its text.
    // connectEntry attaches no receiver.
    add(NQ_ActionGroupManager::Options, "OptionsGeneral", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Application Preferences"), ":/icons/settings.svg").noMenuRole().noConnection();
    add(NQ_ActionGroupManager::Options, "OptionsDrawing", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Current &Drawing Preferences"), ":/icons/drawing_settings.svg").handler(&PW_ActionHandler::slotOptionsDrawing);
    add(NQ_ActionGroupManager::Options, "ReloadStyleSheet", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Reload Style Sheet"), ":/icons/reload_style_sheet.svg").window("reloadStyleSheet()", false);
    add(NQ_ActionGroupManager::Select, "SelectWindow", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Select Window"), ":/icons/select_window.svg").handler(&PW_ActionHandler::slotSelectWindow);
    add(NQ_ActionGroupManager::Select, "DeselectWindow", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Deselect Window"), ":/icons/deselect_window.svg").handler(&PW_ActionHandler::slotDeselectWindow);
    add(NQ_ActionGroupManager::Select, "SelectContour", QT_TRANSLATE_NOOP("NQ_ActionFactory", "(De-)Select &Contour"), ":/icons/deselect_contour.svg").handler(&PW_ActionHandler::slotSelectContour);
    add(NQ_ActionGroupManager::Select, "SelectIntersected", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Select Intersected Entities"), ":/icons/select_intersected_entities.svg").handler(&PW_ActionHandler::slotSelectIntersected);
    add(NQ_ActionGroupManager::Select, "DeselectIntersected", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Deselect Intersected Entities"), ":/icons/deselect_intersected_entities.svg").handler(&PW_ActionHandler::slotDeselectIntersected);
    add(NQ_ActionGroupManager::Select, "SelectLayer", QT_TRANSLATE_NOOP("NQ_ActionFactory", "(De-)Select Layer"), ":/res/vxqico/selectlayer.svg").handler(&PW_ActionHandler::slotSelectLayer);
    add(NQ_ActionGroupManager::Select, "SelectSingle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Select Entity"), ":/icons/select_entity.svg").handler(&PW_ActionHandler::slotSelectSingle);
    add(NQ_ActionGroupManager::Select, "SelectSamePennum", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Select SamePen"), ":/res/vxqico/penselected.svg").handler(&PW_ActionHandler::slotSelectSamePennum);
    add(NQ_ActionGroupManager::Select, "SelectAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Select &All"), ":/res/vxqico/selectall.svg").handler(&PW_ActionHandler::slotSelectAll);
    add(NQ_ActionGroupManager::Select, "DeselectAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Deselect &all"), ":/res/vxqico/deselectall.svg").handler(&PW_ActionHandler::slotDeselectAll);
    add(NQ_ActionGroupManager::Select, "SelectInvert", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Invert Selection"), ":/res/vxqico/selectinvert.svg").handler(&PW_ActionHandler::slotSelectInvert);
    add(NQ_ActionGroupManager::Line, "DrawLine", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&2 Points"), ":/res/vxqico/drawline2p.svg").handler(&PW_ActionHandler::slotDrawLine);
    add(NQ_ActionGroupManager::Line, "DrawLineAngle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Angle"), ":/res/vxqico/drawlineangle.svg").handler(&PW_ActionHandler::slotDrawLineAngle);
    add(NQ_ActionGroupManager::Line, "DrawLineHorizontal", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Horizontal"), ":/icons/line_horizontal.svg").handler(&PW_ActionHandler::slotDrawLineHorizontal);
    add(NQ_ActionGroupManager::Line, "DrawLineVertical", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Vertical"), ":/icons/line_vertical.svg").handler(&PW_ActionHandler::slotDrawLineVertical);
    add(NQ_ActionGroupManager::Line, "DrawLineFree", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Freehand Line"), ":/icons/line_freehand.svg").handler(&PW_ActionHandler::slotDrawLineFree);
    add(NQ_ActionGroupManager::Line, "DrawLineParallel", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Parallel"), ":/res/vxqico/drawlnehorizontal.svg").handler(&PW_ActionHandler::slotDrawLineParallel);
    add(NQ_ActionGroupManager::Line, "DrawLineParallelThrough", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Parallel through point"), ":/icons/line_parallel_p.svg").handler(&PW_ActionHandler::slotDrawLineParallelThrough);
    add(NQ_ActionGroupManager::Line, "DrawLineRectangle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Rectangle"), ":/res/vxqico/drwarectangle.svg").handler(&PW_ActionHandler::slotDrawLineRectangle);
    add(NQ_ActionGroupManager::Line, "DrawLineBisector", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Bisector"), ":/res/vxqico/drawbisector.svg").handler(&PW_ActionHandler::slotDrawLineBisector);
    add(NQ_ActionGroupManager::Line, "DrawLineTangent1", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tangent (P,C)"), ":/res/vxqico/drawtangentpc.svg").handler(&PW_ActionHandler::slotDrawLineTangent1);
    add(NQ_ActionGroupManager::Line, "DrawLineTangent2", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tangent (C,C)"), ":/res/vxqico/drawtangentcc.svg").handler(&PW_ActionHandler::slotDrawLineTangent2);
    add(NQ_ActionGroupManager::Line, "DrawLineOrthTan", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tangent &Orthogonal"), ":/icons/line_tangent_perpendicular.svg").handler(&PW_ActionHandler::slotDrawLineOrthTan);
    add(NQ_ActionGroupManager::Line, "DrawLineOrthogonal", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Orthogonal"), ":/res/vxqico/drawlinevertical.svg").handler(&PW_ActionHandler::slotDrawLineOrthogonal);
    add(NQ_ActionGroupManager::Line, "DrawLineRelAngle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Relative angle"), ":/icons/line_relative_angle.svg").handler(&PW_ActionHandler::slotDrawLineRelAngle);
    add(NQ_ActionGroupManager::Line, "DrawLinePolygonCenCor", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Pol&ygon (Cen,Cor)"), ":/res/vxqico/drawpolygoncencor.svg").handler(&PW_ActionHandler::slotDrawLinePolygon);
    add(NQ_ActionGroupManager::Line, "DrawLinePolygonCenTan", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Pol&ygon (Cen,Tan)"), ":/res/vxqico/drawpolygoncentan.svg").handler(&PW_ActionHandler::slotDrawLinePolygon3);
    add(NQ_ActionGroupManager::Line, "DrawLinePolygonCorCor", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Polygo&n (Cor,Cor)"), ":/res/vxqico/drawpolygoncorcor.svg").handler(&PW_ActionHandler::slotDrawLinePolygon2);
    add(NQ_ActionGroupManager::Circle, "DrawCircle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Center, &Point"), ":/res/vxqico/drawcirclecenterpoint.svg").handler(&PW_ActionHandler::slotDrawCircle);
    add(NQ_ActionGroupManager::Circle, "DrawCircleCR", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Center, &Radius"), ":/res/vxqico/drawcirclecenterradius.svg").handler(&PW_ActionHandler::slotDrawCircleCR);
    add(NQ_ActionGroupManager::Circle, "DrawCircle2P", QT_TRANSLATE_NOOP("NQ_ActionFactory", "2 Points"), ":/res/vxqico/drawcircle2p.svg").handler(&PW_ActionHandler::slotDrawCircle2P);
    add(NQ_ActionGroupManager::Circle, "DrawCircle2PR", QT_TRANSLATE_NOOP("NQ_ActionFactory", "2 Points, Radius"), ":/res/vxqico/drawcircle2pradius.svg").handler(&PW_ActionHandler::slotDrawCircle2PR);
    add(NQ_ActionGroupManager::Circle, "DrawCircle3P", QT_TRANSLATE_NOOP("NQ_ActionFactory", "3 Points"), ":/res/vxqico/drawcircle3p.svg").handler(&PW_ActionHandler::slotDrawCircle3P);
    add(NQ_ActionGroupManager::Circle, "DrawCircleParallel", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Concentric"), ":/icons/circle_concentric.svg").checkable().handler(&PW_ActionHandler::slotDrawCircleParallel);
    add(NQ_ActionGroupManager::Circle, "DrawCircleInscribe", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Circle &Inscribed"), ":/icons/circle_inscribed.svg").handler(&PW_ActionHandler::slotDrawCircleInscribe);
    add(NQ_ActionGroupManager::Circle, "DrawCircleTan2", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tangential 2 Circles, Radius"), ":/res/vxqico/drawcircletan2cr_1p.svg").handler(&PW_ActionHandler::slotDrawCircleTan2);
    add(NQ_ActionGroupManager::Circle, "DrawCircleTan2_1P", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tangential 2 Circles, 1 Point"), ":/res/vxqico/drawcircletan2_1p.svg").handler(&PW_ActionHandler::slotDrawCircleTan2_1P);
    add(NQ_ActionGroupManager::Circle, "DrawCircleTan3", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tangential &3 Circles"), ":/res/vxqico/drawcircletan3e.svg").handler(&PW_ActionHandler::slotDrawCircleTan3);
    add(NQ_ActionGroupManager::Circle, "DrawCircleTan1_2P", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tangential, 2 P&oints"), ":/res/vxqico/drawcircletan1_2p.svg").handler(&PW_ActionHandler::slotDrawCircleTan1_2P);
    add(NQ_ActionGroupManager::Circle, "DrawMultiArc", QT_TRANSLATE_NOOP("NQ_ActionFactory", "multiArc"), ":/res/vxqico/drawmultiarc.svg").handler(&PW_ActionHandler::slotDrawMultiArc);
    add(NQ_ActionGroupManager::Curve, "DrawArc", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Center, Point, Angles"), ":/res/vxqico/drawarc.svg").checkable().handler(&PW_ActionHandler::slotDrawArc);
    add(NQ_ActionGroupManager::Curve, "DrawArc3P", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&3 Points"), ":/res/vxqico/drawarc3p.svg").checkable().handler(&PW_ActionHandler::slotDrawArc3P);
    add(NQ_ActionGroupManager::Curve, "DrawArcParallel", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Concentric"), ":/icons/arc_concentric.svg").checkable().handler(&PW_ActionHandler::slotDrawArcParallel);
    add(NQ_ActionGroupManager::Curve, "DrawArcTangential", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Arc &Tangential"), ":/icons/arc_continuation.svg").checkable().handler(&PW_ActionHandler::slotDrawArcTangential);
    add(NQ_ActionGroupManager::Curve, "DrawSpline", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Spline"), ":/res/vxqico/drawspline.svg").handler(&PW_ActionHandler::slotDrawSpline);
    add(NQ_ActionGroupManager::Curve, "DrawSplinePoints", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Spline through points"), ":/res/vxqico/drawsplinepoints.svg").handler(&PW_ActionHandler::slotDrawSplinePoints);
    add(NQ_ActionGroupManager::Ellipse, "DrawEllipseAxis", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Ellipse (Axis)"), ":/res/vxqico/drawellipseaxis.svg").handler(&PW_ActionHandler::slotDrawEllipseAxis);
    add(NQ_ActionGroupManager::Ellipse, "DrawEllipseArcAxis", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Ellipse &Arc (Axis)"), ":/icons/ellipse_arc_axis.svg").handler(&PW_ActionHandler::slotDrawEllipseArcAxis);
    add(NQ_ActionGroupManager::Ellipse, "DrawEllipseFociPoint", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Ellipse &Foci Point"), ":/icons/ellipse_foci_point.svg").handler(&PW_ActionHandler::slotDrawEllipseFociPoint);
    add(NQ_ActionGroupManager::Ellipse, "DrawEllipse4Points", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Ellipse &4 Point"), ":/icons/ellipse_4_points.svg").handler(&PW_ActionHandler::slotDrawEllipse4Points);
    add(NQ_ActionGroupManager::Ellipse, "DrawEllipseCenter3Points", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Ellipse Center and &3 Points"), ":/icons/ellipse_center_3_points.svg").handler(&PW_ActionHandler::slotDrawEllipseCenter3Points);
    add(NQ_ActionGroupManager::Ellipse, "DrawEllipseInscribe", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Ellipse &Inscribed"), ":/icons/ellipse_inscribed.svg").handler(&PW_ActionHandler::slotDrawEllipseInscribe);
    add(NQ_ActionGroupManager::Polyline, "DrawPolyline", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Polyline"), ":/icons/polylines_polyline.svg").handler(&PW_ActionHandler::slotDrawPolyline);
    add(NQ_ActionGroupManager::Polyline, "PolylineAdd", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Add node"), ":/icons/insert_node.svg").handler(&PW_ActionHandler::slotPolylineAdd);
    add(NQ_ActionGroupManager::Polyline, "PolylineAppend", QT_TRANSLATE_NOOP("NQ_ActionFactory", "A&ppend node"), ":/icons/append_node.svg").handler(&PW_ActionHandler::slotPolylineAppend);
    add(NQ_ActionGroupManager::Polyline, "PolylineDel", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Delete node"), ":/icons/delete_node.svg").handler(&PW_ActionHandler::slotPolylineDel);
    add(NQ_ActionGroupManager::Polyline, "PolylineDelBetween", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Delete &between two nodes"), ":/icons/delete_between_nodes.svg").handler(&PW_ActionHandler::slotPolylineDelBetween);
    add(NQ_ActionGroupManager::Polyline, "PolylineTrim", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Trim segments"), ":/icons/trim.svg").handler(&PW_ActionHandler::slotPolylineTrim);
    add(NQ_ActionGroupManager::Polyline, "PolylineEquidistant", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Create &Equidistant Polylines"), ":/icons/create_equidistant_polyline.svg").handler(&PW_ActionHandler::slotPolylineEquidistant);
    add(NQ_ActionGroupManager::Polyline, "PolylineSegment", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Create Polyline from Existing &Segments"), ":/icons/create_polyline_from_existing_segments.svg").handler(&PW_ActionHandler::slotPolylineSegment);
    add(NQ_ActionGroupManager::Dimension, "DimAligned", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Aligned"), ":/icons/dim_aligned.svg").handler(&PW_ActionHandler::slotDimAligned);
    add(NQ_ActionGroupManager::Dimension, "DimLinear", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Linear"), ":/icons/dim_linear.svg").handler(&PW_ActionHandler::slotDimLinear);
    add(NQ_ActionGroupManager::Dimension, "DimLinearHor", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Horizontal"), ":/icons/dim_horizontal.svg").handler(&PW_ActionHandler::slotDimLinearHor);
    add(NQ_ActionGroupManager::Dimension, "DimLinearVer", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Vertical"), ":/icons/dim_vertical.svg").handler(&PW_ActionHandler::slotDimLinearVer);
    add(NQ_ActionGroupManager::Dimension, "DimRadial", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Radial"), ":/icons/dim_radial.svg").handler(&PW_ActionHandler::slotDimRadial);
    add(NQ_ActionGroupManager::Dimension, "DimDiametric", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Diametric"), ":/icons/dim_diametric.svg").handler(&PW_ActionHandler::slotDimDiametric);
    add(NQ_ActionGroupManager::Dimension, "DimAngular", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Angular"), ":/icons/dim_angular.svg").handler(&PW_ActionHandler::slotDimAngular);
    add(NQ_ActionGroupManager::Dimension, "DimLeader", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Leader"), ":/icons/dim_leader.svg").handler(&PW_ActionHandler::slotDimLeader);
    add(NQ_ActionGroupManager::Dimension, "Union", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Union"), ":/icons/Union.svg").handler(&PW_ActionHandler::slotUnion);
    add(NQ_ActionGroupManager::Dimension, "Difference", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Difference"), ":/icons/Difference.svg").handler(&PW_ActionHandler::slotDifference);
    add(NQ_ActionGroupManager::Dimension, "Intersection", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Intersection"), ":/icons/Intersection.svg").handler(&PW_ActionHandler::slotIntersection);
    add(NQ_ActionGroupManager::Dimension, "SymmetricDifference", QT_TRANSLATE_NOOP("NQ_ActionFactory", "SymmetricDifference"), ":/icons/SymmetricDifference.svg").handler(&PW_ActionHandler::slotSymmetricDifference);
    // The comma-separated words are stored as they are in the action's data. create sets the data
    // as a QString.
    add(NQ_ActionGroupManager::Modify, "ModifyAttributes", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Attributes"), ":/icons/attributes.svg").data("modifyattr, attr, ma").handler(&PW_ActionHandler::slotModifyAttributes);
    add(NQ_ActionGroupManager::Modify, "ModifyDelete", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Delete"), ":/icons/delete.svg").handler(&PW_ActionHandler::slotModifyDelete);
    add(NQ_ActionGroupManager::Modify, "ModifyDeleteFree", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Delete Freehand"), ":/icons/delete_freehand.svg").handler(&PW_ActionHandler::slotModifyDeleteFree);
    add(NQ_ActionGroupManager::Modify, "ModifyMove", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Move / Copy"), ":/res/vxqico/modifymove.svg").data("move, mv").handler(&PW_ActionHandler::slotModifyMove);
    add(NQ_ActionGroupManager::Modify, "AutoConn", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Auto Connect"), ":/res/vxqico/autoconnect.svg").handler(&PW_ActionHandler::slotAutoConn);
    add(NQ_ActionGroupManager::Modify, "RemoveDup", QT_TRANSLATE_NOOP("NQ_ActionFactory", "RemoveDup"), ":/res/vxqico/derepeat.svg").handler(&PW_ActionHandler::slotRemoveDup);
    add(NQ_ActionGroupManager::Modify, "ScrewAlien", QT_TRANSLATE_NOOP("NQ_ActionFactory", "ScrewAlien"), ":/res/vxqico/screwalien.svg").handler(&PW_ActionHandler::slotScrewAlien);
    add(NQ_ActionGroupManager::Modify, "ModifyRevertDirection", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Re&vert direction"), ":/res/vxqico/modifyrevertdirection.svg").data("revert, rev").handler(&PW_ActionHandler::slotModifyRevertDirection);
    // An empty text makes the action icon-only. The tip becomes its tooltip and, through
    // commandWords, the words of any refusal.
    add(NQ_ActionGroupManager::Modify, "ModifyRotate", "", ":/res/vxqico/otherrotate.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Rotate")).handler(&PW_ActionHandler::slotModifyRotate);
    add(NQ_ActionGroupManager::Modify, "ModifyRotateLeft90", "", ":/res/vxqico/leftrotate.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "Counterclockwise Rotate 90deg")).handler(&PW_ActionHandler::slotModifyRotateLeft90);
    add(NQ_ActionGroupManager::Modify, "ModifyRotateRight90", "", ":/res/vxqico/rightrotate.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "Clockwise Rotate 90deg")).handler(&PW_ActionHandler::slotModifyRotateRight90);
    add(NQ_ActionGroupManager::Modify, "ModifyScale", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Scale"), ":/res/vxqico/modifyscale.svg").data("scale, sz").handler(&PW_ActionHandler::slotModifyScale);
    add(NQ_ActionGroupManager::Modify, "ModifyMirror", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Mirror"), ":/icons/mirror.svg").data("mirror, mi").handler(&PW_ActionHandler::slotModifyMirror);
    add(NQ_ActionGroupManager::Modify, "ModifyMoveRotate", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Mo&ve and Rotate"), ":/icons/move_rotate.svg").handler(&PW_ActionHandler::slotModifyMoveRotate);
    add(NQ_ActionGroupManager::Modify, "ModifyEntity", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Properties"), ":/icons/properties.svg").data("properties, prop").handler(&PW_ActionHandler::slotModifyEntity);
    add(NQ_ActionGroupManager::Modify, "ModifyTrim", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Trim"), ":/res/vxqico/modifytrim.svg").data("trim, tm").handler(&PW_ActionHandler::slotModifyTrim);
    add(NQ_ActionGroupManager::Modify, "ModifyTrim2", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Tr&im Two"), ":/res/vxqico/modifytrim2.svg").data("trim2, tm2").handler(&PW_ActionHandler::slotModifyTrim2);
    add(NQ_ActionGroupManager::Modify, "ModifyTrimAmount", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Lengthen"), ":/res/vxqico/modifytrimamount.svg").data("lengthen, le").handler(&PW_ActionHandler::slotModifyTrimAmount);
    add(NQ_ActionGroupManager::Modify, "ModifyOffset", QT_TRANSLATE_NOOP("NQ_ActionFactory", "O&ffset"), ":/res/vxqico/modifyoffset.svg").data("offset, o").handler(&PW_ActionHandler::slotModifyOffset);
    add(NQ_ActionGroupManager::Modify, "ModifyCut", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Divide"), ":/res/vxqico/modifycut.svg").data("divide, cut, div").handler(&PW_ActionHandler::slotModifyCut);
    add(NQ_ActionGroupManager::Modify, "ModifyStretch", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Stretch"), ":/icons/stretch.svg").data("stretch, ss").handler(&PW_ActionHandler::slotModifyStretch);
    add(NQ_ActionGroupManager::Modify, "ModifyBevel", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Bevel"), ":/res/vxqico/modifybevel.svg").data("bevel, bev, ch").handler(&PW_ActionHandler::slotModifyBevel);
    add(NQ_ActionGroupManager::Modify, "ModifyRound", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Fillet"), ":/res/vxqico/modifyround.svg").data("fillet, fi").handler(&PW_ActionHandler::slotModifyRound);
    add(NQ_ActionGroupManager::Modify, "ModifyExplodeText", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Explode Text into Letters"), ":/res/vxqico/modifyexplodetext.svg").handler(&PW_ActionHandler::slotBlocksExplode);
    add(NQ_ActionGroupManager::Modify, "BlocksExplode", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Ex&plode"), ":/res/vxqico/blocksexplode.svg").handler(&PW_ActionHandler::slotBlocksExplode);
    add(NQ_ActionGroupManager::Modify, "ModifyMirrorHorizontal", "", ":/res/vxqico/horizontalrotate.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "Horizontal Mirror")).handler(&PW_ActionHandler::slotModifyMirrorHorizontal);
    add(NQ_ActionGroupManager::Modify, "ModifyMirrorVertical", "", ":/res/vxqico/verticalrotate.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "Vertical Mirror")).handler(&PW_ActionHandler::slotModifyMirrorVertical);
    add(NQ_ActionGroupManager::Modify, "ModifyRotate2", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Array"), ":/res/vxqico/array.svg").handler(&PW_ActionHandler::slotModifyRotate2);
    add(NQ_ActionGroupManager::Modify, "ModifyShear", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Shear"), ":/res/vxqico/modifyslope.svg").handler(&PW_ActionHandler::slotModifyShear);
    add(NQ_ActionGroupManager::Modify, "OrderBottom", "", ":/res/vxqico/alignbottom.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "bottom align")).handler(&PW_ActionHandler::slotOrderBottom);
    add(NQ_ActionGroupManager::Modify, "OrderLeft", "", ":/res/vxqico/alignleft.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "left align")).handler(&PW_ActionHandler::slotOrderLeft);
    add(NQ_ActionGroupManager::Modify, "OrderRight", "", ":/res/vxqico/alignright.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "right align")).handler(&PW_ActionHandler::slotOrderRight);
    add(NQ_ActionGroupManager::Modify, "OrderLower", "", ":/icons/down.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "lower after entity")).handler(&PW_ActionHandler::slotOrderLower);
    add(NQ_ActionGroupManager::Modify, "OrderRaise", "", ":/icons/up.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "raise over entity")).handler(&PW_ActionHandler::slotOrderRaise);
    add(NQ_ActionGroupManager::Modify, "OrderTop", "", ":/res/vxqico/aligntop.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "top align")).handler(&PW_ActionHandler::slotOrderTop);
    add(NQ_ActionGroupManager::Modify, "OrderZeroPoint", QT_TRANSLATE_NOOP("NQ_ActionFactory", "zero align"), ":/res/vxqico/alignzeropoint.svg").handler(&PW_ActionHandler::slotOrderZeroPoint);
    add(NQ_ActionGroupManager::Modify, "OrderCenter", "", ":/res/vxqico/aligncenter.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "center align")).handler(&PW_ActionHandler::slotOrderCenter);
    // Listed among Modify entries but sent to the canvas manager, so it needs a canvas manager at
    // creation to work.
    add(NQ_ActionGroupManager::Modify, "Masking", "", ":/res/vxqico/mask.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "Masking")).canvas([](NQ_CanvasManagerInterface* c) { c->slotMaskImage(); });
    add(NQ_ActionGroupManager::Modify, "OrderHorizontalCenter", "", ":/res/vxqico/horizontalcenter.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "horizontal center align")).handler(&PW_ActionHandler::slotOrderHorizontalCenter);
    add(NQ_ActionGroupManager::Modify, "OrderVerticalCenter", "", ":/res/vxqico/verticalcenter.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "vertical center align")).handler(&PW_ActionHandler::slotOrderVerticalCenter);
    add(NQ_ActionGroupManager::Modify, "OrderIsometricHorizontal", "", ":/res/vxqico/isometrichorizontal.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "isometric horizontal align")).handler(&PW_ActionHandler::slotOrderIsometricHorizontal);
    add(NQ_ActionGroupManager::Modify, "OrderIsometricVertical", "", ":/res/vxqico/isometricvertical.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "isometric vertical align")).handler(&PW_ActionHandler::slotOrderIsometricVertical);
    add(NQ_ActionGroupManager::Modify, "OrderIsometricWidth", "", ":/res/vxqico/isometricwidth.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "isometric width align")).handler(&PW_ActionHandler::slotOrderIsometricWidth);
    add(NQ_ActionGroupManager::Modify, "OrderIsometricHeight", "", ":/res/vxqico/isometricheight.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "isometric height align")).handler(&PW_ActionHandler::slotOrderIsometricHeight);
    add(NQ_ActionGroupManager::Modify, "EntityStitch", "", ":/res/vxqico/isometricheight.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "stitch")).handler(&PW_ActionHandler::slotEntityStitch);
    add(NQ_ActionGroupManager::Info, "InfoInside", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Point inside contour"), ":/icons/point_inside_contour.svg").handler(&PW_ActionHandler::slotInfoInside);
    add(NQ_ActionGroupManager::Info, "InfoDist", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Distance Point to Point"), ":/icons/distance_point_to_point.svg").handler(&PW_ActionHandler::slotInfoDist);
    add(NQ_ActionGroupManager::Info, "InfoDist2", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Distance Entity to Point"), ":/icons/distance_point_to_entity.svg").handler(&PW_ActionHandler::slotInfoDist2);
    add(NQ_ActionGroupManager::Info, "InfoAngle", QT_TRANSLATE_NOOP("NQ_ActionFactory", "An&gle between two lines"), ":/icons/angle_line_to_line.svg").handler(&PW_ActionHandler::slotInfoAngle);
    add(NQ_ActionGroupManager::Info, "InfoTotalLength", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Total length of selected entities"), ":/icons/total_length_selected_entities.svg").handler(&PW_ActionHandler::slotInfoTotalLength);
    add(NQ_ActionGroupManager::Info, "InfoArea", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Polygonal &Area"), ":/icons/polygonal_area.svg").handler(&PW_ActionHandler::slotInfoArea);
    add(NQ_ActionGroupManager::Layer, "LayersDefreezeAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Show all"), ":/ui/visibleblock.png").handler(&PW_ActionHandler::slotLayersDefreezeAll);
    add(NQ_ActionGroupManager::Layer, "LayersFreezeAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Hide all"), ":/ui/hiddenblock.png").handler(&PW_ActionHandler::slotLayersFreezeAll);
    add(NQ_ActionGroupManager::Layer, "LayersUnlockAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Unlock all"), ":/ui/unlockedlayer.png").handler(&PW_ActionHandler::slotLayersUnlockAll);
    add(NQ_ActionGroupManager::Layer, "LayersLockAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Lock all"), ":/ui/lockedlayer.png").handler(&PW_ActionHandler::slotLayersLockAll);
    add(NQ_ActionGroupManager::Layer, "LayersAdd", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Add Layer"), ":/icons/add.svg").handler(&PW_ActionHandler::slotLayersAdd);
    add(NQ_ActionGroupManager::Layer, "LayersRemove", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Remove Layer"), ":/icons/remove.svg").handler(&PW_ActionHandler::slotLayersRemove);
    add(NQ_ActionGroupManager::Layer, "LayersEdit", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Edit Layer"), ":/icons/attributes.svg").handler(&PW_ActionHandler::slotLayersEdit);
    add(NQ_ActionGroupManager::Layer, "LayersToggleLock", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Toggle Layer Loc&k"), ":/icons/locked.svg").handler(&PW_ActionHandler::slotLayersToggleLock);
    add(NQ_ActionGroupManager::Layer, "LayersToggleView", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Toggle Layer Visibility"), ":/icons/visible.svg").handler(&PW_ActionHandler::slotLayersToggleView);
    add(NQ_ActionGroupManager::Layer, "LayersTogglePrint", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Toggle Layer &Print"), ":/icons/print.svg").handler(&PW_ActionHandler::slotLayersTogglePrint);
    add(NQ_ActionGroupManager::Layer, "LayersToggleConstruction", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Toggle &Construction Layer"), ":/icons/construction_layer.svg").handler(&PW_ActionHandler::slotLayersToggleConstruction);
    add(NQ_ActionGroupManager::Block, "BlocksDefreezeAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Show all"), ":/ui/blockdefreeze.png").handler(&PW_ActionHandler::slotBlocksDefreezeAll);
    add(NQ_ActionGroupManager::Block, "BlocksFreezeAll", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Hide all"), ":/ui/blockfreeze.png").handler(&PW_ActionHandler::slotBlocksFreezeAll);
    add(NQ_ActionGroupManager::Block, "BlocksAdd", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Add Block"), ":/icons/add.svg").handler(&PW_ActionHandler::slotBlocksAdd);
    add(NQ_ActionGroupManager::Block, "BlocksRemove", "", ":/res/vxqico/degroup.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Remove Block")).handler(&PW_ActionHandler::slotBlocksRemove);
    add(NQ_ActionGroupManager::Block, "CombinationRemove", "", ":/res/vxqico/decombination.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Remove Combination")).handler(&PW_ActionHandler::slotCombinationRemove);
    add(NQ_ActionGroupManager::Block, "BlocksAttributes", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Rename Block"), ":/icons/rename_active_block.svg").handler(&PW_ActionHandler::slotBlocksAttributes);
    add(NQ_ActionGroupManager::Block, "BlocksEdit", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Edit Block"), ":/icons/properties.svg").handler(&PW_ActionHandler::slotBlocksEdit);
    add(NQ_ActionGroupManager::Block, "BlocksInsert", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Insert Block"), ":/icons/insert_active_block.svg").handler(&PW_ActionHandler::slotBlocksInsert);
    add(NQ_ActionGroupManager::Block, "BlocksToggleView", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Toggle Block &Visibility"), ":/ui/layertoggle.png").handler(&PW_ActionHandler::slotBlocksToggleView);
    add(NQ_ActionGroupManager::Block, "BlocksCreate", "", ":/res/vxqico/group.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Create Block")).handler(&PW_ActionHandler::slotBlocksCreate);
    add(NQ_ActionGroupManager::Block, "CombinationCreate", "", ":/res/vxqico/combination.svg").tip(QT_TRANSLATE_NOOP("NQ_ActionFactory", "Combination")).handler(&PW_ActionHandler::slotCombinationCreate);
    add(NQ_ActionGroupManager::Other, "ZoomPan", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Zoom &Panning"), ":/icons/zoom_pan.svg").handler(&PW_ActionHandler::slotZoomPan);
    add(NQ_ActionGroupManager::Other, "DrawPoint", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Points"), ":/res/vxqico/drawpoint.svg").handler(&PW_ActionHandler::slotDrawPoint);
    add(NQ_ActionGroupManager::Other, "DrawLineCodeMText", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Linecode"), ":/res/vxqico/drawlinecode.svg").handler(&PW_ActionHandler::slotDrawLineCodeMText);
    add(NQ_ActionGroupManager::Other, "DrawInversecode", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Inversecode"), ":/res/vxqico/timedelayer.svg").handler(&PW_ActionHandler::slotDrawInversecode);
    add(NQ_ActionGroupManager::Other, "DrawUDIMText", QT_TRANSLATE_NOOP("NQ_ActionFactory", "UDILinecode"), ":/res/vxqico/drawlinecode.svg").handler(&PW_ActionHandler::slotDrawUDIMText);
    add(NQ_ActionGroupManager::Other, "DrawClock", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Delayer"), ":/res/vxqico/timedelayer.svg").handler(&PW_ActionHandler::slotDrawClock);
    add(NQ_ActionGroupManager::Other, "DrawIOControlInput", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Input"), ":/res/vxqico/inputpoint.svg").handler(&PW_ActionHandler::slotDrawIOControlInput);
    add(NQ_ActionGroupManager::Other, "DrawIOControlOutput", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Output"), ":/res/vxqico/outputpoint.svg").handler(&PW_ActionHandler::slotDrawIOControlOutput);
    add(NQ_ActionGroupManager::Other, "DrawIOControlAxis", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Axis"), ":/res/vxqico/motionaxis.svg").handler(&PW_ActionHandler::slotDrawIOControlAxis);
    add(NQ_ActionGroupManager::Other, "DrawIOControlAxisXY", QT_TRANSLATE_NOOP("NQ_ActionFactory", "AxisXY"), ":/res/vxqico/motionaxis.svg").handler(&PW_ActionHandler::slotDrawIOControlAxisXY);
    add(NQ_ActionGroupManager::Other, "DrawMText", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&MText"), ":/res/vxqico/drawmtext.svg").handler(&PW_ActionHandler::slotDrawMText);
    add(NQ_ActionGroupManager::Other, "DrawText", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Text"), ":/icons/text.svg").handler(&PW_ActionHandler::slotDrawText);
    add(NQ_ActionGroupManager::Other, "DrawImage", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Image"), ":/res/vxqico/drawimage.svg").handler(&PW_ActionHandler::slotDrawImage);
    add(NQ_ActionGroupManager::Other, "DrawScrew", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Screw"), ":/res/vxqico/weldline.svg").handler(&PW_ActionHandler::slotDrawScrew);
    add(NQ_ActionGroupManager::Other, "DrawScalePlate", QT_TRANSLATE_NOOP("NQ_ActionFactory", "ScalePlate"), ":/res/vxqico/superruler.svg").handler(&PW_ActionHandler::slotDrawScalePlate);
    // Dialog entries call the UI manager interface through a stored captureless lambda.
    // connectEntry looks the manager up on every trigger.
    add(NQ_ActionGroupManager::Other, "RedlightConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Redlight Setting"), ":/res/vxqico/redlightsetting.svg").ui([](NQ_UiManagerInterface* u) { u->showRedlightDlg(); });
    add(NQ_ActionGroupManager::Other, "LaserConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Laser Setting"), ":/res/vxqico/lasercontrol.svg").ui([](NQ_UiManagerInterface* u) { u->showLaserConfigDlg(); });
    add(NQ_ActionGroupManager::Other, "ZazuzivizConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Galvanometer Check"), ":/res/vxqico/zazuziviz.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotShowJiaozhengCanshu(); });
    add(NQ_ActionGroupManager::Other, "CardConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "CardConfig"), ":/res/vxqico/resourcemrg.svg").handler(&PW_ActionHandler::ShowCardConfigDlg);
    add(NQ_ActionGroupManager::Other, "MarkRecordMgr", QT_TRANSLATE_NOOP("NQ_ActionFactory", "MarkRecord"), ":/res/vxqico/laserrecord.svg").canvas([](NQ_CanvasManagerInterface* c) { c->onMarkRecordMgr(); });
    add(NQ_ActionGroupManager::Other, "PortConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Port Setting"), ":/res/vxqico/portsetting.svg").ui([](NQ_UiManagerInterface* u) { u->showPortConfigDlg(); });
    add(NQ_ActionGroupManager::Other, "AxisConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Axis Setting"), ":/res/vxqico/motionaxis.svg").ui([](NQ_UiManagerInterface* u) { u->showMotionSettingDlg(); });
    add(NQ_ActionGroupManager::Other, "SerialPortConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "SerialPort"), ":/res/vxqico/serialport.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotSerialPortConfig(); });
    add(NQ_ActionGroupManager::Other, "NetPortConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Network"), ":/res/vxqico/network.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotNetPortConfig(); });
    add(NQ_ActionGroupManager::Other, "FileManagerConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "FileManager"), ":/res/vxqico/filemanager.svg").canvas([](NQ_CanvasManagerInterface* c) { c->slotFileManagerConfig(); });
    // Still created, connected and stored in the map; create then hides it.
    add(NQ_ActionGroupManager::Other, "ManufacturerConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Manufacturer"), ":/res/vxqico/manufacturer.svg").hidden().canvas([](NQ_CanvasManagerInterface* c) { c->slotManufacturerConfig(); });
    add(NQ_ActionGroupManager::Other, "ShowAboutDlg", QT_TRANSLATE_NOOP("NQ_ActionFactory", "About"), ":/res/vxqico/about.svg").ui([](NQ_UiManagerInterface* u) { u->showAboutDlg(true); });
    add(NQ_ActionGroupManager::Other, "softwareupgrade", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Upgrade"), ":/res/vxqico/softwareupgrade.svg").canvas([](NQ_CanvasManagerInterface* c) { c->onSoftwareupgrade(); });
    add(NQ_ActionGroupManager::Other, "ShortcutConfig", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Shortcut"), ":/res/vxqico/shortcut.svg").ui([](NQ_UiManagerInterface* u) { u->showShortcutDlg(); });
    add(NQ_ActionGroupManager::Other, "ResourceMgr", QT_TRANSLATE_NOOP("NQ_ActionFactory", "ResourceMgr"), ":/res/vxqico/resourcemrg.svg").canvas([](NQ_CanvasManagerInterface* c) { c->onResourceMgr(); });
    // Has neither text nor tip. A refusal therefore names it from its key: "UserMgr" becomes "User
    // mgr".
    add(NQ_ActionGroupManager::Other, "UserMgr", "", ":/res/vxqico/operation.svg").ui([](NQ_UiManagerInterface* u) { u->logonOrLogout(); });
    add(NQ_ActionGroupManager::Other, "ShowOutputTextDlg", QT_TRANSLATE_NOOP("NQ_ActionFactory", "Data Output"), ":/res/vxqico/dataoutput.svg").ui([](NQ_UiManagerInterface* u) { u->showOutputTextDlg(); });
    add(NQ_ActionGroupManager::Other, "ShowDocmentsMarkDlg", QT_TRANSLATE_NOOP("NQ_ActionFactory", "AxisDocmentsMark"), ":/res/vxqico/docsmark.svg").ui([](NQ_UiManagerInterface* u) { u->showDocmentsMarkDlg(); });
    add(NQ_ActionGroupManager::Other, "AxisStitchMark", QT_TRANSLATE_NOOP("NQ_ActionFactory", "AxisStitckMark"), ":/res/vxqico/stitchmark.svg").ui([](NQ_UiManagerInterface* u) { u->showAxisStitchMarkDlg(); });
    add(NQ_ActionGroupManager::Other, "AxisTwoStitchMark", QT_TRANSLATE_NOOP("NQ_ActionFactory", "AxisTwoStitchMark"), ":/res/vxqico/stitchtwomark.svg").ui([](NQ_UiManagerInterface* u) { u->showAxisTwoStitchMarkDlg(); });
    add(NQ_ActionGroupManager::Other, "AxisEntitysMark", QT_TRANSLATE_NOOP("NQ_ActionFactory", "AxisEntitiesMark"), ":/res/vxqico/entitysmark.svg").ui([](NQ_UiManagerInterface* u) { u->showAxisEntitysMarkDlg(); });
    // The single Modules placeholder. fillActionMap expands it here, so the module actions come
    // after the axis-mark dialogs in the Other group, and actionCount counts it as moduleCount
    // actions.
    modules(NQ_ActionGroupManager::Other);
    add(NQ_ActionGroupManager::Other, "DrawHatch", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Hatch"), ":/res/vxqico/fill.svg").handler(&PW_ActionHandler::slotDrawHatch);
    // Listed after the placeholder, but as a Common entry it is created in addCommonActions, after
    // every non-common action.
    add(NQ_ActionGroupManager::Other, "ZoomWindow", QT_TRANSLATE_NOOP("NQ_ActionFactory", "&Window Zoom"), ":/res/vxqico/entityview.svg").handler(&PW_ActionHandler::slotZoomWindow).theme("zoom-select").common();
    return list;
}

// The list is built on the first call and shared after. C++ runs a function-local static
// initializer only once, even when first calls overlap.
const QVector<Entry>& catalogue() {
    static const QVector<Entry> entries = buildCatalogue();
    return entries;
}

// Looks the text up under the same NQ_ActionFactory context QT_TRANSLATE_NOOP marked it with.
// translate returns the source text when no translation is installed.
QString translated(const char* text) {
    // Icon-only actions keep an empty text.
    if (!text || !*text) return QString();
    return QCoreApplication::translate("NQ_ActionFactory", text);
}

// The command as the operator knows it: its menu text, else its tip, else its name in words.
QString commandWords(const QAction* action, const QString& key) {
    // A null action contributes no words, so the key alone names the command.
    QString words = action ? action->text() : QString();
    if (words.isEmpty() && action) words = action->toolTip();
    // Removes mnemonic markers, so "&Undo" reads "Undo".
    words.remove(QLatin1Char('&'));
    if (!words.trimmed().isEmpty()) return words.trimmed();
    // Inserts a space at each lower-to-upper change and lower-cases every character after the
    // first. "ZoomPan" gives "Zoom pan"; an all-lowercase key such as "softwareupgrade" stays one
    // word.
    QString spaced;
    for (int i = 0; i < key.size(); ++i) {
        if (i > 0 && key[i].isUpper() && key[i - 1].isLower()) spaced += QLatin1Char(' ');
        spaced += i > 0 ? key[i].toLower() : key[i];
    }
    return spaced;
}

// Every refusal in this file goes through here. The message is the translated "Command not
// available: %1" filled with commandWords, reported under the NQ_ActionFactory context.
void refuseCommand(const QAction* action, const QString& key) {
    NQ_ShellHooks::refuse("NQ_ActionFactory",
                          QCoreApplication::translate("NQ_ActionFactory", "Command not available: %1")
                              .arg(commandWords(action, key)));
}

}  // namespace

// mainWindow is the parent itself, so Window entries look their slots up on the parent. A null
// handler turns every Handler entry and every module action into a refusal.
NQ_ActionFactory::NQ_ActionFactory(QObject* parent, PW_ActionHandler* handler)
    : QObject(parent), mainWindow(parent), actionHandler(handler) {}

NQ_ActionFactory::~NQ_ActionFactory() = default;

// Counts without creating anything: the placeholder counts moduleCount, every other entry 1. With
// moduleCount 4 it adds 4, which matches the number of QActions fillActionMap makes when given a
// group manager.
int NQ_ActionFactory::actionCount() {
    int n = 0;
    for (const Entry& e : catalogue()) n += e.receiver == Entry::Modules ? AppModuleInfo::moduleCount : 1;
    return n;
}

// Makes one QAction from an entry: text, icon, check state, tip, data and flags are applied first.
// The action is then connected, named by its key and stored in the map, and hidden last if the
// entry asks for it.
QAction* NQ_ActionFactory::create(const Entry& e, QMap<QString, QAction*>& actionMap,
                                  NQ_ActionGroupManager* groups) {
    // The group is the action's QObject parent, so the action lives as long as its group, and it
    // is also added as a member.
    QActionGroup* group = groups->group(e.group);
    auto* action = new QAction(translated(e.text), group);
    group->addAction(action);

    // An empty icon path leaves the action without an icon. With usingTheme set and a theme name
    // given, the theme icon is preferred and the resource serves as fallback.
    if (e.icon && *e.icon) {
        const QIcon resource(QString::fromLatin1(e.icon));
        action->setIcon(usingTheme && e.themeName
                            ? QIcon::fromTheme(QString::fromLatin1(e.themeName), resource)
                            : resource);
    }

    if (e.flags & Entry::Checkable) action->setCheckable(true);
    if (e.flags & Entry::Checked) action->setChecked(true);
    // A stored setting overrides whatever the flags set.
    if (e.settingsKey) {
        DV_SettingsStore* store = DV_SettingsStore::instance();
        store->beginGroup("Appearance");
        // A missing value reads as 1, so a new installation starts with the mark checked. Any
        // stored value other than 1, such as 0 or 2, leaves it unchecked.
        const int shown = store->readNumEntry(QString::fromLatin1(e.settingsKey), 1);
        store->endGroup();
        action->setChecked(shown == 1);
    }
    // tipText goes through translated, so an empty tip clears the tooltip instead of setting an
    // empty translation.
    if (e.tipText) action->setToolTip(translated(e.tipText));
    // The data is stored as a QString holding the text as written, with no splitting at the
    // commas.
    if (e.dataText) action->setData(QString::fromLatin1(e.dataText));
    if (e.flags & Entry::Disabled) action->setEnabled(false);
    if (e.flags & Entry::NoMenuRole) action->setMenuRole(QAction::NoRole);
    // The shortcut fires only while focus is in the widget the action was added to.
    if (e.flags & Entry::WidgetShortcut) action->setShortcutContext(Qt::WidgetShortcut);

    // Runs after the check state is set. The initial setChecked emits toggled before any receiver
    // is connected, so receivers see only later changes.
    connectEntry(e, action);

    // The key serves as both objectName and map key.
    const QString key = QString::fromLatin1(e.key);
    action->setObjectName(key);
    // A second entry with the same key would replace the first in the map, while both QActions
    // remain in their groups.
    actionMap[key] = action;
    // Hidden is applied last, after the action is connected and stored.
    if (e.flags & Entry::Hidden) actionMap.value(key)->setVisible(false);
    return action;
}

// Chooses the connection from the entry's receiver kind. Each receiver is looked up here, except
// Ui, which is looked up at trigger time.
void NQ_ActionFactory::connectEntry(const Entry& e, QAction* action) {
    const QString key = QString::fromLatin1(e.key);
    // A receiver that is not there yet gets a refusal the user sees, never a dead button.
    auto refusal = [action, key](bool toggled) {
        // The refusal listens on the same signal the real receiver would have: toggled for
        // check-mark entries, triggered otherwise. Using the action as context ends the connection
        // with the action.
        if (toggled)
            QObject::connect(action, &QAction::toggled, action, [action, key] { refuseCommand(action, key); });
        else
            QObject::connect(action, &QAction::triggered, action, [action, key] { refuseCommand(action, key); });
    };

    // Each Receiver value has its own case, so every entry leaves through one of the returns.
    switch (e.receiver) {
    // None entries are left unconnected here. The Modules placeholder never reaches create, so
    // this case only guards the switch.
    case Entry::None:
    case Entry::Modules:
        return;
    // The handler exists for the factory's whole life, so the slot is connected directly. A null
    // handler fixed at construction means a refusal.
    case Entry::Handler:
        if (actionHandler)
            connect(action, &QAction::triggered, actionHandler, e.handlerSlot);
        else
            refusal(false);
        return;
    case Entry::Canvas:
        // Looked up once, at creation. An action made before the canvas manager exists keeps its
        // refusal for as long as it lives.
        if (NQ_CanvasManagerInterface* canvas = NQ_ShellHooks::canvasManager()) {
            auto call = e.canvasCall;
            // The canvas manager is the context object, so Qt drops the connection when it is
            // destroyed. The function pointer is copied into the lambda.
            connect(action, &QAction::triggered, canvas, [canvas, call] { call(canvas); });
        } else {
            refusal(false);
        }
        return;
    case Entry::CanvasToggled:
        // toggled(bool) goes straight to the member taking the state. A missing canvas manager
        // yields a refusal on toggled, not on triggered.
        if (NQ_CanvasManagerInterface* canvas = NQ_ShellHooks::canvasManager())
            connect(action, &QAction::toggled, canvas, e.canvasToggle);
        else
            refusal(true);
        return;
    case Entry::Ui: {
        // The dialog manager is installed after the actions are made: found when triggered.
        auto call = e.uiCall;
        // The action is the context object, and the UI manager is fetched on every trigger. An
        // action made early therefore works once the manager appears and refuses again if it goes
        // away.
        connect(action, &QAction::triggered, action, [action, key, call] {
            if (NQ_UiManagerInterface* ui = NQ_ShellHooks::uiManager())
                call(ui);
            else
                refuseCommand(action, key);
        });
        return;
    }
    case Entry::Window: {
        // Normalizing lets the signature text match the form the meta-object stores, so spacing
        // differences in windowSlot do not matter.
        const QByteArray slot = QMetaObject::normalizedSignature(e.windowSlot);
        // indexOfSlot finds only members declared as slots of the main window's class. A missing
        // parent or slot leads to a refusal.
        if (mainWindow && mainWindow->metaObject()->indexOfSlot(slot.constData()) >= 0) {
            // Prefixing the slot code gives the same string the SLOT() macro would produce, which
            // string-based connect expects as its slot argument.
            const QByteArray slotCode = QByteArray::number(QSLOT_CODE) + slot;
            if (e.windowToggled)
                connect(action, SIGNAL(toggled(bool)), mainWindow, slotCode.constData());
            else
                connect(action, SIGNAL(triggered()), mainWindow, slotCode.constData());
        } else {
            // The refusal uses the same signal the window slot would have received.
            refusal(e.windowToggled);
        }
        return;
    }
    }
}

// Makes one action per module id from 0 up to moduleCount, all in the Other group, named and keyed
// by the module's appName.
void NQ_ActionFactory::addModuleActions(QMap<QString, QAction*>& actionMap,
                                        NQ_ActionGroupManager* groups) {
    QActionGroup* group = groups->group(NQ_ActionGroupManager::Other);
    for (int id = 0; id < AppModuleInfo::moduleCount; ++id) {
        const AppModuleInfo info = AppModuleInfo::fromId(id);
        auto* action = new QAction(info.displayName, group);
        group->addAction(action);
        // Every module action connects to the same ShowAppDlg slot, and each carries its module id
        // in its data.
        action->setData(id);
        // The icon comes from the module's iconFile under the :/res/vxqico/ resources.
        action->setIcon(QIcon(QString(":/res/vxqico/%1").arg(info.iconFile)));
        if (actionHandler) {
            connect(action, &QAction::triggered, actionHandler, &PW_ActionHandler::ShowAppDlg);
        } else {
            // Without a handler, each module action refuses, using its appName as the key for the
            // words.
            const QString key = info.appName;
            connect(action, &QAction::triggered, action, [action, key] { refuseCommand(action, key); });
        }
        // Enabled from the start: which modules the ribbon offers follows the module list alone.
        action->setObjectName(info.appName);
        actionMap[info.appName] = action;
    }
}

// Fills the caller's map with every catalogue action. Ordinary entries are created in catalogue
// order, Common ones last, through addCommonActions.
void NQ_ActionFactory::fillActionMap(QMap<QString, QAction*>& actionMap,
                                     NQ_ActionGroupManager* groups) {
    // Without a group manager nothing is made, common actions included, and the map stays as the
    // caller passed it.
    if (!groups) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "NQ_ActionFactory::fillActionMap: no action groups");
        return;
    }
    for (const Entry& e : catalogue()) {
        // Common entries are held back for addCommonActions.
        if (e.flags & Entry::Common) continue;
        // The placeholder's position in the catalogue decides where the module actions fall among
        // the Other group's actions.
        if (e.receiver == Entry::Modules)
            addModuleActions(actionMap, groups);
        else
            create(e, actionMap, groups);
    }

    // Switching to another document window moves these check marks to that window's state.
    if (NQ_CanvasManagerInterface* canvas = NQ_ShellHooks::canvasManager()) {
        // ViewGrid, ViewRuler and ViewDraft are not Common, so the loop above has already stored
        // them and value() finds them. Without a canvas manager these marks are not synced.
        connect(canvas, &NQ_CanvasManagerInterface::gridChanged, actionMap.value("ViewGrid"),
                &QAction::setChecked);
        connect(canvas, &NQ_CanvasManagerInterface::rulerChanged, actionMap.value("ViewRuler"),
                &QAction::setChecked);
        connect(canvas, &NQ_CanvasManagerInterface::draftChanged, actionMap.value("ViewDraft"),
                &QAction::setChecked);
    }
    // Called last, so the Common actions follow every other action in each group and the map
    // already holds the rest.
    addCommonActions(actionMap, groups);
}

// Creates every Common entry in catalogue order, in whatever group each names. It then fixes the
// Pointer group's check mark and routes its triggers to node-edit switching.
void NQ_ActionFactory::addCommonActions(QMap<QString, QAction*>& actionMap,
                                        NQ_ActionGroupManager* groups) {
    // Exclusive before its actions get their check marks: the group only remembers which
    // action is checked from changes it sees, and exactly one of the two must be.
    QActionGroup* pointer = groups->group(NQ_ActionGroupManager::Pointer);
    pointer->setExclusive(true);
    for (const Entry& e : catalogue())
        if (e.flags & Entry::Common) create(e, actionMap, groups);
    // Both Pointer entries are checkable. This leaves the selection pointer, not NodeEditMode,
    // checked after every Common action exists.
    actionMap.value("EditKillAllActions")->setChecked(true);

    if (NQ_CanvasManagerInterface* canvas = NQ_ShellHooks::canvasManager()) {
        // The canvas manager receives every Pointer trigger with the action that was clicked,
        // whichever of the two it is.
        connect(pointer, &QActionGroup::triggered, canvas,
                &NQ_CanvasManagerInterface::slotChangeNodeEditMode);
    } else {
        // Node editing lives in the document windows; without them only its switch refuses.
        QAction* nodeEdit = actionMap.value("NodeEditMode");
        // Only the NodeEditMode click refuses. A click on the selection pointer passes silently,
        // since its own handler connection still runs.
        connect(pointer, &QActionGroup::triggered, pointer, [nodeEdit](QAction* a) {
            if (a == nodeEdit) refuseCommand(a, QStringLiteral("NodeEditMode"));
        });
    }
}
