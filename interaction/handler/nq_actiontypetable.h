#pragma once
// The action type table: for every id the handler accepts, whether a slot starts it, the
// selection pre-test run before the tool and which tool class it builds. Tool classes come
// from several subsystems; each registers a builder for its ids here at start-up, so the
// handler never depends on a subsystem that is not linked.

#include <QList>

#include <functional>

#include "engine/entities/dv_entitytype.h"
#include "interaction/input/dv_actiontypes.h"

class DV_ActionInterface;
class DV_Document;
class DV_GraphicView;
class DV_Layer;
class PW_ActionHandler;

struct NQ_ActionRow {
    enum Test {
        TestNone,
        TestSelectWhenEmpty,     // selection step with followUp when nothing suitable is selected
        TestSelectAlways,        // selection step with followUp whatever is selected
        TestNothingBelow,        // nothing, silently, when fewer than count are selected
        TestHintBelow,           // hint when fewer than count are selected
        TestHintChildrenBelow,   // hint when fewer than count direct children are selected
        TestExactlyOneEditable,  // nothing unless exactly one editable entity is selected
        TestNotWhenSelectSingle  // nothing when the current tool already is the single pick
    };
    enum Filter {
        FilterNone,
        FilterCurves,  // arcs, circles, lines, polylines: counted and passed to the selection step
        FilterTexts    // texts and multi-line texts: counted only
    };
    enum Kind {
        ToolBuilt,    // a tool class is built
        ToolNone,     // the row only starts a selection step
        ToolKillAll,  // the kill-all step
        ToolSnap      // a snap or restriction switch
    };

    int id;
    const char* name;  // enumerator without namespace
    bool hasSlot;
    Test test;
    int count;
    int followUp;
    Filter filter;
    bool storesOrderType;
    bool killsSelectTools;
    bool setsActionType;  // the new tool is told its id after construction
    Kind kind;
    const char* toolClass;
    const char* hint;  // source text, context "PW_ActionHandler"

    QList<DV2::EntityType> filterTypes() const;

    // Null for an id without a row.
    static const NQ_ActionRow* find(int id);
    static const QList<const NQ_ActionRow*>& rows();
};

// What a builder gets to construct its tool.
struct NQ_ToolContext {
    int id = 0;
    DV_Document* document = nullptr;
    DV_GraphicView* view = nullptr;
    PW_ActionHandler* handler = nullptr;
    DV_Layer* activeLayer = nullptr;
    int orderType = 27;
    DV_ActionInterface* currentAction = nullptr;  // the view's current tool
    int followUp = 0;                            // selection step only
    QList<DV2::EntityType> typeFilter;           // selection step only
};

using NQ_ToolBuilder = std::function<DV_ActionInterface*(const NQ_ToolContext&)>;

class NQ_ToolRegistry {
public:
    // Replaces any builder of the id. The selection step registers under DV2::ActionSelect.
    static void registerTool(int id, NQ_ToolBuilder builder);
    static void unregisterTool(int id);
    static bool hasTool(int id);
    // Null-valued when none is registered.
    static NQ_ToolBuilder builder(int id);
    // Ids of table rows that build a tool but have no builder yet.
    static QList<int> missingTools();
    // Builders for the drawing tools of this layer; ids that already have one keep it.
    static void registerDrawingTools();
};
