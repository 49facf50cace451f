#pragma once
// Tools that put one generator object (a scale plate or a screw pattern) into the drawing
// with a left click. While the mouse moves a default object follows the snapped cursor; the
// click places it and ends the tool, the right button ends it without placing anything.

#include "interaction/input/dv_previewactioninterface.h"

class DV_EntityContainer;

class DV_ActionPlaceGenerator : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionPlaceGenerator(DV_EntityContainer& container, DV_GraphicView& graphicView, int type);
    ~DV_ActionPlaceGenerator() override;

    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseCursor() override;

    const DV_Vector& insertionPoint() const { return m_insert; }
    // Where the next object goes (a typed point, or a test); the mouse sets it too.
    void setInsertionPoint(const DV_Vector& p) { m_insert = p; }

protected:
    // A new object with the default record, child of the tool's container, placed at the
    // insertion point and built.
    virtual DV_EntityContainer* makeObject() const = 0;

    DV_Vector m_insert{0.0, 0.0};
};

class DV_ActionScalePlateAdd : public DV_ActionPlaceGenerator {
    Q_OBJECT
public:
    DV_ActionScalePlateAdd(DV_EntityContainer& container, DV_GraphicView& graphicView);

    // Places the plate, then opens its settings dialog through the dialog factory; a
    // confirmed dialog replaces the placed plate by the edited one. Either way one undo cycle
    // holds the one plate that stays.
    void trigger() override;
    void updateMouseButtonHints() override;

protected:
    DV_EntityContainer* makeObject() const override;
};

class DV_ActionScrewAdd : public DV_ActionPlaceGenerator {
    Q_OBJECT
public:
    DV_ActionScrewAdd(DV_EntityContainer& container, DV_GraphicView& graphicView);

    void trigger() override;
    void updateMouseButtonHints() override;

protected:
    DV_EntityContainer* makeObject() const override;
};
