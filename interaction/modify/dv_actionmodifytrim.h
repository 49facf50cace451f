/*
 * Declares seven tool classes. The trim, stretch, offset, bevel and round tools build on
 * DV_PreviewActionInterface and can keep a preview; the amount and cut tools build on
 * DV_ActionInterface and keep none. Each tool holds its picked entities as raw pointers and its
 * picked points as DV_Vector values that start out invalid. The stretch, offset, bevel and round
 * tools keep their larger state behind a std::unique_ptr to a type completed elsewhere. The trim
 * tool exposes its limit entity, and the amount, offset, bevel and round tools expose their
 * options through public getters and setters.
 */
#pragma once
// The tools that change the shape of single entities or pairs: trim or extend to a limit,
// lengthen by an amount, cut in two, stretch a window, offset the selection, bevel and
// round a corner. Each change is one undo step; the trim, cut, stretch, bevel and round
// tools keep running for the next pick.

#include <memory>
#include <vector>

#include "interaction/input/dv_previewactioninterface.h"

// Only named here: the classes below use these types through pointers or references, so the full
// definitions are needed only where the members are used.
struct DV_BevelData;
struct DV_OffsetData;
struct DV_RoundData;

class DV_ActionModifyTrim : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    // both defaults to false and is stored unchanged in the member of the same name.
    DV_ActionModifyTrim(DV_EntityContainer& container, DV_GraphicView& graphicView, bool both = false);
    ~DV_ActionModifyTrim() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void finish(bool updateToolBar = true) override;

    // Returns the raw pointer held in limitEntity, which is null until something is stored there.
    DV_Entity* getLimitEntity() const { return limitEntity; }

private:
    void unhighlightLimit();

    DV_Entity* trimEntity = nullptr;
    DV_Entity* limitEntity = nullptr;
    // Both coordinates start as vectors built from false, which are invalid; any code that reads
    // them must test valid first.
    DV_Vector limitCoord{false};
    DV_Vector trimCoord{false};
    bool both;
};

class DV_ActionModifyTrimAmount : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyTrimAmount(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    // These are plain accessors with no range check, so a zero or negative distance is stored
    // exactly as given.
    double getDistance() const { return distance; }
    void setDistance(double d) { distance = d; }
    bool getByTotal() const { return byTotal; }
    void setByTotal(bool on) { byTotal = on; }

private:
    DV_Entity* trimEntity = nullptr;
    DV_Vector trimCoord{false};
    double distance = 0.0;
    bool byTotal = false;
};

class DV_ActionModifyCut : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyCut(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyCut() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    void unhighlight();

    DV_Entity* cutEntity = nullptr;
    // Like the trim tool's fields, this starts null and invalid until a pick is made.
    DV_Vector cutCoord{false};
};

class DV_ActionModifyStretch : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyStretch(DV_EntityContainer& container, DV_GraphicView& graphicView);
    // Declared here and defined out of line, because destroying a std::unique_ptr<Points> needs
    // Points to be a complete type.
    ~DV_ActionModifyStretch() override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    struct Points;
    // Points is only declared here, so this class is movable but not copyable, and its layout
    // stays out of the header.
    std::unique_ptr<Points> points;
};

class DV_ActionModifyOffset : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyOffset(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyOffset() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    // Dereferences data without a check, so it may only be called while data holds an object.
    DV_OffsetData& getData() { return *data; }

private:
    bool usableDistance() const;
    // key is passed by non-const reference, so the call may write to it as well as answer.
    bool previewStillShows(std::vector<int>& key) const;

    std::unique_ptr<DV_OffsetData> data;
    // What the preview was made for: polyline offsets only change when a side changes.
    std::vector<int> previewKey;
    // The distance the current preview was built with; it is kept alongside previewKey and starts
    // at 0.
    double previewDistance = 0.0;
};

class DV_ActionModifyBevel : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyBevel(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyBevel() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    // These are only declared here; their bodies are elsewhere, as is the Record type behind rec.
    double getLength1() const;
    void setLength1(double l);
    double getLength2() const;
    void setLength2(double l);
    bool isTrimOn() const;
    void setTrim(bool on);

private:
    struct Record;
    std::unique_ptr<Record> rec;
    DV_Entity* entity1 = nullptr;
    DV_Entity* entity2 = nullptr;
    // Starts at 0, the same value that init takes as its default status.
    int savedStatus = 0;
};

class DV_ActionModifyRound : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyRound(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyRound() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    double getRadius() const;
    void setRadius(double r);
    bool isTrimOn() const;
    void setTrim(bool on);

private:
    struct Record;
    std::unique_ptr<Record> rec;
    DV_Entity* entity1 = nullptr;
    DV_Entity* entity2 = nullptr;
    int savedStatus = 0;
};
