#pragma once
// The application's dialog factory: the entity-dialog factory of the widget layer, plus the
// closing of the window that edits a block.

#include <QWidget>

#if __has_include("ui/dialogs/pw_dialogfactory.h")
#include "ui/dialogs/pw_dialogfactory.h"
using DW_DialogFactoryBase = PW_DialogFactory;
#define DW_DIALOGFACTORY_HAS_PW 1
#else
#include "interaction/view/dv_dialogfactoryadapter.h"
using DW_DialogFactoryBase = DV_DialogFactoryAdapter;
#endif

class QToolBar;

class DW_DialogFactory : public DW_DialogFactoryBase {
public:
    DW_DialogFactory(QWidget* parent, QToolBar* toolOptions);
    void closeEditBlockWindow(DV_Block* block) override;

    QWidget* parentWidget() const { return parent; }
    QToolBar* toolOptionsBar() const { return toolOptions; }

private:
    QWidget* parent;
    QToolBar* toolOptions;
};
