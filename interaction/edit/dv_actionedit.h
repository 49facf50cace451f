/*
 * Declares one action class per edit or file command. Each class overrides init() and trigger(),
 * and only the tools that take a point also handle mouse, coordinate, hint and cursor events. Copy
 * and undo each take a flag that picks between two paired commands. Paste and set-relative-zero
 * derive from the preview interface, while the others derive from the plain action interface.
 */
#pragma once
// The edit and file commands of the core: copy and cut to the clipboard about the centre of
// the selection, paste at a picked point, undo and redo one step, the file tools (the shell
// carries out the dialogs), the drawing options, and setting or locking the relative zero.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

// One class serves both copy and cut; the constructor's flag is stored inverted as cut.
class DV_ActionEditCopy : public DV_ActionInterface {
    Q_OBJECT
public:
    // copy false cuts.
    DV_ActionEditCopy(bool copy, DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionEditCopy() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    // True for cut; it is handed to the modification's copy().
    bool cut;
    // Starts invalid; init() sets it to the selection centre before triggering.
    std::unique_ptr<DV_Vector> referencePoint;
};

// Shows the clipboard contents following the cursor and pastes them at the picked point.
class DV_ActionEditPaste : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionEditPaste(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionEditPaste() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    // Starts invalid; set on every mouse move and by the final coordinate event.
    std::unique_ptr<DV_Vector> targetPoint;
};

class DV_ActionEditUndo : public DV_ActionInterface {
    Q_OBJECT
public:
    // undo false redoes.
    DV_ActionEditUndo(bool undo, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;

private:
    // Chooses between graphic->undo() and graphic->redo() in trigger().
    bool undo;
};

// The file tools only finish: the shell runs the new, open and save-as dialogs.
class DV_ActionFileNew : public DV_ActionInterface {
    Q_OBJECT
public:
    // The action type comes from the caller and defaults to 0, while open and save-as set a fixed
    // one.
    DV_ActionFileNew(DV_EntityContainer& container, DV_GraphicView& graphicView, int actionType = 0);
    void init(int status = 0) override;
    void trigger() override;
};

class DV_ActionFileOpen : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionFileOpen(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};

class DV_ActionFileSave : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionFileSave(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};

class DV_ActionFileSaveAs : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionFileSaveAs(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};

class DV_ActionOptionsDrawing : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionOptionsDrawing(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};

// Takes one point and moves the view's relative zero there, leaving its lock state as it was.
class DV_ActionSetRelativeZero : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionSetRelativeZero(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionSetRelativeZero() override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    // Starts invalid, so trigger() moves nothing until a point is given.
    std::unique_ptr<DV_Vector> point;
};

// Locks or unlocks the relative zero as given by on, all from init().
class DV_ActionLockRelativeZero : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionLockRelativeZero(DV_EntityContainer& container, DV_GraphicView& graphicView, bool on);
    void init(int status = 0) override;
    void trigger() override;

private:
    // True locks, false unlocks.
    bool on;
};
