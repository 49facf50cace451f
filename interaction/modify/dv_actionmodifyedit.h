/*
 * Declares seven tools: six derive from DV_ActionInterface and the text splitter from
 * DV_PreviewActionInterface. Only the free delete, the quick delete and the entity editor keep
 * state between clicks, held as raw entity pointers that they do not own. The other four override
 * init so that they act as soon as they start.
 */
#pragma once
// Delete the selection, a picked entity or the part of a polyline between two points;
// change layer and pen attributes through a dialog; edit one entity in its property dialog;
// reverse the direction of the selection; split texts into letters.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

class DV_Polyline;

class DV_ActionModifyDelete : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyDelete(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
};

class DV_ActionModifyDeleteFree : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyDeleteFree(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyDeleteFree() override;
    void init(int status = 0) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;

private:
    // Points is defined in the source file, so its vectors stay out of this header. The destructor
    // is declared here and defaulted there, where Points is complete, because unique_ptr has to
    // see the full type to delete it.
    struct Points;
    std::unique_ptr<Points> points;
    // Set to the parent of entity1 only after the first click passes its checks; trigger compares
    // the second segment's parent against it.
    DV_Entity* polyline = nullptr;
    DV_Entity* entity1 = nullptr;
    DV_Entity* entity2 = nullptr;
};

class DV_ActionModifyDeleteQuick : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyDeleteQuick(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    DV_Entity* pickedEntity = nullptr;
};

class DV_ActionModifyAttributes : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyAttributes(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
};

class DV_ActionModifyEntity : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyEntity(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    // Lets a caller hand in an entity directly, so a following trigger opens the edit dialog
    // without a click.
    void setPicked(DV_Entity* e) { pickedEntity = e; }

private:
    DV_Entity* pickedEntity = nullptr;
};

class DV_ActionModifyRevertDirection : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyRevertDirection(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};

class DV_ActionModifyExplodeText : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyExplodeText(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};
