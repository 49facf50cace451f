#pragma once
// Polyline editing: add or delete a node, delete the nodes between two nodes, trim two
// segments to each other, append segments at either end, make equidistant copies, and join
// loose lines, arcs and polylines into one polyline.

#include <QList>

#include "interaction/input/dv_previewactioninterface.h"

class DV_Polyline;

// The steps the node tools share: picking a polyline, finding the segment under the cursor
// and stepping back with the right button.
class DV_ActionPolylineBase : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionPolylineBase(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseCursor() override;

    DV_Polyline* getPolyline() const { return polyline; }

protected:
    virtual void leftRelease(QMouseEvent* e) = 0;
    // The polyline under the cursor, highlighted; null with the message why not.
    DV_Polyline* pickPolyline(QMouseEvent* e);
    DV_Entity* segmentNear(const DV_Vector& point) const;
    void letGo();
    void redrawAll();
    void reportAndRedraw(int flags);

    DV_Polyline* polyline = nullptr;
};

class DV_ActionPolylineAdd : public DV_ActionPolylineBase {
    Q_OBJECT
public:
    DV_ActionPolylineAdd(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;

protected:
    void leftRelease(QMouseEvent* e) override;

private:
    DV_Entity* segment = nullptr;
    DV_Vector point{false};
};

class DV_ActionPolylineDel : public DV_ActionPolylineBase {
    Q_OBJECT
public:
    DV_ActionPolylineDel(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;

protected:
    void leftRelease(QMouseEvent* e) override;

private:
    DV_Vector point{false};
};

class DV_ActionPolylineDelBetween : public DV_ActionPolylineBase {
    Q_OBJECT
public:
    DV_ActionPolylineDelBetween(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;

protected:
    void leftRelease(QMouseEvent* e) override;

private:
    bool takeNode(QMouseEvent* e, DV_Vector& node);

    DV_Entity* segment = nullptr;
    DV_Vector node1{false};
    DV_Vector node2{false};
};

class DV_ActionPolylineTrim : public DV_ActionPolylineBase {
    Q_OBJECT
public:
    DV_ActionPolylineTrim(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;

protected:
    void leftRelease(QMouseEvent* e) override;

private:
    DV_Entity* segment1 = nullptr;
    DV_Entity* segment2 = nullptr;
};

class DV_ActionPolylineEquidistant : public DV_ActionPolylineBase {
    Q_OBJECT
public:
    DV_ActionPolylineEquidistant(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void showOptions() override;
    void hideOptions() override;

    double getDistance() const { return distance; }
    void setDistance(double d) { distance = d; }
    int getNumber() const { return number; }
    void setNumber(int n) { number = n; }

    // The copies of the held polyline at the distances on the chosen side, in one undo step.
    void makeContour();
    // A new segment parallel to source at m (positive: left of the direction of travel);
    // null for a pair it cannot offset or an arc whose radius would drop below zero.
    static DV_Entity* offsetSegment(const DV_Entity* source, double m);
    static DV_Vector nearIntersection(const DV_Entity* first, const DV_Entity* second);

protected:
    void leftRelease(QMouseEvent* e) override;

private:
    DV_Vector sidePoint{false};
    double distance = 1.0;
    int number = 1;
    bool rightSide = false;
};

// Joins lines, arcs and open polylines that meet end to end into one polyline.
class DV_ActionPolylineSegment : public DV_ActionPolylineBase {
    Q_OBJECT
public:
    DV_ActionPolylineSegment(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
    void updateMouseButtonHints() override;

    // With useSelection only selected entities take part. Null when nothing was made.
    DV_Polyline* convertPolyline(DV_Entity* picked, bool useSelection);

protected:
    void leftRelease(QMouseEvent* e) override;

private:
    DV_Entity* picked = nullptr;
};

// Adds straight segments at the start or the end of an open polyline: the polyline is
// replaced by a copy that grows with each point, in one undo step when the tool lets go.
class DV_ActionPolylineAppend : public DV_ActionPolylineBase {
    Q_OBJECT
public:
    DV_ActionPolylineAppend(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void finish(bool updateToolBar = true) override;

    DV_Polyline* getCopy() const { return copy; }

protected:
    void leftRelease(QMouseEvent* e) override;

private:
    DV_Polyline* copy = nullptr;
    QList<DV_Vector> history;
    DV_Vector current{false};
    DV_Vector startPoint{false};
    bool prepend = false;
};
