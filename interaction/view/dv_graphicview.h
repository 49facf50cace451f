/*
 * Maps drawing coordinates to pixels with one scale per axis plus a pixel offset: x_px =
 * x·factor.x + offsetX and y_px = height − y·factor.y − offsetY. The culling, markers, grid lines
 * and handles all go through this map. A view state is therefore just factor and the two offsets,
 * which is what DV_SavedView holds in the fixed history array. Tool overlays live in containers
 * created on first request and keyed by kind, and drawLayer3 paints them outside print preview.
 * Mode flags such as print preview, printing, draft and delete steer pen choice, culling and
 * handles inside one shared draw path.
 */
#pragma once
// Abstract view of one entity container: the mapping between drawing units and pixels, zoom
// and view history, the overlay containers of tools, and the drawing of the three layers
// (background, drawing, overlay) through a DV_Painter. Window matters (size, repaint,
// scroll bars, cursor, mouse position) come from the subclass.

#include <QDateTime>
#include <QWidget>

#include <map>
#include <memory>

#include "engine/base/dv_color.h"
#include "engine/base/dv_vector.h"
#include "engine/base/nq_rectarea.h"
#include "engine/entities/dv_viewport.h"

class DV_ActionInterface;
class DV_CommandEvent;
class DV_Entity;
class DV_EntityContainer;
class DV_EventHandler;
class DV_Graphic;
class DV_LineTypePattern;
class DV_Painter;
class DV_ViewGrid;
struct DV_SnapMode;

// One history entry: the scale and pixel offsets of a view. Screen y also depends on getHeight(),
// so restoring an entry after the widget height changed shifts the drawing vertically.
struct DV_SavedView {
    DV_Vector factor;
    int offsetY = 0;
    int offsetX = 0;
};

class DV_GraphicView : public QWidget, public DV_ViewPort {
    Q_OBJECT
public:
    // Length of savedViews, which savedViewIndex and savedViewCount address.
    static constexpr int savedViewSlots = 16;
    // Overlay kinds: the running tool's preview, the snapper's markers.
    enum OverlayKind { OverlayPreview = 0, OverlaySnapper = 1 };

