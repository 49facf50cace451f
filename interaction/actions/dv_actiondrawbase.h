#pragma once
// Shared behaviour of the drawing tools: one status per point or entity still to give,
// snapping on every move with a live preview, typed points through coordinate events, a
// right click one step back, option words with a typed value, and one undo step per
// entity added.

#include <QString>
#include <QStringList>
#include <QVector>

#include "interaction/input/dv_previewactioninterface.h"

class DV_Entity;

class DV_ActionDrawBase : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    enum StepKind { PointStep, EntityStep };

    DV_ActionDrawBase(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView);

    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void keyPressEvent(QKeyEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    const QVector<DV_Vector>& getPoints() const { return points; }
    const QVector<DV_Entity*>& getPicked() const { return picked; }
    // The value an option word asks for is waiting for the next typed number.
    QString pendingOptionWord() const { return pendingOption; }

protected:
    // What each status asks for; the tool triggers when the last step is given.
    virtual StepKind stepKind(int status) const;
    virtual int stepCount() const = 0;
    // Builds the result from points/picked plus, for the preview, the mouse position.
    virtual QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) = 0;
    // Entity types an entity step accepts (empty: any).
    virtual QList<DV2::EntityType> acceptedTypes(int status) const;
    // True for tools whose option bar shows the values the tool holds rather than the stored ones.
    virtual bool optionsShowToolValues() const { return false; }
    // Option words: the untranslated words this tool answers, and what to do with them.
    virtual QStringList optionWords() const { return {}; }
    // A word that needs a value returns true and the next typed number goes to setOption.
    virtual bool optionNeedsValue(const QString& word) const;
    virtual void setOption(const QString& word, double value);
    // A word without a value; true when handled.
    virtual bool applyOption(const QString& word);
    virtual QString stepHint(int status) const;
    // Called once a step has been given; the default moves on or triggers.
    virtual void stepDone();
    // Entity steps: whether the caught entity fits.
    virtual bool acceptEntity(DV_Entity* e, int status) const;

    void trigger() override;
    void addPoint(const DV_Vector& p);
    void pickEntity(DV_Entity* e, const DV_Vector& at);
    virtual void stepBack();
    void refreshPreview(const DV_Vector& mouse);
    // Adds the entities to the container as one undo step and shows them.
    void commit(const QList<DV_Entity*>& entities);
    void message(const QString& text) const;
    void moveRelativeZero(const DV_Vector& p);

    QVector<DV_Vector> points;
    QVector<DV_Entity*> picked;
    QVector<DV_Vector> pickedAt;  // where each entity was picked: decides sides and ends
    DV_Vector lastMouse{false};
    QString pendingOption;
    // Tools that repeat start over at status 0 after each trigger; the others finish.
    bool repeat = true;
};
