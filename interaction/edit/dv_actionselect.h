#pragma once
// The selection tools. DV_ActionSelect is the select-then-run step the handler puts in front
// of a tool that needs a selection: it runs the single pick on top of itself and starts the
// follow-up tool on Enter. The others pick single entities, contours, windows, entities
// crossed by a line, everything, the inverse, or entities of one pen.

#include <QList>

#include <memory>

#include "engine/entities/dv_entitytype.h"
#include "interaction/input/dv_previewactioninterface.h"

class PW_ActionHandler;

class DV_ActionSelect : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelect(PW_ActionHandler* handler, DV_EntityContainer& container, DV_GraphicView& graphicView,
                    int followUp, const QList<DV2::EntityType>& types = {});

    void init(int status = 0) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resume() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    int getFollowUp() const { return followUp; }
    const QList<DV2::EntityType>& getTypes() const { return types; }

private:
    PW_ActionHandler* handler;
    int followUp;
    QList<DV2::EntityType> types;
};

// Toggles single entities under the cursor for as long as it runs; Enter and Escape, and the
// right button, go on to the tool it was started for.
class DV_ActionSelectSingle : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectSingle(DV_EntityContainer& container, DV_GraphicView& graphicView,
                          DV_ActionInterface* parentTool,
                          const QList<DV2::EntityType>& types = QList<DV2::EntityType>());

    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    DV_Entity* getPicked() const { return entity; }

private:
    DV_ActionInterface* parentTool;
    QList<DV2::EntityType> types;
    DV_Entity* entity = nullptr;
};

class DV_ActionSelectContour : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectContour(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseCursor() override;

private:
    DV_Entity* entity = nullptr;
};

class DV_ActionSelectWindow : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectWindow(DV_EntityContainer& container, DV_GraphicView& graphicView, bool select);
    ~DV_ActionSelectWindow() override;
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    struct Corners;
    std::unique_ptr<Corners> corners;
    bool select;
};

class DV_ActionSelectIntersected : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectIntersected(DV_EntityContainer& container, DV_GraphicView& graphicView, bool select);
    ~DV_ActionSelectIntersected() override;
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    struct Points;
    std::unique_ptr<Points> points;
    bool select;
};

class DV_ActionSelectAll : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectAll(DV_EntityContainer& container, DV_GraphicView& graphicView, bool select);
    void init(int status = 0) override;
    void trigger() override;

private:
    bool select;
};

class DV_ActionSelectInvert : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectInvert(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};

// Catches an entity and selects nothing: which entities a layer pick should take is open.
class DV_ActionSelectLayer : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectLayer(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseCursor() override;

private:
    DV_Entity* entity = nullptr;
};

