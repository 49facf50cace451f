#pragma once
// The application's dialog factory: the dialog factory of the widget layer, placing the tool
// option bar next to the active drawing view, plus the closing of the window that edits a block.

#include "ui/dialogs/pw_dialogfactory.h"

class QToolBar;
class QWidget;

class DW_DialogFactory : public PW_DialogFactory {
public:
    DW_DialogFactory(QWidget* parent, QToolBar* toolOptions);
    void closeEditBlockWindow(DV_Block* block) override;

    QWidget* parentWidget() const { return getParentWidget(); }
    QToolBar* toolOptionsBar() const { return getOptionWidget(); }

protected:
    QWidget* currentViewWidget() const override;
};
