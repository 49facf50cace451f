#pragma once
// Shared by the handler tests: an offscreen application, a drawing shown in a static view,
// a dialog factory that records what reaches the user, and tools that only count.

#include <QApplication>
#include <QStringList>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryadapter.h"
#include "interaction/view/dv_staticgraphicview.h"

inline void handlerApp() {
    static bool settingsReady = false;
    if (!settingsReady) {
        // A store of its own, so no setting of a real user takes part.
        DV_SettingsStore::instance()->init("VX-CAD-handler-tests", "handler");
        settingsReady = true;
    }
}

class RecordingFactory : public DV_DialogFactoryAdapter {
public:
    QStringList warnings, hints, messages;
    int selectionUpdates = 0;
    int lastSelectionCount = -1;

    void requestWarningDialog(const QString& w) override { warnings << w; }
    void updateMouseWidget(const QString& left, const QString&) override {
        if (!left.isEmpty()) hints << left;
    }
    void commandMessage(const QString& m) override { messages << m; }
    void updateSelectionWidget(int num, double) override {
        ++selectionUpdates;
        lastSelectionCount = num;
    }
    bool silent() const { return warnings.isEmpty() && hints.isEmpty() && messages.isEmpty(); }
};

// A tool that stays running until killed and reports the id it was built for.
class CountingTool : public DV_ActionInterface {
public:
    CountingTool(DV_EntityContainer* c, DV_GraphicView* v, int type)
        : DV_ActionInterface("CountingTool", c, v) {
        setActionType(type);
    }
};

// Records every build request; answers with a CountingTool.
struct BuildLog {
    std::vector<NQ_ToolContext> calls;
    void clear() { calls.clear(); }
    int lastId() const { return calls.empty() ? -1 : calls.back().id; }
};

inline void registerCountingTools(BuildLog* log) {
    for (const NQ_ActionRow* row : NQ_ActionRow::rows()) {
        if (row->kind != NQ_ActionRow::ToolBuilt) continue;
        const int id = row->id;
        NQ_ToolRegistry::registerTool(id, [log, id](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
            log->calls.push_back(ctx);
            return new CountingTool(ctx.document, ctx.view, id);
        });
    }
    NQ_ToolRegistry::registerTool(DV2::ActionSelect, [log](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
        NQ_ToolContext c = ctx;
        c.id = DV2::ActionSelect;
        log->calls.push_back(c);
        return new CountingTool(ctx.document, ctx.view, DV2::ActionSelect);
    });
}

inline void unregisterAllTools() {
    for (const NQ_ActionRow* row : NQ_ActionRow::rows()) NQ_ToolRegistry::unregisterTool(row->id);
    NQ_ToolRegistry::unregisterTool(DV2::ActionSelect);
}

struct Refusals : QObject {
    std::vector<std::pair<int, int>> list;  // id, reason
    explicit Refusals(PW_ActionHandler* h) {
        QObject::connect(h, &PW_ActionHandler::actionRefused, this,
                         [this](int id, int reason) { list.emplace_back(id, reason); });
    }
};

// A drawing in a view, a handler bound to both, counting tools and a recording factory.
class HandlerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        handlerApp();
        view = std::make_unique<DV_StaticGraphicView>(400, 300);
        view->setContainer(&graphic);
        handler.setView(view.get());
        handler.setDocument(&graphic);
        registerCountingTools(&log);
        DV_DialogFactory::instance()->setFactoryObject(&factory);
        DV_System::instance()->userLevel = 1;
    }
    void TearDown() override {
        view->killAllActions();
        DV_DialogFactory::instance()->setFactoryObject(nullptr);
        unregisterAllTools();
        DV_System::instance()->userLevel = 0;
    }

    DV_Line* addLine(bool selected = true) {
        auto* l = new DV_Line(&graphic, DV_Vector(0, 0), DV_Vector(10, 0));
        graphic.addEntity(l);
        if (selected) l->setSelected(true);
        return l;
    }

    DV_Graphic graphic;
    std::unique_ptr<DV_StaticGraphicView> view;
    PW_ActionHandler handler;
    BuildLog log;
    RecordingFactory factory;
};
