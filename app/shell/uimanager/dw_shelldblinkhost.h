#pragma once
// What the database-link window needs of the program: the current drawing, opening a file,
// marking it and the busy notice.

#include "datalinks/dblink/webserverconfig.h"

class DW_ShellDbLinkHost : public DL_DbLinkHost {
public:
    static void install();

    DV_EntityContainer* currentDocument() override;
    bool openDrawing(const QString& path) override;
    bool startMark(DV_EntityContainer* document) override;
    bool isMarkRunning() override;
    void stopMark() override;
    void redraw() override;
    void showBusy(const QString& text) override;
    void hideBusy() override;
};
