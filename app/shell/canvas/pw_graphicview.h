#pragma once
// The on-screen view of a drawing window: paints the drawing through the core's Qt painter,
// feeds mouse and keys to the view's event handler, pans with its scroll bars, and follows
// layer and block changes of its document.

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

#include <memory>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_layer.h"
#include "interaction/view/dv_graphicview.h"

class DV_Document;
class PW_ViewRuler;
class QAction;
class QMenu;
class QScrollBar;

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
    void adjustZoomControls() override {}
    void notifyEntityListChanged(bool added) override { emit entityListChanged(added); }
    void setMouseCursor(int cursorType) override;
    DV_Vector getMousePosition() const override;
    void showGridStatus(const QString& text) override { emit gridStatusChanged(text); }

    // Zooms to the laser marking field (square, centred on the origin, 10 % margin). Until the
    // user zooms, pans or scrolls, every later size change of the view zooms to it again: at
    // start-up the window reaches its final size only after the first zoom.
    void zoomToMarkingField();
    bool isFollowingMarkingField() const { return followMarkingField; }
    void saveView() override;

    void addScrollbars();
    bool hasScrollbars() const { return hScroll != nullptr; }
    void setContextMenuActions(const QList<QAction*>& actions);
    QList<QAction*> contextMenuActions() const { return contextActions; }
    // Binds a menu to an activator name; an earlier menu of that activator is deleted.
    void setActivatorMenu(const QString& activator, QMenu* menu);
    QMenu* activatorMenu(const QString& activator) const { return activatorMenus.value(activator); }
    void setAntialiasing(bool on) { antialiasing = on; }
    bool isAntialiasing() const { return antialiasing; }
    // The action of the tool now running; kept at the front of the recent list (at most 8).
    void setCurrentQAction(QAction* action);
    QList<QAction*> recentActions() const { return recent; }

    // Layer and block changes repaint the drawing.
    void onLayerToggled(DV_Layer*) override { redraw(RedrawDrawing); }
    void onLayerEdited(DV_Layer*) override { redraw(RedrawDrawing); }
    void onLayerRemoved(DV_Layer*) override { redraw(RedrawDrawing); }
    void onBlockToggled(DV_Block*) override { redraw(RedrawDrawing); }

signals:
    void gridStatusChanged(const QString& status);
    void entityListChanged(bool added);

protected:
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
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void scrolled();

    DV_Document* document = nullptr;
    QScrollBar* hScroll = nullptr;
    QScrollBar* vScroll = nullptr;
    QList<QAction*> contextActions;
    QMap<QString, QMenu*> activatorMenus;
    QList<QAction*> recent;
    QAction* currentAction = nullptr;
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
    bool adjusting = false;
    bool followMarkingField = false;
    bool refitting = false;
};
