#pragma once
// The process modules the launcher builds itself: each opening gets a new window, which the
// launcher runs modally and destroys. Modules without a window here are reported as not
// installed by the launcher.

#include "interaction/handler/nq_shellhooks.h"

class DW_ShellModules : public NQ_ProcessModuleProvider {
public:
    static void install();

    QDialog* createModuleDialog(int moduleId, QWidget* parent) override;
    void scheduleFitView(QDialog* dialog) override;
};
