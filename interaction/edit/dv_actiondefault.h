#pragma once
// The idle tool of every view: click and window selection, dragging the selection or one of
// its reference points, scaling by the nine handles of the selection box, panning with Meta
// held, and nudging or turning the selection with the arrow keys. It never finishes.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

class DV_ActionDefault : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    // The index of no handle.
    static constexpr int NoHandle = 10;

    DV_ActionDefault(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDefault() override;

    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void finish(bool updateToolBar = true) override;

    int getHoverHandle() const { return hoverHandle; }
    DV_Vector getPressPoint() const;
    DV_Vector getNudgeOffset() const { return nudgeOffset; }

private:
    struct Points;
    enum class Nudge { Micro, Huge, Turn };

    void moveSelection(const DV_Vector& offset);
    void applyPointDrag(QMouseEvent* e);
    DV_Vector dragPoint(QMouseEvent* e);
    void previewHandleScale(QMouseEvent* e);
    void nudgeStep(Nudge kind, int dirX, int dirY);
    void applyNudge();
    void notifyList();

    std::unique_ptr<Points> points;
    DV_Vector nudgeOffset{0.0, 0.0, 0.0};
    int hoverHandle = NoHandle;
    DV_Vector scaleFactor{false};
};
