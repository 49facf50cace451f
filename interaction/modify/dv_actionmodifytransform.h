#pragma once
// Move, rotate, scale, mirror and move-and-rotate the selection: points from the mouse or
// typed, a live preview, the copies and layer/pen choices from a dialog, and the change as
// one undo step. Rotate and mirror also come in immediate forms (a quarter turn, a flip
// through the centre of the selection) that need no input at all.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

struct DV_MoveData;
struct DV_RotateData;
struct DV_ScaleData;
struct DV_MirrorData;
struct DV_MoveRotateData;

class DV_ActionModifyMove : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyMove(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyMove() override;

    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    const DV_MoveData& getData() const;

private:
    struct Record;
    std::unique_ptr<Record> rec;
};

class DV_ActionModifyRotate : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    // actionType 228 or 229 turns the selection at once; 0 is the interactive tool.
    DV_ActionModifyRotate(DV_EntityContainer& container, DV_GraphicView& graphicView, int actionType = 0);
    ~DV_ActionModifyRotate() override;

    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    const DV_RotateData& getData() const { return *data; }

private:
    void askDialog();

    std::unique_ptr<DV_RotateData> data;
    int immediateType;
};

class DV_ActionModifyScale : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyScale(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyScale() override;

    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    const DV_ScaleData& getData() const { return *data; }

private:
    std::unique_ptr<DV_ScaleData> data;
    DV_Vector lastPoint{false};
};

class DV_ActionModifyMirror : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    // actionType 230 flips top to bottom, 231 left to right, at once; 0 is interactive.
    DV_ActionModifyMirror(DV_EntityContainer& container, DV_GraphicView& graphicView, int actionType = 0);
    ~DV_ActionModifyMirror() override;

    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    const DV_MirrorData& getData() const;

private:
    struct Record;
    std::unique_ptr<Record> rec;
    int immediateType;
};

class DV_ActionModifyMoveRotate : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyMoveRotate(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyMoveRotate() override;

    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    // Radians.
    double getAngle() const;
    void setAngle(double angle);
    const DV_MoveRotateData& getData() const;

private:
    struct Record;
    std::unique_ptr<Record> rec;
    int lastStatus = 0;
};
