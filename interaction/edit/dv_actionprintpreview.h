#pragma once
// The tool of a print-preview window: dragging shifts the drawing on the paper, typed
// offsets do the same in drawing or paper units, and the option bar sets the scale, fits
// or centres the drawing, switches black and white and counts the pages it needs.

#include <memory>

#include "interaction/input/dv_actioninterface.h"

class DV_ActionPrintPreview : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionPrintPreview(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionPrintPreview() override;

    void init(int status = 0) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    // ---- for the option bar ----
    void calcPagesNum();
    void center();
    void fit();
    void setBlackWhite(bool on);
    void setLineWidthScaling(bool on);
    void setPaperScaleFixed(bool fixed);
    // False without a drawing or when the scale is the present one.
    bool setScale(double scale, bool fit);
    double getScale() const;
    int getUnit() const;
    bool isPaperScaleFixed() const;
    bool isPaperOffset() const { return paperOffset; }

private:
    struct Drag;
    void redrawAll();

    bool hasOptions = false;
    bool paperOffset = false;
    std::unique_ptr<Drag> drag;
};
