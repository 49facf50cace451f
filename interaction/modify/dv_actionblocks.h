/*
 * Declares the block tools in two families. Add, Attributes, Edit, FreezeAll, Remove and
 * ToggleView derive from DV_ActionBlocksImmediate, share its init and differ only in trigger.
 * Create, Explode and Insert derive from DV_PreviewActionInterface, so they can show a preview and
 * take mouse and coordinate input before trigger. Create keeps an owned reference point and a
 * follow-up value, and Insert keeps a block pointer, its owned insert data and a last status.
 */
#pragma once
// Block tools: add, rename, create from the selection, edit, explode containers into their
// atomic entities, insert, freeze or thaw all, dissolve one insert and toggle visibility.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

// Forward declarations are enough here, because DV_Block is only held by pointer and DV_InsertData
// only through std::unique_ptr.
class DV_Block;
class DV_InsertData;

// The tools that act once from init and end.
class DV_ActionBlocksImmediate : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionBlocksImmediate(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
};

class DV_ActionBlocksAdd : public DV_ActionBlocksImmediate {
    Q_OBJECT
public:
    DV_ActionBlocksAdd(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionBlocksAttributes : public DV_ActionBlocksImmediate {
    Q_OBJECT
public:
    DV_ActionBlocksAttributes(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionBlocksEdit : public DV_ActionBlocksImmediate {
    Q_OBJECT
public:
    DV_ActionBlocksEdit(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionBlocksFreezeAll : public DV_ActionBlocksImmediate {
    Q_OBJECT
public:
    DV_ActionBlocksFreezeAll(bool freeze, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;

private:
    // Set once by the constructor, so one class serves both freezing and thawing.
    bool freeze;
};

class DV_ActionBlocksRemove : public DV_ActionBlocksImmediate {
    Q_OBJECT
public:
    DV_ActionBlocksRemove(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionBlocksToggleView : public DV_ActionBlocksImmediate {
    Q_OBJECT
public:
    DV_ActionBlocksToggleView(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionBlocksCreate : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionBlocksCreate(DV_EntityContainer& container, DV_GraphicView& graphicView, int followUp = 204);
    ~DV_ActionBlocksCreate() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    // The name of a block made of the selected children: their ids, and a suffix when a
    // block of that name exists already.
    static QString blockNameFor(DV_EntityContainer* container);

private:
    // Owned by the tool and released with it.
    std::unique_ptr<DV_Vector> referencePoint;
    // Stored as passed to the constructor, which uses 204 when the caller gives none.
    int followUp;
};

class DV_ActionBlocksExplode : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionBlocksExplode(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};

class DV_ActionBlocksInsert : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionBlocksInsert(DV_EntityContainer& container, DV_GraphicView& graphicView);
    // Declared here to be defined out of line, where DV_InsertData is complete, because
    // std::unique_ptr must see the full type to delete it.
    ~DV_ActionBlocksInsert() override;
    void init(int status = 0) override;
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

    // Getters and setters for the insertion angle and scale factor, and for the columns and rows
    // and their spacings.
    double getAngle() const;
    void setAngle(double a);
    double getFactor() const;
    void setFactor(double f);
    int getColumns() const;
    void setColumns(int c);
    int getRows() const;
    void setRows(int r);
    double getColumnSpacing() const;
    void setColumnSpacing(double s);
    double getRowSpacing() const;
    void setRowSpacing(double s);
    // Returns the owned data by reference with no null check, so data must be set before this is
    // called.
    const DV_InsertData& getData() const { return *data; }

private:
    void resetData();

    // A plain pointer starting at null, unlike data, which the tool owns.
    DV_Block* block = nullptr;
    std::unique_ptr<DV_InsertData> data;
    int lastStatus = -1;
};
