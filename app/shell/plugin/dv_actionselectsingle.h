#pragma once
// Toggles the selection of single entities under the cursor on behalf of a follow-up tool,
// which gets the ending key press or right-button release.

#include <QList>

#include "engine/entities/dv_entitytype.h"
#include "interaction/input/dv_actioninterface.h"

class DV_ActionSelectSingle : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionSelectSingle(DV_EntityContainer& container, DV_GraphicView& graphicView,
                          DV_ActionInterface* followUp,
                          const QList<DV2::EntityType>& types = QList<DV2::EntityType>());

    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    bool anySelected() const;

    DV_ActionInterface* followUp;
    QList<DV2::EntityType> types;
    DV_Entity* entity = nullptr;
};
