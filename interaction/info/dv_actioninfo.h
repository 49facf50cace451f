/*
 * Declares the measuring tools as action classes. Four of them (angle, area, point distance and
 * entity distance) derive from DV_PreviewActionInterface and can draw a preview while the user
 * picks. The inside test and the total length derive from DV_ActionInterface directly. Each class
 * keeps what the user picked in its own members. Several hold that state behind std::unique_ptr,
 * so they declare their destructors here and define them where the pointed-to types are complete.
 * DV_ActionInfoTotalLength overrides only init and trigger, so its mouse handlers are the base
 * class's empty ones.
 */
#pragma once
// The measuring tools: the angle between two lines, the area and circumference of a clicked
// polygon, whether a point lies inside the selected contour, the distance between two
// points or from a point to an entity, and the total length of the selection. They report
// to the command history and never change the drawing.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

// Only forward-declared here, so DV_ActionInfoArea's destructor has to be defined where
// DV_InfoArea is complete, because unique_ptr deletes it there.
class DV_InfoArea;

class DV_ActionInfoAngle : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionInfoAngle(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionInfoAngle() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    // Left incomplete in this header, which is why the destructor is declared here and not
    // defaulted inline.
    struct Points;
    std::unique_ptr<Points> points;
    // Both start null, so code that reads them has to handle the case where the user has not
    // picked an entity yet.
    DV_Entity* entity1 = nullptr;
    DV_Entity* entity2 = nullptr;
};

class DV_ActionInfoArea : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionInfoArea(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionInfoArea() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    // Public, so it can be called from outside the event handlers as well as from within the
    // action.
    void showPolygon();

private:
    std::unique_ptr<DV_InfoArea> area;
};

// Has no init override, so the base init sets its status, snapper, hints and cursor.
class DV_ActionInfoInside : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionInfoInside(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionInfoInside() override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    // Both are owned by the action and freed with it.
    std::unique_ptr<DV_Vector> pt;
    std::unique_ptr<DV_EntityContainer> contour;
};

class DV_ActionInfoDist : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionInfoDist(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionInfoDist() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    struct Points;
    std::unique_ptr<Points> points;
};

class DV_ActionInfoDist2 : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionInfoDist2(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionInfoDist2() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    // A raw pointer to an entity in the container; the action does not own it.
    DV_Entity* entity = nullptr;
    std::unique_ptr<DV_Vector> point;
};

class DV_ActionInfoTotalLength : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionInfoTotalLength(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    // No destructor or state of its own beyond the base class.
    void trigger() override;
};
