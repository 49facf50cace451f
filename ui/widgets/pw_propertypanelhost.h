#pragma once
// What the property panel (and the object list beside it) need of the application around them:
// the main window their dialogs sit on, redrawing the views, refilling the object list,
// replacing an entity under undo, the document update after a selection change and the unit of
// the current motion axis. The shell installs its answers; without them the panel
// redraws the view of the edited entity's document, refills nothing, replaces in the entity's
// own document and labels axis moves in pulses.

class DV_Entity;
class QWidget;

class PW_PropertyPanelHost {
public:
    virtual ~PW_PropertyPanelHost();

    virtual QWidget* mainWindow();
    virtual void redrawAll(const DV_Entity* edited);
    virtual void refreshObjectList();
    // The drawing's views and panels follow a selection the object list changed.
    virtual void notifyDocUpdate();
    // Puts newEntity in oldEntity's place in one undo cycle; newEntity is selected after it.
    virtual void replaceEntity(DV_Entity* oldEntity, DV_Entity* newEntity);
    // 0 pulses, 1 millimetres, 2 degrees.
    virtual int axisUnitType();
    // A board whose inputs and outputs run to eight ports.
    virtual bool widenedPorts();

    // The installed host, or the defaults above. Not owned; null restores the defaults.
    static PW_PropertyPanelHost* instance();
    static void install(PW_PropertyPanelHost* host);
};
