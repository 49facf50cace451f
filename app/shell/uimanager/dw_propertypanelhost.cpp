// The shell's answers to the property panel: the canvas manager redraws, refills the object
// list and replaces entities; the motion manager's current axis gives the unit of axis moves.

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "marking/control/ydkzapi.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

class ShellPropertyPanelHost : public PW_PropertyPanelHost {
public:
    QWidget* mainWindow() override { return DW_CanvasManager::instance()->getMainWindow(); }
    void redrawAll(const DV_Entity*) override { DW_CanvasManager::instance()->redrawAll(); }
    void refreshObjectList() override { DW_CanvasManager::instance()->onObjectListUpdate(false); }
    void notifyDocUpdate() override { DW_CanvasManager::instance()->notifyDocUpdate(); }
    void replaceEntity(DV_Entity* oldEntity, DV_Entity* newEntity) override {
        DW_CanvasManager::instance()->replaceEntity(oldEntity, newEntity);
    }
    int axisUnitType() override { return YdkzApi(-1).unitType(); }
};

} // namespace

void DW_UIManager::installPropertyPanelHost() {
    static ShellPropertyPanelHost host;
    PW_PropertyPanelHost::install(&host);
}
