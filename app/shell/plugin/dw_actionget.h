/*
 * Declares the point, entity and selection pick tools. Each one exposes setMessage for its prompt,
 * an isCompleted flag for a caller waiting on it, and an accessor that reads the result once
 * completed.
 */
#pragma once
// Pick tools behind the plug-in interface's point, entity and selection requests.

#include <QList>
#include <QPointF>
#include <QString>

#include "engine/base/dv_vector.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_previewactioninterface.h"

class DV_Entity;
class Doc_plugin_interface;
class Plugin_Entity;

class DW_ActionGetPoint : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DW_ActionGetPoint(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DW_ActionGetPoint() override;

    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    void setMessage(const QString& msg);
    void setBasePoint(const QPointF& base);
    void pickedPoint(QPointF& point) const;
    // Becomes true on a pick and on a right-click cancel; wasCancelled separates the two.
    bool isCompleted() const { return completed; }
    bool wasCancelled() const { return cancelled; }

private:
    // Held by pointer and deleted by the tool's destructor. base starts invalid, so no rubber line
    // is drawn until setBasePoint. picked starts at the origin, so pickedPoint before any movement
    // gives (0, 0).
    struct Points {
        DV_Vector base{false};
        DV_Vector picked{0.0, 0.0};
        QString message;
    };
    bool cancelled = false;
    bool completed = false;
    // True only after setBasePoint; checked together with base validity before the preview is
    // drawn.
    bool hasBase = false;
    Points* points;
};

class DW_ActionGetSelect : public DV_ActionInterface {
    Q_OBJECT
public:
    DW_ActionGetSelect(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DW_ActionGetSelect() override;

    void init(int status = 0) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    void setMessage(const QString& msg);
    void selectedRecords(QList<Plugin_Entity*>& records, Doc_plugin_interface* iface) const;
    bool isCompleted() const { return completed; }

private:
    // Set by Escape, Enter or a right click, whether received directly or forwarded by the
    // single-select tool.
    bool completed = false;
    QString message;
};

class DW_ActionGetEnt : public DV_ActionInterface {
    Q_OBJECT
public:
    DW_ActionGetEnt(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DW_ActionGetEnt() override;

    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    void setMessage(const QString& msg);
    Plugin_Entity* pickedRecord(Doc_plugin_interface* iface) const;
    bool isCompleted() const { return completed; }

private:
    bool completed = false;
    QString message;
    // The last entity caught by a click; it is not owned, and it is null when that click hit
    // nothing.
    DV_Entity* picked = nullptr;
};
