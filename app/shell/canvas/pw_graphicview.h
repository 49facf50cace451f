#pragma once
// The on-screen view of a drawing window: paints the drawing through the core's Qt painter,
// feeds mouse and keys to the view's event handler, pans with its scroll bars, and follows
// layer and block changes of its document.

#include <QCursor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QScrollBar>
#include <QString>

#include <memory>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_layer.h"
#include "interaction/view/dv_graphicview.h"

class DV_Document;
class PW_ViewRuler;
class QAction;
class QGridLayout;
class QMenu;

// A scroll bar that remembers its size hint (at construction, on style and size changes): the
// view takes the drawing area's size from it without asking the style on every paint.
class PW_ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    PW_ScrollBar(Qt::Orientation orientation, QWidget* parent);
    QSize sizeHint() const override { return hint; }

protected:
    bool event(QEvent* e) override;

private:
    QSize hint;
};

class PW_GraphicView : public DV_GraphicView, public DV_LayerListListener, public DV_BlockListListener {
    Q_OBJECT
public:
    PW_GraphicView(QWidget* parent, Qt::WindowFlags flags, DV_Document* doc);
    ~PW_GraphicView() override;

    // The drawing area: the widget without its scroll bars.
    int getWidth() const override;
    int getHeight() const override;
    void redraw(int flags = RedrawAll) override;
    // Also paints the widget's own background in the colour (seen before the first paint).
    void setBackground(const DV_Color& c) override;
    void adjustOffsetControls() override;
    void adjustZoomControls() override { updateRulers(); }
    // The scroll ranges follow the drawing's new bounds.
    void notifyEntityListChanged(bool added) override;
    void setMouseCursor(int cursorType) override;
    // Also brings the scroll bars in step.
    void setOffset(int ox, int oy) override;
    DV_Vector getMousePosition() const override;
    void showGridStatus(const QString& text) override { emit gridStatusChanged(text); }

    // Zooms to the laser marking field (square, centred on the origin, 10 % margin). Until the
    // user zooms, pans or scrolls, every later size change of the view zooms to it again: at
    // start-up the window reaches its final size only after the first zoom.
    void zoomToMarkingField();
    bool isFollowingMarkingField() const { return followMarkingField; }
    void saveView() override;

    void addScrollbars();
    bool hasScrollbars() const { return scrollBarsPresent; }
    QScrollBar* horizontalScrollBar() const { return hScroll; }
    QScrollBar* verticalScrollBar() const { return vScroll; }
    // The right-click menu while no trigger menu applies.
    void setContextActions(const QList<QAction*>& actions);
    QList<QAction*> contextActions() const { return contextActionList; }
    // Binds a menu to a trigger ("Double-Click", "Right-Click", "Ctrl+Right-Click",
    // "Shift+Right-Click"); an earlier menu of that trigger is deleted.
    void setTriggerMenu(const QString& trigger, QMenu* menu);
    QMenu* triggerMenu(const QString& trigger) const { return triggerMenus.value(trigger); }
    void setOverlayAntialiasing(bool on) { antialiasing = on; }
    bool isAntialiasing() const { return antialiasing; }
    // A tool action of the application was triggered: the context menu keeps its six fixed
    // entries followed by the two tools used last.
    void noteToolAction(QAction* action);
    // The cursor a tool asked for last (the table's type, 0 for the arrow).
    int mouseCursorType() const { return cursorType; }

    // The hidden key sequence that opens the motion-controller test dialog, and the user level
    // it needs (that of the motion settings).
    static QString motionTestSequence() { return QStringLiteral("KWUTF"); }
    static constexpr int motionTestLevel = 2;
    // Letters of the hidden sequence typed so far (one buffer for all views).
    static QString typedSequence();

    // Layer and block changes repaint the drawing.
    void onLayerToggled(DV_Layer*) override { redraw(RedrawDrawing); }
    void onLayerEdited(DV_Layer*) override { redraw(RedrawDrawing); }
    void onLayerRemoved(DV_Layer*) override { redraw(RedrawDrawing); }
    void onBlockToggled(DV_Block*) override { redraw(RedrawDrawing); }
    // With "/ModifyEntitiesToActiveLayer" on, the selection moves to the activated layer.
    void onLayerActivated(DV_Layer* layer) override;

signals:
    void xbutton1_released();
    void gridStatusChanged(const QString& status);
    void entityListChanged(bool added);

public slots:
    // A bar moved: the view pans to its value (centres the drawing when the bar has no range).
    void slotHScrolled(int value);
    void slotVScrolled(int value);
    void updateRulers();

protected:
    bool event(QEvent* e) override;
    void tabletEvent(QTabletEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void zoomPan(int dx, int dy) override;
    void zoomScroll(int direction) override;

private:
    // Ranges, page steps and values of the bars from the drawing's bounds and the view.
    void setScrollRanges();
    void popupRightClickMenu(QMouseEvent* e);
    void eraseAt(const QPointF& pos);

    DV_Document* document = nullptr;
    PW_ScrollBar* hScroll = nullptr;
    PW_ScrollBar* vScroll = nullptr;
    QGridLayout* scrollLayout = nullptr;
    bool scrollBarsPresent = false;
    QList<QAction*> contextActionList;
    QMap<QString, QMenu*> triggerMenus;
    QAction* currentAction = nullptr;
    // Drawing, deletion, selection, magnifier and hand cursor.
    QCursor cadCursor;
    QCursor deleteCursor;
    QCursor selectCursor;
    QCursor magnifierCursor;
    QCursor handCursor;
    int cursorType = 0;
    // Keeps the layer image when it has the drawing area's size, else replaces it.
    void fitLayerPixmap(QPixmap& pixmap) const;

    // The three layers of the view: grid or paper, entities, tool overlays.
    QPixmap backgroundLayer;
    QPixmap drawingLayer;
    QPixmap overlayLayer;
    // The rulers along the top and left edges, drawn into the overlay layer.
    std::unique_ptr<PW_ViewRuler> verticalRuler;
    std::unique_ptr<PW_ViewRuler> horizontalRuler;
    int pendingRedraw = RedrawAll;
    bool antialiasing = false;
    bool followMarkingField = false;
    bool refitting = false;
};