    explicit DV_GraphicView(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~DV_GraphicView() override;

    // ---- supplied by the window (or off-screen) subclass ----
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    void redraw(int flags = RedrawAll) override = 0;
    virtual void adjustOffsetControls() = 0;
    virtual void adjustZoomControls() = 0;
    void notifyEntityListChanged(bool added) override = 0;
    virtual void setBackground(const DV_Color& c);
    virtual void setMouseCursor(int cursorType) = 0;
    virtual void setOffset(int ox, int oy);
    // The default centre is a vector built from false, the same form relativeZero starts in and
    // that drawRelativeZero treats as not valid.
    virtual void zoomIn(double f = 1.5, const DV_Vector& center = DV_Vector(false));
    virtual void zoomInX(double f = 1.5);
    virtual void zoomInY(double f = 1.5);
    virtual void zoomOut(double f = 1.5, const DV_Vector& center = DV_Vector(false));
    virtual void zoomOutX(double f = 1.5);
    virtual void zoomOutY(double f = 1.5);
    virtual void zoomAuto(bool axis = true, bool keepAspectRatio = true);
    virtual void zoomSelectedEntities(bool axis = true, bool keepAspectRatio = true);
    virtual void zoomAutoY(bool axis = true);
    virtual void zoomPrevious();
    virtual void saveView();
    virtual void restoreView();
    virtual void zoomWindow(DV_Vector& v1, DV_Vector& v2, bool keepAspectRatio = true);
    virtual void zoomPan(int dx, int dy);
    virtual void zoomScroll(int direction);
    virtual void drawWindow(DV_Vector v1, DV_Vector v2);
    virtual void drawLayer1(DV_Painter* painter);
    virtual void drawLayer2(DV_Painter* painter);
    virtual void drawLayer3(DV_Painter* painter);
    void deleteEntity(DV_Entity* e) override;
    // Logs and asks the subclass to redraw the whole drawing layer instead of painting e; the
    // overload below and deleteEntity both end up here.
    virtual void drawEntity(DV_Entity* e, double& patternOffset); // obsolete
    void drawEntity(DV_Entity* e) override;                       // obsolete
    void drawEntity(DV_Painter* painter, DV_Entity* e) override;
    // Filters before painting: invisible entities; non-printing layers and construction entities
    // while printing or previewing; and, except while printing, entities whose bounds lie wholly
    // off screen. It then draws the body and, for selected entities, their handles.
    virtual void drawEntity(DV_Painter* painter, DV_Entity* e, double& patternOffset);
    // Skips only unselected leaf entities when the painter draws the selection alone. Containers
    // are always passed on, so their selected children are still reached.
    virtual void drawEntityBody(DV_Painter* painter, DV_Entity* e, double& patternOffset);
    // Draws a leaf only when its selection state equals the painter's selected-only flag. A normal
    // painter thus skips selected leaves, and a selected-only painter skips unselected ones.
    virtual void drawEntityBody(DV_Painter* painter, DV_Entity* e);
    virtual void setPenForEntity(DV_Painter* painter, DV_Entity* e);
    virtual DV_Vector getMousePosition() const = 0;
    const DV_LineTypePattern* getPattern(int lineType) override;
    virtual void drawAbsoluteZero(DV_Painter* painter);
    virtual void drawRelativeZero(DV_Painter* painter);
    virtual void drawPaper(DV_Painter* painter);
    virtual void drawGrid(DV_Painter* painter);
    virtual void drawMetaGrid(DV_Painter* painter);
    virtual void drawOverlay(DV_Painter* painter);
    virtual void showGridStatus(const QString& text) = 0;
    // Never returns null: an unknown kind gets a new empty container, stored in overlayEntities
    // for later calls.
    virtual DV_EntityContainer* getOverlayContainer(int kind);

    // ---- container and tools ----
    void setContainer(DV_EntityContainer* c);
    // Root that drawLayer2 paints and drawWindow searches; may be null.
    DV_EntityContainer* getContainer() const override { return container; }
    // The container when it is a drawing, else null.
    DV_Graphic* getGraphic() const;

    void setCurrentAction(DV_ActionInterface* action);
    void setDefaultAction(DV_ActionInterface* action);
    DV_ActionInterface* getCurrentAction() const;
    DV_ActionInterface* getDefaultAction() const;
    DV_EventHandler* getEventHandler() const { return eventHandler; }
    void killAllActions();
    void killSelectActions();
    void back();
    void enter();
    void commandEvent(DV_CommandEvent* e);
    void enableCoordinateInput();
    void disableCoordinateInput();
    void setSnapMode(const DV_SnapMode& mode);
    DV_SnapMode getDefaultSnapMode() const;
    void setSnapRestriction(int restriction);
    int getSnapRestriction() const { return defaultSnapRestriction; }

    // ---- factor, offset, borders ----
    DV_Vector getFactor() const override { return factor; }
    void setFactor(double f);
    void setFactorX(double f);
    void setFactorY(double f);
    int getOffsetX() const { return offsetX; }
    int getOffsetY() const { return offsetY; }
    void setOffsetX(int ox) { offsetX = ox; }
    void setOffsetY(int oy) { offsetY = oy; }
    // Only stores the flag; this class reads it nowhere in the draw code.
    void freezeZoom(bool freeze) { zoomFrozen = freeze; }
    bool isZoomFrozen() const { return zoomFrozen; }
    void setBorders(int left, int top, int right, int bottom);
    int getBorderLeft() const { return borderLeft; }
    int getBorderTop() const { return borderTop; }
    int getBorderRight() const { return borderRight; }
    int getBorderBottom() const { return borderBottom; }
    void centerOffsetX();
    void centerOffsetY();
    void centerX(double x);
    void centerY(double y);
    // Zoom to the laser marking field, centred on the drawing origin; no history entry.
    void zoomPage();
    int getSavedViewCount() const { return savedViewCount; }

    // ---- coordinates (the drawing's y points up, the pixel y down) ----
    DV_Vector screenToGraph(int x, int y) const;
    // Inverse of graphToScreen. With factor 2, offsetX 10 and pixel x 20, the drawing x is (20 −
    // 10) / 2 = 5.
    DV_Vector screenToGraph(const DV_Vector& p) const;
    double screenToGraphX(int x) const;
    double screenToGraphY(int y) const;
    // Distances ignore the offsets and the y flip: 10 pixels at factor 2 are 5 drawing units.
    double screenToGraphDX(int d) const { return d / factor.x; }
    double screenToGraphDY(int d) const { return d / factor.y; }
    DV_Vector graphToScreen(const DV_Vector& v) const override;
    double graphToScreenX(double x) const override { return x * factor.x + offsetX; }
    // Worked example with height 400, factor.y 2 and offsetY 20: drawing y 3 lands at 400 − 6 − 20
    // = 374. A larger y moves up the screen.
    double graphToScreenY(double y) const override { return getHeight() - y * factor.y - offsetY; }
    double graphToScreenDX(double d) const override { return d * factor.x; }
    double graphToScreenDY(double d) const override { return d * factor.y; }
    bool getViewWindow(DV_Vector& lo, DV_Vector& hi) const override;

    // ---- relative zero ----
    const DV_Vector& getRelativeZero() const { return relativeZero; }
    void setRelativeZero(const DV_Vector& pos);
    void moveRelativeZero(const DV_Vector& pos);
    void lockRelativeZero(bool lock) { relativeZeroLocked = lock; }
    bool isRelativeZeroLocked() const { return relativeZeroLocked; }

    // ---- modes ----
    void setDraftMode(bool on) { draftMode = on; }
    // In draft mode, texts and images are drawn as their bounding boxes, hatches are skipped, and
    // preview pens stay cosmetic.
    bool isDraftMode() const { return draftMode; }
    // In print preview, drawLayer1 paints the paper instead of the grids, drawLayer3 skips the
    // overlays, and handles and highlight colours are left out.
    void setPrintPreview(bool on) { printPreview = on; }
    bool isPrintPreview() const override { return printPreview; }
    // Printing also turns off the off-screen test, so every visible, printable entity is sent to
    // the painter.
    void setPrinting(bool on) { printing = on; }
    bool isPrinting() const override { return printing; }
    void setPanning(bool on) { panning = on; }
    bool isPanning() const override { return panning; }
    void setCleaningUp(bool on) { cleaningUp = on; }
    bool isCleaningUp() const { return cleaningUp; }
    // While set, preview pens and handles take the background colour, painting over what was
    // drawn.
    void setDeleteMode(bool on) { deleteMode = on; }
    bool getDeleteMode() const { return deleteMode; }
    void setDrawingMode(int m) { drawingMode = m; }
    int getDrawingMode() const override { return drawingMode; }
    // Only matters when printing or previewing with a paper scale. Line widths are then multiplied
    // by the drawing's $DIMSCALE instead of 1 / scale.
    void setLineWidthScaling(bool on) { lineWidthScaling = on; }
    bool getLineWidthScaling() const { return lineWidthScaling; }
    void setViewRect(const NQ_RectArea& r) { viewRect = r; }
    const NQ_RectArea& getViewRect() const { return viewRect; }
    bool isNodeEditMode() const override;
    bool isGridOn() const;
    bool isRulersShown() const;
    int getCrosshairType() const;
    void setCrosshairType(int type);
    bool isGridIsometric() const;
    DV_ViewGrid* getGrid() const { return grid; }

    // ---- colours ----
    const DV_Color& getBackground() const { return background; }
    const DV_Color& getForeground() const { return foreground; }
    void setGridColor(const DV_Color& c) { gridColor = c; }
    void setMetaGridColor(const DV_Color& c) { metaGridColor = c; }
    // Used for selected entities outside print and preview; a highlight set afterwards overrides
    // it.
    void setSelectedColor(const DV_Color& c) { selectedColor = c; }
    void setHighlightedColor(const DV_Color& c) { highlightedColor = c; }
    // The first reference point takes startHandleColor, the last endHandleColor, and those in
    // between handleColor. With a single point, the start colour wins.
    void setStartHandleColor(const DV_Color& c) { startHandleColor = c; }
    void setHandleColor(const DV_Color& c) { handleColor = c; }
    void setEndHandleColor(const DV_Color& c) { endHandleColor = c; }

    // ---- drawing helpers ----
    void setPreviewPen(DV_Painter* painter, DV_Entity* e);
    // Sets a solid black cosmetic pen, undoing setPreviewPen's colour and width choices.
    void resetPreviewPen(DV_Painter* painter);
    // Outlines a square of markingFieldSize() centred on the drawing origin and adds a grey drop
    // shadow at its bottom and right.
    void drawMarkingField(DV_Painter* painter);
    // Side of the laser marking field in drawing units; a setting of 0, a negative value or
    // one that is not a number gives the default 100.
    static double markingFieldSize();

signals:
    void relative_zero_changed(const DV_Vector& pos);
    void previous_zoom_state(bool hasPrevious);

protected:
    // Pixels of the ruler strip kept free by the fits.
    int rulerPad() const;
    void centerOn(const DV_Vector& min, const DV_Vector& size);
    void fitTo(const char* name, bool selection, bool axis, bool keepAspectRatio);
    // Time source of the view history; tests step it instead of sleeping.
    virtual QDateTime viewClock() const;

    // Not drawn when null; drawWindow then returns at once.
    DV_EntityContainer* container = nullptr;
    DV_EventHandler* eventHandler = nullptr;
    DV_Color background;
    DV_Color foreground;
    DV_Color gridColor;
    DV_Color metaGridColor;
    DV_Color selectedColor;
    DV_Color highlightedColor;
    DV_Color startHandleColor;
    DV_Color handleColor;
    DV_Color endHandleColor;
    // drawGrid and drawMetaGrid do nothing while this is null.
    DV_ViewGrid* grid = nullptr;
    std::unique_ptr<DV_SnapMode> defaultSnapMode;
    int defaultSnapRestriction = 0;
    int drawingMode = 0;
    bool deleteMode = false;
    NQ_RectArea viewRect;
    bool zoomFrozen = false;
    bool draftMode = false;
    // Pixels per drawing unit on each axis, starting at 1:1.
    DV_Vector factor{1.0, 1.0, 0.0, true};
    int offsetX = 0;
    int offsetY = 0;
    // View history read and written by saveView, restoreView and zoomPrevious; previousViewTime
    // holds a time taken from viewClock().
    DV_SavedView savedViews[savedViewSlots];
    unsigned short savedViewIndex = 0;
    unsigned short savedViewCount = 0;
    QDateTime previousViewTime;
    // Pixel margins inside the widget, set together by setBorders.
    int borderLeft = 0;
    int borderTop = 0;
    int borderRight = 0;
    int borderBottom = 0;
    // Starts not valid, so drawRelativeZero draws nothing until a position is set.
    DV_Vector relativeZero{false};
    bool relativeZeroLocked = false;
    bool printPreview = false;
    bool printing = false;
    // Ordered by kind, so drawOverlay paints the preview (0) before the snapper markers (1), and
    // the markers end up on top.
    std::map<int, DV_EntityContainer*> overlayEntities;
    bool cleaningUp = false;
    bool panning = false;
    bool lineWidthScaling = false;
};
