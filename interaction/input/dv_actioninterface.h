/*
 * Declares the tool base as both a QObject and a DV_Snapper, with every input entry point virtual
 * so that a tool overrides only what it handles. The protected fields hold the status, finished
 * flag, cached graphic and document, predecessor and action type that the base methods read and
 * write. rtti returns actionType, and finish compares that value with DV2::ActionDefault. The
 * static helpers give access to the command vocabulary without needing a tool instance.
 */
#pragma once
// Base of every interactive tool: status steps, event entry points, finish rules and the
// snapper it inherits. Tools with a preview derive from DV_PreviewActionInterface.

#include <QObject>
#include <QString>
#include <QStringList>

#include "interaction/input/dv_actiontypes.h"
#include "interaction/input/dv_snapper.h"

class DV_CommandEvent;
class DV_CoordinateEvent;
class DV_Document;
class DV_Graphic;
class QKeyEvent;
class QMouseEvent;

class DV_ActionInterface : public QObject, public DV_Snapper {
    Q_OBJECT
public:
    // Takes references and forwards to the pointer form, so here container and view are never
    // null.
    DV_ActionInterface(const char* name, DV_EntityContainer& container,
                       DV_GraphicView& graphicView);
    DV_ActionInterface(const char* name, DV_EntityContainer* container,
                       DV_GraphicView* graphicView);
    ~DV_ActionInterface() override;

    virtual int rtti() const;
    virtual void init(int status = 0);
    virtual void mouseMoveEvent(QMouseEvent* e);
    virtual void mousePressEvent(QMouseEvent* e);
    virtual void mouseReleaseEvent(QMouseEvent* e);
    virtual void mouseDoubleClickEvent(QMouseEvent* e);
    virtual void keyPressEvent(QKeyEvent* e);
    virtual void keyReleaseEvent(QKeyEvent* e);
    virtual void coordinateEvent(DV_CoordinateEvent* e);
    virtual void commandEvent(DV_CommandEvent* e);
    virtual QStringList getAvailableCommands();
    virtual void setStatus(int status);
    virtual int getStatus() const;
    virtual void trigger();
    virtual void updateMouseButtonHints();
    virtual void updateMouseCursor();
    virtual bool isFinished() const;
    virtual void setFinished();
    // The base implementation ignores the argument.
    virtual void finish(bool updateToolBar = true);
    virtual void setPredecessor(DV_ActionInterface* predecessor);
    virtual void setActionType(int actionType);

    void suspend() override;
    void resume() override;
    // Empty overrides of the snapper's option hooks; finish still calls hideOptions, so a tool
    // with options overrides these.
    void hideOptions() override {}
    void showOptions() override {}

    QString getName() const { return name; }
    void setName(const char* newName) { name = QString::fromLatin1(newName); }
    DV_ActionInterface* getPredecessor() const { return predecessor; }
    DV_Document* getDocument() const { return document; }
    DV_Graphic* getGraphic() const { return graphic; }

    static bool checkCommand(const QString& cmd, const QString& str);
    static QString command(const QString& cmd);
    static QString availableCommandsMessage();

protected:
    // Negative means the tool is finished or ending; init defaults it to 0.
    int status = 0;
    QString name;
    // Only finish sets this; setFinished changes the status alone.
    bool finished = false;
    DV_Graphic* graphic = nullptr;
    DV_Document* document = nullptr;
    // Stored as given; none of the base methods read it.
    DV_ActionInterface* predecessor = nullptr;
    // Returned by rtti and compared with DV2::ActionDefault in finish; it stays 0 until
    // setActionType is called.
    int actionType = 0;
};
